// A full disk and a read-only data folder, through the real start-up and the real screens: the
// app starts all the same; a run whose saves the disk refuses goes on in memory, says so once and
// catches up at the next save point that has room; a run ended on a full disk shows its result,
// then is stored, put on the calendar and sent once the disk takes it (the app active again);
// a check-in and a run that the disk refuses say so on screen.
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRCardNotifications.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Foundation/ZRUploadStatus.h"
#include "app/Foundation/ZRIntroductionView.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardResult.h"
#include "app/Records/ZRRunningGPSInfo.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Running/ZRRunMaMapData.h"
#include "app/Running/ZRRunningButtomView.h"
#include "app/Running/ZRRunningResultViewController2.h"
#include "app/Running/ZRRunningTimer.h"
#include "app/Running/ZRRunningViewController2.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRRunService.h"
#include "app/Services/ZRWeightService.h"
#include "app/Shell/ZRAppDelegate.h"
#include "app/Shell/ZRDataMigration.h"
#include "app/social/ZRSNSService.h"
#include "app/calendar/ZRCalendarViewController.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/sensors/LocationManager.h"
#include "phone/ui/Application.h"
#include "phone/ui/Button.h"
#include "tests/app/Foundation/ShellFixture.h"
#include "tests/app/Foundation/ToastTestSupport.h"
#include "tests/app/Running/RunTrackTestSupport.h"
#include "tests/support/ApiDouble.h"
#include "tests/support/CardPaths.h"
#include "tests/support/FullDisk.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/UserPaths.h"

namespace {

using zestrel::testing::ApiDouble;

class DiskFaultTest : public zestrel::testing::ShellTest {
protected:
    static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 1); }
    void SetUp() override {
        ShellTest::SetUp();
        window.reset();  // the app makes its own
        api.start();
        zestrel::testing::installUserPaths(api);
        zestrel::testing::installCardPaths(api);
        api.addToken("tok", "u2001");
        savedSettings = ZRAppConfig::settings();
        ZRAppSettings s = savedSettings;
        s.productionServer = api.baseURL();
        ZRAppConfig::setSettings(s);
        phone::LocationFeed::shared().reset();
        phone::UserDefaults::standard().setString(ZRIntroductionView::kVersionKey, ZRIntroductionView::kVersion);
        // A stored login: the start-up opens this user's database.
        auto user = logIn();
        user->iscompleteinfo = true;
        ZRDataService::sharedService().updateUser(user);
        ZRDataService::sharedService().setUser(nullptr);
        changes = phone::NotificationCenter::defaultCenter().addObserver(
            ZRRunService::kDidChangeNotification.name(), [this](const phone::Notification&) { ++runsChanged; });
    }
    void TearDown() override {
        phone::NotificationCenter::defaultCenter().removeObserver(changes);
        if (delegate) {
            auto* nav = dynamic_cast<phone::NavigationController*>(delegate->window()->rootViewController().get());
            if (nav && nav->presentedViewController()) nav->dismissViewControllerAnimated(false);
            advance(1);
        }
        ZRHTTPManager::sharedManager().cancelAllOperations();
        delegate.reset();
        phone::Application::shared().reset();
        phone::LocationFeed::shared().reset();
        api.stop();
        ZRAppConfig::setSettings(savedSettings);
        errors.clear();  // the failed writes were logged, as they should be
        ShellTest::TearDown();
    }
    phone::Window& launch() {
        delegate.reset();
        phone::Application::shared().reset();
        delegate = std::make_shared<ZRAppDelegate>();
        phone::Application::shared().launch(delegate, {});
        phone::Logger::shared().removeAllSinks();
        phone::Logger::shared().addCallbackSink([this](phone::Logger::Level level, const std::string& m) {
            if (level >= phone::Logger::Level::Error) errors.push_back(m);
        });
        return *delegate->window();
    }
    ZRCalendarViewController* home() {
        auto* nav = dynamic_cast<phone::NavigationController*>(delegate->window()->rootViewController().get());
        return nav ? dynamic_cast<ZRCalendarViewController*>(nav->topViewController()) : nullptr;
    }
    ZRRunningViewController2* runScreen() {
        auto* nav = home() ? dynamic_cast<phone::NavigationController*>(home()->presentedViewController()) : nullptr;
        return nav ? dynamic_cast<ZRRunningViewController2*>(nav->viewControllers().front().get()) : nullptr;
    }
    // Opens the run screen from the home screen and lets its countdown end.
    ZRRunningViewController2* startRun() {
        phone::NotificationCenter::defaultCenter().post(kZRGoToRunNotification);
        advance(1);
        auto* run = runScreen();
        for (int i = 0; run && i < 200 && !run->runningTimer(); ++i) advance(0.05);
        return run;
    }
    // Fixes 10 m apart, one every 4 s, from fix `from` to fix `to`.
    void runFixes(int from, int to) {
        for (int i = from; i <= to; ++i) {
            phone::LocationFeed::shared().deliver(
                zrtest::fixAt(i * 10, phone::RunLoop::main().now() - zrtest::kRunT0, 2.5));
            advance(4);
        }
    }
    std::shared_ptr<ZRRunningResult> storedRun(const std::string& id) {
        return ZRDataService::sharedService().database()->objectForPrimaryKey<ZRRunningResult>(id);
    }
    size_t storedPoints(const std::string& id) {
        return ZRDataService::sharedService()
            .database()
            ->objects<ZRRunningGPSInfo>()
            .where("resultId == %@", id)
            .count();
    }

    std::shared_ptr<ZRAppDelegate> delegate;
    ApiDouble api;
    ZRAppSettings savedSettings;
    phone::ObserverToken changes{};
    int runsChanged = 0;
};

TEST_F(DiskFaultTest, TheAppStartsOnAFullDiskAndOnAReadOnlyFolder) {
    launch();
    advance(3);  // a first start that writes its files
    ASSERT_TRUE(home());
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only folder" : "full disk");
        std::optional<zestrel::testing::FullDisk> full;
        std::optional<zestrel::testing::ReadOnlyFolder> folder;
        if (readOnly)
            folder.emplace(root);
        else
            full.emplace();
        launch();
        // Past the launch view's 1.5 s and the first requests: nothing throws out of the loop.
        advance(3);
        EXPECT_TRUE(home());
        EXPECT_TRUE(ZRDataService::sharedService().user()) << "the stored login still opens";
        ZRHTTPManager::sharedManager().cancelAllOperations();
        advance(1);
    }
}

TEST_F(DiskFaultTest, ARunKeepsWhatTheDiskRefusedAndIsStoredAndSentWhenThereIsRoom) {
    launch();
    advance(3);
    ASSERT_TRUE(home());
    auto* run = startRun();
    ASSERT_TRUE(run);
    ASSERT_TRUE(run->runningTimer());
    runFixes(0, 20);
    const std::string id = run->runData().resultId;
    ASSERT_TRUE(storedRun(id));
    const size_t before = storedPoints(id);
    EXPECT_GE(before, run->runData().gpsArray.size() - 1);  // all but a point after the last save

    // Mid-run the disk fills: the saves fail, the run goes on, the user hears it once.
    zestrel::testing::forgetToastText();
    {
        zestrel::testing::FullDisk full;
        runFixes(21, 30);
        EXPECT_EQ(zestrel::testing::lastToastText(), ZRRunService::kNotSavedText);
        zestrel::testing::forgetToastText();
        runFixes(31, 40);
        EXPECT_EQ(zestrel::testing::lastToastText(), "") << "told once, not at every save";
    }
    EXPECT_EQ(storedPoints(id), before);
    const size_t kept = run->runData().gpsArray.size();
    // Room again: the next save point stores all the run had kept.
    runFixes(41, 44);
    EXPECT_GE(storedPoints(id), kept);
    EXPECT_NEAR(storedRun(id)->distance, 0.44, 0.02);

    // Ended on a full disk: the result shows all the same, nothing is sent.
    std::shared_ptr<ZRRunningResult> shown;
    {
        zestrel::testing::FullDisk full;
        runFixes(45, 70);
        run->buttomView()->pauseBtn()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
        run->buttomView()->stopBtn()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
        auto alerts = zrtest::alertsOn(*delegate->window());
        ASSERT_FALSE(alerts.empty());
        alerts.back()->confirm();
        advance(1);
        auto* result = dynamic_cast<ZRRunningResultViewController2*>(run->navigationController()->topViewController());
        ASSERT_TRUE(result) << "the result screen shows on a full disk";
        shown = result->result();
        ASSERT_TRUE(shown);
        EXPECT_NEAR(shown->distance, 0.70, 0.02);
        EXPECT_EQ(shown->gpsRecords.size(), run->runData().gpsArray.size());
        advance(2);
    }
    EXPECT_TRUE(api.requestsTo(ApiDouble::api("card/result/run")).empty()) << "a run the device lost is never sent";
    EXPECT_EQ(ZRRunService::sharedService().unsavedRunCount(), 1u);
    EXPECT_TRUE(storedRun(id)->isTempResult) << "nothing reported as stored that was not";
    EXPECT_FALSE(ZRCardService::sharedService().getCardWithResultId(id));
    EXPECT_FALSE(ZRRunService::sharedService().getTempRunningResult()) << "a finished run is not offered to resume";
    EXPECT_EQ(runsChanged, 0);

    // The app comes back to the front with room: stored, on the calendar, sent.
    phone::Application::shared().resignActive();
    phone::Application::shared().becomeActive();
    EXPECT_EQ(ZRRunService::sharedService().unsavedRunCount(), 0u);
    auto stored = storedRun(id);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->isTempResult);
    EXPECT_NEAR(stored->distance, 0.70, 0.02);
    EXPECT_EQ(storedPoints(id), shown->gpsRecords.size());
    EXPECT_TRUE(ZRCardService::sharedService().getCardWithResultId(id));
    EXPECT_EQ(runsChanged, 1);
    ASSERT_TRUE(phone::RunLoop::main().runUntil(
        [&] { return !api.requestsTo(ApiDouble::api("card/result/run")).empty(); }, 10));
    ASSERT_TRUE(phone::RunLoop::main().runUntil(
        [&] { return storedRun(id)->uploadStatus == ZRUploadStatus::kUploaded; }, 10));
    EXPECT_EQ(api.requestsTo(ApiDouble::api("card/result/run")).size(), 1u);
}

TEST_F(DiskFaultTest, ARunOnAReadOnlyFolderIsStoredAndSentOnceTheFolderTakesWrites) {
    launch();
    advance(3);  // the database exists
    std::shared_ptr<ZRRunningResult> shown;
    std::string id;
    {
        zestrel::testing::ReadOnlyFolder readOnly(root);
        launch();
        advance(3);
        ASSERT_TRUE(home());
        auto* run = startRun();
        ASSERT_TRUE(run);
        runFixes(0, 30);
        id = run->runData().resultId;
        EXPECT_FALSE(storedRun(id));
        run->buttomView()->pauseBtn()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
        run->buttomView()->stopBtn()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
        zrtest::alertsOn(*delegate->window()).back()->confirm();
        advance(1);
        auto* result = dynamic_cast<ZRRunningResultViewController2*>(run->navigationController()->topViewController());
        ASSERT_TRUE(result);
        shown = result->result();
        ASSERT_TRUE(shown);
        EXPECT_NEAR(shown->distance, 0.30, 0.02);
        advance(2);
    }
    EXPECT_TRUE(api.requestsTo(ApiDouble::api("card/result/run")).empty());
    EXPECT_FALSE(ZRCardService::sharedService().getCardWithResultId(id));

    // The folder takes writes again: at the next activation the run is stored, on the calendar
    // and sent, through the same open database.
    phone::Application::shared().resignActive();
    phone::Application::shared().becomeActive();
    auto stored = storedRun(id);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->isTempResult);
    EXPECT_EQ(storedPoints(id), shown->gpsRecords.size());
    EXPECT_TRUE(ZRCardService::sharedService().getCardWithResultId(id));
    ASSERT_TRUE(phone::RunLoop::main().runUntil(
        [&] { return storedRun(id)->uploadStatus == ZRUploadStatus::kUploaded; }, 10));
}

}  // namespace

// What a person sees: the shared toast showing `text`, its dark panel drawn in the window's
// picture (a screenshot, as the scenarios take them, not only the label's text).
bool toastOnScreen(phone::Window& window, const std::string& text) {
    if (zestrel::testing::shownToastText() != text) return false;
    phone::View* panel = ZRHUD::sharedView()->hudView();
    if (!panel || panel->alpha() < 0.5) return false;
    const phone::Rect r = panel->convertRectToView(panel->bounds(), &window);
    const std::vector<uint8_t> px = window.snapshotImage()->rgbaPixels();
    const int w = static_cast<int>(window.bounds().width());
    const int x = static_cast<int>(r.x() + 6), y = static_cast<int>(r.midY());
    const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    return p[0] < 140 && p[1] < 140 && p[2] < 140;
}

TEST_F(DiskFaultTest, OnAFullDiskACheckInAndARunSayOnScreenThatTheyWereNotSaved) {
    launch();
    advance(3);  // a first start that writes its files
    zestrel::testing::FullDisk full;
    launch();
    advance(3);
    ASSERT_TRUE(home());

    // A check-in the disk refuses.
    zestrel::testing::forgetToastText();
    auto card = std::make_shared<ZRCalendarCard>();
    card->cardId = "101";
    card->name = "读书";
    card->unit = "页";
    card->cardResult = std::make_shared<ZRCardResult>();
    card->cardResult->value = 12;
    card->cardResult->unit = "页";
    kZRAddCanlendarCardNotification.post(card);
    bool seen = false;
    for (int i = 0; i < 6 && !seen; ++i) {
        advance(0.5);
        seen = toastOnScreen(*delegate->window(), ZRCardService::kAddCardFailedLog);
    }
    EXPECT_TRUE(seen) << "the check-in's failure";
    advance(3);

    // A run whose saves the disk refuses, screenshots every 0.5 s.
    zestrel::testing::forgetToastText();
    auto* run = startRun();
    ASSERT_TRUE(run);
    ASSERT_TRUE(run->runningTimer());
    seen = false;
    for (int i = 0; i < 80 && !seen; ++i) {
        if (i % 8 == 0)
            phone::LocationFeed::shared().deliver(
                zrtest::fixAt(i * 10, phone::RunLoop::main().now() - zrtest::kRunT0, 2.5));
        advance(0.5);
        seen = toastOnScreen(*delegate->window(), ZRRunService::kNotSavedText);
    }
    EXPECT_TRUE(seen) << "the run's failed save";
    run->buttomView()->pauseBtn()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
}

// A first start on a phone whose storage fills while the history arrives (every file may grow
// 64 KB past the largest it holds): the toast says once that the history could not be kept, and
// the next start with room brings all of it.
TEST_F(DiskFaultTest, HistoryTheDiskRefusesIsToldOnScreenAndArrivesAtTheNextStartWithRoom) {
    // The user has no day of registration: the history starts on 2016-05-13, 399 days ago.
    zestrel::testing::seedCardHistory(api, "u2001", "2017-06-15", 399);
    const int64_t expected =
        (*api.db().queryOne("SELECT COUNT(*) AS n FROM card_results WHERE user = 'u2001'"))["n"].get<int64_t>();
    auto stored = [] {
        auto db = ZRDataService::sharedService().database();
        // The server's check-ins (the home screen adds today's walking card of its own).
        return db ? static_cast<int64_t>(db->objects<ZRCalendarCard>().where("serverResultId != %@", "").count())
                  : int64_t(-1);
    };
    // The database as the app makes it, every record's table there, with room.
    ZRDataMigration::install();
    ZRWeightService::installInDataService();
    ZRSNSService::installInDataService();
    ZRDataService::sharedService().loadUserInfo();
    ASSERT_TRUE(ZRDataService::sharedService().isDatabaseOpen());
    ZRDataService::sharedService().setUser(nullptr);
    {
        zestrel::testing::FullDisk filling(zestrel::testing::FullDisk::largestFileUnder(root) + 64 * 1024);
        zestrel::testing::forgetToastText();
        launch();
        // The windows' replies come on real time, the toast's fade on the test's clock: each
        // step waits up to 0.1 s for the toast to be asked for, then moves the clock.
        bool seen = false;
        for (int i = 0; i < 300 && !seen; ++i) {
            phone::RunLoop::main().runUntil(
                [] { return zestrel::testing::shownToastText() == ZRCardService::kHistoryNotSavedText; }, 0.1);
            advance(0.1);
            seen = toastOnScreen(*delegate->window(), ZRCardService::kHistoryNotSavedText);
        }
        EXPECT_TRUE(seen) << "the refused history";
        advance(3);
        EXPECT_LT(stored(), expected);
    }
    launch();
    advance(3);
    // On a miss, which check-ins: the server's not on the phone, and those on it twice.
    auto differences = [&] {
        std::map<std::string, int> local;  // the phone's cards by server id
        if (auto db = ZRDataService::sharedService().database())
            for (const auto& c : db->objects<ZRCalendarCard>().where("serverResultId != %@", ""))
                ++local[c->serverResultId];
        std::ostringstream out;
        int shown = 0;
        for (const auto& row : api.db().query(
                 "SELECT id, card_id, substr(start_date, 1, 10) AS day FROM card_results WHERE user = 'u2001'")) {
            auto it = local.find(std::to_string(row["id"].get<int64_t>()));
            if ((it == local.end() || it->second > 1) && shown++ < 8)
                out << (it == local.end() ? " missing " : " twice ") << row["id"] << " (card " << row["card_id"]
                    << ", " << row["day"] << ")";
        }
        return out.str();
    };
    EXPECT_TRUE(phone::RunLoop::main().runUntil([&] { return stored() == expected; }, 30))
        << stored() << " of " << expected << " check-ins:" << differences();
}
