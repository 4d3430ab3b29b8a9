// The application's platform answers and the frame driver's display link on the virtual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "phone/foundation/Json.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/Screen.h"
#include "quillon/platform/QLDevice.h"
#include "quillon/platform/ios/QLApplication.h"

using namespace quillon;

namespace {

// Stands in for a game. The launch answer is a plain field, so one object can refuse to launch and
// later accept, and the counter shows that run() asked again. The background hooks are empty
// because the base class is satisfied by overrides that do nothing.
class TestApp : public Application {
public:
    bool launch = true;
    int launched = 0;
    bool applicationDidFinishLaunching() override {
        ++launched;
        return launch;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        phone::RunLoop::main().reset();
        phone::RunLoop::main().useVirtualClock(1000);
        // The process id keeps test processes that run side by side from sharing one preferences
        // directory.
        dir = std::filesystem::temp_directory_path() / ("ql-app-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        phone::UserDefaults::resetStandard(dir.string());
    }
    void TearDown() override {
        // The caller is a process-wide singleton. Without this, an interval or a running display
        // link left by one test would still be there in the next.
        QLDirectorCaller::destroy();
        phone::RunLoop::main().reset();
        std::filesystem::remove_all(dir);
    }
    void prefer(const std::string& language) {
        // The preference is a JSON array, as the platform keeps an ordered list of languages; here
        // it holds a single entry.
        phone::UserDefaults::standard().setObject("AppleLanguages", phone::Json::array({language}));
    }
    std::filesystem::path dir;
};

}  // namespace

TEST_F(ApplicationTest, LanguagesFollowTheFirstPreferredOne) {
    TestApp app;
    EXPECT_EQ(Application::getInstance(), &app);
    const std::pair<const char*, LanguageType> cases[] = {{"zh-Hans-CN", LanguageType::CHINESE},
                                                          {"pt-BR", LanguageType::PORTUGUESE},
                                                          {"nb-NO", LanguageType::NORWEGIAN},
                                                          {"sv-SE", LanguageType::ENGLISH}};
    for (const auto& c : cases) {
        prefer(c.first);
        EXPECT_EQ(app.getCurrentLanguage(), c.second) << c.first;
    }
    prefer("en-US");
    const char* code = app.getCurrentLanguageCode();
    EXPECT_STREQ(code, "en");
    // On two char pointers EXPECT_EQ compares addresses, not text. The same storage serves both
    // calls, so a caller that keeps a code across calls must copy it.
    EXPECT_EQ(app.getCurrentLanguageCode(), code) << "one process-wide buffer";
    prefer("fil-PH");
    EXPECT_STREQ(app.getCurrentLanguageCode(), "fi") << "cut to two letters, never past the buffer";
}

TEST_F(ApplicationTest, RunStartsTheDisplayLinkOnlyWhenLaunchingSucceeds) {
    TestApp app;
    app.launch = false;
    EXPECT_EQ(app.run(), 0);
    EXPECT_FALSE(QLDirectorCaller::sharedDirectorCaller()->isRunning());
    app.launch = true;
    // The same object runs a second time: an earlier refusal does not stick, and launched reaches
    // 2.
    app.run();
    EXPECT_TRUE(QLDirectorCaller::sharedDirectorCaller()->isRunning());
    EXPECT_EQ(app.launched, 2);
    phone::RunLoop::main().advance(0.1);  // ticks without a Director do nothing
}

TEST_F(ApplicationTest, TheFrameIntervalIsSixtyTimesTheSecondsTruncated) {
    TestApp app;
    auto* caller = QLDirectorCaller::sharedDirectorCaller();
    // 0.04 s gives 2.4 and is cut to 2. The float nearest 0.05 lies just above it, so its product
    // does not fall below 3 and lose a frame to the truncation.
    const std::pair<double, int> cases[] = {{1.0 / 60, 1}, {1.0 / 30, 2}, {0.04, 2}, {0.05, 3}};
    for (const auto& c : cases) {
        app.setAnimationInterval(static_cast<float>(c.first));
        EXPECT_EQ(caller->interval(), c.second) << c.first;
        // Setting an interval is enough to start the link; startMainLoop() has not been called
        // here.
        EXPECT_TRUE(caller->isRunning());
    }
    caller->startMainLoop();
    caller->startMainLoop();  // replaces, never duplicates
    EXPECT_TRUE(caller->isRunning());
    QLDirectorCaller::destroy();
    auto* fresh = QLDirectorCaller::sharedDirectorCaller();
    // The old caller was last set to 3, so reading 1 shows that the new one starts from its own
    // default.
    EXPECT_EQ(fresh->interval(), 1);
    EXPECT_FALSE(fresh->isRunning());
}

TEST_F(ApplicationTest, OpeningSomethingThatIsNoURLFails) {
    TestApp app;
    EXPECT_FALSE(app.openURL(""));
    EXPECT_FALSE(app.openURL("no url at all"));
    EXPECT_EQ(app.getVersion(), "");
}

TEST_F(ApplicationTest, ThePlatformIsTheDevicesIdiom) {
    TestApp app;
    struct Case {
        phone::Size points;
        double scale;
        bool pad;
        ApplicationProtocol::Platform platform;
    };
    // Scale 2 appears with both answers, so scale alone cannot decide the platform; the pad flag
    // does.
    const Case cases[] = {
        {{375, 667}, 2, false, ApplicationProtocol::Platform::OS_IPHONE},
        {{414, 736}, 3, false, ApplicationProtocol::Platform::OS_IPHONE},
        {{768, 1024}, 2, true, ApplicationProtocol::Platform::OS_IPAD},
        {{768, 1024}, 1, true, ApplicationProtocol::Platform::OS_IPAD},
    };
    for (const Case& c : cases) {
        phone::Screen::main().configure(c.points, c.scale, c.pad);
        EXPECT_EQ(app.getTargetPlatform(), c.platform) << c.points.width << " at " << c.scale;
    }
    // The engine's density answer plays no part: a phone whose density reads like a pad's.
    Device::setScreenInfoProvider([] {
        Device::ScreenInfo info;
        info.idiom = Device::ScreenInfo::Idiom::PAD;
        return info;
    });
    phone::Screen::main().configure({375, 667}, 2, false);
    EXPECT_EQ(app.getTargetPlatform(), ApplicationProtocol::Platform::OS_IPHONE);
    // The provider and the screen are process-wide, so both are put back for later tests.
    Device::setScreenInfoProvider(nullptr);
    phone::Screen::main().reset();
}
