#pragma once
// The application object and its delegate: the process's life cycle as the platform drives it.
//
// Application::shared() is the one application (main thread). The host (or a test) plays the
// system's part: launch() once with launch options, then enterBackground(), enterForeground(),
// openURL() from outside (handleOpenURL), performShortcutItem(). Each step calls the delegate
// hooks in the platform's order and posts the matching notifications. Background tasks expire
// on the run loop's clock after backgroundTimeAllowed() seconds in the background.
//
// Things the platform would do outside the app (open the settings page, another app's URL) are
// recorded: openedURLs() lists them.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "phone/foundation/Json.h"
#include "phone/graphics/Geometry.h"
#include "phone/ui/Responder.h"
#include "phone/ui/StatusBar.h"

namespace phone {

class Application;
class UiState;
class Window;

// A URL the application is asked to open, or opens: the text and its parts.
struct AppURL {
    AppURL() = default;
    explicit AppURL(std::string text);
    const std::string& absoluteString() const { return text_; }
    const std::string& scheme() const { return scheme_; }  // before "://" or ":"; empty if none
    const std::string& host() const { return host_; }
    const std::string& path() const { return path_; }
    // The part after '?' (up to '#'), as given (not decoded); empty when there is none.
    const std::string& query() const { return query_; }

private:
    std::string text_, scheme_, host_, path_, query_;
};

// A home-screen shortcut ("quick action").
struct ShortcutItem {
    std::string type;  // e.g. "Run"
    std::string localizedTitle;
    Json userInfo;
};

// What the system hands to didFinishLaunchingWithOptions.
struct LaunchOptions {
    std::optional<ShortcutItem> shortcutItem;
    std::optional<AppURL> url;
    std::string sourceApplication;
    Json remoteNotification;  // null when not launched from a notification
};

enum class ApplicationState { Active, Inactive, Background };

using BackgroundTaskIdentifier = std::uint64_t;
constexpr BackgroundTaskIdentifier kInvalidBackgroundTask = 0;

// The app's delegate. Every hook has a default that does nothing (or answers "not handled").
// It is a responder: the application passes what reaches the end of the chain to it.
class ApplicationDelegate : public Responder {
public:
    virtual bool didFinishLaunchingWithOptions(Application& app, const LaunchOptions& options) {
        (void)app; (void)options; return true;
    }
    virtual void willResignActive(Application& app) { (void)app; }
    virtual void didEnterBackground(Application& app) { (void)app; }
    virtual void willEnterForeground(Application& app) { (void)app; }
    virtual void didBecomeActive(Application& app) { (void)app; }
    virtual void willTerminate(Application& app) { (void)app; }
    // The app is asked to open `url` (its own scheme); answers whether it did.
    virtual bool openURL(Application& app, const AppURL& url, const Json& options) {
        (void)app; (void)url; (void)options; return false;
    }
    // A shortcut was chosen while the app runs; `completion` takes whether it was handled.
    virtual void performActionForShortcutItem(Application& app, const ShortcutItem& item,
                                              std::function<void(bool)> completion) {
        (void)app; (void)item; if (completion) completion(false);
    }
    // A background fetch; `completion` takes 0 new data, 1 no data, 2 failed.
    virtual void performFetchWithCompletionHandler(Application& app, std::function<void(int)> completion) {
        (void)app; if (completion) completion(1);
    }
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(Application& app, const std::string& token) {
        (void)app; (void)token;
    }
    virtual void didFailToRegisterForRemoteNotificationsWithError(Application& app, const std::string& error) {
        (void)app; (void)error;
    }
    virtual void didReceiveRemoteNotification(Application& app, const Json& payload) { (void)app; (void)payload; }
};

class Application : public Responder {
public:
    // Notification names (object: the application).
    static constexpr const char* kDidFinishLaunchingNotification = "ApplicationDidFinishLaunchingNotification";
    static constexpr const char* kWillResignActiveNotification = "ApplicationWillResignActiveNotification";
    static constexpr const char* kDidEnterBackgroundNotification = "ApplicationDidEnterBackgroundNotification";
    static constexpr const char* kWillEnterForegroundNotification = "ApplicationWillEnterForegroundNotification";
    static constexpr const char* kDidBecomeActiveNotification = "ApplicationDidBecomeActiveNotification";
    static constexpr const char* kWillTerminateNotification = "ApplicationWillTerminateNotification";
    // The URL that opens this app's page in the system settings.
    static constexpr const char* kOpenSettingsURLString = "app-settings:";
    static constexpr double kBackgroundFetchIntervalMinimum = 0;
    static constexpr double kBackgroundFetchIntervalNever = -1;
    static constexpr double kDefaultBackgroundTimeAllowed = 180;

    static Application& shared();

    // --- life cycle (the system's side) ---
    // Launches: didFinishLaunchingWithOptions (then openURL for a launch from a URL of a
    // declared scheme, when launching answered true), then didBecomeActive (state Active).
    // Launching a second time without reset() throws UiError::AlreadyLaunched (phone/ui/UiError.h).
    bool launch(std::shared_ptr<ApplicationDelegate> delegate, const LaunchOptions& options = {});
    // Active → Background: willResignActive, didEnterBackground (+ notifications). Ignored
    // unless active (or inactive).
    void enterBackground();
    // Background → Active: willEnterForeground, didBecomeActive (+ notifications).
    void enterForeground();
    // Active ↔ Inactive without leaving the screen (a system alert, the control centre).
    void resignActive();
    void becomeActive();
    // Another app opens `url`: it reaches the delegate's openURL only when its scheme is one
    // the app declares (setURLSchemes); answers the delegate's answer, false for other URLs.
    bool handleOpenURL(const std::string& url, const Json& options = nullptr);
    void performShortcutItem(const ShortcutItem& item, std::function<void(bool)> completion = nullptr);
    void performBackgroundFetch(std::function<void(int)> completion = nullptr);
    // The URL schemes the app declares (its Info.plist URL types), such as "zestrelapp". A URL's
    // scheme must equal one of them, ignoring case as URL schemes do: "zestrelappx:" or
    // "zestrelapp-x:" do not reach an app of "zestrelapp". None declared: no URL reaches it.
    void setURLSchemes(std::vector<std::string> schemes) { urlSchemes_ = std::move(schemes); }
    const std::vector<std::string>& urlSchemes() const { return urlSchemes_; }
    bool declaresURLScheme(const std::string& scheme) const;
    // Forgets everything (tests): delegate, state, tasks, recorded URLs and schemes, badge.
    void reset();

    ApplicationState applicationState() const { return state_; }
    bool isLaunched() const { return launched_; }
    ApplicationDelegate* delegate() const { return delegate_.get(); }

    // --- background tasks ---
    // Begins a task that may run on in the background; `expiration` runs on the main run loop
    // when the allowed time in the background is up (the task then ends by itself if the handler
    // did not end it). Answers the task's id (never kInvalidBackgroundTask).
    BackgroundTaskIdentifier beginBackgroundTask(std::function<void()> expiration = nullptr);
    // Ends a task; unknown or ended ids are ignored.
    void endBackgroundTask(BackgroundTaskIdentifier id);
    bool isBackgroundTaskRunning(BackgroundTaskIdentifier id) const;
    std::size_t runningBackgroundTaskCount() const { return tasks_.size(); }
    // Seconds the app may run in the background before its tasks expire (settable for tests).
    double backgroundTimeAllowed() const { return timeAllowed_; }
    void setBackgroundTimeAllowed(double seconds);
    // Seconds left before the running tasks expire; the allowed time while in the foreground.
    double backgroundTimeRemaining() const;

    // --- settings the app makes ---
    void beginReceivingRemoteControlEvents() { remoteControl_ = true; }
    void endReceivingRemoteControlEvents() { remoteControl_ = false; }
    bool isReceivingRemoteControlEvents() const { return remoteControl_; }
    void setMinimumBackgroundFetchInterval(double seconds) { fetchInterval_ = seconds; }
    double minimumBackgroundFetchInterval() const { return fetchInterval_; }
    int64_t applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(int64_t n) { badge_ = n; }
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool d) { idleTimerDisabled_ = d; }
    // --- the status bar (StatusBar.h) ---
    // The application's own flag: hides the bar whatever the controllers prefer.
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool h, StatusBarAnimation animation = StatusBarAnimation::None);
    // The style used when no controller decides (no key window with a root controller).
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle s, bool animated = false);
    // What is on screen now: shown unless the application's flag or the deciding controller of
    // the key window hides it, in the deciding controller's style.
    bool isStatusBarVisible() const;
    StatusBarStyle visibleStatusBarStyle() const;
    // The strip across the top of the screen; empty when the bar is not visible.
    Rect statusBarFrame() const;

    // --- URLs the app opens elsewhere ---
    // Records the URL (nothing here opens another app) and answers whether it could be opened:
    // a URL with a scheme. `completion`, when given, runs on the main run loop with that answer.
    bool openURL(const std::string& url, std::function<void(bool)> completion = nullptr);
    bool canOpenURL(const std::string& url) const;
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }

    // --- windows ---
    // Every window that exists, in creation order; the key window (or nullptr).
    std::vector<Window*> windows() const;
    Window* keyWindow() const;
    // The visible windows from the back to the front (by level, then creation order).
    std::vector<Window*> visibleWindowsBackToFront() const;

    // Responder chain: the application passes on to its delegate.
    Responder* nextResponder() const override { return delegate_.get(); }

private:
    friend class UiState;
    Application() = default;
    void startExpiryTimers();
    void stopExpiryTimers();
    void expire(BackgroundTaskIdentifier id);
    void post(const char* name);

    struct Task {
        std::function<void()> expiration;
        std::uint64_t timer = 0;
    };

    std::shared_ptr<ApplicationDelegate> delegate_;
    ApplicationState state_ = ApplicationState::Inactive;
    bool launched_ = false;
    std::map<BackgroundTaskIdentifier, Task> tasks_;
    BackgroundTaskIdentifier nextTask_ = 1;
    double timeAllowed_ = kDefaultBackgroundTimeAllowed;
    double backgroundSince_ = 0;
    bool remoteControl_ = false;
    double fetchInterval_ = kBackgroundFetchIntervalNever;
    int64_t badge_ = 0;
    bool idleTimerDisabled_ = false;
    bool statusBarHidden_ = false;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    std::vector<std::string> openedURLs_;
    std::vector<std::string> urlSchemes_;
};

}  // namespace phone
