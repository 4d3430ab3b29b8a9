// The weight target against the server, the BMI and advice texts, the weight change and the
// texts after a weight check-in, and the profile weight after a weigh-in is deleted.
#include <cmath>

#include "app/Category/ZRDateHelper.h"
#include "app/DataCenter/ZRAPICache.h"
#include "app/Records/ZRWeightTarget.h"
#include "tests/app/Foundation/ToastTestSupport.h"
#include "tests/app/Services/BodyFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/StoreRefusal.h"

namespace zestrel::testing {
namespace {

class WeightServiceTest : public BodyTest {
protected:
    ZRWeightService& service() { return ZRWeightService::sharedService(); }

    void setProfile(int64_t heightCm, double weightKg) {
        auto u = ZRDataService::sharedService().user();
        u->height = heightCm;
        u->setWeight(weightKg);
    }

    size_t requests(const std::string& path) { return api.requestsTo(ApiDouble::api(path)).size(); }

    void waitForRequests(const std::string& path, size_t n) {
        ASSERT_TRUE(waitFor([&] { return requests(path) >= n; })) << path;
        phone::RunLoop::main().runUntil([] { return false; }, 0.05);  // the reply's handler
    }

    std::shared_ptr<ZRWeightTarget> target(double init, double goal, phone::Date begin, phone::Date end) {
        auto t = std::make_shared<ZRWeightTarget>();
        t->initValue = init;
        t->targetValue = goal;
        t->beginTime = begin;
        t->endTime = end;
        return t;
    }

    phone::Date day(const std::string& text) { return *ZRDateHelper::sharedHelper().dateWithDayString(text); }
};

TEST_F(WeightServiceTest, BMIVerdictsAndWeeklyAdviceAtTheirBounds) {
    struct Case {
        double value;
        std::optional<std::string> verdict;
    } bmi[] = {{18.49, "你有点太瘦了"},   {18.5, "在标准身材行列"},  {24.99, "在标准身材行列"},
               {25, "属于微胖界"},         {27.99, "属于微胖界"},     {28, "该减肥了"},
               {32, "该减肥了"},           {32.01, "不减真的说不下去了"}, {NAN, std::nullopt}};
    for (const auto& c : bmi) EXPECT_EQ(service().getDesByBMI(c.value), c.verdict) << c.value;
    Case advice[] = {{0, "还挺合理"},   {0.99, "还挺合理"},  {1, "有点难度"},     {2, "有点难度"},
                     {-1.5, "有点难度"}, {2.01, "体重变化太快可能损害健康哦"}, {NAN, std::nullopt}};
    for (const auto& c : advice) EXPECT_EQ(service().getDesByWeekWeightOffset(c.value), c.verdict) << c.value;
}

TEST_F(WeightServiceTest, RangeAndBMIFollowTheProfileHeight) {
    setProfile(170, 62);
    EXPECT_NEAR(service().bestMinWeight(), 53.465, 1e-9);
    EXPECT_NEAR(service().bestMaxWeight(), 72.2211, 1e-9);
    EXPECT_NEAR(service().counterBMIWithWeight(72.25), 25.0, 1e-9);
    EXPECT_EQ(service().getDesByBMI(service().counterBMIWithWeight(72.25)), "属于微胖界");
    setProfile(0, 62);  // no height: no BMI and no verdict instead of an infinite one
    EXPECT_TRUE(std::isnan(service().counterBMIWithWeight(60)));
    EXPECT_EQ(service().getDesByBMI(service().counterBMIWithWeight(60)), std::nullopt);
    EXPECT_EQ(service().bestMaxWeight(), 0);
}

TEST_F(WeightServiceTest, TargetIsInForceStrictlyBetweenItsInstants) {
    auto& h = ZRDateHelper::sharedHelper();
    auto t = target(70, 65, h.beginTimeCurrentDate(day("2017-03-01")), h.endTimeCurrentDate(day("2017-05-31")));
    EXPECT_FALSE(t->isEnableForDate(t->beginTime));
    EXPECT_TRUE(t->isEnableForDate(t->beginTime.addingTimeInterval(1)));
    EXPECT_TRUE(t->isEnableForDate(t->endTime.addingTimeInterval(-1)));
    EXPECT_FALSE(t->isEnableForDate(t->endTime));
    EXPECT_FALSE(t->isEnable());  // today is 15 June
    service().updateTarget(t, nullptr);
    EXPECT_TRUE(service().currentTarget());
    EXPECT_FALSE(service().targetEnable());
}

TEST_F(WeightServiceTest, FetchStoresTheWeightPlanUntilTheEndOfItsLastDay) {
    api.on(ApiDouble::api("card/getplan"), [](const ApiRequest&) {
        phone::Json settings = {
            {{"card_id", 51}, {"setting_value", 60}, {"before_value", 70}, {"start_time", "2017-06-01"}, {"end_time", "2017-09-01"}},
            {{"card_id", 50}, {"setting_value", 0}, {"before_value", 70}, {"start_time", "2017-06-01"}, {"end_time", "2017-09-01"}},
            {{"card_id", 50}, {"setting_value", 0.5}, {"before_value", 70}, {"start_time", "2017-06-01"}, {"end_time", "2017-09-01"}},
            {{"card_id", "50"}, {"setting_value", 60.5}, {"before_value", "68.5"}, {"start_time", "2017-06-01"}, {"end_time", "2017-09-01"}},
        };
        return ApiReply::ok({{"settings", settings}});
    });
    service().getWeightTargetValue();
    ASSERT_TRUE(waitFor([&] { return service().currentTarget() != nullptr; }));
    auto t = service().currentTarget();
    EXPECT_EQ(t->cardId, "50");
    EXPECT_EQ(t->targetValue, 60.5);
    EXPECT_EQ(t->initValue, 68.5);
    auto& h = ZRDateHelper::sharedHelper();
    EXPECT_EQ(t->beginTime, h.beginTimeCurrentDate(day("2017-06-01")));
    // Like a target saved on the phone: in force through its last day.
    EXPECT_EQ(t->endTime, h.endTimeCurrentDate(day("2017-09-01")));
    EXPECT_TRUE(t->isEnableForDate(day("2017-09-01").addingTimeInterval(12 * 3600)));
    EXPECT_EQ(store()->objects<ZRWeightTarget>().count(), 1u);

    service().getWeightTargetValue();  // a target is stored: nothing is asked
    phone::RunLoop::main().runUntil([] { return false; }, 0.1);
    EXPECT_EQ(requests("card/getplan"), 1u);
}

TEST_F(WeightServiceTest, RepliesWithoutAPlanStoreNothing) {
    for (phone::Json data : {phone::Json(nullptr), phone::Json{{"settings", "none"}}, phone::Json{{"settings", phone::Json::array()}}}) {
        api.on(ApiDouble::api("card/getplan"), [data](const ApiRequest&) { return ApiReply::ok(data); });
        size_t before = requests("card/getplan");
        service().getWeightTargetValue();
        waitForRequests("card/getplan", before + 1);
        EXPECT_FALSE(service().currentTarget()) << data.dump();
    }
}

TEST_F(WeightServiceTest, SavingSendsThePlanAndReplacesTheStoredTarget) {
    auto& h = ZRDateHelper::sharedHelper();
    service().updateTarget(target(70, 65, h.beginTimeCurrentDate(day("2017-06-15")), h.endTimeCurrentDate(day("2017-09-15"))),
                           nullptr);
    auto second = target(0, 0, h.beginTimeCurrentDate(day("2017-06-16")), h.endTimeCurrentDate(day("2017-10-01")));
    service().updateTarget(second, [&] {
        second->initValue = 72;
        second->targetValue = 66.5;
    });
    EXPECT_EQ(store()->objects<ZRWeightTarget>().count(), 1u);
    EXPECT_EQ(service().currentTarget()->targetValue, 66.5);
    waitForRequests("card/updateplan", 2);
    // One plan at a time: the server gets them in the order they were made.
    EXPECT_EQ(api.requestsTo(ApiDouble::api("card/updateplan"))[0].params["plan_result"], 65.0);
    EXPECT_EQ(api.lastRequest(ApiDouble::api("card/updateplan")).params,
              (phone::Json{{"card_id", "50"}, {"plan_result", 66.5}, {"before_result", 72.0},
                           {"start_date", "2017-06-16"}, {"end_date", "2017-10-01"}}));
    ASSERT_TRUE(waitFor([&] { return !service().planRequestPending(); }));
}

TEST_F(WeightServiceTest, ResetClearsTheServerPlanAlsoWithoutAStoredTarget) {
    service().reset();
    waitForRequests("card/updateplan", 1);
    EXPECT_EQ(api.lastRequest(ApiDouble::api("card/updateplan")).params, (phone::Json{{"card_id", "50"}, {"plan_result", 0}}));
}

TEST_F(WeightServiceTest, AResetThatFailedIsKeptAndNotUndoneByTheNextFetch) {
    seedWeightPlan(api, user->accountId, 65, 70, "2017-06-01", "2017-09-01");
    service().getWeightTargetValue();
    ASSERT_TRUE(waitFor([&] { return service().currentTarget() != nullptr; }));

    api.failWithServerError(ApiDouble::api("card/updateplan"), 1);
    service().reset();
    EXPECT_FALSE(service().currentTarget());
    waitForRequests("card/updateplan", 1);
    EXPECT_TRUE(service().planRequestPending());

    // The server still has the old plan: fetching it now would bring the target back.
    service().getWeightTargetValue();
    phone::RunLoop::main().runUntil([] { return false; }, 0.1);
    EXPECT_EQ(requests("card/getplan"), 1u);
    EXPECT_FALSE(service().currentTarget());

    ZRDataService::sharedService().checkAPICache();  // the replay at the next opening
    ASSERT_TRUE(waitFor([&] { return !service().planRequestPending(); }));
    service().getWeightTargetValue();
    waitForRequests("card/getplan", 2);
    EXPECT_FALSE(service().currentTarget());  // the server's plan is cleared
}

// A target the disk refuses is not sent: the server would hold a target the phone does not show,
// and a stored target is never fetched again to set the two right. A reset the disk refuses keeps
// the target on both sides. Either way the user hears of it on the toast.
TEST_F(WeightServiceTest, ATargetChangeTheDiskRefusesIsNotSentAndTheUserIsTold) {
    auto& h = ZRDateHelper::sharedHelper();
    auto begin = h.beginTimeCurrentDate(day("2017-06-15"));
    ASSERT_TRUE(service().updateTarget(target(70, 65, begin, h.endTimeCurrentDate(day("2017-09-15"))), nullptr));
    waitForRequests("card/updateplan", 1);
    ASSERT_TRUE(waitFor([&] { return !service().planRequestPending(); }));
    auto later = target(72, 60, begin, h.endTimeCurrentDate(day("2017-10-01")));
    struct Case {
        const char* what;
        std::function<bool()> change;
    } cases[] = {
        {"a new target", [&] { return service().updateTarget(later, nullptr); }},
        {"a reset", [&] { return service().reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        forgetToastText();
        bool changed = true;
        {
            FullDisk full;
            changed = c.change();
        }
        EXPECT_FALSE(changed);
        phone::RunLoop::main().runUntil([] { return false; }, 0.2);
        EXPECT_EQ(lastToastText(), ZRWeightService::kTargetNotSavedText);
        EXPECT_EQ(requests("card/updateplan"), 1u) << "the server keeps the plan the phone keeps";
        EXPECT_FALSE(service().planRequestPending());
        ASSERT_TRUE(service().currentTarget());
        EXPECT_EQ(service().currentTarget()->targetValue, 65);
    }
    // With room the same save goes through, to both.
    EXPECT_TRUE(service().updateTarget(later, nullptr));
    EXPECT_EQ(service().currentTarget()->targetValue, 60);
    waitForRequests("card/updateplan", 2);
    EXPECT_EQ(api.lastRequest(ApiDouble::api("card/updateplan")).params["plan_result"], 60.0);
}

// A plan kept for the replay (the network failed), then a new target: its plan takes the kept
// one's place. When the disk refused the one while it let the other through, two plans stayed
// kept, the older to reach the server after the newer, or the older went and the newer was
// never kept; the save reported success either way. Now the target and its plan are stored
// together or not at all: the phone, the kept plan and the server stay as they were.
TEST_F(WeightServiceTest, ANewTargetLetsTheKeptPlanGoOnlyWhenItsOwnIsStored) {
    auto& h = ZRDateHelper::sharedHelper();
    auto begin = h.beginTimeCurrentDate(day("2017-06-15"));
    api.failWithServerError(ApiDouble::api("card/updateplan"), 1);
    ASSERT_TRUE(service().updateTarget(target(70, 65, begin, h.endTimeCurrentDate(day("2017-09-15"))), nullptr));
    waitForRequests("card/updateplan", 1);
    ASSERT_TRUE(service().planRequestPending());
    auto keptPlans = [&] {
        return store()->objects<ZRAPICache>().where("cacheId == %@", std::string(ZRWeightService::kPlanCacheId)).toVector();
    };
    auto later = [&] { return target(72, 60, begin, h.endTimeCurrentDate(day("2017-10-01"))); };
    for (const char* change : {"INSERT", "DELETE"}) {
        SCOPED_TRACE(change);
        forgetToastText();
        {
            StoreRefusal refused(store()->path(), "ZRAPICache", change);
            EXPECT_FALSE(service().updateTarget(later(), nullptr));
        }
        phone::RunLoop::main().runUntil([] { return false; }, 0.2);
        EXPECT_EQ(lastToastText(), ZRWeightService::kTargetNotSavedText);
        EXPECT_EQ(requests("card/updateplan"), 1u);
        EXPECT_EQ(service().currentTarget()->targetValue, 65);
        auto kept = keptPlans();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0]->params()["plan_result"], 65.0);
    }
    // With room the new plan takes the kept one's place: the replay has nothing older to send.
    ASSERT_TRUE(service().updateTarget(later(), nullptr));
    waitForRequests("card/updateplan", 2);
    ASSERT_TRUE(waitFor([&] { return !service().planRequestPending(); }));
    ZRDataService::sharedService().checkAPICache();
    phone::RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(requests("card/updateplan"), 2u);
    EXPECT_EQ(api.lastRequest(ApiDouble::api("card/updateplan")).params["plan_result"], 60.0);
}

TEST_F(WeightServiceTest, WeightChangeAndTheTextsAfterACheckIn) {
    setProfile(170, 62);
    EXPECT_EQ(service().currentWeight(), 62);
    EXPECT_EQ(service().countWeightOffset(), 0);

    auto first = storeWeighIn(60, 0);
    EXPECT_EQ(service().currentWeight(), 60);
    EXPECT_EQ(service().countWeightOffset(), -2);
    auto tips = service().tipsParamsWithWeigthCard(first);
    EXPECT_EQ(tips.title, "打了一张体重卡，连续打卡1天！");
    EXPECT_EQ(tips.messages, std::vector<std::string>{"比上次轻了2.0kg"});

    storeWeighIn(61.3, 1);  // later in storage time
    EXPECT_NEAR(service().countWeightOffset(), 1.3, 1e-9);
    EXPECT_EQ(service().tipsParamsWithWeigthCard(first).messages, std::vector<std::string>{"比上次重了1.3kg"});
    storeWeighIn(61.3, 2);
    EXPECT_EQ(service().tipsParamsWithWeigthCard(first).messages, std::vector<std::string>{"跟上次体重持平"});
}

TEST_F(WeightServiceTest, TextsForAReachedTarget) {
    struct Case {
        double init, goal, now;
        const char* first;
    } cases[] = {{70, 65, 65, "共减重5.0kg"}, {50, 55, 55.5, "共增重5.5kg"}};
    for (const auto& c : cases) {
        auto card = storeWeighIn(c.now, 0, c.goal, c.init, -30);
        auto tips = service().tipsParamsWithWeigthCard(card);
        EXPECT_EQ(tips.title, "太棒了，你达成了体重目标！");
        EXPECT_EQ(tips.messages, (std::vector<std::string>{c.first, "为了这个目标努力了30天"}));
    }
}

TEST_F(WeightServiceTest, DeletingTheLatestWeighInSendsTheOneBeforeIt) {
    auto older = storeWeighIn(61, -1);
    auto latest = storeWeighIn(60, 0);
    ZRCardService::sharedService().deleteCalendarCard(latest);
    ASSERT_TRUE(waitFor([&] { return !profileWeights(api, user->accountId).empty(); }));
    EXPECT_EQ(profileWeights(api, user->accountId), std::vector<double>{61});
    auto sent = api.lastRequest(ApiDouble::userAPI("updateWeight.shtml"));
    EXPECT_EQ(sent.params["token"], user->token);

    // The last weigh-in gone: nothing is left to send.
    ZRCardService::sharedService().deleteCalendarCard(older);
    phone::RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(api.requestsTo(ApiDouble::userAPI("updateWeight.shtml")).size(), 1u);
}

TEST_F(WeightServiceTest, TheLatestWeighInOfADayIsTheOneWeighedLast) {
    storeWeighIn(70, -1);
    storeWeighIn(68, 0);                 // weighed at 12:00
    auto morning = storeWeighIn(69, 0);  // stored after the evening's
    ZRDataService::sharedService().updateObject(morning->weightResult, [&] {
        morning->weightResult->setCurrentDate(dayFromToday(0).addingTimeInterval(-4 * 3600));
    });
    EXPECT_EQ(service().currentWeight(), 68);
    EXPECT_EQ(service().countWeightOffset(), -1);
    ZRCardService::sharedService().deleteCalendarCard(morning);
    ASSERT_TRUE(waitFor([&] { return !profileWeights(api, user->accountId).empty(); }));
    EXPECT_EQ(profileWeights(api, user->accountId), std::vector<double>{68});
}

}  // namespace
}  // namespace zestrel::testing
