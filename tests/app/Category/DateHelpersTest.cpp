/*
 * Checks the date helpers against fixed wall-clock times built by the fixture's at(). The results
 * depend on two process-wide settings, the default time zone and the main run loop's clock:
 * useZone and setNow change them, and TearDown puts them back so that no test affects the next. A
 * test must choose its zone before it calls at() or text(), and set the clock before it calls a
 * helper that reads the current time.
 */
#include <gtest/gtest.h>

#include "app/Category/DateHelper.h"
#include "app/Category/ZRDateDefault.h"
#include "app/Category/ZRDateHelper.h"
#include "phone/foundation/Calendar.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/TimeZone.h"

namespace {

// Each test starts in Shanghai's zone, so expected values do not depend on the machine's own
// setting.
class DateHelpersTest : public ::testing::Test {
protected:
    void SetUp() override { useZone("Asia/Shanghai"); }
    // Runs after a failed assertion too, so a test that stops halfway leaves neither its zone nor
    // its virtual clock behind.
    void TearDown() override {
        phone::TimeZone::setDefaultTimeZone(saved_);
        phone::RunLoop::main().useRealClock();
    }
    void useZone(const std::string& id) { phone::TimeZone::setDefaultTimeZone(phone::TimeZone(id)); }

    // A local wall-clock time in the default zone.
    static phone::Date at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        phone::DateComponents c;
        c.year = y;
        c.month = mo;
        c.day = d;
        c.hour = h;
        c.minute = mi;
        c.second = s;
        return phone::Calendar().dateFromComponents(c);
    }
    // Gives readable failure messages, but drops fractions of a second: two dates with equal text
    // may still differ.
    static std::string text(phone::Date d) { return ZRDateHelper::sharedHelper().stringWithDate(d); }
    static void setNow(phone::Date d) { phone::RunLoop::main().useVirtualClock(d.timeIntervalSince1970()); }

    // Initialised when the fixture is constructed, which is before SetUp replaces the default
    // zone.
    phone::TimeZone saved_ = phone::TimeZone::defaultTimeZone();
};

}  // namespace

TEST_F(DateHelpersTest, DayStringNamesTheLocalDayInEveryTimeZone) {
    for (const char* zone : {"Asia/Shanghai", "UTC", "America/Los_Angeles", "Pacific/Kiritimati", "Pacific/Pago_Pago"}) {
        SCOPED_TRACE(zone);
        useZone(zone);
        // The same shared helper serves each zone in turn, so a formatter that kept its first zone
        // would fail from the second round on.
        auto& h = ZRDateHelper::sharedHelper();
        // Late evening is a telling time: 23:30 in Los Angeles is already 07:30 on 1 January 2017
        // in UTC, so a day taken from UTC would be wrong.
        phone::Date late = at(2016, 12, 31, 23, 30);
        EXPECT_EQ(h.dayStringWithDate(late), "2016-12-31");
        EXPECT_EQ(DateHelper::dayFormatString(late), "2016-12-31");
        // A day string stands for local midnight, the start of that day.
        EXPECT_EQ(h.dateWithDayString("2016-12-31"), at(2016, 12, 31));
        EXPECT_EQ(h.stringWithDate(late), "2016-12-31 23:30:00");
    }
}

// The stepped day strings against the formatter, day by day, over month and year ends, leap
// days, the offset changes of the app's zone (Shanghai's summer time of 1986-1991, its change
// from local mean time) and of zones whose changes skip midnight, half an hour, or a whole day.
TEST_F(DateHelpersTest, SteppedDayStringsMatchTheFormatter) {
    // One run of consecutive days: the zone, the local start time and the number of days. The time
    // of day matters as much as the date, because it decides whether a skipped or repeated hour is
    // hit.
    struct Case {
        const char* zone;
        int y, mo, d, h, mi, s;
        int64_t days;
    } cases[] = {
        {"Asia/Shanghai", 2015, 12, 20, 12, 0, 0, 1200},  // 2016-02-29, three new years
        {"Asia/Shanghai", 1985, 12, 1, 2, 30, 0, 2300},   // the summers of 1986 to 1991, 02:00 skipped
        {"Asia/Shanghai", 1985, 12, 1, 0, 0, 0, 2300},
        {"Asia/Shanghai", 1986, 5, 1, 23, 59, 59, 30},
        {"Asia/Shanghai", 1900, 2, 20, 0, 0, 0, 500},     // no 29 February in 1900; local mean time ends
        {"Asia/Shanghai", 2000, 2, 20, 23, 30, 0, 20},    // but one in 2000
        {"America/New_York", 2019, 3, 1, 2, 30, 0, 400},  // 02:30 skipped, 01:30 twice
        {"America/Sao_Paulo", 2018, 10, 20, 0, 30, 0, 200},  // midnight skipped, 23:00 twice
        {"America/Sao_Paulo", 2018, 10, 20, 0, 0, 0, 200},
        {"America/Sao_Paulo", 2018, 10, 20, 23, 30, 0, 200},
        {"Pacific/Apia", 2011, 12, 20, 12, 0, 0, 30},  // 30 December 2011 skipped
        {"Pacific/Apia", 2011, 12, 20, 0, 0, 0, 30},
        {"Pacific/Apia", 2011, 12, 20, 23, 30, 0, 400},
        {"Australia/Lord_Howe", 2020, 9, 25, 2, 15, 0, 200},  // half an hour skipped
        {"Asia/Dhaka", 2009, 6, 10, 23, 30, 0, 30},  // 23:00 to midnight skipped: 23:30 is the next day
        {"Asia/Kathmandu", 1985, 12, 25, 23, 50, 0, 20},
        {"Europe/Rome", 1582, 9, 25, 12, 0, 0, 30},  // the Julian calendar's last days
        {"Asia/Shanghai", 2017, 6, 15, 12, 0, 0, 1},
        {"Asia/Shanghai", 2017, 6, 15, 12, 0, 0, 0},
    };
    auto& helper = ZRDateHelper::sharedHelper();
    for (const auto& c : cases) {
        // Comes before the calendar and the start date are made, since at() reads its numbers as
        // local time in the default zone.
        useZone(c.zone);
        const phone::Calendar calendar;
        const phone::Date first = at(c.y, c.mo, c.d, c.h, c.mi, c.s);
        const std::vector<std::string> got = helper.dayStringsFrom(first, c.days, calendar);
        // Stops here on a wrong size, because the loop below indexes got by day. The case with 0
        // days expects an empty list.
        ASSERT_EQ(got.size(), size_t(c.days)) << c.zone;
        // Each expected day is counted from first, not from the day before, so a time shifted by a
        // skipped hour on one day does not carry over into the next.
        for (int64_t i = 0; i < c.days; ++i)
            ASSERT_EQ(got[size_t(i)], helper.dayStringWithDate(calendar.dateByAdding(phone::Calendar::Unit::Day, i, first)))
                << c.zone << " from " << text(first) << " + " << i << " days";
    }
    // A calendar in another zone than the formatter's: its days, written in the formatter's zone.
    useZone("Asia/Shanghai");
    // Tokyo is an hour ahead of Shanghai: 23:30 on 30 June is already 00:30 on 1 July there. The
    // days are stepped in Tokyo, yet the first string must still read 2017-06-30.
    const phone::Calendar tokyo(phone::TimeZone("Asia/Tokyo"));
    const phone::Date lateEvening = at(2017, 6, 30, 23, 30);
    const std::vector<std::string> got = helper.dayStringsFrom(lateEvening, 40, tokyo);
    for (int64_t i = 0; i < 40; ++i)
        ASSERT_EQ(got[size_t(i)], helper.dayStringWithDate(tokyo.dateByAdding(phone::Calendar::Unit::Day, i, lateEvening))) << i;
}

TEST_F(DateHelpersTest, ParsingRefusesTextsThatDoNotMatch) {
    auto& h = ZRDateHelper::sharedHelper();
    EXPECT_FALSE(h.dateWithDayString("2016/05/13"));
    EXPECT_FALSE(h.dateWithDayString(""));
    // A day without a time is not enough for the full date and time format.
    EXPECT_FALSE(h.dateWithString("2016-05-13"));
    // A month of one digit is accepted, although the helper itself writes two.
    EXPECT_EQ(h.dateWithDayString("2016-5-13"), at(2016, 5, 13));
    EXPECT_FALSE(DateHelper::dateFromString("13.05.2016", "yyyy-MM-dd"));
    // The pattern has no day, so the result falls on the first of the month at midnight.
    EXPECT_EQ(DateHelper::dateFromString("201605", "yyyyMM"), at(2016, 5, 1));
    EXPECT_FALSE(ZRDateDefault::transformDateForString("yesterday"));
    EXPECT_FALSE(ZRDateDefault::computingTimeDateString("yesterday"));
}

TEST_F(DateHelpersTest, DayAndMonthBounds) {
    auto& h = ZRDateHelper::sharedHelper();
    // Month arithmetic is the subtle part. Three months after 30 November would be 30 February,
    // which rolls over: to 2 March in 2017, but to 1 March in the leap year 2016. The two
    // month-end operations return midnight of the first day after the month, an exclusive bound,
    // so February 2016 ends at 1 March.
    const struct {
        const char* name;
        // A member pointer lets one loop call all these operations, which share a signature.
        phone::Date (ZRDateHelper::*op)(phone::Date);
        phone::Date in, out;
    } cases[] = {
        {"begin", &ZRDateHelper::beginTimeCurrentDate, at(2017, 3, 5, 14, 20, 11), at(2017, 3, 5)},
        {"end", &ZRDateHelper::endTimeCurrentDate, at(2017, 3, 5, 14, 20, 11), at(2017, 3, 5, 23, 59, 59)},
        {"next day at month end", &ZRDateHelper::nextDayWithDate, at(2017, 1, 31, 9), at(2017, 2, 1)},
        {"one day before", &ZRDateHelper::oneDayBeforeDate, at(2017, 3, 1, 8, 30), at(2017, 2, 28, 8, 30)},
        {"seven days ago", &ZRDateHelper::sevenDaysAgoDate, at(2017, 1, 3, 8), at(2016, 12, 27, 8)},
        {"three months, day rolls", &ZRDateHelper::threeMonthAfterDate, at(2016, 11, 30, 10), at(2017, 3, 2, 10)},
        {"three months, leap year", &ZRDateHelper::threeMonthAfterDate, at(2015, 11, 30, 10), at(2016, 3, 1, 10)},
        {"month first day", &ZRDateHelper::monthFirstDayWithDate, at(2017, 3, 31, 23), at(2017, 3, 1)},
        {"month end, leap February", &ZRDateHelper::monthLastDayWithDate, at(2016, 2, 29, 12), at(2016, 3, 1)},
        {"month end, December", &ZRDateHelper::monthLastDayWithDate, at(2016, 12, 1), at(2017, 1, 1)},
        {"last month of January", &ZRDateHelper::lastMonthFirstDayWithDate, at(2017, 1, 10, 7), at(2016, 12, 1)},
        {"next month end of October", &ZRDateHelper::nextMonthLastDayWithDate, at(2016, 10, 15), at(2016, 12, 1)},
        {"next month end of November", &ZRDateHelper::nextMonthLastDayWithDate, at(2016, 11, 15), at(2017, 1, 1)},
        {"next month end of December", &ZRDateHelper::nextMonthLastDayWithDate, at(2016, 12, 15), at(2017, 2, 1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text((h.*c.op)(c.in)), text(c.out)) << c.name;
    }
    // 23:59:59 is a whole second: a record half a second later lies after it.
    phone::Date end = h.endTimeCurrentDate(at(2017, 3, 5, 1));
    // The end of a day is therefore not an upper bound for records with fractions of a second.
    EXPECT_TRUE(h.dateAfter(end.addingTimeInterval(0.5), end));
}

TEST_F(DateHelpersTest, DayComparisons) {
    auto& h = ZRDateHelper::sharedHelper();
    phone::Date morning = at(2017, 3, 5, 8), evening = at(2017, 3, 5, 20);
    EXPECT_TRUE(h.dateIsTheSameDayThan(morning, evening));
    EXPECT_FALSE(h.dateIsTheSameDayThan(morning, at(2017, 3, 6, 8)));
    // dateAfter and dateBefore are strict: a moment is neither after nor before itself.
    EXPECT_FALSE(h.dateAfter(morning, morning));
    EXPECT_FALSE(h.dateBefore(morning, morning));
    // The forms with "equal" compare whole days, so 08:00 counts as equal to 20:00 on the same
    // date, in either direction.
    EXPECT_TRUE(h.dateIsEqualOrAfter(morning, evening));
    EXPECT_TRUE(h.dateIsEqualOrBefore(evening, morning));
    EXPECT_FALSE(h.dateIsEqualOrAfter(morning, at(2017, 3, 6)));
    // The calendar day decides, not the hours between: two minutes across midnight are enough,
    // while a gap of two dates or a pair within one day is refused.
    EXPECT_TRUE(h.dateA(at(2017, 2, 28, 23, 59), at(2017, 3, 1, 0, 1)));
    EXPECT_FALSE(h.dateA(at(2017, 2, 27, 23), at(2017, 3, 1, 0, 1)));
    EXPECT_FALSE(h.dateA(evening, morning));

    // Counts midnights crossed, not spans of 24 hours: from 23:00 to 01:00 is one day.
    EXPECT_EQ(h.totalDaysFrom(at(2017, 3, 5, 23), at(2017, 3, 6, 1)), 1);
    EXPECT_EQ(h.totalDaysFrom(at(2017, 3, 6), at(2017, 3, 8)), 2);
    EXPECT_EQ(h.totalDaysFrom(at(2017, 3, 8), at(2017, 3, 6)), -2);
    // The same moment gives 1, not 0, so callers cannot tell it from the next day by this number.
    EXPECT_EQ(h.totalDaysFrom(morning, morning), 1);

    const char* names[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
    // 1 May 2017 is a Monday, so i walks the dates and the names in step.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(h.weekdayStringFromDate(at(2017, 5, 1 + i, 12)), names[i]);
}

TEST_F(DateHelpersTest, WeeksRunFromMondayToSunday) {
    // 2017-05-01 is a Monday, 2017-05-07 a Sunday.
    EXPECT_EQ(text(DateHelper::firstWeekDate(at(2017, 5, 7, 18))), text(at(2017, 5, 1)));
    EXPECT_EQ(text(DateHelper::firstWeekDate(at(2017, 5, 1, 18))), text(at(2017, 5, 1)));
    EXPECT_EQ(text(DateHelper::firstWeekDate(at(2017, 5, 3, 0, 0, 1))), text(at(2017, 5, 1)));
    // A Thursday whose Monday lies in the month before.
    EXPECT_EQ(text(DateHelper::firstWeekDate(at(2017, 3, 2, 9))), text(at(2017, 2, 27)));

    // The first two cases are the edges of one week: late Sunday still belongs to the week begun
    // six days earlier, and five seconds into Monday a new one has started. The last case spans
    // two months.
    const struct {
        phone::Date now;
        const char* week;
    } weeks[] = {
        {at(2017, 5, 7, 22), "05.01周一 ~ 05.07周日"},
        {at(2017, 5, 1, 0, 0, 5), "05.01周一 ~ 05.07周日"},
        {at(2017, 5, 4, 12), "05.01周一 ~ 05.07周日"},
        {at(2017, 3, 1, 12), "02.27周一 ~ 03.05周日"},
    };
    for (const auto& w : weeks) {
        // getWeekTime takes no date and reads the current time, so the clock must be set first.
        setNow(w.now);
        EXPECT_EQ(ZRDateDefault::getWeekTime(), w.week);
    }
    EXPECT_EQ(ZRDateDefault::getScheduleCardDate(at(2017, 3, 9, 12)), "03.09");
    EXPECT_EQ(DateHelper::stringWithFormat(at(2017, 3, 9, 12), "yyyyMM"), "201703");
}

TEST_F(DateHelpersTest, RelativeAgesAndTimestamps) {
    // All ages below are measured from this noon.
    setNow(at(2017, 6, 15, 12, 0, 0));
    const struct {
        phone::Date then;
        // The largest full unit is named and the rest dropped: 09:30 is two and a half hours ago
        // and gives 2 hours. The present moment and the future have no age.
        std::optional<std::string> age;
    } cases[] = {
        {at(2016, 3, 15, 12), "1年前"},   {at(2016, 6, 15, 12), "1年前"},
        {at(2017, 3, 14, 12), "3个月前"}, {at(2017, 6, 12, 11), "3天前"},
        {at(2017, 6, 15, 9, 30), "2小时前"}, {at(2017, 6, 15, 11, 1), "59分钟前"},
        {at(2017, 6, 15, 11, 59, 1), "59秒钟前"}, {at(2017, 6, 15, 12), std::nullopt},
        {at(2017, 6, 15, 12, 1), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(text(c.then));
        EXPECT_EQ(ZRDateDefault::computingTimeDateString(text(c.then)), c.age);
    }

    // This is the same noon plus a fraction. The expected value ends in 123, so 123.9 milliseconds
    // are cut off, not rounded to 124.
    phone::RunLoop::main().useVirtualClock(1497499200.1239);
    EXPECT_EQ(ZRDateDefault::transformMillisecondForDate(), 1497499200123);
    // 2018-12-30 belongs to the first ISO week of 2019; the calendar year is written.
    double ms = at(2018, 12, 30, 10, 5, 6).timeIntervalSince1970() * 1000.0;
    EXPECT_EQ(ZRDateDefault::transformDateForMillisecond(ms), "2018-12-30 10:05:06");
    EXPECT_EQ(ZRDateDefault::transformStringForDate(at(2018, 12, 30, 10, 5, 6)), "2018-12-30 10:05:06");
    // Reads back the text written above, so writing and parsing must agree to the second.
    EXPECT_EQ(ZRDateDefault::transformDateForString("2018-12-30 10:05:06"), at(2018, 12, 30, 10, 5, 6));
}

TEST_F(DateHelpersTest, DurationsAsHoursMinutesSeconds) {
    const struct {
        int64_t seconds;
        const char* text;
    } cases[] = {{0, "00:00:00"}, {59, "00:00:59"}, {3725, "01:02:05"}, {360000, "100:00:00"}, {86399, "23:59:59"}};
    // Hours do not wrap into days: 360000 seconds are 100 hours and take three digits. 3725 is
    // 3600 + 2 * 60 + 5, hence 01:02:05.
    for (const auto& c : cases) EXPECT_EQ(DateHelper::timeFormatFromSeconds(c.seconds), c.text);
}
