// Start-up through the real screens, and the application delegate's life-cycle callbacks.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include <sqlite3.h>

#include "app/Category/ViewHelper.h"
#include "app/DataCenter/ZRAPICache.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Running/ZRRunRecordCell.h"
#include "app/Running/ZRRunMaMapData.h"
#include "app/Running/ZRRunningButtomView.h"
#include "app/Running/ZRRunningViewController2.h"
#include "app/Shell/ZRShellWiring.h"
#include "app/cards/ZRCardManageCell.h"
#include "app/cards/ZRWalkCardTargetView.h"
#include "app/photo/ZRSkinListCell.h"
#include "app/Shell/ZRAppDelegate.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRBaseViewController.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Foundation/ZRIntroductionView.h"
#include "app/Shell/ZRLaunchScreenView.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "app/Foundation/ZRHUD.h"
#include "app/account/ZRPhoneLoginViewController.h"
#include "app/account/ZRSettingViewController.h"
#include "app/account/ZRThirdLoginViewController.h"
#include "app/account/ZRUpgradeTipsView.h"
#include "app/calendar/ZRCalendarViewController.h"
#include "app/calendar/ZRCalendarView.h"
#include "app/calendar/ZRCalendarRecordBaseView.h"
#include "app/calendar/ZRCalendarRecordItem.h"
#include "app/game/BaseLayer.h"
#include "app/game/MainScene.h"
#include "app/game/ZRGameMapBridge.h"
#include "app/game/ZRGameMapViewController.h"
#include "app/photo/ZRSkinDetailViewController.h"
#include "app/photo/ZRSkinListViewController.h"
#include "app/Services/ZRGameMapService.h"
#include "app/Foundation/ZRCardNotifications.h"
#include "app/social/ZRSNSService.h"
#include "app/Records/ZRUnreadMessage.h"
#include "app/Foundation/ZRPath.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRRunService.h"
#include "app/Services/ZRUserService.h"
#include "app/Services/ZRWalkService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardResult.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Records/ZRSyncInfo.h"
#include "app/Records/ZRWalkResult.h"
#include "app/Records/ZRWeightResult.h"
#include "app/Shell/ZRCalendarDemoData.h"
#include "app/Category/ZRDateHelper.h"
#include "app/Foundation/ZRUploadStatus.h"
#include "phone/store/SQLiteDatabase.h"
#include "tests/app/Foundation/ToastTestSupport.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/ProtectedStorage.h"
#include "phone/foundation/Reachability.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/net/HttpClient.h"
#include "phone/sensors/Geocoder.h"
#include "phone/sensors/LocationManager.h"
#include "phone/foundation/DispatchQueue.h"
#include "phone/sensors/Pedometer.h"
#include "phone/services/AnalyticsClient.h"
#include "phone/services/CrashReporter.h"
#include "phone/services/PushClient.h"
#include "phone/services/ShareKit.h"
#include "phone/services/UserNotificationCenter.h"
#include "phone/ui/MapView.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/ScenarioRunner.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/ui/UIText.h"
#include "tests/app/Foundation/ShellFixture.h"
#include "tests/app/Shell/AppStartFixture.h"
#include "tests/app/Running/RunTrackTestSupport.h"
#include "tests/phone/store/StoreDamageTestSupport.h"
#include "tests/support/ApiDouble.h"
#include "tests/support/AccountPaths.h"
#include "tests/support/CardPaths.h"
#include "tests/support/GamePaths.h"
#include "tests/support/ServerPaths.h"



// The interface files the app ships load by name once the shell is wired.
TEST_F(AppDelegateTest, TheAppsInterfaceFilesLoadByName) {
    ZRShellWiring::install();
    EXPECT_TRUE(std::dynamic_pointer_cast<ZRRunRecordCell>(ViewHelper::instantceWithNibName("ZRRunRecordCell")));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZRSkinListCell>(ViewHelper::instantceWithNibName("ZRSkinListCell")));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZRCardManageCell>(ViewHelper::instantceWithNibName("ZRCardManageCell")));
}

// The start-up's logger: the engine's lines are the app's debug lines (failed checks its errors),
// and the terminal shows the level ZESTREL_LOG_LEVEL names, warnings and errors without one.
TEST_F(AppDelegateTest, TheEnginesLinesJoinTheLoggerAndTheTerminalShowsWhatTheLevelNames) {
    const char* before = std::getenv("ZESTREL_LOG_LEVEL");
    const std::string saved = before ? before : "";
    const struct {
        const char* level;  // nullptr: unset
        bool debugShown;
    } cases[] = {{nullptr, false}, {"debug", true}, {"all", true}, {"error", false}, {"loud", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level ? c.level : "unset");
        if (c.level) setenv("ZESTREL_LOG_LEVEL", c.level, 1);
        else unsetenv("ZESTREL_LOG_LEVEL");
        delegate.reset();
        phone::Application::shared().reset();
        launch();
        std::vector<std::pair<phone::Logger::Level, std::string>> lines;
        phone::Logger::shared().addCallbackSink(
            [&](phone::Logger::Level level, const std::string& m) { lines.emplace_back(level, m); });
        phone::Logger::shared().addConsoleSink();
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        quillon::log("destory Maplayer");
        quillon::logError("Assert failed: %s", "a check");
        phone::Logger::shared().warn("a warning");
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(out, "");
        using Level = phone::Logger::Level;
        EXPECT_EQ(lines, (std::vector<std::pair<Level, std::string>>{
                             {Level::Debug, "destory Maplayer"}, {Level::Error, "Assert failed: a check"},
                             {Level::Warn, "a warning"}}));
        EXPECT_EQ(err.find("destory Maplayer") != std::string::npos, c.debugShown) << err;
        EXPECT_NE(err.find("Assert failed: a check"), std::string::npos) << err;
        EXPECT_EQ(err.find("a warning") != std::string::npos, !(c.level && std::string(c.level) == "error")) << err;
    }
    errors.clear();  // the failed check logged on purpose
    if (before) setenv("ZESTREL_LOG_LEVEL", saved.c_str(), 1);
    else unsetenv("ZESTREL_LOG_LEVEL");
    quillon::setLogOutput(nullptr);
    phone::Logger::shared().setConsoleLevel(phone::Logger::Level::Verbose);
}

TEST_F(AppDelegateTest, AFirstStartShowsLaunchAndIntroductionThenHomeALaterStartSkipsThem) {
    phone::Window& w = launch();
    EXPECT_TRUE(phone::AnalyticsClient::shared().isStarted());
    EXPECT_EQ(phone::AnalyticsClient::shared().configuration().reportPolicy, 1);
    EXPECT_FALSE(phone::UserDefaults::standard().boolForKey(ZRAppDelegate::kTestEnvironmentKey));
    EXPECT_EQ(phone::Application::shared().minimumBackgroundFetchInterval(),
              phone::Application::kBackgroundFetchIntervalMinimum);
    EXPECT_TRUE(dynamic_cast<ZRBaseViewController*>(w.rootViewController().get()));
    EXPECT_TRUE(w.isKeyWindow());

    // The road by taps: the launch view's second, the pages swiped through, the last button.
    phone::ScenarioRunner runner;
    auto result = runner.runScript(R"(
expect "与你邂逅的第1天"
wait 1.2
expect "Zestrel全新风格登场"
drag 300 300 40 300 0.2
wait 1
expect "环游世界解锁丰富皮肤"
drag 300 300 40 300 0.2
wait 1
drag 300 300 40 300 0.2
wait 1
tap "开启我的打卡之旅"
wait 0.5
expect-not "开启我的打卡之旅"
)",
                                   "first start");
    ASSERT_TRUE(result.passed) << result.describe();
    auto* nav = dynamic_cast<ZRNavigationController*>(w.rootViewController().get());
    ASSERT_TRUE(nav);
    // No stored login: the login screen over the home screen.
    EXPECT_TRUE(dynamic_cast<ZRThirdLoginViewController*>(nav->topViewController()));
    EXPECT_TRUE(dynamic_cast<ZRCalendarViewController*>(nav->viewControllers().front().get()));
    // Only the root's view is left (and the toast, when one was shown).
    EXPECT_EQ(w.subviews().size() - (ZRHUD::sharedView()->superview() == &w ? 1 : 0), 1u);

    // A later start: the launch view alone, then the home screen.
    delegate.reset();
    phone::Application::shared().reset();
    phone::Window& again = launch();
    phone::RunLoop::main().advance(1);
    EXPECT_TRUE(dynamic_cast<ZRNavigationController*>(again.rootViewController().get()));
    EXPECT_EQ(again.subviews().size() - (ZRHUD::sharedView()->superview() == &again ? 1 : 0), 1u);
}

TEST_F(AppDelegateTest, ANewDeviceShowsTheLoginScreenAndATryOutLogsANewUserIntoTheHome) {
    phone::UserDefaults::standard().setString(ZRIntroductionView::kVersionKey, ZRIntroductionView::kVersion);
    phone::Window& w = launch();
    advance(1.5);
    auto* nav = dynamic_cast<ZRNavigationController*>(w.rootViewController().get());
    ASSERT_TRUE(nav);
    ASSERT_TRUE(dynamic_cast<ZRThirdLoginViewController*>(nav->topViewController()));
    EXPECT_TRUE(dynamic_cast<ZRCalendarViewController*>(nav->viewControllers().front().get()));

    // The way in, by taps: the try-out makes a visitor account on the server.
    phone::ScenarioRunner runner;
    auto result = runner.runScript("expect \"微信登录\"\ntap \"试用一下>\"\n", "new user");
    ASSERT_TRUE(result.passed) << result.describe();
    ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return nav->viewControllers().size() == 1; }, 10));
    advance(1);
    EXPECT_TRUE(dynamic_cast<ZRCalendarViewController*>(nav->topViewController()));
    ASSERT_TRUE(ZRDataService::sharedService().user());
    EXPECT_EQ(api.requestsTo(zestrel::testing::ApiDouble::userAPI("register.shtml")).size(), 1u);
    EXPECT_TRUE(requestsAnswered());  // and none of the new user's home's requests failed
}

// A logout, and a token the server no longer takes, leave no login behind: the next start
// shows the login screen and the protected storage keeps nothing of the old token.
TEST_F(AppDelegateTest, AfterALogoutOrAnInvalidTokenTheNextStartAsksForALogin) {
    zestrel::testing::addPhoneAccount(api, "13800000000", "secret1");
    phone::UserDefaults::standard().setString(ZRIntroductionView::kVersionKey, ZRIntroductionView::kVersion);
    auto top = [&]() -> phone::ViewController* {
        auto* nav = dynamic_cast<ZRNavigationController*>(delegate->window()->rootViewController().get());
        return nav ? nav->topViewController() : nullptr;
    };
    auto showsLogin = [&] { return dynamic_cast<ZRThirdLoginViewController*>(top()) != nullptr; };
    // A new process: nothing of the last one but what it stored. The last one's requests are
    // answered first: a late answer to its token check would count as the new start's.
    auto relaunch = [&] {
        ASSERT_TRUE(requestsAnswered());
        delegate.reset();
        phone::Application::shared().reset();
        ZRDataService::sharedService().setUser(nullptr);
        ZRHTTPManager::sharedManager().setToken("");
        ZRUserService::sharedService().reset();
        launch();
        advance(1.5);
    };
    auto tapOn = [&](const phone::View& v) { zestrel::testing::tapWindow(*delegate->window(), v); };
    auto storageHolds = [](const std::string& text) {
        std::ifstream in(phone::ProtectedStorage::standard().filePath(), std::ios::binary);
        const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return all.find(text) != std::string::npos;
    };
    for (const bool serverDropsToken : {false, true}) {
        SCOPED_TRACE(serverDropsToken ? "token invalidated" : "logout");
        relaunch();
        ASSERT_TRUE(showsLogin());
        auto* third = static_cast<ZRThirdLoginViewController*>(top());
        tapOn(*third->thirdWayLoginView()->loginByPhoneBtn());
        advance(1);
        auto* phoneLogin = dynamic_cast<ZRPhoneLoginViewController*>(top());
        ASSERT_TRUE(phoneLogin);
        ZRPhoneNumberLoginView& form = *phoneLogin->phoneNumberLoginView();
        for (auto [field, text] : {std::pair{form.phoneNumberTF(), "13800000000"}, std::pair{form.pwdTF(), "secret1"}}) {
            field->becomeFirstResponder();
            field->insertText(text);
        }
        tapOn(*form.loginBtn());
        ASSERT_TRUE(phone::RunLoop::main().runUntil([] { return ZRDataService::sharedService().user() != nullptr; }, 10));
        const std::string token = ZRDataService::sharedService().user()->token;
        ASSERT_FALSE(token.empty());
        ASSERT_TRUE(storageHolds(token));

        relaunch();  // the login is kept from start to start
        ASSERT_TRUE(dynamic_cast<ZRCalendarViewController*>(top()));
        ASSERT_TRUE(ZRDataService::sharedService().user());
        if (serverDropsToken) {
            // The start-up's token check finds it gone and ends the session.
            api.removeToken(token);
            relaunch();
            ASSERT_TRUE(phone::RunLoop::main().runUntil(
                [] { return ZRUserService::sharedService().lastTokenCheckDate().has_value(); }, 10));
            advance(ZRUserService::kFirstInvalidTokenDelay + 0.5);  // a first refusal is told after a moment
            ASSERT_TRUE(showsLogin());
        } else {
            // The home's own requests answered first: a logout calls off what is under way, and
            // the token check's caller would tell of its failure.
            ASSERT_TRUE(requestsAnswered());
            auto settings = std::make_shared<ZRSettingViewController>();
            top()->navigationController()->pushViewController(settings, false);
            advance(0.5);
            settings->loginOut();
            advance(0.5);
            phone::ScenarioRunner runner;
            ASSERT_TRUE(runner.runScript("tap \"确认退出\"\n").passed);
            ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return showsLogin(); }, 10));
        }
        advance(1);
        EXPECT_FALSE(ZRDataService::sharedService().user());
        EXPECT_FALSE(phone::ProtectedStorage::standard().read(ZRPath::currentLoginUserInfoPath()));
        EXPECT_FALSE(storageHolds(token));

        relaunch();
        EXPECT_TRUE(showsLogin());
        EXPECT_FALSE(ZRDataService::sharedService().user());
        EXPECT_EQ(ZRHTTPManager::sharedManager().token(), "");
        ASSERT_TRUE(requestsAnswered());
        // The only failures are the server's refusals of the token it dropped.
        for (const auto& e : errors) EXPECT_NE(e.find(zestrel::testing::ApiDouble::kTokenInvalidMessage), std::string::npos) << e;
        errors.clear();
    }
}

TEST_F(AppDelegateTest, RunShortcutFromColdStartAndWhileRunning) {
    phone::UserDefaults::standard().setString(ZRIntroductionView::kVersionKey, ZRIntroductionView::kVersion);
    logIn("2017-06-01");  // as the stored login would have opened it
    phone::LaunchOptions options;
    options.shortcutItem = phone::ShortcutItem{"Run", "跑步", nullptr};
    launch(options);
    advance(1);
    EXPECT_TRUE(posted.empty());
    advance(0.31);
    advance(0);
    EXPECT_EQ(posted, std::vector<std::string>{kZRGoToRunNotification});

    bool handled = false;
    phone::Application::shared().performShortcutItem({"Run", "", nullptr}, [&](bool h) { handled = h; });
    EXPECT_TRUE(handled);
    EXPECT_EQ(posted.size(), 2u);
    phone::Application::shared().performShortcutItem({"Search", "", nullptr}, [&](bool h) { handled = h; });
    EXPECT_FALSE(handled);
    EXPECT_EQ(posted.size(), 2u);
    advance(1);  // the run screen's presentation ends, so no transition outlives the test
}

TEST_F(AppDelegateTest, OnlyTheAppsOwnSchemeAndPlainInvitationIdsAreTaken) {
    launch();
    const struct {
        const char* url;
        bool accepted;
        const char* stored;  // nullptr: nothing stored
    } cases[] = {
        {"zestrelapp://invitation?from=web&accId=u%2D42", true, "u-42"},
        {"zestrelapp://invitation?accId=", true, nullptr},
        {"zestrelapp://invitation?accId=..%2Fetc", true, nullptr},
        {"zestrelapp://invitation?accId=a%20b", true, nullptr},
        {"zestrelapp://card?accId=u7", true, nullptr},
        {"zestrelappx://invitation?accId=u7", false, nullptr},
        {"https://zestrelapp/invitation?accId=u7", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        ZRSNSService::sharedService().setInvitationAccountID(std::nullopt);
        posted.clear();
        EXPECT_EQ(phone::Application::shared().handleOpenURL(c.url), c.accepted);
        EXPECT_EQ(ZRSNSService::sharedService().invitationAccountID(),
                  c.stored ? std::optional<std::string>(c.stored) : std::nullopt);
        EXPECT_EQ(posted.size(), c.stored ? 1u : 0u);
    }
}

TEST_F(AppDelegateTest, TokensPushesAndTheBackground) {
    launch();
    auto& app = phone::Application::shared();
    delegate->didRegisterForRemoteNotificationsWithDeviceToken(app, "<1a2b3c4d 5e6f7081 92a3b4c5>");
    EXPECT_EQ(phone::UserDefaults::standard().stringForKey(ZRAppDelegate::kDeviceTokenKey),
              std::optional<std::string>("1a2b3c4d5e6f708192a3b4c5"));

    // A remote notification while running shows its alert text; without "aps" nothing.
    delegate->didReceiveRemoteNotification(app, {{"aps", {{"alert", "有人赞了你"}}}});
    advance(0);
    auto alerts = [&] {
        int n = 0;
        for (const auto& v : delegate->window()->subviews()) n += dynamic_cast<ZRAlertView*>(v.get()) != nullptr;
        return n;
    };
    EXPECT_EQ(alerts(), 1);
    delegate->didReceiveRemoteNotification(app, {{"title", "x"}});
    EXPECT_EQ(alerts(), 1);

    // Custom messages: "like" and "follow" reach the social service, others do nothing.
    logIn();
    delegate->receiveJPushMessage({{"extras", {{"type", "comment"}, {"allNew", 3}}}});
    EXPECT_TRUE(posted.empty());
    delegate->receiveJPushMessage({{"extras", {{"type", "like"}, {"allNew", 3}}}});
    EXPECT_EQ(posted, std::vector<std::string>{ZRSNSService::kNewMessageNotification});
    auto stored = ZRDataService::sharedService().database()->objects<ZRUnreadMessage>().first();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->count, 3);

    // Two moves to the background: the first task ends before the second begins.
    app.enterBackground();
    const auto first = delegate->backgroundTaskId();
    EXPECT_TRUE(app.isBackgroundTaskRunning(first));
    EXPECT_TRUE(app.isReceivingRemoteControlEvents());
    app.enterForeground();
    EXPECT_FALSE(app.isReceivingRemoteControlEvents());
    EXPECT_TRUE(app.isBackgroundTaskRunning(first));  // left to its expiry or the next move
    app.enterBackground();
    EXPECT_FALSE(app.isBackgroundTaskRunning(first));
    EXPECT_NE(delegate->backgroundTaskId(), first);
    advance(phone::Application::kDefaultBackgroundTimeAllowed + 1);
    EXPECT_EQ(delegate->backgroundTaskId(), phone::kInvalidBackgroundTask);
}

namespace {

// A popup of another kind that is up when a push arrives (the new-version tip's priority).
struct TipPopup : ZRPopupViewProtocal {
    unsigned long priority() const override { return 3; }
    unsigned popupOperations() const override { return OperationShow; }
    void show() override { shown = true; }
    bool shown = false;
};

}  // namespace

TEST_F(AppDelegateTest, LaunchStartsTheServicesAndPushIsSetUpWhenTheLaunchViewIsDone) {
    phone::UserDefaults::standard().setString(ZRIntroductionView::kVersionKey, ZRIntroductionView::kVersion);
    auto facts = ZRHTTPManager::sharedManager().deviceFacts();
    ZRHTTPManager::DeviceFacts tenth = facts;
    tenth.systemVersion = "10.3.1";
    ZRHTTPManager::sharedManager().setDeviceFacts(tenth);
    phone::MapView::setCrashReportEnabled(true);
    for (auto* setKey : {&phone::MapView::setApiKey, &phone::LocationManager::setApiKey, &phone::Geocoder::setApiKey})
        setKey("");
    std::string allLines;
    launch();
    phone::Logger::shared().addCallbackSink([&](phone::Logger::Level, const std::string& m) { allLines += m + "\n"; });

    auto& push = phone::PushClient::shared();
    EXPECT_TRUE(phone::CrashReporter::shared().isStarted());
    EXPECT_TRUE(phone::ShareKit::shared().isRegistered());
    EXPECT_EQ(phone::ProgressHUD::defaultMaskType(), phone::ProgressHUDMaskType::Black);
    EXPECT_EQ(phone::ProgressHUD::ringThickness(), 4);
    EXPECT_EQ(phone::ProgressHUD::minimumDismissTimeInterval(), 1);
    EXPECT_EQ(phone::ProgressHUD::font().pointSize(), 18);
    // One map service key for the map view, the location service and the geocoder; crashes
    // are the crash reporter's, not the map kit's.
    const std::string mapKey = ZRAppConfig::settings().mapApiKey;
    ASSERT_FALSE(mapKey.empty());
    EXPECT_EQ(phone::MapView::apiKey(), mapKey);
    EXPECT_EQ(phone::LocationManager::apiKey(), mapKey);
    EXPECT_EQ(phone::Geocoder::apiKey(), mapKey);
    EXPECT_FALSE(phone::MapView::crashReportEnabled());
    EXPECT_FALSE(push.isSetUp());  // not before the launch view is done
    EXPECT_EQ(phone::UserNotificationCenter::current().delegate(), nullptr);

    advance(1.5);
    EXPECT_TRUE(push.isSetUp());
    EXPECT_EQ(push.channel(), "AppStore");
    EXPECT_TRUE(push.isProduction());
    EXPECT_EQ(push.registeredTypes(), 7u);
    EXPECT_EQ(phone::UserNotificationCenter::current().delegate(), delegate.get());
    advance(0.1);
    // The client logged in and the device token came: both are stored, the token as hex digits.
    ASSERT_FALSE(push.registrationID().empty());
    EXPECT_EQ(phone::UserDefaults::standard().stringForKey(ZRAppDelegate::kRegIdKey),
              std::optional<std::string>(push.registrationID()));
    auto token = phone::UserDefaults::standard().stringForKey(ZRAppDelegate::kDeviceTokenKey);
    ASSERT_TRUE(token);
    EXPECT_EQ(token->find_first_not_of("0123456789abcdef"), std::string::npos) << *token;
    EXPECT_EQ(push.deviceToken().empty(), false);

    // A push while running waits for the popup on screen, then shows its alert.
    auto tip = std::make_shared<TipPopup>();
    ZRPopupQueue::sharedQueue().addView(tip);
    advance(0);
    ASSERT_TRUE(tip->shown);
    push.deliverRemoteNotification({{"aps", {{"alert", "有人赞了你"}}}});
    advance(0.5);
    auto alertText = [&]() -> std::string {
        for (const auto& v : delegate->window()->subviews())
            if (auto* a = dynamic_cast<ZRAlertView*>(v.get())) return a->messageLabel()->text();
        return "";
    };
    EXPECT_EQ(alertText(), "");
    ZRPopupQueue::sharedQueue().removeView(tip.get());
    advance(0.5);
    EXPECT_EQ(alertText(), "有人赞了你");
    phone::ScenarioRunner runner;
    ASSERT_TRUE(runner.runScript("tap \"我知道了\"\nwait 0.5\n").passed);
    EXPECT_EQ(alertText(), "");

    // A custom message of the social kind reaches the social service.
    logIn();
    push.deliverCustomMessage("有新消息", {{"type", "follow"}, {"allNew", 2}});
    advance(0.1);
    EXPECT_EQ(posted, std::vector<std::string>{ZRSNSService::kNewMessageNotification});

    // None of the outside services' keys reached a log.
    const ZRAppSettings s = ZRAppConfig::settings();
    std::string pushLog;
    for (const auto& e : push.loggedEvents()) pushLog += e.dump();
    for (const std::string* key : {&s.pushAppKey, &s.shareAppKey, &s.analyticsAppKey, &s.weiboAppSecret, &s.mapApiKey})
        EXPECT_EQ((allLines + pushLog).find(*key), std::string::npos) << *key;
    ZRHTTPManager::sharedManager().setDeviceFacts(facts);
}

TEST_F(AppDelegateTest, BeforeSystemTenTheCentreHasNoDelegateAndPushIsStillSetUp) {
    phone::UserDefaults::standard().setString(ZRIntroductionView::kVersionKey, ZRIntroductionView::kVersion);
    auto facts = ZRHTTPManager::sharedManager().deviceFacts();
    ZRHTTPManager::DeviceFacts ninth = facts;
    ninth.systemVersion = "9.3";
    ZRHTTPManager::sharedManager().setDeviceFacts(ninth);
    launch();
    advance(1.6);
    EXPECT_EQ(phone::UserNotificationCenter::current().delegate(), nullptr);
    EXPECT_TRUE(phone::PushClient::shared().isSetUp());
    // The push then reaches the app delegate, which shows it the same way.
    phone::PushClient::shared().deliverRemoteNotification({{"aps", {{"alert", "你有一条新评论"}}}});
    advance(0.5);
    phone::ScenarioRunner runner;
    EXPECT_TRUE(runner.runScript("expect \"你有一条新评论\"\n").passed);
    ZRHTTPManager::sharedManager().setDeviceFacts(facts);
}


// A database whose first page is sound but one table page, or one row's record, is damaged (a
// phone's flash can leave that) opens; the start-up's first query meets the damage. The file is
// set aside with what still reads, the app starts into the home screen, the history comes back
// with the sync, and the user hears once of the check-in only this phone had that could not be
// kept: counted where its row was met or the index of its table names it (the file cut short
// before its page), and not at all where the damage lies only in pages of other records (the API
// log's). An app stopped inside that salvage finishes it at the next start, once.
TEST_F(AppDelegateTest, ADatabaseDamagedInAPageOrARowIsSetAsideAndTheAppStartsIntoTheHome) {
    auto& helper = ZRDateHelper::sharedHelper();
    const phone::Date now = phone::Date::now();
    zestrel::testing::seedCardHistory(api, "u2001", helper.dayStringWithDate(now.addingTimeInterval(-86400)), 45);
    phone::UserDefaults::standard().setString(ZRIntroductionView::kVersionKey, ZRIntroductionView::kVersion);
    auto& data = ZRDataService::sharedService();
    auto stop = [&] { stopApp(); };
    auto home = [&] { return homeScreen(); };
    const std::string folder = root + "/Documents/u2001", file = folder + "/database.store";

    enum class Damage { RootPage, MiddlePage, OneCardsRecord, UnsentResultsRecord, CutBeforeUnsentResult, ApiLogPage };
    struct Case {
        const char* name;
        Damage damage;
        bool stoppedInSalvage;
        std::string told;
        const char* inTheWay = nullptr;  // a folder under this side name of the file
        bool unsentLost = false;
    };
    const std::string kept = ZRCardService::kDamageKeptText;
    for (const Case& c : {Case{"the calendar table's root page", Damage::RootPage, false, kept},
                          Case{"a page in its middle", Damage::MiddlePage, false, kept},
                          Case{"one calendar row's record", Damage::OneCardsRecord, false, kept},
                          Case{"the unsent check-in's result record", Damage::UnsentResultsRecord, false,
                               "本机数据损坏, 有1条未上传的打卡记录无法找回~"},
                          Case{"a page in its middle, the app stopped inside the salvage", Damage::MiddlePage, true, kept},
                          Case{"a page in its middle, a folder named as the set-aside file", Damage::MiddlePage, false, kept, ".corrupt"},
                          Case{"a page in its middle, a folder named as the file being built", Damage::MiddlePage, false, kept,
                               ".rebuilding"},
                          Case{"the file cut before the unsent check-in's result", Damage::CutBeforeUnsentResult, false,
                               "本机数据损坏, 有1条未上传的打卡记录无法找回~", nullptr, true},
#if ZESTREL_API_DEBUG_SCREENS
                          Case{"the API log's top page", Damage::ApiLogPage, false, kept},
#endif
                      }) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        storeDemoUser();
        // A first start: the history arrives, then a check-in the server has not had yet.
        relaunch();
        advance(1.5);
        ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return cards() > 150; }, 20)) << cards();
        advance(2);
        const size_t history = cards();
        auto unsent = ZRCalendarDemoData::addCheckIn("100", 0, 9, 1, ZRUploadStatus::kNone);
        ASSERT_TRUE(unsent);
        const std::string unsentId = unsent->resultId;
        unsent.reset();
        stop();
        ASSERT_FALSE(std::filesystem::exists(file + "-wal") && std::filesystem::file_size(file + "-wal") > 0);

        if (c.damage == Damage::OneCardsRecord) {
            // A history row in the middle of the table; the unsent check-in is the last row.
            const auto records = storedamage::recordOffsets(file, "ZRCalendarCard");
            ASSERT_GE(records.size(), history);
            storedamage::damageRecordHeader(file, std::next(records.begin(), static_cast<long>(records.size() / 2))->second);
        } else if (c.damage == Damage::UnsentResultsRecord) {
            const auto records = storedamage::recordOffsets(file, "ZRCardResult");
            ASSERT_FALSE(records.empty());
            storedamage::damageRecordHeader(file, records.rbegin()->second);
        } else if (c.damage == Damage::CutBeforeUnsentResult) {
            // What a write that never reached the disk leaves: the file ends before the leaf that
            // holds the unsent check-in's result.
            const auto places = storedamage::cellPlaces(file, "ZRCardResult");
            ASSERT_FALSE(places.empty());
            const long size = storedamage::leavesOf(file, "ZRCardResult").second;
            storedamage::cutAt(file, (places.rbegin()->second.page - 1) * size, size);
        } else {
            int64_t page = 0, size = 0;
            {
                phone::SQLiteDatabase raw(file);
                size = raw.query("SELECT page_size FROM pragma_page_size")[0]["page_size"].get<int64_t>();
                const auto leaves = raw.query(
                    "SELECT pageno FROM dbstat WHERE name = 'ZRCalendarCard' AND pagetype = 'leaf' ORDER BY pageno");
                ASSERT_GE(leaves.size(), 3u) << "the table spans pages";
                page = c.damage == Damage::RootPage
                           ? raw.query("SELECT rootpage FROM sqlite_master WHERE name = 'ZRCalendarCard'")[0]["rootpage"].get<int64_t>()
                       : c.damage == Damage::ApiLogPage
                           ? raw.query("SELECT rootpage FROM sqlite_master WHERE name = 'ZRAPIDebugInfo'")[0]["rootpage"].get<int64_t>()
                           : leaves[leaves.size() / 2]["pageno"].get<int64_t>();
            }
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp((page - 1) * size);
            f << std::string(static_cast<size_t>(size), '\xFF');
        }

        if (c.stoppedInSalvage) {
            // What a kill inside the salvage leaves: the folder as it is at the salvage's first
            // line, logged inside its write.
            const std::string stopped = root + "/stopped";
            std::filesystem::remove_all(stopped);
            bool taken = false;
            phone::Logger::shared().addCallbackSink([&](phone::Logger::Level, const std::string& line) {
                if (taken || line.rfind("store salvage:", 0) != 0) return;
                taken = true;
                std::filesystem::copy(folder, stopped, std::filesystem::copy_options::recursive);
            });
            relaunch();
            ASSERT_TRUE(taken) << "the salvage logs inside its write";
            stop();
            phone::RunLoop::main().reset();  // what the stopped app had queued dies with it
            std::filesystem::remove_all(folder);
            std::filesystem::copy(stopped, folder, std::filesystem::copy_options::recursive);
            std::filesystem::remove_all(stopped);
        }

        if (c.inTheWay) {
            // Not ours to delete: it is moved aside under a new name, whatever it holds.
            std::filesystem::create_directories(file + c.inTheWay + "/inside");
            std::ofstream(file + c.inTheWay + "/inside/kept.txt") << "kept";
        }

        // The next start: nothing throws out of the launch, the damaged file is set aside (the API
        // log's when the first call is logged).
        zestrel::testing::forgetToastText();
        relaunch();
        if (c.damage == Damage::ApiLogPage) {
            advance(1.5);  // the home's first requests
            ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return std::filesystem::exists(file + ".corrupt"); }, 20));
        }
        if (c.inTheWay) {
            std::ifstream moved(file + c.inTheWay + ".1/inside/kept.txt");
            std::string text;
            moved >> text;
            EXPECT_EQ(text, "kept") << "the folder in the way moved aside whole";
            EXPECT_TRUE(std::filesystem::is_regular_file(file + ".corrupt"));
        }
        EXPECT_TRUE(data.user()) << "the stored login still opens";
        EXPECT_TRUE(std::filesystem::exists(file + ".corrupt"));
        advance(1.5);
        ASSERT_TRUE(home());
        // The unsent check-in's leaf still reads but where the file is cut before it (the root
        // page's table is read from its leaves); a result that does not read is told lost.
        EXPECT_EQ(zestrel::testing::lastToastText(), c.told);
        if (c.unsentLost) {
            EXPECT_FALSE(data.database()->objectForPrimaryKey<ZRCardResult>(unsentId));
        }
        const bool unsentShown = data.database()->objectForPrimaryKey<ZRCalendarCard>(unsentId) != nullptr;
        EXPECT_TRUE(unsentShown || c.unsentLost) << "the unsent check-in kept";
        // The history comes back with the synchronisation.
        const size_t after = history + (unsentShown ? 1 : 0);
        ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return cards() >= after; }, 20));
        advance(2);
        EXPECT_EQ(cards(), after) << "nothing twice";
        EXPECT_EQ(data.database()->objectForPrimaryKey<ZRCalendarCard>(unsentId) != nullptr, unsentShown);

        // And a start after that is a plain one: the set-aside file is not salvaged again.
        zestrel::testing::forgetToastText();
        relaunch();
        advance(1.5);
        EXPECT_TRUE(home());
        EXPECT_EQ(zestrel::testing::lastToastText(), "");
        EXPECT_EQ(cards(), after);
        ZRHTTPManager::sharedManager().cancelAllOperations();
    }
    errors.clear();  // the damage is logged, as it should be
}

// Damage a query meets while the home screen is open: the file is set aside and rebuilt under
// the running app, the home reads the rebuilt file at once (nothing it shows belongs to the old
// one), the history comes back with the synchronisation it asks for, and a check-in after that
// is stored and sent.
TEST_F(AppDelegateTest, DamageMetWhileTheHomeIsOpenIsSetAsideAndTheHomeShowsTheHistoryAgain) {
    auto& helper = ZRDateHelper::sharedHelper();
    const phone::Date now = phone::Date::now();
    // Fewer days than the home's months hold on any day of the month: its query reads them all.
    const int days = 25;
    zestrel::testing::seedCardHistory(api, "u2001", helper.dayStringWithDate(now.addingTimeInterval(-86400)), days);
    phone::UserDefaults::standard().setString(ZRIntroductionView::kVersionKey, ZRIntroductionView::kVersion);
    auto& data = ZRDataService::sharedService();
    storeDemoUser();
    const std::string file = root + "/Documents/u2001/database.store";
    auto home = [&]() -> ZRCalendarViewController* {
        auto* nav = dynamic_cast<ZRNavigationController*>(delegate->window()->rootViewController().get());
        return nav ? dynamic_cast<ZRCalendarViewController*>(nav->topViewController()) : nullptr;
    };
    auto daysShown = [&] {
        int shown = 0;
        for (int i = 1; i <= days; ++i) shown += home()->hasRecordsWithDate(now.addingTimeInterval(-86400.0 * i));
        return shown;
    };
    auto showsOnlyLiveRecords = [&] {
        for (const auto& item : home()->calendarView().recordView().dataSource())
            if (item->card && item->card->isInvalidated()) return false;
        return true;
    };

    launch();
    advance(1.5);
    ASSERT_TRUE(home());
    ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return daysShown() == days; }, 20)) << daysShown();
    advance(2);
    const size_t history = cards();

    // A page in the middle of the calendar table goes bad under the running app. The write-ahead
    // log is emptied into the file first, so that the page is read from the file, and the
    // checkpoint tells the app's connection to drop what it has cached.
    {
        sqlite3* writer = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &writer, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        const int checkpointed = sqlite3_exec(writer, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        sqlite3_close_v2(writer);
        ASSERT_EQ(checkpointed, SQLITE_OK);
        phone::SQLiteDatabase raw(file);
        const int64_t size = raw.query("SELECT page_size FROM pragma_page_size")[0]["page_size"].get<int64_t>();
        const auto leaves = raw.query(
            "SELECT pageno FROM dbstat WHERE name = 'ZRCalendarCard' AND pagetype = 'leaf' ORDER BY pageno");
        ASSERT_GE(leaves.size(), 3u) << "the table spans pages";
        const int64_t page = leaves[leaves.size() / 2]["pageno"].get<int64_t>();
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp((page - 1) * size);
        f << std::string(static_cast<size_t>(size), '\xFF');
    }
    zestrel::testing::forgetToastText();
    home()->reloadData();  // what a day or a month switched to reads
    ASSERT_TRUE(data.database()->isDamaged()) << "the home's query met the damage";
    advance(0.1);
    EXPECT_TRUE(std::filesystem::exists(file + ".corrupt"));
    EXPECT_TRUE(data.user());
    EXPECT_EQ(zestrel::testing::lastToastText(), ZRCardService::kDamageKeptText);
    EXPECT_GT(daysShown(), 0) << "what was salvaged is shown at once";
    EXPECT_TRUE(showsOnlyLiveRecords());

    // The history comes back without the user doing anything, once.
    ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return daysShown() == days && cards() >= history; }, 20))
        << daysShown() << " days, " << cards() << " of " << history;
    advance(2);
    EXPECT_EQ(cards(), history) << "nothing twice";
    EXPECT_TRUE(showsOnlyLiveRecords());

    // A check-in from the punch panel is stored and sent.
    errors.clear();
    const int64_t sent = zestrel::testing::liveCardResultCount(api, "u2001");
    auto card = ZRCardService::sharedService().getCardWithId("101");
    ASSERT_TRUE(card);
    auto result = std::make_shared<ZRCardResult>();
    result->resultId = card->resultId;
    result->value = 20;
    result->unit = card->unit;
    card->cardResult = result;
    kZRAddCanlendarCardNotification.post(card);
    auto stored = data.database()->objectForPrimaryKey<ZRCardResult>(card->resultId);
    ASSERT_TRUE(stored) << "the check-in is on the phone";
    auto uploadStatus = [&] { return data.database()->objectForPrimaryKey<ZRCardResult>(card->resultId)->uploadStatus; };
    ASSERT_TRUE(phone::RunLoop::main().runUntil(
        [&] { return uploadStatus() == ZRUploadStatus::kUploaded || uploadStatus() == ZRUploadStatus::kFailed; }, 10));
    EXPECT_EQ(uploadStatus(), ZRUploadStatus::kUploaded);
    EXPECT_EQ(zestrel::testing::liveCardResultCount(api, "u2001"), sent + 1);
    EXPECT_TRUE(requestsAnswered());
}

// The demo world's journey (杭州 reached, 300 m short of 福州) as the user meets it after a start:
// the map counts the cities up to 杭州 reached, the skin list opens the skin of each of them and
// of none past it, and the timeline counts those skins and the default one.
TEST_F(AppDelegateTest, EveryCityTheMapCountsReachedOpensItsSkinAndCountsOnTheTimeline) {
    zestrel::testing::setGameRouteCity(api, "u2001", 12, "杭州", -300);
    auto& defaults = phone::UserDefaults::standard();
    defaults.setString(ZRIntroductionView::kVersionKey, ZRIntroductionView::kVersion);
    // Seen before: the home's first-time tips and this version's introduction.
    for (const char* seen : {"ZRGoTips", "ZRMapTips"}) defaults.setBool(seen, true);
    defaults.setString(ZRUpgradeTipsView::kVersionKey, ZRAppConfig::settings().shortVersion);
    auto user = std::make_shared<ZRUser>();
    user->accountId = "u2001";
    user->token = "tok";
    user->iscompleteinfo = true;
    user->createTime = "2017-01-01";
    ZRDataService::sharedService().updateUser(user);
    phone::Window& w = launch();
    advance(1.5);
    auto* nav = dynamic_cast<ZRNavigationController*>(w.rootViewController().get());
    ASSERT_TRUE(nav);
    auto* home = dynamic_cast<ZRCalendarViewController*>(nav->topViewController());
    ASSERT_TRUE(home);
    // The home screen fetched the route and stored it.
    ASSERT_TRUE(phone::RunLoop::main().runUntil([] { return ZRGameMapService::sharedService().getGameMapReachCities().has_value(); }, 10));
    advance(1);

    // The map's count.
    phone::ScenarioRunner runner(delegate->window());
    auto result = runner.runScript("tap \"地图\"\nwait 1\n", "map");
    ASSERT_TRUE(result.passed) << result.describe();
    ASSERT_TRUE(dynamic_cast<ZRGameMapViewController*>(nav->topViewController()));
    auto* director = quillon::Director::getInstanceIfExists();
    ASSERT_TRUE(director);
    auto* scene = dynamic_cast<MainScene*>(director->getRunningScene());
    ASSERT_TRUE(scene && scene->baseLayer);
    EXPECT_EQ(scene->baseLayer->getArrivedText()->getString(), "抵达城市 12/19");
    postExitGameMapNotification();
    advance(1);
    ASSERT_EQ(nav->topViewController(), home);

    // The timeline's counter, and the skin list it opens in front (on the more menu's stack).
    auto top = [&]() -> phone::ViewController* {
        phone::ViewController* shown = nav;
        while (shown->presentedViewController()) shown = shown->presentedViewController();
        auto* stack = dynamic_cast<phone::NavigationController*>(shown);
        return stack ? stack->topViewController() : shown;
    };
    // (The menu's round button above "个人主页": the caption takes no taps.)
    result = runner.runScript(R"(
tap "更多"
wait 1
tap 77 237
wait 1
expect "皮肤13个"
tap "皮肤13个"
wait 1
)",
                              "timeline");
    ASSERT_TRUE(result.passed) << result.describe();
    auto* list = dynamic_cast<ZRSkinListViewController*>(top());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->dataArr().size(), 20u);
    for (const auto& style : list->dataArr()) {
        const int id = std::stoi(style.cityId.value_or("-1"));
        EXPECT_EQ(list->isLocked(style), id > 12) << style.cityName.value_or("");
    }
    // A skin of a city on the way opens by a tap.
    result = runner.runScript("tap \"北京\"\nwait 1\nexpect \"换肤\"\n", "skins");
    ASSERT_TRUE(result.passed) << result.describe();
    auto* detail = dynamic_cast<ZRSkinDetailViewController*>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->style.cityId, std::optional<std::string>("1"));
    EXPECT_TRUE(detail->detailInfo["days"].is_number()) << "北京's arrival record";
    ZRHTTPManager::sharedManager().cancelAllOperations();
}

// A check-in around a rebuild under the running app, made in the turn between the damage being
// met and the rebuild or just before the damage, in each order in which the server keeps it, the
// history comes back and its reply (or the loss of its reply) reaches the phone: it ends once on
// the phone, linked to the server's id and shown uploaded, and once on the server, a retry
// tapped while its request is out included. A weight goes the same way.
TEST_F(AppDelegateTest, ACheckInAroundARebuildIsOnceOnThePhoneAndOnceOnTheServerWhateverTheOrderOfItsReply) {
    auto& helper = ZRDateHelper::sharedHelper();
    const phone::Date now = phone::Date::now();
    const std::string today = helper.dayStringWithDate(now);
    const int days = 25;
    zestrel::testing::seedCardHistory(api, "u2001", helper.dayStringWithDate(now.addingTimeInterval(-86400)), days);
    phone::UserDefaults::standard().setString(ZRIntroductionView::kVersionKey, ZRIntroductionView::kVersion);
    auto& data = ZRDataService::sharedService();
    const std::string folder = root + "/Documents/u2001", file = folder + "/database.store";
    using zestrel::testing::ApiDouble;
    const std::string checkInPath = ApiDouble::api("card/result/common"), historyPath = ApiDouble::api("card");
    auto home = [&]() -> ZRCalendarViewController* {
        auto* nav = dynamic_cast<ZRNavigationController*>(delegate->window()->rootViewController().get());
        return nav ? dynamic_cast<ZRCalendarViewController*>(nav->topViewController()) : nullptr;
    };
    auto todays = [&](const std::string& cardId) {
        return data.database()->objects<ZRCalendarCard>().where("cardId == %@ AND date == %@", cardId, today).count();
    };
    auto onTheServer = [&](const std::string& cardId) {
        return (*api.db().queryOne("SELECT COUNT(*) AS n FROM card_results WHERE user = 'u2001' AND deleted = 0 AND "
                                   "card_id = ? AND substr(start_date, 1, 10) = ?",
                                   {cardId, today}))["n"]
            .get<int64_t>();
    };
    auto historyMerged = [&] {
        if (!data.isDatabaseOpen()) return false;
        auto windows = data.database()->objects<ZRSyncInfo>();
        return windows.count() > 0 && windows.where("succeed == %@", false).count() == 0;
    };
    auto tileOf = [&](const std::string& resultId) -> ZRCalendarRecordItemView* {
        for (const auto& v : home()->calendarView().recordView().itemViews())
            if (v->recordItem() && v->recordItem()->card && v->recordItem()->card->resultId == resultId) return v.get();
        return nullptr;
    };

    enum Step { History, Reply, LostReply, RetryWhileOut, Retry };
    const struct {
        const char* what;
        bool weight;            // else card 101 with its result
        bool inTheDamagedTurn;  // else just before the damage
        bool keptFirst;         // the server keeps it at once, its answer held; else it waits unread
        std::vector<Step> steps;
    } cases[] = {
        {"in the turn; kept, the history, the reply", false, true, true, {History, Reply}},
        {"in the turn; the history, then kept and answered", false, true, false, {History, Reply}},
        {"in the turn; kept, its reply lost, the history", false, true, true, {LostReply, History}},
        {"in the turn; kept, the history, its reply lost", false, true, true, {History, LostReply}},
        {"in the turn; a retry while it waits unread, the history, the reply", false, true, false, {RetryWhileOut, History, Reply}},
        {"before the damage; kept, the reply, the history", false, false, true, {Reply, History}},
        {"before the damage; kept, the history, the reply", false, false, true, {History, Reply}},
        {"before the damage; the history, kept, its reply lost, a retry", false, false, false, {History, LostReply, Retry}},
        {"a weight in the turn; kept, the history, the reply", true, true, true, {History, Reply}},
        {"a weight before the damage; kept, the reply, the history", true, false, true, {Reply, History}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A phone that has the history, and a server without today's check-in.
        api.db().exec("DELETE FROM card_results WHERE user = 'u2001' AND substr(start_date, 1, 10) = ?", {today});
        std::filesystem::remove_all(folder);
        delegate.reset();
        phone::Application::shared().reset();
        data.setUser(nullptr);
        ZRUserService::sharedService().reset();
        storeDemoUser();
        launch();
        advance(1.5);
        ASSERT_TRUE(home());
        ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return historyMerged() && cards() > 60; }, 20)) << cards();
        advance(2);
        const size_t history = cards();

        std::string resultId;
        int answered = 0;
        // Told once an answer (or its loss) is handled; the only upload out is this check-in's.
        auto finished = ZRCardService::kRetryUploadFinishNotification.observe([&](const std::shared_ptr<ZRCardResult>&) { ++answered; });
        const std::string cardId = c.weight ? ZRCalendarCard::kWeightCardId : "101";
        auto checkIn = [&] {
            auto card = ZRCardService::sharedService().getCardWithId(cardId);
            ASSERT_TRUE(card);
            resultId = card->resultId;
            if (c.weight) {
                auto weight = std::make_shared<ZRWeightResult>();
                weight->resultId = card->resultId;
                weight->currentValue = 61.5;
                weight->setCurrentDate(now);
                card->weightResult = weight;
            } else {
                auto result = std::make_shared<ZRCardResult>();
                result->resultId = card->resultId;
                result->value = 20;
                result->unit = card->unit;
                card->cardResult = result;
            }
            kZRAddCanlendarCardNotification.post(card);
            ASSERT_TRUE(data.database()->objectForPrimaryKey<ZRCalendarCard>(resultId)) << "the check-in is on the phone";
        };
        // Linked to the server's id; a card's result shown uploaded.
        auto linked = [&] {
            auto card = data.database()->objectForPrimaryKey<ZRCalendarCard>(resultId);
            if (!card || card->serverResultId.empty()) return false;
            if (c.weight) return true;
            auto result = data.database()->objectForPrimaryKey<ZRCardResult>(resultId);
            return result && result->uploadStatus == ZRUploadStatus::kUploaded && result->serverResultId == card->serverResultId;
        };
        api.closeGate(historyPath, false);
        api.closeGate(checkInPath, c.keptFirst);
        if (!c.inTheDamagedTurn) {
            checkIn();
            ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return api.heldAtGate(checkInPath) == 1; }, 10));
        }

        // A page in the middle of the calendar table goes bad under the running app (the log
        // emptied into the file first, as in the test above); the home's next read meets it.
        {
            sqlite3* writer = nullptr;
            ASSERT_EQ(sqlite3_open_v2(file.c_str(), &writer, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            const int checkpointed = sqlite3_exec(writer, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
            sqlite3_close_v2(writer);
            ASSERT_EQ(checkpointed, SQLITE_OK);
            phone::SQLiteDatabase raw(file);
            const int64_t size = raw.query("SELECT page_size FROM pragma_page_size")[0]["page_size"].get<int64_t>();
            const auto leaves = raw.query(
                "SELECT pageno FROM dbstat WHERE name = 'ZRCalendarCard' AND pagetype = 'leaf' ORDER BY pageno");
            ASSERT_GE(leaves.size(), 3u) << "the table spans pages";
            const int64_t page = leaves[leaves.size() / 2]["pageno"].get<int64_t>();
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp((page - 1) * size);
            f << std::string(static_cast<size_t>(size), '\xFF');
        }
        home()->reloadData();
        ASSERT_TRUE(data.database()->isDamaged()) << "the home's query met the damage";
        if (c.inTheDamagedTurn) checkIn();
        advance(0.1);  // the rebuild, and the history asked for again
        ASSERT_TRUE(std::filesystem::exists(file + ".corrupt"));
        ASSERT_TRUE(data.database()->objectForPrimaryKey<ZRCalendarCard>(resultId)) << "salvaged";
        ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return api.heldAtGate(checkInPath) == 1; }, 10));

        for (const Step step : c.steps) {
            switch (step) {
            case History:
                api.openGate(historyPath);
                ASSERT_TRUE(phone::RunLoop::main().runUntil(historyMerged, 20));
                break;
            case Reply:
            case LostReply: {
                const int before = answered;
                api.openGate(checkInPath, step == LostReply);
                ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return answered > before; }, 20));
                break;
            }
            case RetryWhileOut:
            case Retry: {
                // Its request still out, it is shown uploading, not failed: the tap sends nothing.
                if (step == RetryWhileOut) {
                    EXPECT_EQ(data.database()->objectForPrimaryKey<ZRCardResult>(resultId)->uploadStatus, ZRUploadStatus::kUploading);
                }
                // The user taps the tile's retry button.
                ZRCalendarRecordItemView* tile = tileOf(resultId);
                ASSERT_TRUE(tile && tile->retryButton() && !tile->retryButton()->isHidden());
                const int before = answered;
                tile->retryButton()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
                if (step == Retry) {
                    ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return answered > before; }, 20));
                }
                break;
            }
            }
        }
        // Whatever is left arrives.
        api.openGate(historyPath);
        api.openGate(checkInPath);
        EXPECT_TRUE(phone::RunLoop::main().runUntil([&] { return historyMerged() && linked(); }, 10))
            << "linked and shown uploaded";
        advance(2);
        EXPECT_TRUE(linked());
        if (!c.weight) {
            auto* tile = tileOf(resultId);
            ASSERT_TRUE(tile) << "today's tile";
            EXPECT_TRUE(!tile->retryButton() || tile->retryButton()->isHidden()) << "no retry offered";
        }
        EXPECT_EQ(todays(cardId), 1u) << "once on the phone";
        EXPECT_EQ(onTheServer(cardId), 1) << "once on the server";
        EXPECT_EQ(cards(), history + 1) << "nothing else twice";
        phone::NotificationCenter::defaultCenter().removeObserver(finished);
        ZRHTTPManager::sharedManager().cancelAllOperations();
    }
    errors.clear();  // the damage is logged, as it should be
}

// A run around a rebuild under the running app, finished just before the damage is met or in the
// turn between the damage and the rebuild, in each order in which the server keeps it, the
// history comes back and its reply (or the loss of its reply) reaches the phone: it ends once on
// the phone, linked to the server's id and shown uploaded, and once on the server, a retry
// tapped while its upload is out included.
TEST_F(AppDelegateTest, ARunAroundARebuildIsOnceOnThePhoneAndOnceOnTheServerWhateverTheOrderOfItsReply) {
    setenv("ALSOFT_DRIVERS", "null", 1);  // the run's voice
    auto& helper = ZRDateHelper::sharedHelper();
    const phone::Date now = phone::Date::now();
    const std::string today = helper.dayStringWithDate(now);
    zestrel::testing::seedCardHistory(api, "u2001", helper.dayStringWithDate(now.addingTimeInterval(-86400)), 25);
    phone::UserDefaults::standard().setString(ZRIntroductionView::kVersionKey, ZRIntroductionView::kVersion);
    auto& data = ZRDataService::sharedService();
    const std::string file = root + "/Documents/u2001/database.store";
    using zestrel::testing::ApiDouble;
    const std::string runPath = ApiDouble::api("card/result/run"), historyPath = ApiDouble::api("card");
    auto runScreen = [&]() -> ZRRunningViewController2* {
        auto* nav = homeScreen() ? dynamic_cast<phone::NavigationController*>(homeScreen()->presentedViewController()) : nullptr;
        return nav ? dynamic_cast<ZRRunningViewController2*>(nav->viewControllers().front().get()) : nullptr;
    };
    auto tileOf = [&](const std::string& resultId) -> ZRCalendarRecordItemView* {
        for (const auto& v : homeScreen()->calendarView().recordView().itemViews())
            if (v->recordItem() && v->recordItem()->card && v->recordItem()->card->resultId == resultId) return v.get();
        return nullptr;
    };

    enum Step { History, Reply, LostReply, RetryWhileOut, Retry };
    const struct {
        const char* what;
        bool inTheDamagedTurn;  // else just before the damage
        bool keptFirst;         // the server keeps it at once, its answer held; else it waits unread
        std::vector<Step> steps;
    } cases[] = {
        {"before the damage; kept, the history, the reply", false, true, {History, Reply}},
        {"before the damage; kept, the reply, the history", false, true, {Reply, History}},
        {"before the damage; the history, then kept and answered", false, false, {History, Reply}},
        {"before the damage; kept, its reply lost, the history", false, true, {LostReply, History}},
        {"before the damage; a retry while it waits unread, the history, the reply", false, false, {RetryWhileOut, History, Reply}},
        {"before the damage; the history, kept, its reply lost, a retry", false, false, {History, LostReply, Retry}},
        {"in the turn; kept, the history, the reply", true, true, {History, Reply}},
        {"in the turn; kept, the reply, the history", true, true, {Reply, History}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        api.db().exec("DELETE FROM card_results WHERE user = 'u2001' AND path = 'card/result/run'");
        phone::LocationFeed::shared().reset();
        ASSERT_NO_FATAL_FAILURE(startAfresh());
        const size_t history = cards();
        int answered = 0;
        // Told once an answer (or its loss) is handled; the only upload out is this run's.
        auto finished = ZRRunService::kRetryUploadFinishNotification.observe([&](const std::shared_ptr<ZRRunningResult>&) { ++answered; });
        api.closeGate(historyPath, false);
        api.closeGate(runPath, c.keptFirst);

        // The run: opened from the home, 300 m, paused and stopped; the stop confirmed ends it.
        phone::NotificationCenter::defaultCenter().post(kZRGoToRunNotification);
        advance(1);
        auto* run = runScreen();
        ASSERT_TRUE(run);
        for (int i = 0; i < 200 && !run->runningTimer(); ++i) advance(0.05);
        ASSERT_TRUE(run->runningTimer());
        for (int i = 0; i <= 30; ++i) {
            phone::LocationFeed::shared().deliver(zrtest::fixAt(i * 10, phone::RunLoop::main().now() - zrtest::kRunT0, 2.5));
            advance(4);
        }
        const std::string resultId = run->runData().resultId;
        run->buttomView()->pauseBtn()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
        run->buttomView()->stopBtn()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
        auto alerts = zrtest::alertsOn(*delegate->window());
        ASSERT_FALSE(alerts.empty());
        auto end = [&] {
            alerts.back()->confirm();
            ASSERT_TRUE(ZRCardService::sharedService().getCardWithResultId(resultId)) << "the run is on the phone";
        };
        if (!c.inTheDamagedTurn) {
            ASSERT_NO_FATAL_FAILURE(end());
            ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return api.heldAtGate(runPath) == 1; }, 10));
        }

        ASSERT_NO_FATAL_FAILURE(damageACalendarPage(file));
        homeScreen()->reloadData();
        ASSERT_TRUE(data.database()->isDamaged()) << "the home's query met the damage";
        if (c.inTheDamagedTurn) {
            ASSERT_NO_FATAL_FAILURE(end());
        }
        advance(0.1);  // the rebuild, and the history asked for again
        ASSERT_TRUE(std::filesystem::exists(file + ".corrupt"));
        ASSERT_TRUE(data.database()->objectForPrimaryKey<ZRRunningResult>(resultId)) << "salvaged";
        ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return api.heldAtGate(runPath) == 1; }, 10));
        // Back from the run's result to the home.
        delegate->window()->rootViewController()->dismissViewControllerAnimated(false);
        advance(1);
        ASSERT_FALSE(runScreen());

        for (const Step step : c.steps) {
            switch (step) {
            case History:
                api.openGate(historyPath);
                ASSERT_TRUE(phone::RunLoop::main().runUntil(historyMerged, 20));
                break;
            case Reply:
            case LostReply: {
                const int before = answered;
                api.openGate(runPath, step == LostReply);
                ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return answered > before; }, 20));
                break;
            }
            case RetryWhileOut:
            case Retry: {
                // Its upload still out, it is shown uploading, not failed: the tap sends nothing.
                if (step == RetryWhileOut) {
                    EXPECT_EQ(data.database()->objectForPrimaryKey<ZRRunningResult>(resultId)->uploadStatus, ZRUploadStatus::kUploading);
                }
                ZRCalendarRecordItemView* tile = tileOf(resultId);
                ASSERT_TRUE(tile && tile->retryButton() && !tile->retryButton()->isHidden());
                const int before = answered;
                tile->retryButton()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
                if (step == Retry) {
                    EXPECT_TRUE(phone::RunLoop::main().runUntil([&] { return answered > before; }, 20)) << "answered";
                }
                break;
            }
            }
        }
        // Whatever is left arrives.
        api.openGate(historyPath);
        api.openGate(runPath);
        auto linked = [&] {
            auto stored = data.database()->objectForPrimaryKey<ZRRunningResult>(resultId);
            auto card = ZRCardService::sharedService().getCardWithResultId(resultId);
            return stored && card && !stored->serverResultId.empty() && stored->uploadStatus == ZRUploadStatus::kUploaded &&
                   card->punchSucceed;
        };
        EXPECT_TRUE(phone::RunLoop::main().runUntil([&] { return historyMerged() && linked(); }, 10))
            << "linked and shown uploaded";
        advance(2);
        EXPECT_TRUE(linked());
        auto* tile = tileOf(resultId);
        ASSERT_TRUE(tile) << "today's tile";
        EXPECT_TRUE(!tile->retryButton() || tile->retryButton()->isHidden()) << "no retry offered";
        EXPECT_EQ(data.database()->objects<ZRCalendarCard>().where("cardId == %@ AND date == %@", ZRCalendarCard::kRunCardId, today).count(), 1u)
            << "once on the phone";
        EXPECT_EQ(data.database()->objects<ZRRunningResult>().where("isTempResult == %@", false).count(), 1u);
        EXPECT_EQ(serverCount("path = 'card/result/run'"), 1) << "once on the server";
        EXPECT_EQ(cards(), history + 1) << "nothing else twice";
        phone::NotificationCenter::defaultCenter().removeObserver(finished);
        ZRHTTPManager::sharedManager().cancelAllOperations();
    }
    errors.clear();  // the damage is logged, as it should be
}

// A walking check-in made on the home around a rebuild under the running app (just before the
// damage is met or in the turn between the damage and the rebuild), whether its "card/add"
// answer comes before or after the history and the replay of the kept requests that the rebuilt
// file's opening sets off: it ends once on the phone, holding the server's id, and once on the
// server, nothing of it left to send. Its steps keep their server id too, answered after the
// rebuild as well.
TEST_F(AppDelegateTest, AWalkingCheckInAroundARebuildIsOnceOnThePhoneAndOnceOnTheServerWhateverTheOrderOfItsReply) {
    auto& helper = ZRDateHelper::sharedHelper();
    const phone::Date now = phone::Date::now();
    const std::string today = helper.dayStringWithDate(now);
    zestrel::testing::seedCardHistory(api, "u2001", helper.dayStringWithDate(now.addingTimeInterval(-86400)), 25);
    // A history without walking: the walking card is off, the user adds it.
    api.db().exec("DELETE FROM card_results WHERE card_id = '1'");
    phone::UserDefaults::standard().setString(ZRIntroductionView::kVersionKey, ZRIntroductionView::kVersion);
    auto& data = ZRDataService::sharedService();
    const std::string file = root + "/Documents/u2001/database.store";
    using zestrel::testing::ApiDouble;
    const std::string addPath = ApiDouble::api("card/add"), stepsPath = ApiDouble::api("card/result/common"),
                      historyPath = ApiDouble::api("card");
    auto walkingCards = [&] {
        return data.database()->objects<ZRCalendarCard>().where("cardId == %@ AND date == %@", ZRCalendarCard::kWalkCardId, today).toVector();
    };
    auto picker = [&]() -> ZRWalkCardTargetView* {
        for (auto& v : delegate->window()->subviews())
            if (auto* p = dynamic_cast<ZRWalkCardTargetView*>(v.get())) return p;
        return nullptr;
    };

    enum Step { History, Reply, Replay };
    const struct {
        const char* what;
        bool inTheDamagedTurn;  // else just before the damage
        bool stepsHeld;         // else "card/add": the server keeps it, its answer held
        std::vector<Step> steps;
    } cases[] = {
        {"before the damage; the reply, the history, the replay", false, false, {Reply, History, Replay}},
        {"before the damage; the history, the reply", false, false, {History, Reply}},
        {"before the damage; the history, the replay, the reply", false, false, {History, Replay, Reply}},
        {"in the turn; the reply, the history, the replay", true, false, {Reply, History, Replay}},
        {"in the turn; the history, the replay, the reply", true, false, {History, Replay, Reply}},
        {"before the damage, answered; its steps kept, their reply after the rebuild", false, true, {Reply, History}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        api.db().exec("DELETE FROM card_results WHERE user = 'u2001' AND card_id = '1'");
        ASSERT_NO_FATAL_FAILURE(startAfresh());
        ASSERT_TRUE(walkingCards().empty());
        api.closeGate(historyPath, false);
        const std::string& held = c.stepsHeld ? stepsPath : addPath;
        api.closeGate(held, true);  // kept by the server, its answer held

        // The punch panel's walking card, its target confirmed on the picker ("保存").
        std::string resultId;
        auto checkIn = [&] {
            auto card = ZRCardService::sharedService().getWalkCard();
            ASSERT_TRUE(card);
            resultId = card->resultId;
            kZRAddCanlendarCardNotification.post(card);
            ASSERT_TRUE(picker());
            picker()->done();
            ASSERT_TRUE(data.database()->objectForPrimaryKey<ZRCalendarCard>(resultId)) << "the check-in is on the phone";
        };
        if (!c.inTheDamagedTurn) {
            ASSERT_NO_FATAL_FAILURE(checkIn());
            ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return api.heldAtGate(held) == 1; }, 10));
        }
        ASSERT_NO_FATAL_FAILURE(damageACalendarPage(file));
        homeScreen()->reloadData();
        ASSERT_TRUE(data.database()->isDamaged()) << "the home's query met the damage";
        if (c.inTheDamagedTurn) {
            ASSERT_NO_FATAL_FAILURE(checkIn());
        }
        advance(0.1);  // the rebuild, and the history asked for again
        ASSERT_TRUE(std::filesystem::exists(file + ".corrupt"));
        ASSERT_TRUE(data.database()->objectForPrimaryKey<ZRCalendarCard>(resultId)) << "salvaged";
        ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return api.heldAtGate(held) == 1; }, 10));
        // The walk's steps, as the open database holds them.
        auto steps = [&] { return data.database()->objectForPrimaryKey<ZRWalkResult>(resultId); };

        for (const Step step : c.steps) {
            switch (step) {
            case History:
                api.openGate(historyPath);
                ASSERT_TRUE(phone::RunLoop::main().runUntil(historyMerged, 20));
                break;
            case Reply: {
                const size_t before = api.requestsTo(stepsPath).size();
                api.openGate(held);
                // Its answer handled: the walk's steps follow the card's, and keep the server's id.
                if (c.stepsHeld) {
                    EXPECT_TRUE(phone::RunLoop::main().runUntil([&] { return steps() && !steps()->serverResultId.empty(); }, 10));
                } else {
                    EXPECT_TRUE(phone::RunLoop::main().runUntil([&] { return api.requestsTo(stepsPath).size() > before; }, 10));
                }
                break;
            }
            case Replay:
                advance(3.5);  // the kept requests are sent again 3 s after the opening
                break;
            }
        }
        api.openGate(historyPath);
        api.openGate(held);
        auto linked = [&] {
            auto walking = walkingCards();
            return walking.size() == 1 && !walking[0]->serverResultId.empty() && steps() && !steps()->serverResultId.empty();
        };
        EXPECT_TRUE(phone::RunLoop::main().runUntil([&] { return historyMerged() && linked(); }, 10)) << "holds its server id";
        advance(4);
        const auto walking = walkingCards();
        EXPECT_EQ(walking.size(), 1u) << "once on the phone";
        EXPECT_EQ(serverCount("card_id = '1'"), 1) << "once on the server";
        if (!walking.empty()) {
            EXPECT_EQ(serverCount("path = 'card/add' AND CAST(id AS TEXT) = '" + walking[0]->serverResultId + "'"), 1)
                << "the server's id: " << walking[0]->serverResultId;
            // The server keeps the day's steps on the same check-in.
            if (auto walk = steps()) {
                EXPECT_EQ(walk->date, today) << "the steps' day, which their upload names";
                EXPECT_EQ(walk->serverResultId, walking[0]->serverResultId);
                EXPECT_EQ(serverCount("card_id = '1' AND result != '' AND CAST(id AS TEXT) = '" + walk->serverResultId + "'"), 1)
                    << "its steps reached it";
            }
        }
        EXPECT_EQ(data.database()->objects<ZRAPICache>().where("url == %@", "card/add").count(), 0u) << "nothing left to send";
        ZRHTTPManager::sharedManager().cancelAllOperations();
    }
    errors.clear();  // the damage is logged, as it should be
}

// One user signs in on five new phones, one after another: each phone takes today's walking
// check-in from the history and sends the day's steps again, as it does every half hour. The
// server keeps one walking check-in a day, answered with its id, and every phone shows one 计步
// tile for today.
TEST_F(AppDelegateTest, FiveFreshSignInsLeaveOneWalkingCheckInADayOnTheServerAndOneTileOnThePhone) {
    auto& helper = ZRDateHelper::sharedHelper();
    const std::string today = helper.dayStringWithDate(phone::Date::now());
    // The history up to today: today's walk is on the server already.
    zestrel::testing::seedCardHistory(api, "u2001", today, 25);
    phone::UserDefaults::standard().setString(ZRIntroductionView::kVersionKey, ZRIntroductionView::kVersion);
    // Each phone has counted some of today's steps.
    phone::Pedometer::shared().reset();
    phone::Pedometer::shared().addSample({phone::Date::now().addingTimeInterval(-600), 4200, 3000});
    auto& data = ZRDataService::sharedService();
    auto walkingRows = [&] { return serverCount("card_id = '1' AND substr(start_date, 1, 10) = '" + today + "'"); };
    auto walkingTiles = [&] {
        int tiles = 0;
        for (const auto& v : homeScreen()->calendarView().recordView().itemViews())
            tiles += v->recordItem() && v->recordItem()->card && v->recordItem()->card->isWalkCard();
        return tiles;
    };
    std::vector<int64_t> rows{walkingRows()};
    for (int phoneNumber = 1; phoneNumber <= 5; ++phoneNumber) {
        SCOPED_TRACE("phone " + std::to_string(phoneNumber));
        ZRWalkService::sharedService().setLastUploadDate(std::nullopt);  // a new phone has sent nothing yet
        ASSERT_NO_FATAL_FAILURE(startAfresh());
        // The walking work after the history (its upload batch among it) has had its answers.
        ASSERT_TRUE(requestsAnswered());
        advance(2);
        ASSERT_TRUE(requestsAnswered());
        rows.push_back(walkingRows());
        EXPECT_EQ(data.database()
                      ->objects<ZRCalendarCard>()
                      .where("cardId == %@ AND date == %@", ZRCalendarCard::kWalkCardId, today)
                      .count(),
                  1u)
            << "one walking card today on the phone";
    }
    EXPECT_EQ(rows, std::vector<int64_t>(6, 1)) << "today's walking rows on the server, at the start and after each phone";
    homeScreen()->reloadData();
    EXPECT_EQ(walkingTiles(), 1) << "one 计步 tile on the fifth phone";
    ZRHTTPManager::sharedManager().cancelAllOperations();
    phone::Pedometer::shared().reset();
    phone::Pedometer::queue().sync([] {});
}

// A check-in here without the server's id, and the history asked for again brings a check-in of
// the same card, day and value: that is this one only when this one's request went out and its
// answer is not known (its reply lost). One the server refused or never got (no network) is not
// on the server: the history's copy (another device's, or this phone's own uploaded twin that a
// damaged row took away, back through the rebuild) comes beside it, and this one stays failed,
// offered for a retry that sends it once.
TEST_F(AppDelegateTest, TheHistoryTakesOnlyACheckInWhoseAnswerIsUnknownForItsServerCopy) {
    auto& helper = ZRDateHelper::sharedHelper();
    const phone::Date now = phone::Date::now();
    const std::string today = helper.dayStringWithDate(now);
    zestrel::testing::seedCardHistory(api, "u2001", helper.dayStringWithDate(now.addingTimeInterval(-86400)), 25);
    phone::UserDefaults::standard().setString(ZRIntroductionView::kVersionKey, ZRIntroductionView::kVersion);
    auto& data = ZRDataService::sharedService();
    const std::string folder = root + "/Documents/u2001", file = folder + "/database.store";
    using zestrel::testing::ApiDouble;
    const std::string checkInPath = ApiDouble::api("card/result/common"), historyPath = ApiDouble::api("card");
    auto pushUps = [&] {
        return data.database()->objects<ZRCalendarCard>().where("cardId == %@ AND date == %@", "101", today).toVector();
    };
    auto onTheServer = [&] { return serverCount("card_id = '101' AND substr(start_date, 1, 10) = '" + today + "'"); };
    auto resultOf = [&](const std::string& id) { return data.database()->objectForPrimaryKey<ZRCardResult>(id); };
    auto settled = [&](const std::string& id) {
        return phone::RunLoop::main().runUntil([&] {
            auto r = resultOf(id);
            return r && (r->uploadStatus == ZRUploadStatus::kUploaded || r->uploadStatus == ZRUploadStatus::kFailed);
        }, 20);
    };
    auto tileOf = [&](const std::string& resultId) -> ZRCalendarRecordItemView* {
        for (const auto& v : homeScreen()->calendarView().recordView().itemViews())
            if (v->recordItem() && v->recordItem()->card && v->recordItem()->card->resultId == resultId) return v.get();
        return nullptr;
    };
    auto retryOffered = [&](const std::string& resultId) {
        auto* tile = tileOf(resultId);
        return tile && tile->retryButton() && !tile->retryButton()->isHidden();
    };
    // The punch panel's 俯卧撑 20.
    auto checkIn = [&] {
        auto card = ZRCardService::sharedService().getCardWithId("101");
        auto result = std::make_shared<ZRCardResult>();
        result->resultId = card->resultId;
        result->value = 20;
        result->unit = card->unit;
        card->cardResult = result;
        kZRAddCanlendarCardNotification.post(card);
        return card->resultId;
    };
    auto stop = [&] { stopApp(); };
    auto start = [&] {
        ZRHTTPManager::sharedManager().setToken("");
        ZRUserService::sharedService().reset();
        launch();
        advance(1.5);
        ASSERT_TRUE(homeScreen());
    };

    enum class Failure { Refused, NoNetwork, ReplyLost };
    enum class Copy { AnotherDevices, OwnTwinDamagedAway, None };
    const struct {
        const char* what;
        Failure failure;
        Copy copy;
    } cases[] = {
        {"refused; another device's copy", Failure::Refused, Copy::AnotherDevices},
        {"never sent; another device's copy", Failure::NoNetwork, Copy::AnotherDevices},
        {"refused; its uploaded twin's row damaged", Failure::Refused, Copy::OwnTwinDamagedAway},
        {"never sent; its uploaded twin's row damaged", Failure::NoNetwork, Copy::OwnTwinDamagedAway},
        {"its reply lost: linked", Failure::ReplyLost, Copy::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        api.db().exec("DELETE FROM card_results WHERE user = 'u2001' AND substr(start_date, 1, 10) = ?", {today});
        stop();
        std::filesystem::remove_all(folder);
        storeDemoUser();
        // A new phone. Without damage its history fails at first and is asked for again by the
        // next start; with it, the rebuild asks for it all again.
        const bool damaged = c.copy == Copy::OwnTwinDamagedAway;
        if (!damaged) api.failWithServerError(historyPath);
        ASSERT_NO_FATAL_FAILURE(start());
        if (damaged) {
            ASSERT_TRUE(phone::RunLoop::main().runUntil(historyMerged, 20));
        } else {
            ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return !api.requestsTo(historyPath).empty(); }, 20));
        }
        advance(2);

        std::string twin;
        if (damaged) {
            twin = checkIn();
            ASSERT_TRUE(settled(twin));
            ASSERT_EQ(resultOf(twin)->uploadStatus, ZRUploadStatus::kUploaded);
        } else if (c.copy == Copy::AnotherDevices) {
            api.db().exec("INSERT INTO card_results(user, path, card_id, result, start_date) VALUES ('u2001', 'seed', '101', '20', ?)",
                          {today});
        }
        // This phone's check-in, whose upload fails.
        std::string ours;
        switch (c.failure) {
        case Failure::Refused:
            api.on(checkInPath, [](const zestrel::testing::ApiRequest&) { return zestrel::testing::ApiReply::status(0, "打卡失败"); });
            ours = checkIn();
            ASSERT_TRUE(settled(ours));
            zestrel::testing::installCardPaths(api);
            break;
        case Failure::NoNetwork:
            phone::Reachability::shared().setStatus(phone::Reachability::Status::NotReachable);
            ours = checkIn();
            ASSERT_TRUE(settled(ours));
            phone::Reachability::shared().setStatus(phone::Reachability::Status::ReachableViaWiFi);
            break;
        case Failure::ReplyLost:
            api.closeGate(checkInPath, true);
            ours = checkIn();
            ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return api.heldAtGate(checkInPath) == 1; }, 10));
            api.openGate(checkInPath, true);
            ASSERT_TRUE(settled(ours));
            break;
        }
        ASSERT_EQ(resultOf(ours)->uploadStatus, ZRUploadStatus::kFailed);
        ASSERT_EQ(onTheServer(), 1) << "the lost reply's, the other device's or the twin";

        // The next start; with damage, the uploaded twin's row in the calendar table does not read.
        stop();
        api.clearFaults();
        if (damaged) {
            ASSERT_FALSE(std::filesystem::exists(file + "-wal") && std::filesystem::file_size(file + "-wal") > 0);
            int64_t row = 0;
            {
                phone::SQLiteDatabase raw(file);
                row = raw.query("SELECT rowid AS r FROM ZRCalendarCard WHERE resultId = ?", {twin})[0]["r"].get<int64_t>();
            }
            const auto records = storedamage::recordOffsets(file, "ZRCalendarCard");
            ASSERT_TRUE(records.count(row));
            storedamage::damageRecordHeader(file, records.at(row));
        }
        ASSERT_NO_FATAL_FAILURE(start());
        if (damaged) {
            ASSERT_TRUE(std::filesystem::exists(file + ".corrupt")) << "rebuilt";
            ASSERT_FALSE(data.database()->objectForPrimaryKey<ZRCalendarCard>(twin)) << "the twin's card did not survive";
        }
        ASSERT_TRUE(phone::RunLoop::main().runUntil(historyMerged, 20));
        advance(2);
        homeScreen()->reloadData();

        if (c.failure == Failure::ReplyLost) {
            ASSERT_EQ(pushUps().size(), 1u) << "linked, not added beside";
            EXPECT_EQ(pushUps()[0]->resultId, ours);
            EXPECT_FALSE(pushUps()[0]->serverResultId.empty());
            EXPECT_EQ(resultOf(ours)->uploadStatus, ZRUploadStatus::kUploaded);
            EXPECT_FALSE(retryOffered(ours));
            EXPECT_EQ(onTheServer(), 1);
            ZRHTTPManager::sharedManager().cancelAllOperations();
            continue;
        }
        // The server's copy beside ours, which is still the user's to send.
        EXPECT_EQ(pushUps().size(), 2u) << "the server's copy beside this phone's";
        if (pushUps().size() != 2u) {
            ZRHTTPManager::sharedManager().cancelAllOperations();
            continue;
        }
        EXPECT_TRUE(data.database()->objectForPrimaryKey<ZRCalendarCard>(ours)->serverResultId.empty());
        EXPECT_EQ(resultOf(ours)->uploadStatus, ZRUploadStatus::kFailed);
        ASSERT_TRUE(retryOffered(ours)) << "offered for a retry";
        const size_t sent = api.requestsTo(checkInPath).size();
        tileOf(ours)->retryButton()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
        ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return resultOf(ours)->uploadStatus == ZRUploadStatus::kUploaded; }, 20));
        EXPECT_EQ(api.requestsTo(checkInPath).size(), sent + 1) << "sent once";
        EXPECT_EQ(onTheServer(), 2) << "the user's two, or this phone's and the other device's";
        auto both = pushUps();
        ASSERT_EQ(both.size(), 2u);
        EXPECT_FALSE(both[0]->serverResultId.empty());
        EXPECT_FALSE(both[1]->serverResultId.empty());
        EXPECT_NE(both[0]->serverResultId, both[1]->serverResultId);
        ZRHTTPManager::sharedManager().cancelAllOperations();
    }
    errors.clear();  // the failures and the damage are logged, as they should be
}
