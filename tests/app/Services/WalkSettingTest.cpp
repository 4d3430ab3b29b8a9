// The walking card's daily setting and the exchange of the step target with the server.
#include "tests/app/Foundation/ToastTestSupport.h"
#include "tests/app/Services/WalkFixture.h"
#include "tests/support/FullDisk.h"

namespace zestrel::testing {
namespace {

class WalkSettingTest : public WalkTest {};

TEST_F(WalkSettingTest, TheSettingIsMadeOnFirstUseAndNeedsADatabaseAndStepCounting) {
    // This call creates the record itself: the store is counted only afterwards, and the fresh
    // setting has the key "1" and a target of 10000.
    auto daily = walk().walkDailyCard();
    ASSERT_TRUE(daily);
    EXPECT_EQ(daily->cardId, "1");
    EXPECT_EQ(daily->targetValue, 10000);
    EXPECT_EQ(store()->objects<ZRDailyCard>().count(), 1u);
    walk().setCurrentTargetValue(7000);
    // Reading by primary key goes past the service, so a setter that changed only a value in
    // memory would fail here.
    EXPECT_EQ(store()->objectForPrimaryKey<ZRDailyCard>(std::string("1"))->targetValue, 7000);
    EXPECT_TRUE(walk().walkDailCardEnable());

    phone::Pedometer::shared().setStepCountingAvailable(false);
    EXPECT_FALSE(walk().walkDailCardEnable());
    // Step counting is switched on again so that the answers without a user, further down, come
    // from the missing user and not from the pedometer.
    phone::Pedometer::shared().setStepCountingAvailable(true);

    // Another user starts with a setting of their own, switched off.
    logIn("u2002", "tok-2");
    ASSERT_TRUE(walk().walkDailyCard());
    EXPECT_FALSE(walk().walkDailyCard()->enable);
    // The 7000 stored for the first user must not carry over to this one.
    EXPECT_EQ(walk().currentTargetValue(), 10000);

    ZRDataService::sharedService().setUser(nullptr);
    // Without a user the getters answer null, false and 0, and no error is logged. The target
    // reads 0, not the default of 10000.
    EXPECT_FALSE(walk().walkDailyCard());
    EXPECT_FALSE(walk().walkDailCardEnable());
    EXPECT_EQ(walk().currentTargetValue(), 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(WalkSettingTest, ANewTargetIsStoredAndSentToTheServer) {
    walk().updateDailyWalkCardWithTargetValue(12000);
    EXPECT_EQ(walk().currentTargetValue(), 12000);
    // The local target changes before the call returns, but the request travels on its own, so the
    // test waits for the server's row before it reads the last request.
    ASSERT_TRUE(waitFor([&] { return storedWalkPlan(api, user->accountId).has_value(); }));
    auto sent = api.lastRequest(ApiDouble::api("card/updateplan"));
    EXPECT_EQ(sent.params["card_id"], "1");
    EXPECT_EQ(sent.params["plan_result"], 12000);
}

// A step target the disk refuses was sent all the same: the server then counted every later day
// against a target the phone did not show. Now nothing is sent and the user is told. The
// server's own target, refused the same way, stays the server's, without a word.
TEST_F(WalkSettingTest, ATargetTheDiskRefusesIsNotSent) {
    // Pins the starting value before the disk fills, so that the 10000 read afterwards shows the
    // refused write left the old target in place.
    ASSERT_EQ(walk().currentTargetValue(), 10000);
    forgetToastText();
    // Starts as true so that the false checked below can only come from the call.
    bool sent = true;
    {
        FullDisk full;
        sent = walk().updateDailyWalkCardWithTargetValue(12000);
    }
    EXPECT_FALSE(sent);
    // Gives a request sent by mistake the time to arrive; an empty list read at once would prove
    // little.
    settle();
    EXPECT_EQ(lastToastText(), ZRWalkService::kTargetNotSavedText);
    EXPECT_TRUE(api.requestsTo(ApiDouble::api("card/updateplan")).empty());
    EXPECT_EQ(walk().currentTargetValue(), 10000);

    forgetToastText();
    seedWalkPlan(api, user->accountId, "1", 8000);
    {
        FullDisk full;
        walk().getDailyTargetValue();
        // The reply has to be handled while the disk is still full, so both the wait and the
        // settling stay inside the braces.
        ASSERT_TRUE(waitFor([&] { return !api.requestsTo(ApiDouble::api("card/getplan")).empty(); }));
        settle();
    }
    EXPECT_TRUE(api.requestsTo(ApiDouble::api("card/updateplan")).empty());
    EXPECT_EQ(walk().currentTargetValue(), 10000);
    EXPECT_EQ(lastToastText(), "");

    // The same call succeeds once there is room, so a refusal leaves no lasting block behind.
    EXPECT_TRUE(walk().updateDailyWalkCardWithTargetValue(12000));
    EXPECT_EQ(walk().currentTargetValue(), 12000);
    ASSERT_TRUE(waitFor([&] { return !api.requestsTo(ApiDouble::api("card/updateplan")).empty(); }));
    EXPECT_EQ(api.lastRequest(ApiDouble::api("card/updateplan")).params["plan_result"], 12000);
}

TEST_F(WalkSettingTest, TheServersPlanIsAppliedOnlyForTheWalkingCardAboveZero) {
    struct Case {
        const char* what;
        std::string cardId;
        int64_t value;
        bool asText;
        // Every row starts from 10000, so an expected 10000 means that the plan was ignored.
        int64_t expected;  // the stored target afterwards
    } cases[] = {
        {"walking card 8000", "1", 8000, false, 8000},
        {"as text", "1", 9000, true, 9000},
        {"zero", "1", 0, false, 10000},
        {"another card", "2", 7000, false, 10000},
    };
    for (const auto& c : cases) {
        // Target, server plan and request log are reset for each row. Otherwise the "zero" row,
        // for example, would still find the 9000 applied by the row before it.
        walk().setCurrentTargetValue(10000);
        api.db().exec("DELETE FROM walk_plans");
        api.clearRequests();
        seedWalkPlan(api, user->accountId, c.cardId, c.value, c.asText);
        walk().getDailyTargetValue();
        // An applied plan is sent on through card/updateplan, which gives the test something to
        // wait for. An ignored plan gives no such sign, so that branch waits for the card/getplan
        // request and then settles before it checks that nothing followed.
        bool changes = c.expected != 10000;
        if (changes) {
            ASSERT_TRUE(waitFor([&] { return !api.requestsTo(ApiDouble::api("card/updateplan")).empty(); })) << c.what;
            EXPECT_EQ(api.lastRequest(ApiDouble::api("card/updateplan")).params["plan_result"], c.expected) << c.what;
        } else {
            ASSERT_TRUE(waitFor([&] { return !api.requestsTo(ApiDouble::api("card/getplan")).empty(); })) << c.what;
            settle();
            EXPECT_TRUE(api.requestsTo(ApiDouble::api("card/updateplan")).empty()) << c.what;
        }
        EXPECT_EQ(walk().currentTargetValue(), c.expected) << c.what;
    }
}

TEST_F(WalkSettingTest, AFailedPlanRequestChangesNothing) {
    // The server does hold a plan of 8000, so a target that stays at 10000 is due to the failed
    // request and not to a missing plan.
    seedWalkPlan(api, user->accountId, "1", 8000);
    api.failWithServerError(ApiDouble::api("card/getplan"));
    walk().getDailyTargetValue();
    ASSERT_TRUE(waitFor([&] { return !api.requestsTo(ApiDouble::api("card/getplan")).empty(); }));
    settle();
    EXPECT_EQ(walk().currentTargetValue(), 10000);
    EXPECT_TRUE(api.requestsTo(ApiDouble::api("card/updateplan")).empty());
}

}  // namespace
}  // namespace zestrel::testing
