// The check-in road by taps against the API double: GO, exercise punch, a common card, the
// keypad, punch; the check-in is stored once and uploaded, or stays unsent on a failure.
#include <gtest/gtest.h>

#include "app/Foundation/ZRUploadStatus.h"
#include "app/cards/ZRWalkCardTargetView.h"
#include "app/stats/ZRWeightView.h"
#include "phone/foundation/Reachability.h"
#include "tests/app/cards/CardScreenFixture.h"

using namespace zestrel::testing;

namespace {

// These tests tap through the home screen and the punch panel, then check three outcomes: the
// cards handed to the home screen, the records in the store and the requests the API double
// received. An upload finishes some time after the tap, so the tests wait until its effect shows.
// Card ids and counts depend on the common cards stored before each test.
class PunchRoadTest : public CardScreenTest {
protected:
    void SetUp() override {
        CardScreenTest::SetUp();
        storeCommonCards({"100", "101", "104"});
    }
    // Looks the result up in the store on each call, so a status written later by the upload is
    // seen.
    std::shared_ptr<ZRCardResult> resultOf(const std::shared_ptr<ZRCalendarCard>& card) {
        return store()->objectForPrimaryKey<ZRCardResult>(card->resultId);
    }
    // Uploaded and failed both end the wait, and the check after it says which was meant. A result
    // that is not stored yet counts as not settled.
    bool settled(const std::shared_ptr<ZRCalendarCard>& card) {
        auto r = resultOf(card);
        return r && (r->uploadStatus == ZRUploadStatus::kUploaded || r->uploadStatus == ZRUploadStatus::kFailed);
    }
    // GO, the exercise punch, 健身, 4 5, punch.
    void punchFitness() {
        run(R"(
tap "GO"
wait 1
tap "运动打卡"
wait 1
expect "常用卡片"
tap "健身"
wait 1
expect "请输入运动数值"
tap "4"
tap "5"
expect "消耗了315大卡"
tap "打卡"
wait 1.5
expect-not "常用卡片"
)");
    }
};

TEST_F(PunchRoadTest, ACommonCardPunchedByTapsIsStoredUploadedAndEarnsEnergy) {
    punchFitness();
    ASSERT_EQ(home->added().size(), 1u);
    auto card = home->added()[0];
    ASSERT_TRUE(waitFor([&] { return settled(card); }));
    EXPECT_EQ(resultOf(card)->uploadStatus, ZRUploadStatus::kUploaded);
    // The keys 4 and 5 make 45, and the 315 calories below are 45 times a rate of 7.
    EXPECT_DOUBLE_EQ(resultOf(card)->value, 45);
    auto stored = ZRCardService::sharedService().todayCalendarCards();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->cardId, "100");
    EXPECT_EQ(stored[0]->calories, 315);
    auto sent = api.lastRequest(ApiDouble::api("card/result/common"));
    EXPECT_EQ(sent.params["card_id"], "100");
    EXPECT_EQ(sent.params["result"], 45);
    ASSERT_EQ(achievements.size(), 1u);
    EXPECT_EQ(achievements[0].newEnergy, 10);
    EXPECT_EQ(liveCardResultCount(api, "u1001"), 1);
}

// Both failures run in one test against one store, so the second check-in must be added beside the
// first without replacing it.
TEST_F(PunchRoadTest, ServerFailureOrNoNetworkKeepsOneUnsentCheckIn) {
    struct Case {
        const char* name;
        std::function<void()> fail;
    } cases[] = {
        {"server error", [&] { api.failWithServerError(ApiDouble::api("card/result/common")); }},
        {"no network", [] { phone::Reachability::shared().setStatus(phone::Reachability::Status::NotReachable); }},
    };
    size_t stored = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.fail();
        // Empties the home screen's list of added cards, so that exactly one is expected on each
        // pass.
        home->forgetAdded();
        punchFitness();
        ASSERT_EQ(home->added().size(), 1u);
        auto card = home->added()[0];
        ASSERT_TRUE(waitFor([&] { return settled(card); }));
        EXPECT_EQ(resultOf(card)->uploadStatus, ZRUploadStatus::kFailed);
        EXPECT_TRUE(resultOf(card)->serverResultId.empty());
        // Today's cards pile up over the passes: 1 after the server error, 2 after the lost
        // network.
        EXPECT_EQ(ZRCardService::sharedService().todayCalendarCards().size(), ++stored);
        EXPECT_TRUE(achievements.empty());
        advance(1.5);  // the home screen's list has taken the new tile in before the next GO
    }
    EXPECT_EQ(liveCardResultCount(api, "u1001"), 0);
}

// The steps are fed in before GO. With 6500 walked and a target of 6000, saving the target is
// enough to complete the punch.
TEST_F(PunchRoadTest, TheStepCardIsPunchedAfterTheTargetIsConfirmed) {
    walkSteps(phone::Date::now().addingTimeInterval(-3600), 6500, 4000);
    run(R"(
tap "GO"
wait 1
tap "添加计步卡"
wait 1
expect "每日走路目标"
)");
    // The target view is a direct subview of the window and not of the punch panel, so it is
    // looked up by type there. The result is null if it did not open.
    auto* picker = [&]() -> ZRWalkCardTargetView* {
        for (auto& v : window->subviews())
            if (auto* p = dynamic_cast<ZRWalkCardTargetView*>(v.get())) return p;
        return nullptr;
    }();
    ASSERT_TRUE(picker);
    picker->pickerView()->selectRow(1, 0, false);  // 6000 steps
    run("tap \"保存\"\nwait 1");
    ASSERT_EQ(home->added().size(), 1u);
    auto card = home->added()[0];
    ASSERT_TRUE(card->walkResult);
    EXPECT_EQ(card->walkResult->currentValue, 6500);
    EXPECT_EQ(card->walkResult->targetValue, 6000);
    EXPECT_TRUE(card->punchSucceed);
    EXPECT_EQ(home->added().size(), home->handedOver.size());  // every hand-over stored
    ASSERT_TRUE(waitFor([&] { return !api.requestsTo(ApiDouble::api("card/add")).empty(); }));
    EXPECT_EQ(ZRCardService::sharedService().todayCalendarCards().size(), 1u);
}

// The record button is pressed without moving the weight control, so the test asks only for a
// value above 0. The upload uses the same address as an ordinary common card, with card id 50.
TEST_F(PunchRoadTest, AWeightRecordedOnTheWeightPanelIsAWeightCheckIn) {
    run("tap \"GO\"\nwait 1\ntap \"记录体重\"\nwait 1");
    auto p = panel();
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->weightView());
    p->weightView()->recordBtnClick();
    advance(1);
    ASSERT_EQ(home->added().size(), 1u);
    EXPECT_TRUE(home->added()[0]->isWeightCard());
    ASSERT_TRUE(home->added()[0]->weightResult);
    EXPECT_GT(home->added()[0]->weightResult->currentValue, 0);
    ASSERT_TRUE(waitFor([&] { return !api.requestsTo(ApiDouble::api("card/result/common")).empty(); }));
    EXPECT_EQ(api.lastRequest(ApiDouble::api("card/result/common")).params["card_id"], "50");
    advance(1);
    EXPECT_FALSE(p->superview());
}

}  // namespace
