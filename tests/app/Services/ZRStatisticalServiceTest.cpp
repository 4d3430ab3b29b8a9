// Week pages, page bounds, the rewritten joints and the consecutive check-in days. Today is
// Thursday 2017-06-15.
#include "app/Services/ZRStatisticalService.h"
#include "tests/app/Services/BodyFixture.h"

namespace zestrel::testing {
namespace {

using Pages = std::vector<std::vector<std::string>>;

class StatisticalServiceTest : public BodyTest {
protected:
    ZRStatisticalService& service() { return ZRStatisticalService::shareInstance(); }
    // `day` ("yyyy-MM-dd") at the given hour.
    phone::Date at(const std::string& day, int hour = 12) {
        return ZRDateHelper::sharedHelper().dateWithDayString(day)->addingTimeInterval(hour * 3600.0);
    }
    static std::vector<std::string> days(const std::string& first, int n) {
        std::vector<std::string> out;
        auto& h = ZRDateHelper::sharedHelper();
        auto d = *h.dateWithDayString(first);
        for (int i = 0; i < n; ++i) out.push_back(h.dayStringWithDate(h.calendar().dateByAdding(phone::Calendar::Unit::Day, i, d)));
        return out;
    }
};

TEST_F(StatisticalServiceTest, WeekPagesRunFromTheSundayBeforeToToday) {
    struct Case {
        const char* what;
        std::string first, end;
        Pages pages;
    } cases[] = {
        {"this week only", "2017-06-15", "2017-06-16", {days("2017-06-11", 5)}},
        {"three weeks", "2017-06-01", "2017-06-16", {days("2017-05-28", 9), days("2017-06-04", 9), days("2017-06-11", 5)}},
        {"first date a Sunday: element 7 of the first page", "2017-06-11", "2017-06-16",
         {days("2017-06-04", 9), days("2017-06-11", 5)}},
        {"a span of one day gives no page", "2017-06-15", "2017-06-12", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(service().creatDateArrWithFirstDate(at(c.first), at(c.end, 0)), c.pages) << c.what;
}

TEST_F(StatisticalServiceTest, OnASundayTheLastPageHasEightDays) {
    phone::RunLoop::main().useVirtualClock(at("2017-06-18").timeIntervalSince1970());
    EXPECT_EQ(service().creatDateArrWithFirstDate(at("2017-06-01"), at("2017-06-19", 0)),
              (Pages{days("2017-05-28", 9), days("2017-06-04", 9), days("2017-06-11", 8)}));
}

TEST_F(StatisticalServiceTest, PageBoundsLeaveOutTheJoints) {
    struct Case {
        phone::Json page;
        double max, min;
    } cases[] = {
        {{100, 5, -3, 7, 0, 0, 0, 0, 999}, 7, -3},
        {{50, 1, 2, 3, 4}, 4, 0},
        {{50, "2.5", 1}, 2.5, 0},  // a rewritten joint is text
        {{-5, 8, 9}, 9, 0},
        {phone::Json::array(), 0, 0},
        {{42}, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ZRStatisticalService::sortMaxValue(c.page), c.max) << c.page.dump();
        EXPECT_DOUBLE_EQ(ZRStatisticalService::sortMinValue(c.page), c.min) << c.page.dump();
    }
}

TEST_F(StatisticalServiceTest, JointsAreRewrittenOntoTheNeighboursScale) {
    const double p = ZRStatisticalService::chartPlotHeight();
    EXPECT_DOUBLE_EQ(p, 667 * 0.25 - 80);
    struct Case {
        const char* what;
        phone::Json pages;
        double joint8, joint0;  // page 0's next Monday, page 1's previous Sunday
    } cases[] = {
        // Page 0 spans 0..100, page 1 0..1000: Monday's 500 is half-way up page 1, so 50 on page 0;
        // Sunday's 100 is the top of page 0, so 1000 on page 1.
        {"two scales", {{0, 10, 20, 30, 40, 50, 60, 100, 500}, {100, 500, 0, 0, 0, 0, 0, 1000}}, 50, 1000},
        // A page of zeros is drawn on the 2000 scale, on both of its sides.
        {"a flat page", {{0, 0, 0, 0, 0, 0, 0, 0, 10}, {0, 10, 20}}, 1000, 0},
    };
    for (const auto& c : cases) {
        auto out = ZRStatisticalService::reconstructionDataArr(c.pages, p);
        ASSERT_EQ(out.size(), 2u) << c.what;
        ASSERT_TRUE(out[0][8].is_string()) << c.what;
        EXPECT_NEAR(ZRStatisticalService::valueOf(out[0][8]), c.joint8, 1e-3) << c.what;
        EXPECT_NEAR(ZRStatisticalService::valueOf(out[1][0]), c.joint0, 1e-3) << c.what;
        // Every other element is the input unchanged, the last page's last one included.
        for (size_t i = 1; i < 8; ++i) EXPECT_EQ(out[0][i], c.pages[0][i]) << c.what;
        EXPECT_EQ(out[1].back(), c.pages[1].back()) << c.what;
    }
    phone::Json single = {{3, 1, 2, 3, 4, 5, 6, 7, 8}};
    EXPECT_EQ(ZRStatisticalService::reconstructionDataArr(single, p), single);
}

// A check-in dated 0001-01-01 made 105,710 week pages for the tab; record times count from 1970.
TEST_F(StatisticalServiceTest, WeekPagesStartNoEarlierThan1970) {
    struct Service : ZRStatisticalService {
        using ZRStatisticalService::weekPagesFrom;
    } service;
    const phone::Date end = at("2017-06-16", 0);
    const auto from1970 = service.weekPagesFrom(phone::Date(0), end);
    ASSERT_FALSE(from1970.empty());
    EXPECT_EQ(from1970.front()[1], "1969-12-29");  // the Monday of 1970-01-01's week
    EXPECT_EQ(from1970.back(), days("2017-06-11", 5));
    EXPECT_EQ(service.weekPagesFrom(phone::Date(-62135596800.0), end), from1970);  // 0001-01-01
    EXPECT_EQ(service.weekPagesFrom(phone::Date(-1e300), end), from1970);
    EXPECT_EQ(service.weekPagesFrom(at("2017-06-01"), end).size(), 3u);
}

TEST_F(StatisticalServiceTest, ConsecutiveDaysEndYesterday) {
    struct Case {
        const char* what;
        std::vector<int> offsets;  // punched check-ins, in days from today
        int64_t expected;
    } cases[] = {
        {"nothing", {}, 1},
        {"yesterday, the day before and today", {0, -1, -2}, 3},
        {"a single check-in, yesterday", {-1}, 1},
        {"nothing yesterday", {0, -2, -3}, 1},
        {"two yesterday count once", {-1, -1, -2}, 3},
        {"a gap ends the run", {-1, -2, -4, -5}, 3},
    };
    for (const auto& c : cases) {
        ZRDataService::sharedService().deleteObjects(store()->objects<ZRCalendarCard>().toVector());
        for (int o : c.offsets) storePunched("101", o);
        EXPECT_EQ(service().continuePunchDays(), c.expected) << c.what;
    }
}

TEST_F(StatisticalServiceTest, ConsecutiveDaysOfOneCardCountBackFromItsLatest) {
    auto last = storePunched("101", -5);
    EXPECT_EQ(service().continuePunchDaysWithCard(last), 1);
    storePunched("102", -6);
    storePunched("101", -7);
    storePunched("101", -7);
    storePunched("101", -6);
    // Storage order: -5, -7, -7, -6 counted back from -6 (the last stored): -7 once.
    EXPECT_EQ(service().continuePunchDaysWithCard(last), 2);
}

}  // namespace
}  // namespace zestrel::testing
