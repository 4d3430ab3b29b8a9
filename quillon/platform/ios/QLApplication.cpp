/*
 * Keeps one registered application object, answers questions about the device through the phone
 * layer, and drives the engine's frames. Launching runs from run() to the shared QLDirectorCaller,
 * whose display link calls doCaller on each tick, and that hands one pass to the Director. The
 * application and the frame driver share no state of their own: a frame interval set on the
 * application is passed straight on to the driver.
 */
#include "quillon/platform/ios/QLApplication.h"

#include <cstring>

#include "phone/foundation/DisplayLink.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/gl/GLContext.h"
#include "phone/ui/Application.h"
#include "phone/ui/Screen.h"
#include "quillon/base/QLDirector.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/platform/QLGLView.h"
#include "quillon/platform/ios/QLEAGLView.h"

NS_QL_BEGIN

Application* Application::sm_pSharedApplication = nullptr;

// One application at a time: the constructor registers the object and the destructor clears the
// slot, so another can be made afterwards.
Application::Application() {
    QLASSERT_PLAIN(!sm_pSharedApplication);
    sm_pSharedApplication = this;
}

Application::~Application() {
    QLASSERT_PLAIN(this == sm_pSharedApplication);
    sm_pSharedApplication = nullptr;
}

Application* Application::getInstance() {
    QLASSERT_PLAIN(sm_pSharedApplication);
    return sm_pSharedApplication;
}

// Returns 0 at once whether or not launching succeeded. It does not block: frames come later, as
// the display link ticks.
int Application::run() {
    if (applicationDidFinishLaunching()) QLDirectorCaller::sharedDirectorCaller()->startMainLoop();
    return 0;
}

void Application::setAnimationInterval(float interval) {
    QLDirectorCaller::sharedDirectorCaller()->setAnimationInterval(static_cast<double>(interval));
}

namespace {

// The language part of the first preferred language ("zh-Hans-CN" gives "zh").
std::string preferredLanguageCode() {
    const phone::Json languages = phone::UserDefaults::standard().objectForKey("AppleLanguages");
    // The checks run in this order so that languages[0] is read only from a non-empty array.
    if (!languages.is_array() || languages.empty() || !languages[0].is_string()) return "";
    const std::string first = languages[0].get<std::string>();
    const auto cut = first.find_first_of("-_");
    return cut == std::string::npos ? first : first.substr(0, cut);
}

}  // namespace

// The match is exact and case-sensitive. A code outside the table, or an empty one when no
// preference can be read, gives ENGLISH: "sv-SE" is cut to "sv", finds no entry and ends there.
LanguageType Application::getCurrentLanguage() {
    static const struct {
        const char* code;
        LanguageType type;
    } table[] = {{"zh", LanguageType::CHINESE},   {"en", LanguageType::ENGLISH},    {"fr", LanguageType::FRENCH},
                 {"it", LanguageType::ITALIAN},   {"de", LanguageType::GERMAN},     {"es", LanguageType::SPANISH},
                 {"nl", LanguageType::DUTCH},     {"ru", LanguageType::RUSSIAN},    {"ko", LanguageType::KOREAN},
                 {"ja", LanguageType::JAPANESE},  {"hu", LanguageType::HUNGARIAN},  {"pt", LanguageType::PORTUGUESE},
                 {"ar", LanguageType::ARABIC},    {"nb", LanguageType::NORWEGIAN},  {"pl", LanguageType::POLISH},
                 {"tr", LanguageType::TURKISH},   {"uk", LanguageType::UKRAINIAN},  {"ro", LanguageType::ROMANIAN},
                 {"bg", LanguageType::BULGARIAN}};
    const std::string code = preferredLanguageCode();
    for (const auto& entry : table) {
        if (code == entry.code) return entry.type;
    }
    return LanguageType::ENGLISH;
}

const char* Application::getCurrentLanguageCode() {
    // Static, so the returned pointer outlives the call; the next call overwrites the text it
    // points to.
    static char code[3] = {0};
    // At most two letters: a longer code is cut rather than overflow the buffer.
    strncpy(code, preferredLanguageCode().c_str(), 2);
    // strncpy writes no terminator when the source has two or more characters.
    code[2] = '\0';
    return code;
}

ApplicationProtocol::Platform Application::getTargetPlatform() {
    return phone::Screen::main().isPad() ? Platform::OS_IPAD : Platform::OS_IPHONE;
}

std::string Application::getVersion() {
    const ValueMap info = FileUtils::getInstance()->getValueMapFromFile("Info.plist");
    auto it = info.find("CFBundleShortVersionString");
    return it != info.end() ? it->second.asString() : "";
}

bool Application::openURL(const std::string& url) {
    // Without a colon there can be no scheme, so such text is refused before it reaches the phone.
    if (url.empty() || url.find(':') == std::string::npos) return false;
    return phone::Application::shared().openURL(url);
}

// ---- the frame driver

namespace {
QLDirectorCaller* s_sharedDirectorCaller = nullptr;
}

QLDirectorCaller* QLDirectorCaller::sharedDirectorCaller() {
    if (!s_sharedDirectorCaller) s_sharedDirectorCaller = new QLDirectorCaller();
    return s_sharedDirectorCaller;
}

void QLDirectorCaller::destroy() {
    if (!s_sharedDirectorCaller) return;
    // The link's callback captures this object, so the link has to be stopped before the delete.
    s_sharedDirectorCaller->stopMainLoop();
    delete s_sharedDirectorCaller;
    s_sharedDirectorCaller = nullptr;
}

// Stopping first keeps a second call from leaving two links that would each run the main loop. A
// value stored by setInterval reaches the link only here.
void QLDirectorCaller::startMainLoop() {
    stopMainLoop();
    _displayLink = phone::DisplayLink::create([this](phone::DisplayLink&) { doCaller(); });
    _displayLink->setFrameInterval(_interval);
}

void QLDirectorCaller::stopMainLoop() {
    if (_displayLink) {
        _displayLink->invalidate();
        _displayLink.reset();
    }
}

bool QLDirectorCaller::isRunning() const { return _displayLink && _displayLink->isValid(); }

// Turns seconds into a count of 60ths, dropping the fraction: 1/30 s gives 2. The link is replaced
// and left running even if none ran before; a later startMainLoop builds its own with the same
// _interval.
void QLDirectorCaller::setAnimationInterval(double interval) {
    stopMainLoop();
    _interval = static_cast<int>(60.0 * interval);
    _displayLink = phone::DisplayLink::create([this](phone::DisplayLink&) { doCaller(); });
    _displayLink->setFrameInterval(_interval);
}

// The context is made current before mainLoop because GL calls act on whichever context is
// current. With no GL view the main loop still runs.
void QLDirectorCaller::doCaller() {
    Director* director = Director::getInstanceIfExists();
    if (!director) return;  // nothing to drive before the engine started
    // Another view or a test may have made its own context current since the last frame.
    if (GLView* glView = director->getOpenGLView()) {
        if (auto* view = static_cast<QLEAGLView*>(glView->getEAGLView())) {
            if (phone::GLContext* context = view->context()) context->makeCurrent();
        }
    }
    director->mainLoop();
}

NS_QL_END
