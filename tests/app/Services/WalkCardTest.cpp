// The walking card of each day: today's card added by itself, the past days filled in, duplicate
// cards removed, results refreshed from the pedometer, and a day of live steps.
#include <limits>

#include "app/Category/ZRObserverGuard.h"
#include "app/DataCenter/ZRAPICache.h"
#include "phone/ui/Application.h"
#include "tests/app/Services/WalkFixture.h"
#include "tests/support/StoreRefusal.h"

namespace zestrel::testing {
namespace {

class WalkCardTest : public WalkTest {
protected:
    void clearCards() {
        auto& ds = ZRDataService::sharedService();
        ds.deleteObjects(store()->objects<ZRCalendarCard>().toVector());
        ds.deleteObjects(store()->objects<ZRWalkResult>().toVector());
    }
    phone::Date daysAgo(int n) {
        return ZRDateHelper::sharedHelper().calendar().dateByAdding(phone::Calendar::Unit::Day, -n, now());
    }
};

TEST_F(WalkCardTest, TodaysCardIsAddedWithTheDaysStepsToADayOfAtMostElevenCards) {
    walk().setCurrentTargetValue(3000);
    walkSteps(startOfToday().addingTimeInterval(8 * kHour), 3200, 2100);
    walkSteps(startOfToday().addingTimeInterval(-kHour), 999, 600);  // yesterday's
    for (size_t others : {12u, 11u}) {
        clearCards();
        for (size_t i = 0; i < others; ++i) storeCard("101", today());
        walk().autoAddWalkCardIfNeed();
        EXPECT_TRUE(walkCardsOn(today()).empty()) << "queued, not run inside the call";
        runQueued();
        EXPECT_EQ(walkCardsOn(today()).size(), others == 11 ? 1u : 0u) << others;
    }
    auto card = walkCardsOn(today()).at(0);
    auto result = resultOf(card);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->currentValue, 3200);
    EXPECT_DOUBLE_EQ(result->distance(), 2100);
    EXPECT_EQ(result->targetValue, 3000);
    EXPECT_EQ(result->date, today());
    EXPECT_EQ(card->targetValue, 3000);
    EXPECT_EQ(card->calories, 96);
    EXPECT_FALSE(card->punchSucceed) << "the next update or refresh punches it";
    EXPECT_EQ(walkCardAdded, 1);
}

TEST_F(WalkCardTest, TodaysCardIsNotAddedWhenItShouldNotBe) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
    } cases[] = {
        {"picker on screen", [&] { walk().setTargetPickerOnScreen([] { return true; }); }},
        // With its walk: a walking card without one is a damaged file's, and is given one.
        {"already a walking card", [&] { storeWalk(startOfToday().addingTimeInterval(8 * kHour), 1200); }},
        {"switched off", [&] { walk().setWalkDailCardEnable(false); }},
        {"no step counting", [&] { phone::Pedometer::shared().setStepCountingAvailable(false); }},
    };
    for (const auto& c : cases) {
        clearCards();
        c.arrange();
        size_t before = walkCardsOn(today()).size();
        walk().autoAddWalkCardIfNeed();
        runQueued();
        EXPECT_EQ(walkCardsOn(today()).size(), before) << c.what;
        EXPECT_EQ(walkCardAdded, 0) << c.what;
        walk().setTargetPickerOnScreen(nullptr);
        walk().setWalkDailCardEnable(true);
        phone::Pedometer::shared().setStepCountingAvailable(true);
    }
    // Nothing was kept for later: with the picker gone, only a new call adds the card.
    clearCards();
    walk().setTargetPickerOnScreen([] { return true; });
    walk().autoAddWalkCardIfNeed();
    runQueued();
    walk().setTargetPickerOnScreen(nullptr);
    runQueued();
    EXPECT_TRUE(walkCardsOn(today()).empty());
}

TEST_F(WalkCardTest, APedometerThatRefusesOrStaysSilentGivesACardOfZeroSteps) {
    walkSteps(startOfToday().addingTimeInterval(8 * kHour), 4000, 2500);
    struct Case {
        const char* what;
        bool authorized, responsive;
    } cases[] = {{"not authorised", false, true}, {"silent", true, false}};
    ZRHealthDataService::sharedService().setAnswerWaitSeconds(0.2);
    for (const auto& c : cases) {
        clearCards();
        phone::Pedometer::shared().setAuthorized(c.authorized);
        phone::Pedometer::shared().setResponsive(c.responsive);
        walk().autoAddWalkCardIfNeed();
        runQueued();  // returns: the wait for the silent pedometer is bounded
        auto cards = walkCardsOn(today());
        ASSERT_EQ(cards.size(), 1u) << c.what;
        EXPECT_EQ(resultOf(cards[0])->currentValue, 0) << c.what;
        EXPECT_DOUBLE_EQ(resultOf(cards[0])->storedDistance, 0) << c.what;
    }
}

TEST_F(WalkCardTest, BackfillFillsTheLastSixDaysButNotADayOfExactlyFourCardsOrOneWithAWalk) {
    logInCreatedOn(dayOf(daysAgo(30)));
    walk().setWalkDailCardEnable(true);
    for (int i = 0; i < 4; ++i) storeCard("101", dayOf(daysAgo(1)));
    for (int i = 0; i < 3; ++i) storeCard("101", dayOf(daysAgo(2)));
    for (int i = 0; i < 5; ++i) storeCard("101", dayOf(daysAgo(3)));
    storeWalk(daysAgo(4), 0);
    walk().synchronizeWalkData();
    runQueued();
    size_t expected[] = {0, 0, 1, 1, 1, 1, 1, 0, 0};  // index: days ago
    for (int n = 0; n <= 8; ++n) EXPECT_EQ(walkCardsOn(dayOf(daysAgo(n))).size(), expected[n]) << n << " days ago";

    auto card = walkCardsOn(dayOf(daysAgo(2))).at(0);
    auto result = resultOf(card);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->beginDate, daysAgo(2));
    EXPECT_EQ(result->currentValue, 0);
    EXPECT_EQ(result->targetValue, 10000);
    EXPECT_EQ(card->targetValue, 10000);
    EXPECT_EQ(card->calories, 0);
    EXPECT_EQ(card->timeIntervalSince1970, ZRDateHelper::sharedHelper().beginTimeCurrentDate(daysAgo(2)).timeIntervalSince1970());
    EXPECT_EQ(card->type, 0);
}

TEST_F(WalkCardTest, BackfillStopsAtTheUsersCreationDay) {
    struct Case {
        const char* what;
        std::string createTime;
        bool enabled;
        size_t filled;
    } cases[] = {
        {"created two days ago", dayOf(daysAgo(2)), true, 2},
        {"created today", today(), true, 0},
        {"no creation day", "", true, 6},
        {"unreadable creation day", "someday", true, 6},
        {"switched off", dayOf(daysAgo(30)), false, 0},
    };
    for (const auto& c : cases) {
        clearCards();
        logInCreatedOn(c.createTime);
        walk().setWalkDailCardEnable(c.enabled);
        walk().synchronizeWalkData();
        runQueued();
        EXPECT_EQ(store()->objects<ZRCalendarCard>().where("cardId == %@", "1").count(), c.filled) << c.what;
    }
}

TEST_F(WalkCardTest, DuplicateWalkingCardsOfADayGoWithTheirResults) {
    walk().setWalkDailCardEnable(false);
    std::shared_ptr<ZRCalendarCard> first, second, other;
    auto firstResult = storeWalk(daysAgo(1), 100, 10000, &first);
    auto secondResult = storeWalk(daysAgo(1), 200, 10000, &second);
    storeWalk(daysAgo(2), 300, 10000, &other);
    std::string firstId = first->resultId, secondId = second->resultId;
    walk().synchronizeWalkData();
    runQueued();
    auto left = walkCardsOn(dayOf(daysAgo(1)));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->resultId, firstId);
    EXPECT_TRUE(store()->objectForPrimaryKey<ZRWalkResult>(firstId));
    EXPECT_FALSE(store()->objectForPrimaryKey<ZRWalkResult>(secondId)) << "no orphan result is left behind";
    EXPECT_EQ(walkCardsOn(dayOf(daysAgo(2))).size(), 1u);

    // A day filled in before its history came: the server's card stays, whichever came first.
    std::shared_ptr<ZRCalendarCard> filled, servers;
    storeWalk(daysAgo(3), 0, 10000, &filled);
    storeWalk(daysAgo(3), 8200, 10000, &servers);
    ZRDataService::sharedService().updateObject(servers, [&] { servers->serverResultId = "9001"; });
    const std::string serversId = servers->resultId;
    walk().synchronizeWalkData();
    runQueued();
    auto day3 = walkCardsOn(dayOf(daysAgo(3)));
    ASSERT_EQ(day3.size(), 1u);
    EXPECT_EQ(day3[0]->serverResultId, "9001");
    EXPECT_EQ(store()->objectForPrimaryKey<ZRWalkResult>(serversId)->currentValue, 8200);

    // The day's live counts now reach the surviving card.
    walk().updateWalkResultWithCMPedometerData({startOfToday().addingTimeInterval(-kDaySeconds), now(), 10500, 7000});
    runQueued();
    EXPECT_EQ(store()->objectForPrimaryKey<ZRWalkResult>(firstId)->currentValue, 10500);
    EXPECT_TRUE(left[0]->punchSucceed);
}

TEST_F(WalkCardTest, RefreshWritesEachDaysStepsAndPunchesTheCompleteOnes) {
    walk().setWalkDailCardEnable(false);
    std::shared_ptr<ZRCalendarCard> reached, short_;
    storeWalk(daysAgo(1), 0, 8000, &reached);
    storeWalk(daysAgo(3), 0, 10000, &short_);
    walkSteps(ZRDateHelper::sharedHelper().beginTimeCurrentDate(daysAgo(1)).addingTimeInterval(9 * kHour), 9999, 6400);
    walkSteps(ZRDateHelper::sharedHelper().beginTimeCurrentDate(daysAgo(3)).addingTimeInterval(9 * kHour), 5000, 3100);
    walk().synchronizeWalkData();
    runQueued();
    EXPECT_EQ(resultOf(reached)->currentValue, 9999);
    EXPECT_DOUBLE_EQ(resultOf(reached)->distance(), 6400);
    EXPECT_TRUE(reached->punchSucceed);
    EXPECT_EQ(reached->calories, 299);
    EXPECT_EQ(resultOf(short_)->currentValue, 5000);
    EXPECT_FALSE(short_->punchSucceed);
    EXPECT_EQ(short_->calories, 0);
}

TEST_F(WalkCardTest, RefreshAsksASilentPedometerOnceAndChangesNothing) {
    walk().setWalkDailCardEnable(false);
    for (int n = 1; n <= 3; ++n) storeWalk(daysAgo(n), 50);
    phone::Pedometer::shared().setResponsive(false);
    ZRHealthDataService::sharedService().setAnswerWaitSeconds(0.2);
    walk().synchronizeWalkData();
    runQueued();
    EXPECT_EQ(phone::Pedometer::shared().queries().size(), 1u);
    for (const auto& r : store()->objects<ZRWalkResult>()) EXPECT_EQ(r->currentValue, 50);
}

// A live count of -500 steps was stored and shown ("-500步", -15 kcal), and INT64_MIN as it is.
// A count below none or past a day's steps changes nothing, live, at a refresh or in a new card.
TEST_F(WalkCardTest, ACountBelowNoneOrPastWhatADayHoldsIsLeftAlone) {
    std::shared_ptr<ZRCalendarCard> card;
    auto result = storeWalk(now(), 1200, 10000, &card);
    ZRDataService::sharedService().updateObject(card, [&] { card->calories = 36; });
    const double metres = result->distance();
    int changes = 0;
    ZRObserverGuard guard;
    guard.observe(ZRWalkService::kWalkResultStepsDidChangeNotification, [&](const std::shared_ptr<ZRWalkResult>&) { ++changes; });
    for (int64_t steps : {int64_t(-500), int64_t(-1), std::numeric_limits<int64_t>::min(), ZRWalkService::kMaxDaySteps + 1,
                          std::numeric_limits<int64_t>::max()}) {
        walk().updateWalkResultWithCMPedometerData({startOfToday(), now(), steps, -300});
        runQueued();
        EXPECT_EQ(result->currentValue, 1200) << steps;
        EXPECT_DOUBLE_EQ(result->distance(), metres) << steps;
        EXPECT_EQ(card->calories, 36) << steps;
    }
    EXPECT_EQ(changes, 0);
    walk().updateWalkResultWithCMPedometerData({startOfToday(), now(), ZRWalkService::kMaxDaySteps, 350000});
    runQueued();
    EXPECT_EQ(result->currentValue, ZRWalkService::kMaxDaySteps);
    EXPECT_EQ(changes, 1);
    // None is a count (a day not yet walked, as the platform reports it at its start).
    walk().updateWalkResultWithCMPedometerData({startOfToday(), now(), 0, 0});
    runQueued();
    EXPECT_EQ(result->currentValue, 0);
    EXPECT_EQ(changes, 2);

    // A past day's count past the bound is not written; today's new card starts from none.
    walk().setWalkDailCardEnable(false);
    const phone::Date yesterday = now().addingTimeInterval(-kDaySeconds);
    auto past = storeWalk(yesterday, 800);
    walkSteps(ZRDateHelper::sharedHelper().beginTimeCurrentDate(yesterday).addingTimeInterval(9 * kHour), 900000000, 5);
    walk().synchronizeWalkData();
    runQueued();
    EXPECT_EQ(past->currentValue, 800);
    clearCards();
    walk().setWalkDailCardEnable(true);
    walkSteps(startOfToday().addingTimeInterval(8 * kHour), -5000, 10);
    walk().autoAddWalkCardIfNeed();
    runQueued();
    ASSERT_EQ(walkCardsOn(today()).size(), 1u);
    EXPECT_EQ(resultOf(walkCardsOn(today())[0])->currentValue, 0);
    EXPECT_EQ(walkCardsOn(today())[0]->calories, 0);
}

// A disk that fills between the card's write and its result's (here: walk results refused) left
// a walking card without a result: it held the day, so no other card came, and no step ever
// reached it. A new card is stored with its result or not at all, only a stored one is
// announced, and the next call adds the card whole.
TEST_F(WalkCardTest, ANewCardIsStoredWithItsResultOrNotAtAllAndOnlyAStoredOneIsAnnounced) {
    logInCreatedOn(dayOf(daysAgo(30)));
    walk().setWalkDailCardEnable(true);
    walkSteps(startOfToday().addingTimeInterval(8 * kHour), 3200, 2100);
    auto walkingCards = [&] { return store()->objects<ZRCalendarCard>().where("cardId == %@", "1").count(); };
    {
        StoreRefusal refused(store()->path(), "ZRWalkResult", "INSERT");
        walk().autoAddWalkCardIfNeed();
        walk().synchronizeWalkData();  // the backfill
        runQueued();
    }
    EXPECT_EQ(walkingCards(), 0u) << "no card without its result";
    EXPECT_EQ(walkCardAdded, 0);
    EXPECT_TRUE(hasError(ZRWalkService::kCardNotSavedLog));

    walk().autoAddWalkCardIfNeed();
    walk().synchronizeWalkData();
    runQueued();
    EXPECT_EQ(walkCardAdded, 1);
    for (int n = 0; n <= 6; ++n) {
        auto cards = walkCardsOn(dayOf(daysAgo(n)));
        ASSERT_EQ(cards.size(), 1u) << n << " days ago";
        ASSERT_TRUE(resultOf(cards[0])) << n << " days ago";
    }
    EXPECT_EQ(resultOf(walkCardsOn(today())[0])->currentValue, 3200);
}

// Deleting today's walking card switches it off, or the walk service adds it again. A switch the
// disk refused left it on, and the card the user had deleted came back. Now the deletion is
// refused whole, nothing deleted or sent; with room it goes through and the card stays away.
TEST_F(WalkCardTest, TodaysCardWhoseSwitchTheDiskRefusesIsNotDeleted) {
    walkSteps(startOfToday().addingTimeInterval(8 * kHour), 3200, 2100);
    walk().autoAddWalkCardIfNeed();
    runQueued();
    ASSERT_EQ(walkCardsOn(today()).size(), 1u);
    auto card = walkCardsOn(today())[0];
    auto& cards = ZRCardService::sharedService();
    api.clearRequests();
    {
        StoreRefusal refused(store()->path(), "ZRDailyCard", "UPDATE");
        EXPECT_FALSE(cards.deleteCalendarCard(card));
    }
    settle();
    EXPECT_TRUE(api.requests().empty());
    EXPECT_EQ(store()->objects<ZRAPICache>().count(), 0u) << "its deletion is not kept for a replay";
    EXPECT_EQ(walkCardsOn(today()).size(), 1u);
    EXPECT_TRUE(walk().walkDailCardEnable());
    EXPECT_TRUE(hasError(ZRWalkService::kSwitchNotSavedLog));

    EXPECT_TRUE(cards.deleteCalendarCard(card));
    EXPECT_FALSE(walk().walkDailCardEnable());
    walk().autoAddWalkCardIfNeed();
    runQueued();
    EXPECT_TRUE(walkCardsOn(today()).empty()) << "not added again today";
}

// Steps the disk refuses (walk results that cannot change) were counted all the same: the card
// got their calories and its punch, and the live update sent them, over a result that still held
// the old count. Now nothing follows a refused count; the next one with room brings it.
TEST_F(WalkCardTest, StepsTheDiskRefusesNeitherPunchNorAreShownOrSent) {
    std::shared_ptr<ZRCalendarCard> card;
    auto result = storeWalk(startOfToday().addingTimeInterval(7 * kHour), 11000, 10000, &card);  // reached, not punched
    int changes = 0;
    ZRObserverGuard guard;
    guard.observe(ZRWalkService::kWalkResultStepsDidChangeNotification, [&](const std::shared_ptr<ZRWalkResult>&) { ++changes; });
    struct Case {
        const char* what;
        std::function<void()> count;
    } cases[] = {
        {"live update", [&] { walk().updateWalkResultWithCMPedometerData({startOfToday(), now(), 12000, 9000}); }},
        {"refresh", [&] {
             walkSteps(startOfToday().addingTimeInterval(9 * kHour), 12000, 9000);
             walk().synchronizeWalkData();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            StoreRefusal refused(store()->path(), "ZRWalkResult", "UPDATE");
            c.count();
            runQueued();
        }
        settle();
        EXPECT_EQ(result->currentValue, 11000);
        EXPECT_EQ(card->calories, 0);
        EXPECT_FALSE(card->punchSucceed);
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(uploads(), 0u);
    }
    walk().updateWalkResultWithCMPedometerData({startOfToday(), now(), 12000, 9000});
    runQueued();
    EXPECT_EQ(result->currentValue, 12000);
    EXPECT_EQ(card->calories, 360);
    EXPECT_TRUE(card->punchSucceed);
    EXPECT_EQ(changes, 1);
}

TEST_F(WalkCardTest, ADayOfLiveStepsPunchesTheCardAndUploadsOutsideTheBatchInterval) {
    walk().setCurrentTargetValue(3000);
    // The return to the foreground: synchronise, add today's card, upload, restart live updates.
    phone::NotificationCenter::defaultCenter().post(phone::Application::kWillEnterForegroundNotification);
    runQueued();
    ASSERT_EQ(walkCardsOn(today()).size(), 1u);
    auto card = walkCardsOn(today())[0];
    ASSERT_TRUE(walk().lastUploadDate()) << "the batch found today's card";
    ASSERT_TRUE(waitFor([] { return phone::Pedometer::shared().isUpdating(); }));

    walkSteps(now(), 1000, 700);
    ASSERT_TRUE(waitFor([&] { return resultOf(card)->currentValue == 1000; }));
    EXPECT_EQ(card->calories, 30);
    EXPECT_FALSE(card->punchSucceed);

    phone::RunLoop::main().advance(600);
    walkSteps(now(), 2500, 1800);
    ASSERT_TRUE(waitFor([&] { return card->punchSucceed; }));
    EXPECT_EQ(resultOf(card)->currentValue, 3500);
    settle();
    EXPECT_EQ(uploads(), 0u) << "a batch began 10 minutes ago";

    phone::RunLoop::main().advance(1300);
    walkSteps(now(), 100, 70);
    ASSERT_TRUE(waitFor([&] { return !resultOf(card)->serverResultId.empty(); }));
    EXPECT_EQ(uploads(), 1u);
    auto sent = api.lastRequest(ApiDouble::api("card/result/common"));
    EXPECT_EQ(sent.params["result"], 3600);
    EXPECT_EQ(sent.params["plan_result"], 3000);
    EXPECT_FALSE(resultOf(card)->uploadSucceed) << "today's count still grows";
    ASSERT_TRUE(waitFor([&] { return !achievements.empty(); }));
    EXPECT_EQ(achievements[0].type, 1u);
}

}  // namespace
}  // namespace zestrel::testing
