#pragma once
// The application delegate: sets up every process-wide service in a fixed order at launch,
// shows the launch view over an empty placeholder root and then installs the home screen, and
// answers the platform's life-cycle callbacks (device token, remote notifications, the "Run"
// shortcut, the app's URL scheme, the moves to and from the background). Main thread only.
#include <memory>
#include <string>

#include "phone/foundation/Json.h"
#include "phone/services/UserNotificationCenter.h"
#include "phone/ui/Application.h"
#include "phone/ui/Window.h"

class ZRLaunchScreenView;

class ZRAppDelegate : public phone::ApplicationDelegate, public phone::UserNotificationCenterDelegate {
public:
    static constexpr const char* kTestEnvironmentKey = "ZRTestEnvironment";
    static constexpr const char* kDeviceTokenKey = "ZRDeviceToken";
    static constexpr const char* kRegIdKey = "ZRJPushRegId";
    static constexpr const char* kRunShortcutType = "Run";
    static constexpr const char* kScheme = "zestrelapp";
    static constexpr const char* kAlertButtonTitle = "我知道了";
    static constexpr const char* kPushChannel = "AppStore";

    ZRAppDelegate();
    ~ZRAppDelegate() override;

    bool didFinishLaunchingWithOptions(phone::Application& app, const phone::LaunchOptions& options) override;
    void didEnterBackground(phone::Application& app) override;
    void willEnterForeground(phone::Application& app) override;
    // Settings a full or read-only disk refused are written again (the user defaults keep them).
    void didBecomeActive(phone::Application& app) override;
    bool openURL(phone::Application& app, const phone::AppURL& url, const phone::Json& options) override;
    void performActionForShortcutItem(phone::Application& app, const phone::ShortcutItem& item,
                                      std::function<void(bool)> completion) override;
    void didRegisterForRemoteNotificationsWithDeviceToken(phone::Application& app, const std::string& token) override;
    void didReceiveRemoteNotification(phone::Application& app, const phone::Json& payload) override;
    // A notification arriving while the app is in front: its body in an alert.
    void userNotificationCenterWillPresentNotification(phone::UserNotificationCenter& center,
                                                       const phone::UserNotification& notification,
                                                       std::function<void(unsigned options)> completion) override;

    // Accepts links of the app's scheme (exactly "zestrelapp"). An invitation link
    // ("zestrelapp://invitation?...accId=ID...") with a plain account id stores it in
    // ZRSNSService and posts ZRSNSInvitationNotification; any other link of the scheme is
    // accepted without effect.
    bool handleOpenURL(const phone::AppURL& url);
    // The push client's registration id: stored under ZRJPushRegId, then uploaded for the
    // logged-in account (once per account).
    void jpushDidLogin(const std::string& registrationId);
    // A custom push message: handed to the social service when its extras' type is "like" or
    // "follow".
    void receiveJPushMessage(const phone::Json& userInfo);
    // What the launch view runs when it has finished: the home screen becomes the root, then
    // push is set up (the notification centre's delegate from system version 10, the push
    // client, the registration for badge, sound and alert, the custom-message observer).
    void launchFinished(const phone::LaunchOptions& options);

    const std::shared_ptr<phone::Window>& window() const { return window_; }
    phone::BackgroundTaskIdentifier backgroundTaskId() const { return backgroundTaskId_; }

    // The token's description with every "<", ">" and " " removed.
    static std::string deviceTokenString(const std::string& description);

    // A push alert: one button "我知道了", through the popup queue (other popups may be up).
    static void showPushAlert(const std::string& message);

    // The host's one logger, for every way it runs (the launch, the gallery, the demo): the
    // engine's log lines become its debug lines (failed checks and GL errors its errors), and the
    // terminal shows the level ZESTREL_LOG_LEVEL names ("all", "debug", "info", "warn", "error",
    // "off"), warnings and errors when it is unset or names none of them.
    static void routeLogLines();

    // What the data service needs before a stored login opens a database: the records of every
    // subsystem, the migration step and the start-up work. The launch installs it, and so does
    // every other way the host starts the app's data (the demo), so that each opens, migrates
    // and repairs a user's file alike.
    static void installDataService();

private:
    void setUpLogger();
    void observePush();

    std::shared_ptr<phone::Window> window_;
    phone::BackgroundTaskIdentifier backgroundTaskId_ = phone::kInvalidBackgroundTask;
};
