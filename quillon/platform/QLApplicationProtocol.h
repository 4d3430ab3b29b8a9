#pragma once
// What the engine asks of the application: the life-cycle callbacks, the frame interval and the
// platform questions. The platform's Application (quillon/platform/ios) implements it; the
// engine reaches the running one through getInstanceIfExists(), never by naming the platform.
#include <string>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

enum class LanguageType {
    ENGLISH = 0,
    CHINESE,
    FRENCH,
    ITALIAN,
    GERMAN,
    SPANISH,
    DUTCH,
    RUSSIAN,
    KOREAN,
    JAPANESE,
    HUNGARIAN,
    PORTUGUESE,
    ARABIC,
    NORWEGIAN,
    POLISH,
    TURKISH,
    UKRAINIAN,
    ROMANIAN,
    BULGARIAN,
};

class ApplicationProtocol {
public:
    enum class Platform { OS_WINDOWS, OS_LINUX, OS_MAC, OS_ANDROID, OS_IPHONE, OS_IPAD };

    // The first application made and not yet gone, else null (the engine also runs without one:
    // tools, tests).
    static ApplicationProtocol* getInstanceIfExists() { return s_instance; }

    ApplicationProtocol();
    ApplicationProtocol(const ApplicationProtocol&) = delete;
    ApplicationProtocol& operator=(const ApplicationProtocol&) = delete;
    virtual ~ApplicationProtocol();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void setAnimationInterval(float interval) = 0;
    virtual void initGLContextAttrs() {}
    virtual LanguageType getCurrentLanguage() = 0;
    virtual const char* getCurrentLanguageCode() = 0;
    virtual Platform getTargetPlatform() = 0;
    virtual std::string getVersion() = 0;
    virtual bool openURL(const std::string& url) = 0;

private:
    static ApplicationProtocol* s_instance;
};

NS_QL_END
