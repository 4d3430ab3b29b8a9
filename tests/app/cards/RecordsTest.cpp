// Card records and the bundled catalogue.
#include <gtest/gtest.h>

#include "app/cards/ZRCardTarget.h"
#include "app/cards/ZRCardTargetRecord.h"
#include "app/cards/ZRWalkResult.h"
#include "app/cards/ZRWeightResult.h"
#include "tests/app/cards/CardFixture.h"

using namespace zestrel::testing;

namespace {

class RecordsTest : public CardTest {};

TEST_F(RecordsTest, WeightTargetVerdicts) {
    struct Case {
        double init, target, current;
        bool reached;
    } cases[] = {{72, 0, 60, false},  {72, 65, 64, true}, {72, 65, 66, false},
                 {72, 65, 0, false},  {50, 55, 56, true}, {50, 55, 54, false}};
    for (const auto& c : cases) {
        ZRWeightResult w;
        w.initValue = c.init;
        w.targetValue = c.target;
        w.currentValue = c.current;
        EXPECT_EQ(w.isGetTarget(), c.reached) << c.init << " " << c.target << " " << c.current;
    }
}

TEST_F(RecordsTest, DerivedFieldsOfDatesAndDistance) {
    ZRCardTargetRecord mark;
    mark.setDate(phone::Date(kStart + 0.25));
    EXPECT_EQ(mark.timeIntervalSince1970, kStart + 1);
    EXPECT_EQ(mark.dayString, "2017-06-15");

    ZRWalkResult walk;
    walk.currentValue = 1000;
    EXPECT_DOUBLE_EQ(walk.distance(), 500);
    walk.setDistance(640);
    EXPECT_DOUBLE_EQ(walk.distance(), 640);
    walk.targetValue = 1000;
    EXPECT_TRUE(walk.complete());

    ZRCardTarget target;
    target.cardId = "100";
    target.numberOfWeekDays = 3;
    EXPECT_FALSE(target.uploadParams()->contains("plan_id"));
    target.targetId = "p1";
    EXPECT_EQ((*target.uploadParams())["plan_id"], "p1");
}

TEST_F(RecordsTest, CatalogueLookupsAndCustomIds) {
    auto& cards = ZRCardService::sharedService();
    auto walk = cards.getWalkCard();
    ASSERT_TRUE(walk);
    EXPECT_TRUE(walk->isWalkCard());
    EXPECT_EQ(walk->name, "计步");
    EXPECT_EQ(walk->date, today());
    EXPECT_FALSE(walk->resultId.empty());
    EXPECT_NE(cards.getWalkCard()->resultId, walk->resultId);
    EXPECT_EQ(cards.getWeightCard()->unit, "kg");
    EXPECT_FALSE(cards.getCardWithId("9999"));
    EXPECT_FALSE(cards.getCardWithId("abc"));
    EXPECT_FALSE(cards.getCardWithId("1' OR '1'='1"));
    EXPECT_EQ(cards.staticCards().size(), 27u);  // the template and the 26 ordinary cards
    struct Id {
        const char* id;
        bool custom;
    } ids[] = {{"9999", false}, {"10000", true}, {"abc", false}, {"50", false}};
    for (const auto& i : ids) EXPECT_EQ(ZRCalendarCard::isCustomCardId(i.id), i.custom) << i.id;
}

}  // namespace
