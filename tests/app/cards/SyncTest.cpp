// History synchronisation: windows, the merge of two years of check-ins, and repeated runs.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/Records/ZRRunningGPSInfo.h"
#include "app/Records/ZRRunningPerKMInfo.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Records/ZRCardSchedule.h"
#include "app/Records/ZRDailyCard.h"
#include "app/Records/ZRCardTarget.h"
#include "app/Records/ZRCommonCard.h"
#include "app/Records/ZRCustomCard.h"
#include "app/Records/ZRCardTargetRecord.h"
#include "app/Records/ZRSyncInfo.h"
#include "app/Records/ZRWalkResult.h"
#include "app/Records/ZRWeightResult.h"
#include "app/Services/ZRValueMatchDescriptionService.h"
#include "app/calendar/ZRCalendarRecordItemView.h"
#include "phone/foundation/AppFolders.h"
#include "phone/graphics/GraphicsContext.h"
#include "tests/app/cards/CardFixture.h"
#include "phone/foundation/TimeZone.h"
#include "phone/foundation/DispatchQueue.h"
#include "phone/sensors/Pedometer.h"
#include "tests/support/FullDisk.h"
#include "tests/support/LoggedLines.h"
#include "tests/support/StoreRefusal.h"
#include "tests/support/WalkPaths.h"

using namespace zestrel::testing;

namespace {

class SyncTest : public CardTest {};

phone::Date at(const std::string& text) { return *ZRDateHelper::sharedHelper().dateWithString(text); }

TEST_F(SyncTest, WindowsAreLaidOutNewestFirstAndCoverTheHistory) {
    struct Case {
        std::string first, now;
        std::vector<std::pair<std::string, std::string>> windows;
    } cases[] = {
        {"2017-01-01 00:00:00", "2019-03-01 12:00:00",
         {{"2018-03-06 12:00:00", "2019-03-01 12:00:00"},
          {"2017-03-10 12:00:00", "2018-03-05 12:00:00"},
          {"2017-01-01 00:00:00", "2017-03-09 12:00:00"}}},
        {"2017-01-01 00:00:00", "2017-04-11 00:00:00", {{"2017-01-01 00:00:00", "2017-04-11 00:00:00"}}},
        // Exactly 360 days: one window.
        {"2017-01-01 00:00:00", "2017-12-27 00:00:00", {{"2017-01-01 00:00:00", "2017-12-27 00:00:00"}}},
    };
    auto& helper = ZRDateHelper::sharedHelper();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        auto windows = ZRCardService::syncWindows(at(c.first), at(c.now));
        ASSERT_EQ(windows.size(), c.windows.size());
        for (size_t i = 0; i < windows.size(); ++i) {
            EXPECT_EQ(helper.stringWithDate(windows[i].first), c.windows[i].first);
            EXPECT_EQ(helper.stringWithDate(windows[i].second), c.windows[i].second);
        }
    }
}

TEST_F(SyncTest, TwoYearsOfHistoryArriveOnceEvenWhenAskedTwice) {
    logInCreatedOn(ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date::now().addingTimeInterval(-729 * 86400.0)));
    seedCardHistory(api, "u1001", today(), 730);
    auto seeded = api.db().queryOne("SELECT COUNT(*) AS n FROM card_results WHERE user = 'u1001'");
    int64_t expected = (*seeded)["n"].get<int64_t>();

    int merged = 0;
    auto token = phone::NotificationCenter::defaultCenter().addObserver(
        ZRCardService::kSynchronizeSucceedNotification, [&](const phone::Notification&) { ++merged; });
    EXPECT_TRUE(ZRCardService::sharedService().synchronize());
    // Windows in flight are not asked for again.
    EXPECT_FALSE(ZRCardService::sharedService().synchronize());
    ASSERT_TRUE(waitFor([&] { return merged == 3; }));
    phone::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(api.requestsTo(ApiDouble::api("card")).size(), 3u);

    EXPECT_EQ(static_cast<int64_t>(store()->objects<ZRCalendarCard>().count()), expected);
    EXPECT_EQ(store()->objects<ZRWalkResult>().count(), 730u);
    EXPECT_EQ(store()->objects<ZRCardResult>().where("uploadStatus != %@", int64_t(2)).count(), 0u);
    EXPECT_EQ(store()->objects<ZRCardTarget>().count(), 1u);
    EXPECT_EQ(store()->objects<ZRCardTargetRecord>().count(), (730u + 6) / 7);
    auto todayWalk = store()->objects<ZRWalkResult>().where("date == %@", today()).first();
    ASSERT_TRUE(todayWalk);
    EXPECT_FALSE(todayWalk->uploadSucceed);
    EXPECT_EQ(store()->objects<ZRWalkResult>().where("uploadSucceed == %@", true).count(), 729u);
    auto custom = store()->objects<ZRCalendarCard>().where("cardId == %@", "10001").first();
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->name, "读书");

    // Everything done: nothing more is sent. A window replayed by hand merges nothing twice.
    EXPECT_FALSE(ZRCardService::sharedService().synchronize());
    bool again = false;
    ZRCardService::sharedService().getCardsRecordsFromStartTime("2000-01-01", today(), [&] { again = true; });
    ASSERT_TRUE(waitFor([&] { return again; }));
    EXPECT_EQ(static_cast<int64_t>(store()->objects<ZRCalendarCard>().count()), expected);
    EXPECT_EQ(store()->objects<ZRCardTargetRecord>().count(), (730u + 6) / 7);
}

// Two years of history arrive while the disk fills: every file may grow 64 KB past the largest
// of the user's folder, room enough to mark a window done but not for a year of check-ins. A
// window is done only once its records are stored; the user hears it once a run, and the next
// run with room fetches what was refused.
TEST_F(SyncTest, HistoryTheDiskRefusesIsToldOnceAndFetchedAgainOnceThereIsRoom) {
    logInCreatedOn(ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date::now().addingTimeInterval(-729 * 86400.0)));
    seedCardHistory(api, "u1001", today(), 730);
    const int64_t expected =
        (*api.db().queryOne("SELECT COUNT(*) AS n FROM card_results WHERE user = 'u1001'"))["n"].get<int64_t>();
    auto& cards = ZRCardService::sharedService();
    std::vector<std::string> told;
    cards.setStatusHook([&](const std::string& text) { told.push_back(text); });
    int merged = 0;
    auto token = phone::NotificationCenter::defaultCenter().addObserver(
        ZRCardService::kSynchronizeSucceedNotification, [&](const phone::Notification&) { ++merged; });
    auto refusedWindows = [&] {
        return std::count(errors.begin(), errors.end(), std::string(ZRCardService::kHistoryNotSavedLog));
    };
    auto stored = [&] { return static_cast<int64_t>(store()->objects<ZRCalendarCard>().count()); };

    {
        FullDisk filling(FullDisk::largestFileUnder(*ZRDataService::sharedService().currentUserPath()) + 64 * 1024);
        EXPECT_TRUE(cards.synchronize());
        ASSERT_TRUE(waitFor([&] { return merged + refusedWindows() >= 3; }));
    }
    EXPECT_GE(refusedWindows(), 1);
    EXPECT_EQ(told, std::vector<std::string>{ZRCardService::kHistoryNotSavedText}) << "once a run, not once a window";
    EXPECT_EQ(store()->objects<ZRSyncInfo>().where("succeed == %@", true).count(), static_cast<size_t>(merged));
    EXPECT_LT(stored(), expected);

    EXPECT_TRUE(cards.synchronize()) << "the refused windows are asked for again";
    ASSERT_TRUE(waitFor([&] { return store()->objects<ZRSyncInfo>().where("succeed == %@", false).count() == 0; }));
    phone::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(store()->objects<ZRWalkResult>().count(), 730u);
    EXPECT_EQ(store()->objects<ZRCardTargetRecord>().count(), (730u + 6) / 7);
    EXPECT_EQ(told.size(), 1u);
    EXPECT_FALSE(cards.synchronize());
}

// Once a window is stored, later runs ask only for the stored ones: the windows are laid out in
// one write, and a disk that refuses it sends nothing, so the next run lays them out again.
TEST_F(SyncTest, WindowsTheDiskRefusesAreNotSentAndAreLaidOutByTheNextRun) {
    logInCreatedOn(ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date::now().addingTimeInterval(-400 * 86400.0)));
    seedCardHistory(api, "u1001", today(), 401);
    auto& cards = ZRCardService::sharedService();
    std::vector<std::string> told;
    cards.setStatusHook([&](const std::string& text) { told.push_back(text); });
    {
        FullDisk full;
        EXPECT_FALSE(cards.synchronize()) << "nothing is on its way";
    }
    EXPECT_EQ(told, std::vector<std::string>{ZRCardService::kHistoryNotSavedText});
    EXPECT_FALSE(cards.progressShowing());
    waitFor([] { return false; }, 0.2);
    EXPECT_TRUE(api.requestsTo(ApiDouble::api("card")).empty());
    EXPECT_EQ(store()->objects<ZRSyncInfo>().count(), 0u);

    EXPECT_TRUE(cards.synchronize());
    ASSERT_TRUE(waitFor([&] { return store()->objects<ZRSyncInfo>().where("succeed == %@", true).count() == 2; }));
    EXPECT_EQ(store()->objects<ZRSyncInfo>().count(), 2u);
    EXPECT_EQ(api.requestsTo(ApiDouble::api("card")).size(), 2u);
}

// The history's walking card switches the daily walking card on. A switch the disk refused was
// dropped while the window was marked done, so the phone never added a walking card again. The
// window is left to the next run, which stores it.
TEST_F(SyncTest, AWindowWhoseWalkingCardSwitchTheDiskRefusesIsAskedForAgain) {
    logInCreatedOn(ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date::now().addingTimeInterval(-4 * 86400.0)));
    seedCardHistory(api, "u1001", today(), 5);
    auto& walk = ZRWalkService::sharedService();
    walk.setWalkDailCardEnable(false);
    auto& cards = ZRCardService::sharedService();
    {
        StoreRefusal refused(store()->path(), "ZRDailyCard", "UPDATE");
        ASSERT_TRUE(cards.synchronize());
        ASSERT_TRUE(waitFor([&] { return !api.requestsTo(ApiDouble::api("card")).empty(); }));
        phone::RunLoop::main().runUntil([] { return false; }, 0.2);
        EXPECT_EQ(store()->objects<ZRSyncInfo>().where("succeed == %@", true).count(), 0u);
        EXPECT_EQ(store()->objects<ZRCalendarCard>().count(), 0u);
        EXPECT_FALSE(walk.walkDailCardEnable());
    }
    ASSERT_TRUE(cards.synchronize());
    ASSERT_TRUE(waitFor([&] { return store()->objects<ZRSyncInfo>().where("succeed == %@", false).count() == 0; }));
    EXPECT_TRUE(walk.walkDailCardEnable());
    EXPECT_EQ(store()->objects<ZRCalendarCard>().where("cardId == %@", "1").count(), 5u);
}

TEST_F(SyncTest, AFailedWindowIsAskedForAgainByTheNextRun) {
    logInCreatedOn(today());
    api.failWithServerError(ApiDouble::api("card"), 1);
    EXPECT_TRUE(ZRCardService::sharedService().synchronize());
    ASSERT_TRUE(waitFor([&] { return api.requestsTo(ApiDouble::api("card")).size() == 1; }));
    waitFor([] { return false; }, 0.2);
    EXPECT_FALSE(store()->objects<ZRSyncInfo>().first()->succeed);
    EXPECT_TRUE(ZRCardService::sharedService().synchronize());
    ASSERT_TRUE(waitFor([&] { return store()->objects<ZRSyncInfo>().first()->succeed; }));
}

TEST_F(SyncTest, CustomCardsToDosAndTheCommonListArriveOnceAcrossWindows) {
    auto& helper = ZRDateHelper::sharedHelper();
    auto dayAgo = [&](int days) { return helper.dayStringWithDate(phone::Date::now().addingTimeInterval(-days * 86400.0)); };
    logInCreatedOn(dayAgo(400));
    seedCardHistory(api, "u1001", today(), 400);
    // A card the user deleted elsewhere, and one whose icon is not an image of the app.
    api.db().exec("INSERT INTO custom_cards(id, user, card_name, unit, icon, deleted) VALUES "
                  "(10003, 'u1001', '练字', '张', 'custom_card_02', 1), (10004, 'u1001', '坏图标', '次', '../../etc/passwd', 0)");
    for (const char* id : {"10003", "10004"})
        api.db().exec("INSERT INTO card_results(user, path, card_id, result, start_date) VALUES ('u1001', 'seed', ?, '2', ?)",
                      {id, dayAgo(3)});
    std::string tomorrow = helper.dayStringWithDate(phone::Date::now().addingTimeInterval(86400));
    api.db().exec("INSERT INTO upcomings(user, card_id, info, u_time) VALUES ('u1001', '104', '散步', ?), "
                  "('u1001', '8888', '未知', ?)",
                  {tomorrow + " 19:00:00", tomorrow + " 19:00:00"});

    EXPECT_TRUE(ZRCardService::sharedService().synchronize());
    ASSERT_TRUE(waitFor([&] {
        return store()->objects<ZRSyncInfo>().where("succeed == %@", false).count() == 0 &&
               !ZRCardService::sharedService().commondCards().empty();
    }));
    EXPECT_EQ(store()->objects<ZRSyncInfo>().count(), 2u);
    EXPECT_TRUE(store()->objectForPrimaryKey<ZRCustomCard>("10001")->enable);
    auto deleted = store()->objectForPrimaryKey<ZRCustomCard>("10003");
    ASSERT_TRUE(deleted);
    EXPECT_FALSE(deleted->enable);
    EXPECT_EQ(deleted->name, "练字");
    EXPECT_FALSE(store()->objectForPrimaryKey<ZRCustomCard>("10004"));
    EXPECT_EQ(store()->objects<ZRCalendarCard>().where("cardId == %@", "10004").count(), 1u);

    // Both windows list the to-do; it is stored once, the unknown card's is dropped.
    ASSERT_EQ(store()->objects<ZRCardSchedule>().count(), 1u);
    auto todo = store()->objects<ZRCardSchedule>().first();
    EXPECT_EQ(todo->info, "散步");
    EXPECT_EQ(todo->dayString, tomorrow);
    auto entry = store()->objectForPrimaryKey<ZRCalendarCard>(todo->resultId);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->type, 2);
    EXPECT_EQ(entry->date, tomorrow);
    EXPECT_EQ(store()->objects<ZRCardTarget>().count(), 1u);

    // The merges asked for the common list; the server had none, so the default went up.
    EXPECT_GE(api.requestsTo(ApiDouble::api("systemCommon")).size(), 1u);
    ASSERT_FALSE(api.requestsTo(ApiDouble::api("setCommon")).empty());
    EXPECT_EQ(ZRCardService::sharedService().commondCards()[0]->cardId, "10001");
}

// The history names the unit of custom cards only: a catalogue card's check-in that comes back
// shows its card's unit ("俯卧撑20个" on its detail, stickers and shares), as one made here does.
TEST_F(SyncTest, ACheckInThatComesBackKeepsTheUnitOfItsCard) {
    const std::string day = ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date::now().addingTimeInterval(-2 * 86400.0));
    phone::Json data = {{"cards",
                         {{{"card_id", "101"}, {"result", {{{"card_result_id", "p1"}, {"punch_date", day}, {"card_result", 20}}}}},
                          {{"card_id", "10001"},
                           {"card_name", "读书"},
                           {"card_unit", "页"},
                           {"card_icon", "custom_card_01"},
                           {"result", {{{"card_result_id", "c1"}, {"punch_date", day}, {"card_result", 30}}}}}}}};
    ASSERT_TRUE(ZRCardService::sharedService().mergeCardRecords(data));
    const std::string pushUpUnit = ZRCardService::sharedService().getCardWithId("101")->unit;
    ASSERT_FALSE(pushUpUnit.empty());
    for (const auto& [id, unit] : {std::pair<std::string, std::string>{"p1", pushUpUnit}, {"c1", "页"}}) {
        auto result = store()->objects<ZRCardResult>().where("serverResultId == %@", id).first();
        ASSERT_TRUE(result) << id;
        EXPECT_EQ(result->unit, unit) << id;
    }
}

// A catalogue check-in the history brings shows the calories of its value, as the value entry
// gives them to one typed in (30 minutes of 健身 are 210 kcal, not the card's default 70). A
// custom card keeps its template's.
TEST_F(SyncTest, AHistorysCheckInsHaveTheCaloriesOfTheirValuesAsTypedOnesDo) {
    logInCreatedOn(ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date::now().addingTimeInterval(-6 * 86400.0)));
    seedCardHistory(api, "u1001", today(), 7);
    int merged = 0;
    auto token = phone::NotificationCenter::defaultCenter().addObserver(
        ZRCardService::kSynchronizeSucceedNotification, [&](const phone::Notification&) { ++merged; });
    ASSERT_TRUE(ZRCardService::sharedService().synchronize());
    ASSERT_TRUE(waitFor([&] { return merged == 1; }));
    phone::NotificationCenter::defaultCenter().removeObserver(token);

    ASSERT_EQ(ZRCardService::sharedService().getCardWithId("100")->calories, 70) << "the card's default";
    const struct {
        const char* cardId;
        double value;  // what the seeded history gives the card
        int64_t kcal;
    } cases[] = {{"100", 30, 210}, {"101", 20, 10}, {"102", 15, 6}, {"103", 45, 36}, {"10001", 12, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cardId);
        auto cards = store()->objects<ZRCalendarCard>().where("cardId == %@", std::string(c.cardId)).toVector();
        ASSERT_FALSE(cards.empty());
        for (const auto& card : cards) {
            auto result = store()->objectForPrimaryKey<ZRCardResult>(card->resultId);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->value, c.value);
            EXPECT_EQ(card->calories, c.kcal);
            if (!card->isCustomCard()) {
                EXPECT_EQ(card->calories, ZRValueMatchDescriptionService::sharedService().calorieWithCardId(c.cardId, int64_t(c.value)));
            }
        }
    }

    // A value past what 64 bits multiply clamps, never wraps.
    phone::Json huge = {{"cards", {{{"card_id", "100"}, {"result", {{{"card_result_id", "huge"}, {"punch_date", today()}, {"card_result", 1e30}}}}}}}};
    ASSERT_TRUE(ZRCardService::sharedService().mergeCardRecords(huge));
    auto big = store()->objects<ZRCalendarCard>().where("serverResultId == %@", std::string("huge")).first();
    ASSERT_TRUE(big);
    EXPECT_EQ(big->calories, INT64_MAX / 10);
}

// A custom card's icon name comes from the server. One that climbs out of the app's folders to
// a picture elsewhere is refused with a line naming it; its check-ins keep the custom card's
// default icon, and that is what the day's tile shows.
TEST_F(SyncTest, ACheckInsIconNameLeadingOutsideTheAppShowsTheDefaultIcon) {
    namespace fs = std::filesystem;
    const fs::path outside = fs::path(phone::AppFolders::tmp()) / "outside";
    fs::create_directories(outside);
    {
        auto ctx = phone::GraphicsContext::createWithPixels(20, 20, 1);
        ctx->setFillColor(phone::Color(0, 0, 1, 1));
        ctx->fillRect({0, 0, 20, 20});
        ctx->makeImage()->writeToFile((outside / "secret@2x.png").string());
    }
    std::string climb;
    for (int i = 0; i < 32; ++i) climb += "../";
    const std::string hostile = climb + (outside / "secret").relative_path().string();
    auto& helper = ZRDateHelper::sharedHelper();
    const std::string day = helper.dayStringWithDate(phone::Date::now().addingTimeInterval(-2 * 86400.0));
    logInCreatedOn(day);
    api.db().exec("INSERT INTO custom_cards(id, user, card_name, unit, icon, deleted) VALUES "
                  "(10005, 'u1001', '远方', '次', ?, 0)", {hostile});
    api.db().exec("INSERT INTO card_results(user, path, card_id, result, start_date) VALUES ('u1001', 'seed', '10005', '1', ?)",
                  {day});

    LoggedLines log;
    EXPECT_TRUE(ZRCardService::sharedService().synchronize());
    ASSERT_TRUE(waitFor([&] { return store()->objects<ZRCalendarCard>().where("cardId == %@", "10005").count() == 1; }));
    auto card = store()->objects<ZRCalendarCard>().where("cardId == %@", "10005").first();
    EXPECT_EQ(card->name, "远方");
    EXPECT_EQ(card->icon, "card_custom");
    EXPECT_TRUE(log.has("card icon refused, it leads outside the app's folders: \"" + hostile + "\" (card 10005)"));
    EXPECT_FALSE(store()->objectForPrimaryKey<ZRCustomCard>("10005"));

    // The day's tile: the custom card's star on its purple, not the blue picture out there.
    auto item = std::make_shared<ZRCalendarRecordItem>();
    item->style = ZRCalendarRecordItem::kCustom;
    item->card = card;
    auto tile = ZRCalendarRecordItemView::create(item);
    tile->setRecordItem(item);
    ASSERT_TRUE(tile && tile->cardView().image());
    const auto& picture = *tile->cardView().image();
    const auto pixels = picture.premultipliedRGBAPixels();
    const size_t corner = (size_t(picture.pixelHeight() / 3) * size_t(picture.pixelWidth()) + size_t(picture.pixelWidth() / 8)) * 4;
    ASSERT_LT(corner + 3, pixels.size());
    EXPECT_GT(pixels[corner], pixels[corner + 2] / 2) << "the tile shows the outside picture";
    EXPECT_GT(pixels[corner + 3], 200);
}

TEST_F(SyncTest, RunsComeBackAsRunCardsWithTheirRunsAndSamples) {
    logInCreatedOn(today());
    // A run as this app uploads it: 5.2 km in 30 minutes, one track point and one split.
    ZRRunningResult run;
    run.startTime = at("2017-06-15 07:00:00").timeIntervalSince1970() * 1000;
    run.endTime = at("2017-06-15 07:30:00").timeIntervalSince1970() * 1000;
    run.totalTime = 1800;
    run.distance = 5.2;
    run.avgSpeed = 2.9;
    run.kcal = 312.8;
    run.cityName = "上海";
    auto point = std::make_shared<ZRRunningGPSInfo>();
    point->latitude = 31.2;
    point->toStartCostTime = 12;
    run.gpsRecords.push_back(point);
    auto split = std::make_shared<ZRRunningPerKMInfo>();
    split->kmNumber = 1000;
    split->costTime = 340;
    run.perKMRecords.push_back(split);
    bool sent = false;
    ZRHTTPManager::sharedManager().POSTWithURL(ZRAppConfig::apiWithString("card/result/run"), run.uploadParams(),
                                               [&](const phone::Json&) { sent = true; });
    ASSERT_TRUE(settle(sent));

    EXPECT_TRUE(ZRCardService::sharedService().synchronize());
    ASSERT_TRUE(waitFor([&] { return store()->objects<ZRSyncInfo>().first()->succeed; }));
    auto cards = store()->objects<ZRCalendarCard>().where("cardId == %@", "2").toVector();
    ASSERT_EQ(cards.size(), 1u);
    auto card = cards[0];
    EXPECT_TRUE(card->punchSucceed);
    EXPECT_EQ(card->date, "2017-06-15");
    EXPECT_EQ(card->timeIntervalSince1970, at("2017-06-15 07:30:00").timeIntervalSince1970());
    EXPECT_EQ(card->calories, 312);
    auto stored = store()->objectForPrimaryKey<ZRRunningResult>(card->resultId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->serverResultId, card->serverResultId);
    EXPECT_FALSE(stored->serverResultId.empty());
    EXPECT_DOUBLE_EQ(stored->totalTime, 1800);
    EXPECT_DOUBLE_EQ(stored->distance, 5.2);
    EXPECT_DOUBLE_EQ(stored->startTime, run.startTime);
    EXPECT_DOUBLE_EQ(stored->endTime, run.endTime);
    EXPECT_EQ(stored->cityName, "上海");
    EXPECT_EQ(stored->uploadStatus, ZRUploadStatus::kUploaded);
    auto points = store()->objects<ZRRunningGPSInfo>().where("resultId == %@", card->resultId).toVector();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_DOUBLE_EQ(points[0]->latitude, 31.2);
    auto splits = store()->objects<ZRRunningPerKMInfo>().where("resultId == %@", card->resultId).toVector();
    ASSERT_EQ(splits.size(), 1u);
    EXPECT_EQ(splits[0]->kmNumber, 1000);

    // The same window again merges nothing twice.
    bool again = false;
    ZRCardService::sharedService().getCardsRecordsFromStartTime("2017-06-01", today(), [&] { again = true; });
    ASSERT_TRUE(settle(again));
    EXPECT_EQ(store()->objects<ZRRunningResult>().count(), 1u);
    EXPECT_EQ(store()->objects<ZRRunningGPSInfo>().count(), 1u);
}

TEST_F(SyncTest, AFirstRunShowsTheIndicatorUntilAWindowArrivesAndFetchesTheStepTargetOnce) {
    installWalkPaths(api);
    seedWalkPlan(api, "u1001", "1", 8000);
    logInCreatedOn(ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date::now().addingTimeInterval(-400 * 86400.0)));
    int shown = 0, dismissed = 0;
    ZRCardService::sharedService().setProgressIndicator({[&] { ++shown; }, [&] { ++dismissed; }});

    EXPECT_TRUE(ZRCardService::sharedService().synchronize());
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(ZRCardService::sharedService().progressShowing());
    ASSERT_TRUE(waitFor([&] { return store()->objects<ZRSyncInfo>().where("succeed == %@", false).count() == 0; }));
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(ZRCardService::sharedService().progressShowing());
    ASSERT_TRUE(waitFor([&] { return ZRWalkService::sharedService().currentTargetValue() == 8000; }));
    waitFor([] { return false; }, 0.2);
    EXPECT_EQ(api.requestsTo(ApiDouble::api("card/getplan")).size(), 1u) << "two windows, one fetch";
    ZRCardService::sharedService().setProgressIndicator({});

    // A window asked for again fetches the target with it, without the indicator.
    store()->write([&] { store()->objects<ZRSyncInfo>().first()->succeed = false; });
    EXPECT_TRUE(ZRCardService::sharedService().synchronize());
    EXPECT_FALSE(ZRCardService::sharedService().progressShowing());
    ASSERT_TRUE(waitFor([&] { return api.requestsTo(ApiDouble::api("card/getplan")).size() == 2; }));
}

TEST_F(SyncTest, ASuccessWithoutDataLeavesTheWindowToTheNextRun) {
    logInCreatedOn(today());
    api.on(ApiDouble::api("card"), [](const ApiRequest&) { return ApiReply::ok(nullptr); });
    int shown = 0, dismissed = 0;
    ZRCardService::sharedService().setProgressIndicator({[&] { ++shown; }, [&] { ++dismissed; }});
    EXPECT_TRUE(ZRCardService::sharedService().synchronize());
    ASSERT_TRUE(waitFor([&] { return dismissed == 1; }));
    ZRCardService::sharedService().setProgressIndicator({});
    EXPECT_FALSE(store()->objects<ZRSyncInfo>().first()->succeed) << "asked for again by the next run";

    // Empty lists are an empty window: done.
    api.on(ApiDouble::api("card"), [](const ApiRequest&) {
        return ApiReply::ok({{"cards", phone::Json::array()}, {"plans", phone::Json::array()}});
    });
    EXPECT_TRUE(ZRCardService::sharedService().synchronize());
    ASSERT_TRUE(waitFor([&] { return store()->objects<ZRSyncInfo>().first()->succeed; }));
}

TEST_F(SyncTest, ADayDoneTwiceIsMarkedOnceAndAToDoListedTwiceIsStoredOnce) {
    logInCreatedOn(today());
    auto& helper = ZRDateHelper::sharedHelper();
    const std::string tomorrow = helper.dayStringWithDate(phone::Date::now().addingTimeInterval(86400));
    const phone::Json todo = {{"id", 71}, {"card_id", "104"}, {"info", "散步"}, {"upcoming_date", tomorrow + " 19:00:00"}};
    const phone::Json reply = {
        {"cards", phone::Json::array()},
        {"plans", {{{"id", "plan-9"}, {"card_id", "101"}, {"plan_value", 3}, {"weeks", "1,3,5"},
                    {"doneDays", today() + "," + today() + ",,no day"}}}},
        {"upcomings", {todo, todo}}};
    api.on(ApiDouble::api("card"), [reply](const ApiRequest&) { return ApiReply::ok(reply); });
    EXPECT_TRUE(ZRCardService::sharedService().synchronize());
    ASSERT_TRUE(waitFor([&] { return store()->objects<ZRSyncInfo>().where("succeed == %@", false).count() == 0; }));

    auto check = [&] {
        auto marks = store()->objects<ZRCardTargetRecord>().where("targetId == %@", "plan-9").toVector();
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0]->dayString, today());
        EXPECT_EQ(marks[0]->date, helper.beginTimeCurrentDate(phone::Date::now()));
        EXPECT_EQ(store()->objects<ZRCardSchedule>().count(), 1u);
        EXPECT_EQ(store()->objects<ZRCalendarCard>().where("type == %@", int64_t(2)).count(), 1u);
    };
    check();
    // The same reply again merges nothing twice.
    bool again = false;
    ZRCardService::sharedService().getCardsRecordsFromStartTime(today(), today(), [&] { again = true; });
    ASSERT_TRUE(waitFor([&] { return again; }));
    check();
}

// A target's days per week from a reply: the tile draws one square each, and a week has seven.
TEST_F(SyncTest, AWeeklyTargetOfMoreThanSevenDaysIsReadAsSeven) {
    logInCreatedOn(today());
    const phone::Json reply = {
        {"cards", phone::Json::array()},
        {"plans", {{{"id", "plan-huge"}, {"card_id", "101"}, {"plan_value", 100000}, {"weeks", "1"}},
                   {{"id", "plan-negative"}, {"card_id", "102"}, {"plan_value", -3}, {"weeks", "1"}},
                   {{"id", "plan-text"}, {"card_id", "103"}, {"plan_value", "30000"}, {"weeks", "1"}},
                   {{"id", "plan-five"}, {"card_id", "104"}, {"plan_value", 5}, {"weeks", "1"}}}}};
    api.on(ApiDouble::api("card"), [reply](const ApiRequest&) { return ApiReply::ok(reply); });
    EXPECT_TRUE(ZRCardService::sharedService().synchronize());
    ASSERT_TRUE(waitFor([&] { return store()->objects<ZRSyncInfo>().where("succeed == %@", false).count() == 0; }));
    auto days = [&](const char* id) {
        auto t = store()->objects<ZRCardTarget>().where("targetId == %@", std::string(id)).toVector();
        return t.empty() ? int64_t(-1) : t[0]->numberOfWeekDays;
    };
    EXPECT_EQ(days("plan-huge"), 7);
    EXPECT_EQ(days("plan-negative"), 0);
    EXPECT_EQ(days("plan-text"), 7);
    EXPECT_EQ(days("plan-five"), 5);
}

// A check-in's time is the first second of its day, also where that day's midnight is skipped
// (São Paulo, 2018-11-04 began at 01:00) or repeated: the formatter cannot read such a day, and
// the check-in was left at the time of the merge.
TEST_F(SyncTest, CheckInsStartOnTheirOwnDayInEveryZone) {
    logInCreatedOn(today());
    const std::vector<std::string> days = {"2018-11-04", "2018-02-17", "2016-02-29", "2017-06-15", "1990-04-15"};
    phone::Json results = phone::Json::array();
    for (size_t i = 0; i < days.size(); ++i)
        results.push_back({{"card_result_id", std::to_string(9001 + i)}, {"punch_date", days[i]}, {"card_result", 20}});
    const phone::Json reply = {{"cards", {{{"card_id", "101"}, {"result", results}}}}, {"plans", phone::Json::array()}};
    api.on(ApiDouble::api("card"), [reply](const ApiRequest&) { return ApiReply::ok(reply); });
    for (const char* zone : {"America/Sao_Paulo", "Asia/Shanghai"}) {
        SCOPED_TRACE(zone);
        phone::TimeZone::setDefaultTimeZone(phone::TimeZone(zone));
        store()->write([&] { store()->removeAll<ZRCalendarCard>(); });
        bool done = false;
        ZRCardService::sharedService().getCardsRecordsFromStartTime(today(), today(), [&] { done = true; });
        ASSERT_TRUE(waitFor([&] { return done; }));
        auto& helper = ZRDateHelper::sharedHelper();
        for (const auto& day : days) {
            auto card = store()->objects<ZRCalendarCard>().where("date == %@", day).first();
            ASSERT_TRUE(card) << day;
            const double t = card->timeIntervalSince1970;
            EXPECT_EQ(helper.dayStringWithDate(phone::Date(t)), day);
            EXPECT_NE(helper.dayStringWithDate(phone::Date(t - 1)), day);
            if (auto parsed = helper.dateWithDayString(day)) {
                EXPECT_EQ(t, std::ceil(helper.beginTimeCurrentDate(*parsed).timeIntervalSince1970())) << day;
            }
        }
    }
}

}  // namespace

// A server that kept a day's walking uploads apart lists the day more than once; the phone shows
// one walking card a day whatever it is sent. A day the history lists twice keeps its first
// check-in (the oldest), with the greatest count; a day the phone has a walking card for is that
// card: linked to the server's id when it has none yet, left as it is when it has one.
TEST_F(SyncTest, TheHistoryShowsOneWalkingCardADayWhateverTheServerSends) {
    auto& helper = ZRDateHelper::sharedHelper();
    const phone::Date now = phone::Date::now();
    auto dayBefore = [&](int n) { return helper.dayStringWithDate(now.addingTimeInterval(-86400.0 * n)); };
    logInCreatedOn(dayBefore(5));
    // The walk service's live counts start with its first use: their first (no steps) lands now,
    // before the cards below, not on today's card in the middle of the test.
    ZRWalkService::sharedService();
    phone::Pedometer::queue().sync([] {});
    phone::RunLoop::main().runPending();
    auto& ds = ZRDataService::sharedService();
    // The phone's own walking cards: today's added here (no server id yet), and one of three
    // days ago that the server answered.
    auto stored = [&](int daysAgo, int64_t steps, const std::string& serverId) {
        auto card = ZRCardService::sharedService().getWalkCard();
        card->setDate(dayBefore(daysAgo));
        card->serverResultId = serverId;
        card->calories = ZRWalkService::caloriesForSteps(steps);
        auto walk = std::make_shared<ZRWalkResult>();
        walk->resultId = card->resultId;
        walk->targetValue = 5000;
        walk->currentValue = steps;
        walk->setBeginDate(now.addingTimeInterval(-86400.0 * daysAgo));
        EXPECT_TRUE(ds.addObjects(std::vector<std::shared_ptr<phone::Object>>{walk, card}));
        return card->resultId;
    };
    const std::string todays = stored(0, 800, "");
    const std::string answered = stored(3, 2000, "7003");
    // The server: every day twice or more, in id order.
    auto row = [&](int64_t id, int daysAgo, int64_t steps) {
        api.db().exec("INSERT INTO card_results(id, user, path, card_id, result, start_date) VALUES (?, 'u1001', 'seed', '1', ?, ?)",
                      {id, std::to_string(steps), dayBefore(daysAgo)});
    };
    row(7000, 0, 4000);
    row(7001, 0, 4500);
    row(7002, 1, 3000);
    row(7004, 1, 5200);
    row(7005, 1, 100);
    row(7003, 3, 2000);
    row(7006, 3, 9000);

    ASSERT_TRUE(ZRCardService::sharedService().synchronize());
    ASSERT_TRUE(waitFor([&] { return store()->objects<ZRSyncInfo>().where("succeed == %@", false).count() == 0; }));
    auto walkingOf = [&](int daysAgo) {
        return store()->objects<ZRCalendarCard>().where("cardId == %@ AND date == %@", "1", dayBefore(daysAgo)).toVector();
    };
    const struct {
        int daysAgo;
        std::string resultId;  // empty: the history's own card
        std::string serverId;
        int64_t steps;
        bool punched, sent;
    } days[] = {
        {0, todays, "7000", 4500, false, false},   // linked; today's count still goes up
        {1, "", "7002", 5200, true, true},         // the first listed, the greatest count
        {3, answered, "7003", 2000, false, false}, // it has its id: 7006 is not taken
    };
    for (const auto& d : days) {
        SCOPED_TRACE(d.daysAgo);
        auto walking = walkingOf(d.daysAgo);
        ASSERT_EQ(walking.size(), 1u) << "one walking card";
        const auto& card = walking[0];
        if (!d.resultId.empty()) {
            EXPECT_EQ(card->resultId, d.resultId);
        }
        EXPECT_EQ(card->serverResultId, d.serverId);
        EXPECT_EQ(card->punchSucceed, d.punched);
        auto walk = store()->objectForPrimaryKey<ZRWalkResult>(card->resultId);
        ASSERT_TRUE(walk);
        EXPECT_EQ(walk->currentValue, d.steps);
        EXPECT_EQ(card->calories, ZRWalkService::caloriesForSteps(d.steps));
        if (d.daysAgo != 3) {
            EXPECT_EQ(walk->serverResultId, d.serverId);
            EXPECT_EQ(walk->uploadSucceed, d.sent);
        }
    }
    EXPECT_EQ(store()->objects<ZRCalendarCard>().where("cardId == %@", "1").count(), 3u) << "nothing beside them";
}
