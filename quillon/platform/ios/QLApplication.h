#pragma once
// quillon::Application: the engine's process-wide application object on the phone. The game
// derives its delegate from it (the three life-cycle callbacks and the GL context attributes);
// the application answers the platform questions (language, platform, version, URLs) and run()
// finishes launching and starts the frame driver, a display link that runs one pass of the
// Director's main loop per tick on the phone's main run loop, whose thread is the engine thread.
#include <memory>
#include <string>

#include "quillon/base/QLMacros.h"
#include "quillon/platform/QLApplicationProtocol.h"

namespace phone {
class DisplayLink;
}  // namespace phone

NS_QL_BEGIN

class Application : public ApplicationProtocol {
public:
    Application();
    ~Application() override;

    static Application* getInstance();
    // The application when one was made, else null (the engine also runs without one: tools,
    // tests).
    static Application* getInstanceIfExists() { return sm_pSharedApplication; }
    // Calls applicationDidFinishLaunching and, when it says yes, starts the frame driver.
    int run();

    void setAnimationInterval(float interval) override;
    LanguageType getCurrentLanguage() override;
    const char* getCurrentLanguageCode() override;
    Platform getTargetPlatform() override;
    std::string getVersion() override;
    bool openURL(const std::string& url) override;

protected:
    static Application* sm_pSharedApplication;
};

// The frame driver: a display link on the main run loop; each tick makes the context of the
// Director's GL view current and runs the Director's main loop.
class QLDirectorCaller {
public:
    static QLDirectorCaller* sharedDirectorCaller();
    static void destroy();

    void startMainLoop();
    void stopMainLoop();
    void setAnimationInterval(double interval);
    void doCaller();

    int interval() const { return _interval; }
    void setInterval(int interval) { _interval = interval; }
    bool isRunning() const;

private:
    QLDirectorCaller() = default;
    std::shared_ptr<phone::DisplayLink> _displayLink;
    int _interval = 1;
};

NS_QL_END
