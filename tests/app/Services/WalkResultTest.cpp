// The walk result record: completeness, the distance read back, the day of its begin date, and
// what a stored result keeps.
#include "tests/app/Services/WalkFixture.h"

namespace zestrel::testing {
namespace {

class WalkResultTest : public WalkTest {};

TEST_F(WalkResultTest, CompleteNeedsStepsAtOrAboveTheTarget) {
    struct Case {
        int64_t steps, target;
        bool complete;
    } cases[] = {{0, 0, false}, {1, 0, true}, {7999, 8000, false}, {8000, 8000, true}, {9000, 8000, true}};
    for (const auto& c : cases) {
        ZRWalkResult r;
        r.currentValue = c.steps;
        r.targetValue = c.target;
        EXPECT_EQ(r.complete(), c.complete) << c.steps << "/" << c.target;
    }
}

TEST_F(WalkResultTest, DistanceFallsBackToHalfAMetreAStepAndTheDayFollowsTheBeginDate) {
    ZRWalkResult r;
    r.currentValue = 8000;
    EXPECT_DOUBLE_EQ(r.distance(), 4000);
    r.setDistance(5200);
    EXPECT_DOUBLE_EQ(r.distance(), 5200);

    // 23:30 on the 14th in the device's zone is the 14th, whatever the UTC day.
    auto late = *ZRDateHelper::sharedHelper().dateWithString("2017-06-14 23:30:00");
    r.resultId = "w-1";
    r.setBeginDate(late);
    EXPECT_EQ(r.date, "2017-06-14");
    ZRDataService::sharedService().addObject(std::make_shared<ZRWalkResult>(r));
    auto stored = store()->objectForPrimaryKey<ZRWalkResult>(std::string("w-1"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->beginDate, late);
    EXPECT_EQ(stored->date, "2017-06-14");
    EXPECT_DOUBLE_EQ(stored->storedDistance, 5200);
    EXPECT_FALSE(stored->uploadSucceed);
}

}  // namespace
}  // namespace zestrel::testing
