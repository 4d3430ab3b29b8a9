// History synchronisation: windows, the merge of two years of check-ins, and repeated runs.
#include <gtest/gtest.h>

#include "app/cards/ZRCardTarget.h"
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

}  // namespace
