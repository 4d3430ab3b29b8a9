// The road's last step: an upload reply's "game_result" becomes an achievement with its
// headline, lines and description, posted as ZREnergyAchievementNotification.
#include "app/Services/ZRGameMapService.h"
#include "app/Records/ZRWalkResult.h"
#include "tests/app/Services/BodyFixture.h"

namespace zestrel::testing {
namespace {

class EnergyServiceTest : public BodyTest {
protected:
    void TearDown() override {
        // The map service is shared and outlives the test. Back at 0, the capacity reads as the
        // default of 3500 again.
        ZRGameMapService::sharedService().gameMapMaxEnergy = 0;
        BodyTest::TearDown();
    }

    // The server answers every ordinary check-in with `gameResult` (absent when null).
    void answerWith(const phone::Json& gameResult) {
        // The JSON is captured by value because the handler runs long after answerWith has
        // returned. A null leaves the key out altogether, which differs from sending a null.
        api.on(ApiDouble::api("card/result/common"), [gameResult](const ApiRequest&) {
            phone::Json data = {{"card_result_id", "555"}};
            if (!gameResult.is_null()) data["game_result"] = gameResult;
            return ApiReply::ok(data);
        });
    }

    // Punches a catalogue card through the card service and waits for its achievement.
    const ZREnergyAchievement& checkIn(const std::string& cardId, double value, int64_t calories) {
        // The wait below ends at the first achievement it finds, so older ones have to go first.
        // This also ends the life of the reference returned by an earlier call: use each one up
        // before calling again.
        achievements.clear();
        // Static because the function returns a reference, and the fallback has to outlive the
        // call.
        static ZREnergyAchievement none;
        auto card = punchable(cardId, value);
        if (!card) return none;
        card->calories = calories;
        ZRCardService::sharedService().addCalendarCard(card, normalParams(cardId, value));
        EXPECT_TRUE(waitFor([&] { return !achievements.empty(); }));
        return achievements.empty() ? none : achievements.back();
    }

    std::shared_ptr<ZRCalendarCard> walkCard(int64_t target) {
        auto card = std::make_shared<ZRCalendarCard>();
        card->cardId = "1";
        card->name = "计步";
        card->walkResult = std::make_shared<ZRWalkResult>();
        card->walkResult->targetValue = target;
        // Steps equal to the target make this a walk that just reached it.
        card->walkResult->currentValue = target;
        return card;
    }
};

TEST_F(EnergyServiceTest, ACheckInsRewardReadFromTheReply) {
    answerWith({{"energy", 30}, {"accountRoute", {{"energyValue", 10}}}, {"cardLimit", 0}, {"isCheat", true}});
    const auto& a = checkIn("101", 20, 150);
    EXPECT_EQ(a.type, ZREnergyCardTypeNormal);
    ASSERT_TRUE(a.card);
    EXPECT_EQ(a.card->cardId, "101");
    EXPECT_EQ(a.newEnergy, 30);
    EXPECT_EQ(a.currentEnergy, 10);
    // 10 now minus the 30 just earned would give -20, so the start is held at 0.
    EXPECT_EQ(a.initEnergy(), 0);  // never negative
    EXPECT_FALSE(a.cardLimit);
    EXPECT_TRUE(a.isCheat);
    EXPECT_EQ(a.title, "打了一张俯卧撑卡, 连续打卡1天");
    // The description follows the calories: 150 kcal give two eggs here, while the 0 kcal of the
    // next test still give one peanut.
    EXPECT_EQ(a.desTitle, "消耗了2个鸡蛋的热量");
    ASSERT_EQ(a.messages.size(), 1u);
    EXPECT_TRUE(a.messages[0].achieved);
    EXPECT_EQ(a.messages[0].text, "完成了20个");
    // 3500 is used while the map knows no capacity. The value is looked up at each call, so the
    // same achievement answers 4000 after the map has changed.
    EXPECT_EQ(a.maxEnergy(), 3500);
    ZRGameMapService::sharedService().gameMapMaxEnergy = 4000;
    EXPECT_EQ(a.maxEnergy(), 4000);
}

// Without a game result nothing was earned; inside one, a number left out (or null) reads -1, as
// the dictionary accessors read it, so a reply without "cardLimit" counts as limited.
TEST_F(EnergyServiceTest, WhatARepliesLeavesOutReadsAsTheDictionaryAccessorsReadIt) {
    struct Case {
        const char* what;
        phone::Json gameResult;
        // A missing route, or one of the wrong shape such as "x", leaves the current energy at 0,
        // while a route that is there but lacks its value gives -1. A missing cardLimit also reads
        // -1, which is not 0 and therefore limited. Without any game result all of this stays at 0
        // and false.
        int64_t energy, current;
        bool limited;
    } cases[] = {
        {"no game result", nullptr, 0, 0, false},
        {"an empty one", phone::Json::object(), -1, 0, true},
        {"a route without its value", {{"energy", 5}, {"accountRoute", phone::Json::object()}, {"cardLimit", 0}}, 5, -1, false},
        {"without the flag", {{"energy", 5}, {"accountRoute", {{"energyValue", 40}}}}, 5, 40, true},
        {"nulls", {{"energy", nullptr}, {"cardLimit", nullptr}, {"accountRoute", "x"}}, -1, 0, true},
        {"energy as text, limited", {{"energy", "12"}, {"cardLimit", 1}, {"accountRoute", {{"energyValue", 40}}}}, 12, 40, true},
        {"not limited", {{"energy", 10}, {"cardLimit", 0}, {"accountRoute", {{"energyValue", 40}}}}, 10, 40, false},
    };
    for (const auto& c : cases) {
        answerWith(c.gameResult);
        const auto& a = checkIn("104", 30, 0);
        EXPECT_EQ(a.newEnergy, c.energy) << c.what;
        EXPECT_EQ(a.currentEnergy, c.current) << c.what;
        EXPECT_EQ(a.cardLimit, c.limited) << c.what;
        // Unlike cardLimit, a missing isCheat reads as false.
        EXPECT_FALSE(a.isCheat) << c.what;
        EXPECT_EQ(a.desTitle, "消耗了1颗花生的热量") << c.what;  // 0 kcal
        ASSERT_EQ(a.messages.size(), 1u) << c.what;
        EXPECT_EQ(a.messages[0].text, "运动了30分钟") << c.what;
    }
}

TEST_F(EnergyServiceTest, AWeightCheckInTakesItsHeadlineAndLinesFromTheWeightTips) {
    answerWith({{"energy", 10}});
    auto card = ZRCardService::sharedService().getWeightCard();
    ASSERT_TRUE(card);
    card->weightResult = std::make_shared<ZRWeightResult>();
    card->weightResult->resultId = card->resultId;
    // From 72 down to 64 makes the 8.0kg of the first line, and 64 is below the target of 65,
    // which earns the headline for a reached goal.
    card->weightResult->currentValue = 64;
    card->weightResult->initValue = 72;
    card->weightResult->targetValue = 65;
    card->weightResult->setCurrentDate(phone::Date::now());
    card->punchSucceed = true;
    ZRCardService::sharedService().addCalendarCard(
        card, {{"card_id", "50"}, {"result", 64}, {"plan_result", 65}, {"plan_before_result", 72}, {"sequence", 0},
               {"plan_start_date", today()}, {"start_date", today()}, {"end_date", today()}});
    ASSERT_TRUE(waitFor([&] { return !achievements.empty(); }));
    const auto& a = achievements.back();
    EXPECT_EQ(a.type, ZREnergyCardTypeWeight);
    EXPECT_EQ(a.title, "太棒了，你达成了体重目标！");
    ASSERT_EQ(a.messages.size(), 2u);
    EXPECT_EQ(a.messages[0].text, "共减重8.0kg");
    EXPECT_EQ(a.messages[1].text, "为了这个目标努力了1天");
    EXPECT_TRUE(a.messages[0].achieved && a.messages[1].achieved);
    // A weight check-in has no food comparison, so the description stays empty and is not a blank
    // text.
    EXPECT_FALSE(a.desTitle);
}

// A walk whose reply says it earned 0 is not announced; one whose reply leaves the energy out
// reads -1 and is.
TEST_F(EnergyServiceTest, AWalkThatEarnedNothingIsNotAnnounced) {
    auto& energy = ZREnergyService::sharedService();
    // These calls go straight to the energy service, without an upload, and the achievement is
    // there when the call returns; no wait is needed.
    energy.handleEnergyWithCard(walkCard(10000), {{"energy", 0}}, ZREnergyCardTypeWalk);
    EXPECT_TRUE(achievements.empty());
    // The same 0 under the ordinary type is announced, so the silence belongs to the walk type and
    // not to the card or the amount.
    energy.handleEnergyWithCard(walkCard(10000), {{"energy", 0}}, ZREnergyCardTypeNormal);
    EXPECT_EQ(achievements.size(), 1u);
    energy.handleEnergyWithCard(walkCard(10000), phone::Json::object(), ZREnergyCardTypeWalk);  // no "energy"
    ASSERT_EQ(achievements.size(), 2u);
    EXPECT_EQ(achievements.back().newEnergy, -1);
    energy.handleEnergyWithCard(walkCard(8000), {{"energy", 6}}, ZREnergyCardTypeWalk);
    ASSERT_EQ(achievements.size(), 3u);
    EXPECT_EQ(achievements.back().title, "打了一张计步卡, 连续打卡1天");
    ASSERT_EQ(achievements.back().messages.size(), 1u);
    EXPECT_EQ(achievements.back().messages[0].text, "达成了8000步目标");
}

TEST_F(EnergyServiceTest, ARunsLinesComeFromTheServersMessages) {
    auto run = std::make_shared<ZRCalendarCard>();
    run->cardId = "2";
    run->name = "跑步";
    auto& energy = ZREnergyService::sharedService();
    energy.handleEnergyWithCard(run,
                                {{"energy", 20},
                                 {"messages", {{{"mark", true}, {"message", "跑了5公里"}}, {{"mark", false}, {"message", "配速未达标"}}}}},
                                ZREnergyCardTypeRun);
    ASSERT_EQ(achievements.size(), 1u);
    // Each entry becomes one line in the server's order: "mark" says whether it was achieved and
    // "message" is its text. A line that was missed is kept.
    ASSERT_EQ(achievements[0].messages.size(), 2u);
    EXPECT_TRUE(achievements[0].messages[0].achieved);
    EXPECT_EQ(achievements[0].messages[0].text, "跑了5公里");
    EXPECT_FALSE(achievements[0].messages[1].achieved);
    EXPECT_EQ(achievements[0].messages[1].text, "配速未达标");
    EXPECT_FALSE(achievements[0].desTitle);
    for (phone::Json info : {phone::Json{{"messages", "none"}}, phone::Json::object()}) {
        energy.handleEnergyWithCard(run, info, ZREnergyCardTypeRun);
        // A "messages" that is text or absent gives no lines, but the run is still announced: the
        // achievement before it had two lines, so an empty last one must be new.
        EXPECT_TRUE(achievements.back().messages.empty()) << info.dump();
    }
}

}  // namespace
}  // namespace zestrel::testing
