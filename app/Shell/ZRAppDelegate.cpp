/*
 * Carries the app from process start to a running home screen and turns system events into calls
 * on the app's services. didFinishLaunchingWithOptions configures the services, loads the stored
 * login and starts the launch view, whose finish block calls launchFinished to install the home
 * screen and set up push. Later events arrive through the delegate callbacks and two notification
 * observers, and go on to the popup queue, the social and user services or the notification
 * centre. The user defaults hold the device token and registration id between runs.
 */
#include "app/Shell/ZRAppDelegate.h"

#include <algorithm>
#include <cstdlib>

#include "app/Category/DictionaryHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Shell/ZRDataMigration.h"
#include "app/Shell/ZRShellWiring.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/cards/ZRCardDetailViewController.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRBaseViewController.h"
#include "app/Shell/ZRLaunchScreenView.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Foundation/ZRPopupQueue.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "app/Foundation/ZRThirdOperateService.h"
#include "app/Services/ZRRunAVAudioPlayer.h"
#include "app/Records/ZRRunningResult.h"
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
#include "phone/services/CrashReporter.h"
#include "phone/sensors/Geocoder.h"
#include "phone/sensors/LocationManager.h"
#include "phone/services/PushClient.h"
#include "phone/ui/MapView.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/Screen.h"
#include "quillon/base/QLConsole.h"

namespace {

// The game engine's application object exists from before main to the end of the process.
AppDelegate g_gameApplication;

// An account id from outside is used only when it is a plain identifier.
bool isPlainAccountId(const std::string& id) { return ZRDataService::isValidAccountId(id); }

}  // namespace

ZRAppDelegate::ZRAppDelegate() = default;
ZRAppDelegate::~ZRAppDelegate() {
    // Both observers capture this and were added with this as their owner, so one call drops the
    // two of them. Left in place, they would call into a destroyed object.
    phone::NotificationCenter::defaultCenter().removeObserver(this);
    // Cleared only while it still points here, so that a delegate somebody else has set since is
    // left alone.
    if (phone::UserNotificationCenter::current().delegate() == this)
        phone::UserNotificationCenter::current().setDelegate(nullptr);
}

namespace {
// Receives the engine's lines, which may end in newlines: "x\n\n" is logged as "x", while newlines
// inside the text stay. Ordinary lines go out at debug level, so the default console level of
// warnings keeps them off the terminal.
void engineLogLine(bool failedCheck, const char* line) {
    std::string text(line);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    phone::Logger::shared().log(failedCheck ? phone::Logger::Level::Error : phone::Logger::Level::Debug, text);
}
}  // namespace

void ZRAppDelegate::routeLogLines() {
    quillon::setLogOutput(&engineLogLine);
    // getenv gives null for an unset variable, so an empty name stands in for it. A name that
    // matches no level yields no value, and the console falls back to Warn.
    const char* named = std::getenv("ZESTREL_LOG_LEVEL");
    const auto level = phone::Logger::levelNamed(named ? named : "");
    phone::Logger::shared().setConsoleLevel(level.value_or(phone::Logger::Level::Warn));
}

void ZRAppDelegate::setUpLogger() {
    // Comes before the sinks are added, so that the console level is already set when the console
    // sink starts to print.
    routeLogLines();
    auto& logger = phone::Logger::shared();
    try {
        logger.addConsoleSink();
        logger.addSystemLogSink();
        // The file sink is the one that can fail on a full or read-only disk, so it is added last:
        // by then the console and system sinks are in place to carry the error, and the launch
        // goes on without a log file.
        logger.addFileSink(phone::AppFolders::join(phone::AppFolders::caches(), "Logs"));
    } catch (const phone::Exception& e) {
        logger.error("日志文件无法打开: " + e.error().description());
    }
}

void ZRAppDelegate::installDataService() {
    ZRDataMigration::install();
    ZRWeightService::installInDataService();
    ZRSNSService::installInDataService();
}

bool ZRAppDelegate::didFinishLaunchingWithOptions(phone::Application& app, const phone::LaunchOptions& options) {
    const ZRAppSettings settings = ZRAppConfig::settings();
    // Crashes are the crash reporter's alone: the map kit's own reporting goes off first.
    phone::MapView::setCrashReportEnabled(false);
    // Usage analytics in batch mode, sending in the background, without its own crash reports.
    phone::AnalyticsConfiguration analytics;
    analytics.appKey = settings.analyticsAppKey;
    analytics.reportPolicy = 1;
    phone::AnalyticsClient::shared().start(analytics);
    phone::AnalyticsClient::shared().setBackgroundSendingEnabled(true);
    phone::AnalyticsClient::shared().setCrashReportEnabled(false);
    phone::CrashReporter::shared().start();

    app.setMinimumBackgroundFetchInterval(phone::Application::kBackgroundFetchIntervalMinimum);
    phone::UserDefaults::standard().registerDefaults({{kTestEnvironmentKey, false}});
    setUpLogger();
    // The modal progress HUD's look, for every screen that makes the user wait.
    phone::ProgressHUD::setFont(phone::Font::systemFont(18));
    phone::ProgressHUD::setDefaultMaskType(phone::ProgressHUDMaskType::Black);
    phone::ProgressHUD::setRingThickness(4);
    phone::ProgressHUD::setMinimumDismissTimeInterval(1);

    // The records of every subsystem are known before the stored login opens the database.
    installDataService();
    ZRDataService::sharedService().loadUserInfo();
    // One map service account behind the map view, the location service and the geocoder.
    phone::MapView::setApiKey(settings.mapApiKey);
    phone::LocationManager::setApiKey(settings.mapApiKey);
    phone::Geocoder::setApiKey(settings.mapApiKey);

    ZRThirdOperateService::registerShareApps();
    ZRShellWiring::install();
    ZRCardDetailViewController::installInEnergyView();
    // The result is dropped on purpose: the call is made so that the shared player exists from
    // launch on.
    ZRRunAVAudioPlayer::sharedAudioPlayer();
    // In place before launchFinished sets up the push client, so that the first login cannot go
    // unnoticed.
    phone::NotificationCenter::defaultCenter().addObserver(
        phone::PushClient::kDidLoginNotification,
        [this](const phone::Notification&) { jpushDidLogin(phone::PushClient::shared().registrationID()); }, nullptr,
        this);

    window_ = std::make_shared<phone::Window>(phone::Screen::main().bounds());
    window_->setRootViewController(std::make_shared<ZRBaseViewController>());
    window_->makeKeyAndVisible();

    auto launch = std::make_shared<ZRLaunchScreenView>(phone::Screen::main().bounds());
    // A launch by the shortcut is handed on as a flag on the launch view.
    // performActionForShortcutItem is a separate path, which posts a notification instead.
    if (options.shortcutItem && options.shortcutItem->type == kRunShortcutType) launch->setStartRunningAfterLaunch(true);
    // options is copied into the block, because the block runs after this method has returned and
    // the caller's reference may be gone by then.
    launch->setFinishBlock([this, options] { launchFinished(options); });
    window_->addSubview(launch);
    // Started last: the finish block is set and the view is in the window, so the end of the
    // animation cannot come too early to install the home screen.
    launch->startAnmation();
    return true;
}

// Runs once per launch. Each call would build another home screen and add another message
// observer, and every push message would then be handled twice.
void ZRAppDelegate::launchFinished(const phone::LaunchOptions& options) {
    auto home = std::make_shared<ZRCalendarViewController>();
    window_->setRootViewController(std::make_shared<ZRNavigationController>(home));

    // The notification centre's delegate exists from system version 10.
    const std::string version = ZRHTTPManager::sharedManager().deviceFacts().systemVersion;
    // strtod reads the leading number and stops at the second dot: "9.3.5" gives 9.3 and "10.0.1"
    // gives 10. Compared as text, "9" would rank above "10". An unreadable version gives 0 and
    // counts as older.
    if (std::strtod(version.c_str(), nullptr) >= 10) phone::UserNotificationCenter::current().setDelegate(this);
    auto& push = phone::PushClient::shared();
    push.setUp(options, ZRAppConfig::settings().pushAppKey, kPushChannel, true);
    push.registerForRemoteNotificationTypes(phone::PushClient::TypeBadge | phone::PushClient::TypeSound |
                                            phone::PushClient::TypeAlert);
    phone::NotificationCenter::defaultCenter().addObserver(
        phone::PushClient::kDidReceiveMessageNotification,
        [this](const phone::Notification& n) { receiveJPushMessage(n.userInfo); }, nullptr, this);
}

void ZRAppDelegate::didEnterBackground(phone::Application& app) {
    // Keeps at most one task open: a task left from an earlier move to the background is ended
    // before its id is overwritten, since without the id it could no longer be ended.
    if (backgroundTaskId_ != phone::kInvalidBackgroundTask) app.endBackgroundTask(backgroundTaskId_);
    // The handler reads backgroundTaskId_ when it runs, because the id is known only after
    // beginBackgroundTask returns. Resetting it to invalid keeps the next move to the background
    // from ending the same task twice. app is held by reference and must outlive the task.
    backgroundTaskId_ = app.beginBackgroundTask([this, &app] {
        app.endBackgroundTask(backgroundTaskId_);
        backgroundTaskId_ = phone::kInvalidBackgroundTask;
    });
    // Paired with willEnterForeground, which ends the remote control events again.
    app.beginReceivingRemoteControlEvents();
    phone::UserDefaults::standard().synchronize();
}

void ZRAppDelegate::willEnterForeground(phone::Application& app) { app.endReceivingRemoteControlEvents(); }

void ZRAppDelegate::didBecomeActive(phone::Application&) { phone::UserDefaults::standard().synchronize(); }

bool ZRAppDelegate::openURL(phone::Application&, const phone::AppURL& url, const phone::Json&) {
    return handleOpenURL(url);
}

// The result says whether the link is the app's, not whether it had an effect. The query is walked
// part by part: in "src=a&accId=u3001" the first part does not match, start moves to 6, and the
// second part yields "u3001" after its six-character prefix.
bool ZRAppDelegate::handleOpenURL(const phone::AppURL& url) {
    // The scheme must be exactly the app's: a prefix test would also take "zestrelappx:".
    if (url.scheme() != kScheme) return false;
    if (url.host() != "invitation") return true;
    std::string query = url.query();
    size_t start = 0;
    // start may equal the size, for an empty query or one ending in "&". substr then gives an
    // empty part, which matches nothing, and the loop ends at the missing separator.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        std::string part = query.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.rfind("accId=", 0) == 0) {
            auto id = StringHelper::urlDecodeString(part.substr(6));
            // Any page can open such a link: only a plain account id goes on, and the home
            // screen asks the user before it acts on it.
            if (id && isPlainAccountId(*id)) {
                // Stored before the post, because the notification carries no id and its observers
                // have to fetch it from the service.
                ZRSNSService::sharedService().setInvitationAccountID(*id);
                phone::NotificationCenter::defaultCenter().post(kZRSNSInvitationNotification);
            }
            // The first accId decides: when it is refused, later ones in the same link are not
            // tried.
            break;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

void ZRAppDelegate::performActionForShortcutItem(phone::Application&, const phone::ShortcutItem& item,
                                                 std::function<void(bool)> completion) {
    // Without a login, as at a cold start, no run starts: nobody could keep it.
    const bool run = item.type == kRunShortcutType && ZRDataService::sharedService().user();
    if (run) phone::NotificationCenter::defaultCenter().post(kZRGoToRunNotification);
    // The answer is true only if the notification was posted. An unknown shortcut type and a
    // missing login both give false.
    if (completion) completion(run);
}

std::string ZRAppDelegate::deviceTokenString(const std::string& description) {
    std::string token;
    // For example "<0a1b 2c3d>" becomes "0a1b2c3d"; a token without these characters passes
    // unchanged.
    std::copy_if(description.begin(), description.end(), std::back_inserter(token),
                 [](char c) { return c != '<' && c != '>' && c != ' '; });
    return token;
}

void ZRAppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(phone::Application&, const std::string& token) {
    // The push client gets the token as it came, while the defaults keep the stripped form.
    phone::PushClient::shared().registerDeviceToken(token);
    auto& defaults = phone::UserDefaults::standard();
    defaults.setString(kDeviceTokenKey, deviceTokenString(token));
    defaults.synchronize();
}

void ZRAppDelegate::didReceiveRemoteNotification(phone::Application&, const phone::Json& payload) {
    phone::PushClient::shared().handleRemoteNotification(payload);
    auto aps = DictionaryHelper::zr_dictionaryForKey(payload, "aps");
    // A payload without an "aps" dictionary has still been given to the push client above; it just
    // raises no alert.
    if (!aps) return;
    showPushAlert(DictionaryHelper::zr_stringForKey(*aps, "alert").value_or(""));
}

void ZRAppDelegate::userNotificationCenterWillPresentNotification(phone::UserNotificationCenter&,
                                                                  const phone::UserNotification& notification,
                                                                  std::function<void(unsigned options)> completion) {
    showPushAlert(notification.content.body);
    // Shown in the app: the system shows nothing of its own.
    if (completion) completion(phone::UserNotificationOptionNone);
}

void ZRAppDelegate::showPushAlert(const std::string& message) {
    // A push can arrive while another popup is up: it waits its turn in the queue.
    ZRPopupQueue::sharedQueue().addView(std::make_shared<ZRAlertView>(message, kAlertButtonTitle, std::nullopt));
}

void ZRAppDelegate::jpushDidLogin(const std::string& registrationId) {
    auto& defaults = phone::UserDefaults::standard();
    // Stored before the upload, since uploadDeviceToken() is not given the id as an argument.
    defaults.setString(kRegIdKey, registrationId);
    defaults.synchronize();
    ZRUserService::sharedService().uploadDeviceToken();
}

void ZRAppDelegate::receiveJPushMessage(const phone::Json& userInfo) {
    auto extras = DictionaryHelper::zr_dictionaryForKey(userInfo, "extras");
    if (!extras) return;
    auto type = DictionaryHelper::zr_stringForKey(*extras, "type");
    // The service gets the whole userInfo, not just the extras examined here. Messages of another
    // type, or without one, are dropped silently.
    if (type && (*type == "like" || *type == "follow")) ZRSNSService::sharedService().handleJPushMessage(userInfo);
}
