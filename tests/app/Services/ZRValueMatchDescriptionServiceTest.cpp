// Food and distance equivalents, card calories from the resource database and the
// encouragement texts of a punched card.
#include <algorithm>

#include "app/Services/ZRValueMatchDescriptionService.h"
#include "phone/foundation/PropertyList.h"
#include "tests/app/Services/BodyFixture.h"

namespace zestrel::testing {
namespace {

// Tests run against the shipped resources unless they call bundleWith, which replaces the whole
// list of folders searched.
class ValueMatchTest : public BodyTest {
protected:
    ZRValueMatchDescriptionService& service() { return ZRValueMatchDescriptionService::sharedService(); }

    // A resource folder searched before the shipped ones, holding `files` (name → value).
    void bundleWith(const std::vector<std::pair<std::string, phone::Json>>& files, bool shippedToo = true) {
        std::string folder = root + "/fixture-bundle";
        // A failed ASSERT returns from this helper alone: the roots stay unset and the calling
        // test goes on.
        for (const auto& [name, value] : files) ASSERT_TRUE(phone::PropertyList::writeFile(folder + "/" + name, value));
        // With no files to write, the folder still has to exist to serve as a root.
        phone::AppFolders::createDirectories(folder);
        std::vector<std::string> roots = {folder};
        if (shippedToo) {
            roots.push_back(std::string(ZESTREL_BINARY_DIR) + "/resources");
            roots.push_back(std::string(ZESTREL_SOURCE_DIR) + "/resources");
        }
        phone::AppFolders::setBundleRoots(roots);
    }

    static bool contains(const std::vector<std::string>& list, const std::string& text) {
        return std::find(list.begin(), list.end(), text) != list.end();
    }
};

TEST_F(ValueMatchTest, CaloriesAsTheNearestWholeNumberOfAShippedFood) {
    // The portion count is rounded to a whole number, and the food that fits best wins. 150 is
    // exactly two eggs, so 75 each; a tie goes to the earlier entry.
    struct Case {
        int64_t calorie;
        const char* text;
    } cases[] = {
        {0, "约等于1颗花生"},    // every food fits with no remainder: the first, with no portion
        {2, "约等于1颗花生"},    // no whole portion of anything
        {10, "约等于2颗花生"},
        {52, "约等于1个苹果"},
        {150, "约等于2个鸡蛋"},  // eggs and milk both fit exactly: the first in the list
        {3000, "约等于6份炸鸡"}, // more than five of the largest portion: the last food
    };
    for (const auto& c : cases) EXPECT_EQ(service().calorieMatchDescriptionWithCalorie(c.calorie), c.text) << c.calorie;
}

TEST_F(ValueMatchTest, DistanceTextsForOneToTwentyUnits) {
    // %@ takes the distance divided by distanceWithOne. The "100%" checks that other percent signs
    // survive, and the entry with 0 must be skipped, as nothing can be divided by it.
    bundleWith({{"distanceMatchDescription.plist",
                 {{{"distanceWithOne", 1}, {"description", "走了%@公里"}},
                  {{"distanceWithOne", 2}, {"description", "跨过%@座桥 100%"}},
                  {{"distanceWithOne", 0}, {"description", "没有距离%@"}}}}});
    // The limits of 1 and 20 apply before rounding. 20.01 km is over 20 units of 1 km, though it
    // would round to 20, but 10.005 bridges give 10. 1.5 km gives 2 units of 1 km and only 0.75 of
    // a bridge. 41 km is 20.5 bridges, too many.
    struct Case {
        double km;
        std::vector<std::string> texts;
    } cases[] = {
        {20, {"走了20公里", "跨过10座桥 100%"}},
        {20.01, {"跨过10座桥 100%"}},
        {1.5, {"走了2公里"}},
        {0.99, {}},
        {41, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(service().perWeekTotalDistanceCandidatesWithValue(c.km), c.texts) << c.km;
        // Which candidate is picked is left open: the test asks only that it is one of them, and
        // that there is none when the list is empty.
        auto one = service().perWeekTotalDistanceMatchDescriptionWithValue(c.km);
        EXPECT_EQ(one.has_value(), !c.texts.empty()) << c.km;
        if (one) {
            EXPECT_TRUE(contains(c.texts, *one)) << c.km;
        }
    }
}

TEST_F(ValueMatchTest, MissingResourcesGiveNoDistanceAndThePeanut) {
    // Leaves an empty folder as the only root, so the food list, the distance list and the
    // resource database are all absent.
    bundleWith({}, /*shippedToo*/ false);
    EXPECT_EQ(service().perWeekTotalDistanceMatchDescriptionWithValue(5), std::nullopt);
    EXPECT_EQ(service().calorieMatchDescriptionWithCalorie(300), "约等于1颗花生");
    EXPECT_EQ(service().calorieWithCardId("100", 30), 0);
}

TEST_F(ValueMatchTest, ShippedDistanceListFitsAWeeksWalk) {
    // For 12 km some shipped entry must have a unit between 0.6 km (20 units) and 12 km (one
    // unit).
    EXPECT_FALSE(service().perWeekTotalDistanceCandidatesWithValue(12).empty());
}

TEST_F(ValueMatchTest, CardCaloriesFromTheResourceDatabase) {
    // Calories are value times the rate per 10: 30 × 70 / 10 = 210, while 1 × 5 / 10 = 0.5 is cut
    // to 0. The id with quotes must be matched as one literal text, and so finds no row.
    struct Case {
        std::string cardId;
        int64_t value, kcal;
    } cases[] = {
        {"100", 30, 210},  // 70 per 10
        {"101", 30, 15},   // 5 per 10
        {"101", 1, 0},     // truncated
        {"999", 30, 0},    // no row
        {"100' OR '1'='1", 30, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(service().calorieWithCardId(c.cardId, c.value), c.kcal) << c.cardId;
    EXPECT_EQ(service().calorieMatchDescriptionWithCardId("100", 30), service().calorieMatchDescriptionWithCalorie(210));
}

TEST_F(ValueMatchTest, AnUnfinishedWalkOrAReachedWeightDecidesTheText) {
    auto walk = std::make_shared<ZRCalendarCard>();
    walk->cardId = "1";
    walk->walkResult = std::make_shared<ZRWalkResult>();
    walk->walkResult->currentValue = 6000;
    walk->walkResult->targetValue = 10000;
    walk->walkResult->setBeginDate(phone::Date::now());
    // Comparing the whole list shows that the steps left, 10000 - 6000, are the sole candidate
    // while the walk is from today.
    EXPECT_EQ(service().encourageCandidatesWithCard(walk), std::vector<std::string>{"距离打卡还差4000步"});
    walk->walkResult->setBeginDate(dayFromToday(-1));
    EXPECT_EQ(service().encourageDescriptionWithCard(walk), "啊哦，这张卡没打成功...");

    // Weighed 55.5 today against a goal of 56, starting from 60 thirty days ago: below the goal
    // counts as reached, and the loss is 60 - 55.5 = 4.5 kg.
    auto weight = storeWeighIn(55.5, 0, 56, 60, -30);
    EXPECT_EQ(service().encourageDescriptionWithCard(weight), "哇哦，你好棒，你达成了减重目标！用30天减重4.5kg");
}

TEST_F(ValueMatchTest, EncouragementCandidatesGrowWithCountAndStreak) {
    auto first = storePunched("101", 0, 20, "俯卧撑", "个");
    auto once = service().encourageCandidatesWithCard(first);
    // A single check-in has neither count nor streak texts, so the totals come first.
    EXPECT_EQ(once.size(), 4u + 8u);  // totals and the fixed texts
    EXPECT_EQ(once[0], "啥,我总计俯卧撑20个了？体内洪荒之力被触发！");
    EXPECT_EQ(once.back(), "如果杠铃杆没被压弯，那你就只是在装样子而已。");

    storePunched("101", -1, 15.4, "俯卧撑", "个");
    storePunched("101", -2, 10, "俯卧撑", "个");
    auto many = service().encourageCandidatesWithCard(first);
    // In order: 4 count texts, 4 totals, 5 streak texts and the 8 fixed ones, which is why the
    // indexes below start new groups at 4 and 8.
    EXPECT_EQ(many.size(), 4u + 4u + 5u + 8u);
    EXPECT_EQ(many[0], "坚持这个磨人的小妖精！已经打俯卧撑卡3次，继续努力咯。");
    EXPECT_EQ(many[2], "我总共打了3次俯卧撑卡，减肥不是喊口号，不然跟咸鱼有什么区别？");
    // 20 + 15.4 + 10 = 45.4, shown as 45.
    EXPECT_EQ(many[5], "棒棒的！累计俯卧撑45个了，离 S 曲线又近了一步！");
    EXPECT_EQ(many[8], "你懂连续打卡3天的滋味么？妈呀，嗯啊，太爽了。");
    EXPECT_TRUE(contains(many, service().encourageDescriptionWithCard(first)));
}

TEST_F(ValueMatchTest, RunAndWeightCardsCountTheirOwnWay) {
    for (double km : {3.2, 5.1}) {
        auto card = storePunched("2", 0, 1, "跑步");
        auto run = std::make_shared<ZRRunningResult>();
        // The shared resultId ties the run to its card. The total comes from the runs, 3.2 + 5.1 =
        // 8.3, shown as 8; the cards' own values of 1 would add up to 2.
        run->resultId = card->resultId;
        run->distance = km;
        ZRDataService::sharedService().addObject(run);
    }
    auto runCard = store()->objects<ZRCalendarCard>().where("cardId == %@", "2").first();
    auto texts = service().encourageCandidatesWithCard(runCard);
    EXPECT_TRUE(contains(texts, "我累计跑步8公里了，至少超越了坐在沙发上的懒虫！"));

    auto a = storeWeighIn(60, -1);
    storeWeighIn(59, 0);
    auto weights = service().encourageCandidatesWithCard(a);
    EXPECT_TRUE(contains(weights, "嘿，你真棒！已经打体重卡2次，努力会让你遇见更好的自己。"));
    // The count text applies to weight cards, but a sum of weights would mean nothing, so no text
    // may offer one.
    for (const auto& t : weights) EXPECT_EQ(t.find("累计体重"), std::string::npos) << t;  // no totals for weight
}

}  // namespace
}  // namespace zestrel::testing
