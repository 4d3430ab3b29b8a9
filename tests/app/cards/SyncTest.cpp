// History synchronisation: windows, the merge of two years of check-ins, and repeated runs.
#include <gtest/gtest.h>

#include "app/cards/ZRCardSchedule.h"
#include "app/cards/ZRCardTarget.h"
#include "app/cards/ZRCommonCard.h"
#include "app/cards/ZRCustomCard.h"
#include "app/cards/ZRCardTargetRecord.h"
#include "app/cards/ZRSyncInfo.h"
#include "app/cards/ZRWalkResult.h"
#include "app/cards/ZRWeightResult.h"
#include "tests/app/cards/CardFixture.h"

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

}  // namespace
