/*
 * Starts the app and turns system events into calls on the services or into notifications. Launch
 * sets up analytics, logging and the data services, then shows a window with the launch view over
 * a placeholder root; the launch view's finish block puts the home calendar in its place. Links,
 * shortcut items and push messages are checked first, and what is not recognised is dropped. Apart
 * from user defaults, the state kept here is the window and the id of the current background task.
 */
#include "app/Foundation/ZRAppDelegate.h"

#include <algorithm>

#include "app/Category/DictionaryHelper.h"
#include "app/Category/StringHelper.h"
#include "app/DataCenter/ZRDataMigration.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRBaseViewController.h"
#include "app/Foundation/ZRLaunchScreenView.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "app/Running/ZRRunAVAudioPlayer.h"
#include "app/Running/ZRRunningResult.h"
#include "app/Services/ZRUserService.h"
#include "app/Services/ZRWeightService.h"
#include "app/calendar/ZRCalendarViewController.h"
#include "app/game/AppDelegate.h"
#include "app/social/ZRSNSService.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/services/AnalyticsClient.h"
#include "phone/ui/Screen.h"

namespace {

// The game engine's application object exists from before main to the end of the process.
AppDelegate g_gameApplication;

// An account id from outside is used only when it is a plain identifier.
bool isPlainAccountId(const std::string& id) { return ZRDataService::isValidAccountId(id); }

}  // namespace

ZRAppDelegate::ZRAppDelegate() = default;
ZRAppDelegate::~ZRAppDelegate() = default;

// The console and system sinks come first, so that a failure to open the log folder has somewhere
// to be reported. That failure is caught here and launch goes on without a log file.
void ZRAppDelegate::setUpLogger() {
    auto& logger = phone::Logger::shared();
    try {
        logger.addConsoleSink();
        logger.addSystemLogSink();
        logger.addFileSink(phone::AppFolders::join(phone::AppFolders::caches(), "Logs"));
    } catch (const phone::Exception& e) {
        logger.error("日志文件无法打开: " + e.error().description());
    }
}

bool ZRAppDelegate::didFinishLaunchingWithOptions(phone::Application& app, const phone::LaunchOptions& options) {
    const ZRAppSettings settings = ZRAppConfig::settings();
    // Usage analytics in batch mode, sending in the background, without its own crash reports.
    phone::AnalyticsConfiguration analytics;
    analytics.appKey = settings.analyticsAppKey;
    analytics.reportPolicy = 1;
    phone::AnalyticsClient::shared().start(analytics);
    phone::AnalyticsClient::shared().setBackgroundSendingEnabled(true);
    phone::AnalyticsClient::shared().setCrashReportEnabled(false);

    app.setMinimumBackgroundFetchInterval(phone::Application::kBackgroundFetchIntervalMinimum);
    phone::UserDefaults::standard().registerDefaults({{kTestEnvironmentKey, false}});
    setUpLogger();

    // The records of every subsystem are known before the stored login opens the database.
    ZRDataMigration::install();
    ZRWeightService::installInDataService();
    ZRSNSService::installInDataService();
    ZRDataService::sharedService().loadUserInfo();

    ZRRunAVAudioPlayer::sharedAudioPlayer();

    window_ = std::make_shared<phone::Window>(phone::Screen::main().bounds());
    window_->setRootViewController(std::make_shared<ZRBaseViewController>());
    window_->makeKeyAndVisible();

    auto launch = std::make_shared<ZRLaunchScreenView>(phone::Screen::main().bounds());
    // The home screen does not exist yet, so a run shortcut that starts the app is passed on as a
    // flag on the launch view. performActionForShortcutItem posts a notification instead.
    if (options.shortcutItem && options.shortcutItem->type == kRunShortcutType) launch->setStartRunningAfterLaunch(true);
    // The options are captured by copy because the block runs after this method has returned, when
    // the reference may no longer be valid. The block also uses this, so the delegate must outlive
    // the launch view. It is set before the animation starts, so it is in place whenever that
    // ends.
    launch->setFinishBlock([this, options] { launchFinished(options); });
    // Added after the root view controller is set, so that it lies over the placeholder.
    window_->addSubview(launch);
    launch->startAnmation();
    return true;
}

// Replaces the placeholder root. The home screen is wrapped in a navigation controller so that
// other screens can be pushed on top of it.
void ZRAppDelegate::launchFinished(const phone::LaunchOptions&) {
    auto home = std::make_shared<ZRCalendarViewController>();
    window_->setRootViewController(std::make_shared<ZRNavigationController>(home));
}

void ZRAppDelegate::didEnterBackground(phone::Application& app) {
    // Ends the task of an earlier entry first; otherwise its id would be overwritten below and
    // could no longer be ended.
    if (backgroundTaskId_ != phone::kInvalidBackgroundTask) app.endBackgroundTask(backgroundTaskId_);
    // The handler reads the id from the member when it runs, not when it is made. Resetting it to
    // invalid afterwards keeps the next entry into the background from ending the same task twice.
    // The app is captured by reference and must outlive the task.
    backgroundTaskId_ = app.beginBackgroundTask([this, &app] {
        app.endBackgroundTask(backgroundTaskId_);
        backgroundTaskId_ = phone::kInvalidBackgroundTask;
    });
    app.beginReceivingRemoteControlEvents();
}

void ZRAppDelegate::willEnterForeground(phone::Application& app) { app.endReceivingRemoteControlEvents(); }

bool ZRAppDelegate::openURL(phone::Application&, const phone::AppURL& url, const phone::Json&) {
    return handleOpenURL(url);
}

// False means only that the scheme belongs to someone else. A link with the app's scheme returns
// true even when its host is unknown or its account id is missing or refused.
bool ZRAppDelegate::handleOpenURL(const phone::AppURL& url) {
    // The scheme must be exactly the app's: a prefix test would also take "zestrelappx:".
    if (url.scheme() != kScheme) return false;
    if (url.host() != "invitation") return true;
    std::string query = url.query();
    size_t start = 0;
    // Goes through the "&"-separated parts. For "from=qq&accId=42" the first part ends at 7 and
    // the next starts at 8; "accId=42" then leaves "42" after its six-character prefix. With <= an
    // empty query or a trailing "&" yields one empty part, which matches nothing and ends the
    // loop.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        std::string part = query.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Searching backwards from position 0 can match only at the start, so "xaccId=1" is not
        // taken.
        if (part.rfind("accId=", 0) == 0) {
            auto id = StringHelper::urlDecodeString(part.substr(6));
            // Any page can open such a link: only a plain account id goes on, and the home
            // screen asks the user before it acts on it.
            if (id && isPlainAccountId(*id)) {
                // Stored before the notification is posted, because the notification itself does
                // not carry the id.
                ZRSNSService::sharedService().setInvitationAccountID(*id);
                phone::NotificationCenter::defaultCenter().post(kZRSNSInvitationNotification);
            }
            // The first accId decides, even when it was refused; later duplicates are not looked
            // at.
            break;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

void ZRAppDelegate::performActionForShortcutItem(phone::Application&, const phone::ShortcutItem& item,
                                                 std::function<void(bool)> completion) {
    const bool run = item.type == kRunShortcutType;
    if (run) phone::NotificationCenter::defaultCenter().post(kZRGoToRunNotification);
    // Reports whether the item was the run shortcut, the only type acted on here. The completion
    // may be empty.
    if (completion) completion(run);
}

// Reduces a printed token to its digits: "<a1b2 c3d4>" becomes "a1b2c3d4".
std::string ZRAppDelegate::deviceTokenString(const std::string& description) {
    std::string token;
    std::copy_if(description.begin(), description.end(), std::back_inserter(token),
                 [](char c) { return c != '<' && c != '>' && c != ' '; });
    return token;
}

void ZRAppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(phone::Application&, const std::string& token) {
    auto& defaults = phone::UserDefaults::standard();
    defaults.setString(kDeviceTokenKey, deviceTokenString(token));
    defaults.synchronize();
}

void ZRAppDelegate::didReceiveRemoteNotification(phone::Application&, const phone::Json& payload) {
    auto aps = DictionaryHelper::zr_dictionaryForKey(payload, "aps");
    if (!aps) return;
    // When no alert string is found, the alert is still shown, with an empty message.
    ZRAlertView::showWithMessage(DictionaryHelper::zr_stringForKey(*aps, "alert").value_or(""), kAlertButtonTitle);
}

void ZRAppDelegate::jpushDidLogin(const std::string& registrationId) {
    auto& defaults = phone::UserDefaults::standard();
    defaults.setString(kRegIdKey, registrationId);
    defaults.synchronize();
    // Called after the registration id is stored, so the upload can already read it from the
    // defaults.
    ZRUserService::sharedService().uploadDeviceToken();
}

void ZRAppDelegate::receiveJPushMessage(const phone::Json& userInfo) {
    auto extras = DictionaryHelper::zr_dictionaryForKey(userInfo, "extras");
    if (!extras) return;
    auto type = DictionaryHelper::zr_stringForKey(*extras, "type");
    // Hands on the whole message, not just the extras. Other types, or a message without one, are
    // ignored.
    if (type && (*type == "like" || *type == "follow")) ZRSNSService::sharedService().handleJPushMessage(userInfo);
}
