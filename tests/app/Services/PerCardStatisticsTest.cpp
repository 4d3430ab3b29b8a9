// The four per-card statistics services: windows, value pages, weekly figures, the calorie
// ranking, the step chart's joints and the weight pages. Today is Thursday 2017-06-15.
#include "app/Category/ZRDateHelper.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Records/ZRWeightTarget.h"
#include "tests/app/Services/StatisticsFixture.h"

namespace zestrel::testing {
namespace {

using Page = std::vector<std::string>;

// Each test stores records first and then reads the services' per-week arrays, whose outer index
// is the page, oldest week first. A full page has nine entries: the Sunday before the week, Monday
// to Sunday, and the Monday after. The two outer days are joints that let neighbouring charts
// meet, so they are drawn but not counted in the weekly figures. The current page stops at today,
// which makes index 1 its Monday and index 4 its Thursday.
class PerCardStatisticsTest : public StatisticsTest {
protected:
    ZRStepCountStatisticalService& steps() { return ZRStepCountStatisticalService::shareInstance(); }
    ZRCalorieStatisticalService& calories() { return ZRCalorieStatisticalService::shareInstance(); }
    ZRRunningStatisticalService& running() { return ZRRunningStatisticalService::shareInstance(); }
    ZRWeightStatisticalService& weight() { return ZRWeightStatisticalService::shareInstance(); }
    // Gives n consecutive days from firstOffset, counted from today: days(-4, 5) is Sunday 06-11
    // to Thursday 06-15.
    static Page days(int firstOffset, int n) {
        Page out;
        for (int i = 0; i < n; ++i) out.push_back(day(firstOffset + i));
        return out;
    }
};

TEST_F(PerCardStatisticsTest, WithoutDataEveryTabShowsLastWeekAndThisWeek) {
    // Sunday 06-04 (offset -11) to Monday 06-12, then Sunday 06-11 to today.
    std::vector<Page> expected{days(-11, 9), days(-4, 5)};
    EXPECT_EQ(steps().dateArr(), expected);
    EXPECT_EQ(calories().dateArr(), expected);
    EXPECT_EQ(running().dateArr(), expected);
    // Days without a check-in still get an entry, with the default target of 10000 and 0 steps, so
    // the two arrays stay as long as the page's dates.
    EXPECT_EQ(numbers(steps().targetArr()[1]), std::vector<double>(5, 10000));
    EXPECT_EQ(numbers(steps().sourceDataArr()[1]), std::vector<double>(5, 0));
    // Weeks without data average 0, and their ranking below is empty instead of holding zero
    // entries.
    EXPECT_EQ(calories().avgCalorieArr(), (std::vector<double>{0, 0}));
    EXPECT_TRUE(calories().weekRankCalorieArr()[1].empty());
}

TEST_F(PerCardStatisticsTest, WithoutDataOnASundayThereIsOnePage) {
    // The clock has to move before the first read, because the pages are built from today's date.
    // Offset -7 then means Sunday 06-11, and today closes the week, so the page has eight entries
    // and no Monday joint.
    phone::RunLoop::main().useVirtualClock(phone::Date::now().timeIntervalSince1970() + 3 * 86400);  // Sunday 06-18
    EXPECT_EQ(steps().dateArr(), (std::vector<Page>{days(-7, 8)}));
}

TEST_F(PerCardStatisticsTest, StepWeeksCountTargetsReachedTotalsAndDistance) {
    storeSteps(-9, 4000);            // Tuesday of last week
    storeSteps(-3, 12000, 10000);    // Monday: reached
    storeSteps(-2, 3000, 8000);      // Tuesday: replaced by the later check-in of the day
    // The stored 7000 metres win over the 4500 that 9000 steps would give at half a metre each.
    storeSteps(-2, 9000, 8000, 7000);
    storeSteps(-1, 500, 0);          // a target of 0 is reached
    ASSERT_EQ(steps().dateArr().size(), 2u);
    EXPECT_EQ(numbers(steps().sourceDataArr()[1]), (std::vector<double>{0, 12000, 9000, 500, 0}));
    EXPECT_EQ(numbers(steps().targetArr()[1]), (std::vector<double>{10000, 10000, 8000, 0, 10000}));
    // Monday (12000 of 10000), Tuesday (9000 of 8000) and Wednesday (500 of 0) reach their
    // targets; today's 0 of 10000 does not.
    EXPECT_EQ(steps().arriveTargetCountArr(), (std::vector<int64_t>{0, 3}));
    // Despite the name these are weekly totals: 12000 + 9000 + 500 = 21500, without the replaced
    // 3000.
    EXPECT_EQ(steps().avgStepCountArr(), (std::vector<int64_t>{4000, 21500}));
    // Without a stored distance a step counts half a metre.
    EXPECT_EQ(steps().perWeekTotalDistanceArr(), (std::vector<double>{2000, 6000 + 7000 + 250}));
}

TEST_F(PerCardStatisticsTest, AFirstCheckInOnASundayCountsInItsWeek) {
    storeSteps(-11, 5000);            // Sunday 06-04
    storeCalories("3", "跳绳", -11, 120);
    // Sunday 06-04 ends the week that began on Monday 05-29, so a page for that week must come
    // first. The same Sunday is also the leading joint of the second page, where it must not be
    // counted again.
    std::vector<Page> expected{days(-18, 9), days(-11, 9), days(-4, 5)};
    EXPECT_EQ(steps().dateArr(), expected);
    EXPECT_EQ(steps().avgStepCountArr()[0], 5000);
    EXPECT_EQ(calories().dateArr(), expected);
    EXPECT_EQ(calories().weekCalorieArr()[0], 120);
    using E = ZRCalorieStatisticalService::RankEntry;
    // The step check-in of that Sunday ranks as well, with 0 calories.
    EXPECT_EQ(calories().weekRankCalorieArr()[0], (std::vector<E>{{"跳绳", 120}, {"计步", 0}}));
}

TEST_F(PerCardStatisticsTest, StepJointsUseOneScaleForStepsAndTargets) {
    const double p = 80;
    struct Case {
        const char* what;
        phone::Json values, targets;
        double joint8, joint0;
    } cases[] = {
        // Page 0 spans 0..10000 (its targets), page 1 0..20000: Monday's 10000 is half-way up page
        // 1, so 5000 on page 0; Sunday's 10000 is the top of page 0, so 20000 on page 1.
        {"targets widen the span", {{0, 0, 0, 0, 0, 0, 0, 10000, 10000}, {10000, 10000, 20000}},
         {{10000, 10000, 10000, 10000, 10000, 10000, 10000, 10000, 10000}, {10000, 10000, 10000}}, 5000, 20000},
        // Steps and targets all 0: the 2000 fallback keeps every joint finite.
        {"flat pages", {{0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0}}, {{0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0}}, 0, 0},
    };
    for (const auto& c : cases) {
        // Only the joints are recalculated, each from the neighbouring page's real day: entry 8 of
        // page 0 from entry 1 of page 1, and entry 0 of page 1 from entry 7 of page 0. The height
        // on the neighbour's scale is kept, so 10000 of 20000 becomes 5000 of 10000.
        auto out = ZRStepCountStatisticalService::reconstructionDataArr(c.values, c.targets, p);
        ASSERT_EQ(out.size(), 2u) << c.what;
        ASSERT_TRUE(out[0][8].is_number()) << c.what;  // a number, not text
        EXPECT_NEAR(out[0][8].get<double>(), c.joint8, 0.01) << c.what;
        EXPECT_NEAR(out[1][0].get<double>(), c.joint0, 0.01) << c.what;
        EXPECT_EQ(out[1][2], c.values[1][2]) << c.what;  // the week's days are untouched
    }
}

TEST_F(PerCardStatisticsTest, CalorieWeeksAverageTheDaysUpToTodayAndRankByName) {
    storeCalories("3", "跳绳", -3, 100);
    storeCalories("4", "瑜伽", -3, 50);
    storeCalories("3", "跳绳", -2, 30);
    storeCalories("5", "游泳", -2, 200);
    storeCalories("6", "跳绳", -1, 20);   // another id, the same name: one entry
    storeCalories("7", "拉伸", -1, 0);    // 0 calories still ranks
    storeCalories("10001", "自定义", -1, 500);  // custom cards are left out
    storeCalories("50", "体重", -1, 500);       // so is the weight card
    storeCalories("3", "跳绳", -4, 900);   // Sunday before: the joint, not this week
    ASSERT_EQ(calories().dateArr().size(), 2u);
    EXPECT_EQ(numbers(calories().sourceDataArr()[1]), (std::vector<double>{900, 150, 230, 20, 0}));
    // 150 + 230 + 20 + 0 = 400: the joint's 900 and the two excluded cards' 500 each stay out.
    EXPECT_EQ(calories().weekCalorieArr()[1], 400);
    EXPECT_DOUBLE_EQ(calories().avgCalorieArr()[1], 100);  // 400 over Monday to Thursday
    using E = ZRCalorieStatisticalService::RankEntry;
    // The three entries of the same name merge across days and card ids: 100 + 30 + 20 = 150,
    // which puts them below the single 200.
    EXPECT_EQ(calories().weekRankCalorieArr()[1], (std::vector<E>{{"游泳", 200}, {"跳绳", 150}, {"瑜伽", 50}, {"拉伸", 0}}));
    EXPECT_EQ(calories().weekRankCalorieArr()[0], (std::vector<E>{{"跳绳", 900}}));
}

TEST_F(PerCardStatisticsTest, BubbleSortKeepsEqualTotalsInOrder) {
    using E = ZRCalorieStatisticalService::RankEntry;
    struct Case {
        std::vector<E> in, out;
    } cases[] = {
        {{}, {}},
        {{{"a", 1}}, {{"a", 1}}},
        {{{"a", 5}, {"b", 5}, {"c", 9}}, {{"c", 9}, {"a", 5}, {"b", 5}}},
        {{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 2}}, {{"c", 3}, {"b", 2}, {"d", 2}, {"a", 1}}},
    };
    // Ties must keep their input order: exchanging equal neighbours would put b before a in the
    // third case and d before b in the fourth.
    for (auto& c : cases) EXPECT_EQ(ZRCalorieStatisticalService::bubbleSort(c.in), c.out);
}

TEST_F(PerCardStatisticsTest, RunsCountOnTheDayTheyEnd) {
    storeRun(-3, 3.2);
    storeRun(-2, 5.0, "05'30\"", 24.5);  // starts Tuesday, ends Wednesday 00:30
    storeRun(-2, 1.0, "06'10\"", 9);
    storeRun(-10, 4.0);                   // Monday of last week: the first run
    auto& pages = running().dateArr();
    ASSERT_EQ(pages, (std::vector<Page>{days(-11, 9), days(-4, 5)}));
    // The 5.0 km run stands under Wednesday, where it ended, while the 1.0 km run of the same
    // starting day stays on Tuesday.
    EXPECT_EQ(numbers(running().sourceDataArr()[1]), (std::vector<double>{0, 3.2, 1.0, 5.0, 0}));
    // The current week is divided by the four days up to today, a past week by all seven, whether
    // or not there was a run on them.
    EXPECT_DOUBLE_EQ(running().avgRunningDistanceArr()[1], 9.2 / 4);
    EXPECT_DOUBLE_EQ(running().avgRunningDistanceArr()[0], 4.0 / 7);
    // The runs are grouped by the same day index as the distances, so entry 3 is Wednesday and a
    // day without runs holds an empty list.
    const auto& week = running().allRunningResultArr()[1];
    ASSERT_EQ(week.size(), 5u);
    EXPECT_EQ(week[3].size(), 1u);
    EXPECT_EQ(week[3][0]->distance, 5.0);
    EXPECT_TRUE(week[4].empty());
}

TEST_F(PerCardStatisticsTest, CachesLastUntilCleared) {
    storeSteps(-1, 100);
    EXPECT_EQ(steps().avgStepCountArr().back(), 100);
    storeSteps(0, 50);
    // The first read built the arrays, so the 50 steps stored since stay unseen. Code that stores
    // a check-in must clear the service before reading, after which the week gives 100 + 50.
    EXPECT_EQ(steps().avgStepCountArr().back(), 100);
    steps().clearAllProperty();
    EXPECT_EQ(steps().avgStepCountArr().back(), 150);
}

// Page p holds entries 7p to 7p + 6, plus one neighbour on each side where there is one. With 15
// weigh-ins page 1 runs from 6 to 14, and page 2 has entry 14 with 13 as its joint.
TEST_F(PerCardStatisticsTest, WeighInsArePagedSevenToAChartWithJoints) {
    struct Case {
        int n;
        std::vector<std::pair<int, int>> pages;  // first and last entry of each page
    } cases[] = {
        {1, {{0, 0}}}, {7, {{0, 6}}}, {8, {{0, 7}, {6, 7}}}, {10, {{0, 7}, {6, 9}}}, {15, {{0, 7}, {6, 14}, {13, 14}}},
        {22, {{0, 7}, {6, 14}, {13, 21}, {20, 21}}},
    };
    for (const auto& c : cases) {
        // Weigh-ins left from the previous case would add to this one's count.
        ZRDataService::sharedService().deleteObjects(ZRCardService::sharedService().allWeightCards());
        // Consecutive days ending yesterday, oldest first; the weight 60 + i tells which entry
        // landed where on a page.
        for (int i = 0; i < c.n; ++i) storeWeighIn(60 + i, i - c.n);
        auto pages = weight().weightDataArr();
        ASSERT_EQ(pages.size(), c.pages.size()) << c.n;
        for (size_t p = 0; p < pages.size(); ++p) {
            EXPECT_EQ(pages[p].front()->currentValue, 60 + c.pages[p].first) << c.n << " page " << p;
            EXPECT_EQ(pages[p].back()->currentValue, 60 + c.pages[p].second) << c.n << " page " << p;
            EXPECT_EQ(pages[p].size(), size_t(c.pages[p].second - c.pages[p].first + 1)) << c.n << " page " << p;
        }
    }
}

TEST_F(PerCardStatisticsTest, WithoutWeighInsTheProfileWeightIsTheOnlyEntry) {
    auto user = ZRDataService::sharedService().user();
    user->storedWeight = 62.5;
    user->createTime = "2017-01-02";
    // The single entry is made from the profile, with the stored weight as its value and the
    // account's creation day as its date.
    auto pages = weight().weightDataArr();
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].size(), 1u);
    EXPECT_EQ(pages[0][0]->currentValue, 62.5);
    EXPECT_EQ(pages[0][0]->date, "2017-01-02");
    EXPECT_EQ(weight().getMaxWeightValue(), 62.5);
    EXPECT_EQ(weight().getMinWeightValue(), 62.5);
    EXPECT_TRUE(ZRCardService::sharedService().allWeightCards().empty());  // nothing stored
}

TEST_F(PerCardStatisticsTest, ChartBoundsTakeInTheTarget) {
    storeWeighIn(76, -2);
    storeWeighIn(74, -1);
    EXPECT_EQ(weight().getMaxWeightValue(), 76);
    EXPECT_EQ(weight().getMinWeightValue(), 74);
    auto target = std::make_shared<ZRWeightTarget>();
    target->initValue = 80;
    target->targetValue = 70;
    target->beginTime = dayFromToday(-10);
    target->endTime = dayFromToday(20);
    // The target is under way today, and its 80 to 70 encloses the weigh-ins of 76 and 74, so its
    // start value sets the upper bound and its goal the lower one.
    ZRWeightService::sharedService().updateTarget(target, nullptr);
    EXPECT_EQ(weight().getMaxWeightValue(), 80);
    EXPECT_EQ(weight().getMinWeightValue(), 70);
}

}  // namespace
}  // namespace zestrel::testing
