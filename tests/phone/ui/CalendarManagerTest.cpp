// The paging month/week calendar: its Monday-first day arithmetic and the manager's dispatch.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "phone/foundation/DateFormatter.h"
#include "phone/foundation/TimeZone.h"
#include "phone/ui/CalendarDayCell.h"
#include "phone/ui/CalendarManager.h"
#include "phone/ui/CalendarPage.h"
#include "phone/ui/CalendarWeekRow.h"

namespace {

class CalendarManagerTest : public ::testing::Test {
protected:
    void SetUp() override { phone::TimeZone::setDefaultTimeZone(phone::TimeZone("Asia/Shanghai")); }
    phone::Date day(const std::string& text) { return *phone::DateFormatter("yyyy-MM-dd").dateFromString(text); }
    std::string text(phone::Date d) { return phone::DateFormatter("yyyy-MM-dd").stringFromDate(d); }
    phone::CalendarDateHelper helper;
};

TEST_F(CalendarManagerTest, WeeksStartOnMondayAndMonthsTouchFourToSixRows) {
    struct Case {
        const char* day;
        const char* monday;
        const char* firstRow;
        int rows;
    } cases[] = {
        {"2010-02-14", "2010-02-08", "2010-02-01", 4},  // 28 days from a Monday
        {"2017-06-15", "2017-06-12", "2017-05-29", 5},
        {"2017-10-01", "2017-09-25", "2017-09-25", 6},  // 31 days from a Sunday
        {"2017-07-31", "2017-07-31", "2017-06-26", 6},
        {"2016-02-29", "2016-02-29", "2016-02-01", 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(helper.firstWeekDayOfWeek(day(c.day))), c.monday) << c.day;
        EXPECT_EQ(text(helper.firstWeekDayOfMonth(day(c.day))), c.firstRow) << c.day;
        EXPECT_EQ(helper.numberOfWeeks(day(c.day)), c.rows) << c.day;
    }
    EXPECT_TRUE(helper.dateIsTheSameMonthThan(day("2017-06-01"), day("2017-06-30")));
    EXPECT_FALSE(helper.dateIsTheSameMonthThan(day("2017-06-01"), day("2016-06-01")));
    EXPECT_TRUE(helper.dateIsEqualOrAfter(day("2017-06-15").addingTimeInterval(3600), day("2017-06-15").addingTimeInterval(7200)));
    EXPECT_FALSE(helper.dateIsEqualOrAfter(day("2017-06-14"), day("2017-06-15")));
    EXPECT_EQ(text(helper.addToDateMonths(day("2017-01-31"), 1)), "2017-02-28");
    EXPECT_TRUE(helper.dateIsTheSameDayThan(day("2017-06-15"), day("2017-06-15").addingTimeInterval(86399)));
    EXPECT_FALSE(helper.dateIsTheSameDayThan(day("2017-06-15"), day("2017-06-16")));
    EXPECT_FALSE(helper.dateIsTheSameDayThan(day("2017-06-15"), day("2016-06-15")));
    // The day the clocks go back lasts 25 hours.
    phone::TimeZone::setDefaultTimeZone(phone::TimeZone("America/Los_Angeles"));
    const phone::Date longDay = day("2017-11-05");
    EXPECT_TRUE(helper.dateIsTheSameDayThan(longDay, longDay.addingTimeInterval(25 * 3600 - 1)));
    EXPECT_FALSE(helper.dateIsTheSameDayThan(longDay, longDay.addingTimeInterval(25 * 3600)));
    phone::TimeZone::setDefaultTimeZone(phone::TimeZone("Asia/Shanghai"));
}

// A content view that only keeps its date, to watch the manager.
class DatedContent : public phone::CalendarContentView {
public:
    void setManager(phone::CalendarManager* m) override { manager = m; }
    phone::Date date() const override { return date_; }
    void setDate(phone::Date d) override {
        date_ = d;
        ++dated;
    }
    void loadPreviousPage() override {}
    void loadNextPage() override {}
    void loadPreviousPageWithAnimation() override {}
    void loadNextPageWithAnimation() override {}
    phone::CalendarManager* manager = nullptr;
    phone::Date date_;
    int dated = 0;
};

class LimitedDelegate : public phone::CalendarDelegate {
public:
    bool calendarCanDisplayPageWithDate(phone::CalendarManager&, phone::Date d) override { return d >= limit; }
    void calendarPrepareDayView(phone::CalendarManager&, phone::View&) override { ++prepared; }
    phone::Date limit;
    int prepared = 0;
};

TEST_F(CalendarManagerTest, ManagerDatesItsContentAndNeighbouringPagesFollowTheMode) {
    phone::CalendarManager manager;
    DatedContent content;
    manager.setContentView(&content);
    EXPECT_EQ(content.manager, &manager);
    manager.setDate(day("2017-06-15"));
    manager.reload();
    EXPECT_EQ(content.dated, 2);
    EXPECT_EQ(text(manager.date()), "2017-06-15");
    auto& dm = manager.delegateManager();
    EXPECT_EQ(text(dm.dateForPreviousPageWithCurrentDate(manager.date())), "2017-05-15");
    EXPECT_EQ(text(dm.dateForNextPageWithCurrentDate(manager.date())), "2017-07-15");
    manager.settings().weekModeEnabled = true;
    EXPECT_EQ(text(dm.dateForPreviousPageWithCurrentDate(manager.date())), "2017-06-08");
    EXPECT_EQ(text(dm.dateForNextPageWithCurrentDate(manager.date())), "2017-06-22");
    // Without a delegate every page may show and the ready-made views are built.
    EXPECT_TRUE(dm.canDisplayPageWithDate(day("1999-01-01")));
    EXPECT_TRUE(std::dynamic_pointer_cast<phone::CalendarPage>(dm.buildPageView()));
    EXPECT_TRUE(std::dynamic_pointer_cast<phone::CalendarWeekRow>(dm.buildWeekView()));
    EXPECT_TRUE(std::dynamic_pointer_cast<phone::CalendarDayCell>(dm.buildDayView()));
    LimitedDelegate delegate;
    delegate.limit = day("2017-01-01");
    manager.setDelegate(&delegate);
    EXPECT_FALSE(dm.canDisplayPageWithDate(day("2016-12-31")));
    phone::View cell;
    dm.prepareDayView(cell);
    EXPECT_EQ(delegate.prepared, 1);
    manager.setContentView(nullptr);
}

}  // namespace
