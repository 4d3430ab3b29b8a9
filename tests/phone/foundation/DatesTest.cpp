/*
 * Checks conversions between instants and calendar fields or text, with the zone passed explicitly
 * in nearly every case so that the machine's own setting does not matter. Most expected dates come
 * from a helper that itself goes through Calendar::dateFromComponents; a few cases use absolute
 * epoch seconds instead and so tie that path to real instants.
 */
#include "phone/foundation/Calendar.h"
#include "phone/foundation/DateFormatter.h"
#include "phone/foundation/Error.h"
#include "phone/foundation/TimeZone.h"

#include <gtest/gtest.h>

#include <string>

using namespace phone;

namespace {
// Initialized before any test runs. The constructor throws for a zone it doesn't know, and an
// exception at this point would end the whole program.
const TimeZone kShanghai("Asia/Shanghai");

// A local date-time in Shanghai (UTC+8, no daylight saving).
Date sh(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    // The three trailing fields (weekday, week, and the year that week belongs to) are left empty,
    // so the date is fixed by year to second alone.
    return Calendar(kShanghai).dateFromComponents(DateComponents{y, mo, d, h, mi, s, {}, {}, {}});
}
std::string fmt(const std::string& pattern, Date d) {
    return DateFormatter(pattern, Locale("zh_CN"), kShanghai).stringFromDate(d);
}
}  // namespace

TEST(TimeZoneTest, KnownZonesAndDefaults) {
    EXPECT_EQ(kShanghai.secondsFromGMT(Date(0)), 8 * 3600);
    EXPECT_EQ(TimeZone("America/New_York").secondsFromGMT(Date(1468000000)), -4 * 3600);  // July: daylight time
    EXPECT_THROW(TimeZone("Mars/Olympus"), Exception);
    // The default zone is shared by the whole process, so it is saved and put back for the tests
    // that follow.
    TimeZone saved = TimeZone::defaultTimeZone();
    TimeZone::setDefaultTimeZone(kShanghai);
    EXPECT_EQ(Calendar().timeZone(), kShanghai);
    TimeZone::setDefaultTimeZone(saved);
    EXPECT_EQ(Locale::current().identifier(), "zh_CN");
    EXPECT_EQ(Locale("zh_CN").languageCode(), "zh");
    EXPECT_EQ(Locale("zh_CN").countryCode(), "CN");
}

// The changes listed lie in (from, to], in order, and the offset is the same on either side of
// none of them; a zone without changes lists none.
TEST(TimeZoneTest, OffsetChangesBetweenTwoDates) {
    const Date from(504921600), to(694224000);  // 1986-01-01 to 1992-01-01 (UTC)
    const std::vector<Date> shanghai = kShanghai.offsetChangesBetween(from, to);
    ASSERT_EQ(shanghai.size(), 12u);  // the summers of 1986 to 1991
    for (size_t i = 0; i < shanghai.size(); ++i) {
        EXPECT_TRUE(shanghai[i] > from && shanghai[i] <= to);
        if (i) {
            EXPECT_TRUE(shanghai[i - 1] < shanghai[i]);
        }
        // One second before a change the offset must differ from the one at the change itself, so
        // each listed date is the first instant of the new offset.
        EXPECT_NE(kShanghai.secondsFromGMT(shanghai[i].addingTimeInterval(-1)), kShanghai.secondsFromGMT(shanghai[i]));
    }
    // Shows the half-open range: the change at the start is left out and the one at the end is
    // included, which leaves exactly one.
    EXPECT_EQ(kShanghai.offsetChangesBetween(shanghai[0], shanghai[1]), std::vector<Date>{shanghai[1]});
    EXPECT_TRUE(kShanghai.offsetChangesBetween(Date(1500000000), Date(1600000000)).empty());
    EXPECT_EQ(TimeZone("America/New_York").offsetChangesBetween(Date(1546300800), Date(1577836800)).size(), 2u);  // 2019
    EXPECT_TRUE(TimeZone::utc().offsetChangesBetween(from, to).empty());
}

TEST(CalendarTest, ComponentsInTheCalendarsZone) {
    Date d(1483198200);  // 2016-12-31 15:30 UTC = 23:30 in Shanghai
    auto c = Calendar(kShanghai).components(d);
    // A Saturday, in week 1 of 2017: that Monday-first week holds 1 January.
    EXPECT_EQ(c, (DateComponents{2016, 12, 31, 23, 30, 0, 7, 1, 2017}));
    EXPECT_EQ(Calendar(TimeZone::utc()).components(d).hour, 15);
    EXPECT_EQ(fmt("yyyy-MM-dd", d), "2016-12-31");
}

TEST(CalendarTest, OutOfRangeFieldsRollOver) {
    Calendar cal(kShanghai);
    struct Case {
        DateComponents in;
        Date want;
    };
    // Day 0 of March is 29 February, and its hour 24 is midnight on 1 March. Month 14 of 2016 is
    // February 2017, whose day 30 lies two days past the 28th, hence 2 March. The last case has no
    // field out of range and checks against epoch seconds.
    const Case cases[] = {
        {{2016, 3, 0, 24, 0, 0, {}, {}, {}}, sh(2016, 3, 1)},   // end of leap February, exclusive
        {{2016, 13, 1, 0, 0, 0, {}, {}, {}}, sh(2017, 1, 1)},   // month 13
        {{2016, 0, 1, 0, 0, 0, {}, {}, {}}, sh(2015, 12, 1)},   // month 0
        {{2016, 14, 30, 10, 0, 0, {}, {}, {}}, sh(2017, 3, 2, 10)},  // 30 November + 3 months
        {{2016, 6, 30, 23, 59, 59, {}, {}, {}}, Date(1467302399)},
    };
    for (const auto& c : cases) EXPECT_EQ(cal.dateFromComponents(c.in), c.want) << fmt("yyyy-MM-dd HH:mm:ss", c.want);
}

TEST(CalendarTest, AddingKeepsWallTimeAndClampsMonthEnds) {
    Calendar cal(kShanghai);
    EXPECT_EQ(cal.dateByAdding(Calendar::Unit::Day, -1, sh(2016, 3, 1, 8)), sh(2016, 2, 29, 8));
    EXPECT_EQ(cal.dateByAdding(Calendar::Unit::WeekOfYear, -1, sh(2016, 1, 3, 8)), sh(2015, 12, 27, 8));
    // Adding a month clamps to the last day, 29 February; rolling over as dateFromComponents does
    // would give 2 March.
    EXPECT_EQ(cal.dateByAdding(Calendar::Unit::Month, 1, sh(2016, 1, 31, 8)), sh(2016, 2, 29, 8));
    EXPECT_EQ(cal.dateByAdding(Calendar::Unit::Month, -12, sh(2016, 1, 31)), sh(2015, 1, 31));
    // Across a daylight-saving change a day is 23 hours but the clock time stays.
    Calendar ny(TimeZone("America/New_York"));
    // Noon on the day before New York's clocks go forward: 17:00 UTC. The next noon is 16:00 UTC,
    // 23 hours later.
    Date before = ny.dateFromComponents({2016, 3, 12, 12, 0, 0, {}, {}, {}});
    EXPECT_DOUBLE_EQ(ny.dateByAdding(Calendar::Unit::Day, 1, before).timeIntervalSince(before), 23 * 3600);
}

TEST(CalendarTest, StartsOfDayWeekAndMonthWithMondayWeeks) {
    Calendar cal(kShanghai);
    EXPECT_EQ(cal.startOfDay(sh(2016, 5, 13, 23, 59, 59)), sh(2016, 5, 13));
    EXPECT_EQ(cal.startOfWeek(sh(2017, 5, 7, 10)), sh(2017, 5, 1));  // a Sunday belongs to the week before
    EXPECT_EQ(cal.startOfWeek(sh(2017, 5, 1, 10)), sh(2017, 5, 1));  // a Monday
    EXPECT_EQ(cal.startOfMonth(sh(2016, 2, 29, 12)), sh(2016, 2, 1));
    EXPECT_EQ(cal.daysInMonth(sh(2016, 2, 10)), 29);
    EXPECT_EQ(cal.daysInMonth(sh(2015, 2, 10)), 28);
    EXPECT_TRUE(cal.isSameDay(sh(2016, 5, 13, 0), sh(2016, 5, 13, 23, 59, 59)));
    EXPECT_FALSE(cal.isSameDay(sh(2016, 5, 13, 23, 59, 59), sh(2016, 5, 14)));
    // Weekdays count from 1 for Sunday to 7 for Saturday, so the same Sunday that belonged to the
    // week of 1 May now starts its own, and 8 is out of range.
    cal.setFirstWeekday(1);
    EXPECT_EQ(cal.startOfWeek(sh(2017, 5, 7, 10)), sh(2017, 5, 7));
    EXPECT_THROW(cal.setFirstWeekday(8), Exception);
}

TEST(CalendarTest, DaysBetweenAndDifferenceCountWholeUnits) {
    Calendar cal(kShanghai);
    // Midnight passes between these two times, yet only two hours do, so the count is of full days
    // and not of date changes.
    EXPECT_EQ(cal.daysBetween(sh(2016, 5, 13, 23), sh(2016, 5, 14, 1)), 0);
    EXPECT_EQ(cal.daysBetween(sh(2017, 5, 1), sh(2017, 5, 3)), 2);
    EXPECT_EQ(cal.daysBetween(sh(2017, 5, 3), sh(2017, 5, 1)), -2);
    // Units are taken from the largest down: one year reaches 10 February 2016, three months 10
    // May, two days 12 May at 08:00, and 1:01:59 remains.
    auto d = cal.difference(sh(2015, 2, 10, 8), sh(2016, 5, 12, 9, 1, 59));
    EXPECT_EQ(d.year, 1);
    EXPECT_EQ(d.month, 3);
    EXPECT_EQ(d.day, 2);
    EXPECT_EQ(d.hour, 1);
    EXPECT_EQ(d.minute, 1);
    EXPECT_EQ(d.second, 59);
}

TEST(DateFormatterTest, FormatsThePatternsTheAppUses) {
    // Single-digit month, day, hour, minute and second show up missing zero padding, and the 42
    // milliseconds must print as "042" under SSS.
    Date d = sh(2016, 5, 3, 9, 7, 5).addingTimeInterval(0.042);
    struct Case {
        const char* pattern;
        const char* want;
    };
    const Case cases[] = {
        {"yyyy-MM-dd", "2016-05-03"},
        {"yyyy-MM-dd HH:mm:ss", "2016-05-03 09:07:05"},
        {"HH:mm", "09:07"},
        {"MM.dd", "05.03"},
        {"dd", "03"},
        {"MM月dd日 HH:mm", "05月03日 09:07"},
        {"yyyyMMddHHmmss", "20160503090705"},
        {"yyyyMMddHHmmssSSS", "20160503090705042"},
        {"yyyy年MM月dd日", "2016年05月03日"},
        {"yyyy.MM.dd", "2016.05.03"},
        {"yyyy-MM-dd-HH:mm:ss", "2016-05-03-09:07:05"},
        {"yyyyMM", "201605"},
        {"EEE", "周二"},
        {"EEEE", "星期二"},
    };
    for (const auto& c : cases) EXPECT_EQ(fmt(c.pattern, d), c.want) << c.pattern;
    // The ISO-week year must not leak into "yyyy" around New Year.
    EXPECT_EQ(fmt("yyyy-MM-dd", sh(2019, 12, 30, 12)), "2019-12-30");
}

TEST(DateFormatterTest, ParsesLenientlyAndReportsFailuresAsNoValue) {
    // One formatter handles all the inputs below, so a failed parse must not affect a later one.
    DateFormatter day("yyyy-MM-dd", Locale("zh_CN"), kShanghai);
    EXPECT_EQ(day.dateFromString("2016-5-13"), sh(2016, 5, 13));
    EXPECT_EQ(day.dateFromString("2016-05-13"), sh(2016, 5, 13));
    EXPECT_EQ(day.dateFromString(" 2016-05-13"), sh(2016, 5, 13));  // spacing is forgiven
    // Unlike dateFromComponents, parsing doesn't roll 30 February or month 13 over. Missing
    // fields, trailing text and other separators also give no value.
    for (const char* bad : {"", "garbage", "2016-02-30", "2016-13-01", "2016-05", "2016-05-13x", "13/05/2016", "2016/05/13"})
        EXPECT_EQ(day.dateFromString(bad), std::nullopt) << bad;

    struct Case {
        const char* pattern;
        const char* text;
        Date want;
    };
    // Fields absent from the pattern default to the start of 1970 in the formatter's zone, so
    // "21:00" becomes 1 January 1970, 21:00 in Shanghai. The pattern without separators works only
    // if each field stops at its own width; a greedy year would swallow all 14 digits.
    const Case cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "2016-05-13 08:30:00", sh(2016, 5, 13, 8, 30)},
        {"yyyyMMddHHmmss", "20160513083000", sh(2016, 5, 13, 8, 30)},
        {"MM月dd日 HH:mm", "05月13日 08:30", sh(1970, 5, 13, 8, 30)},
        {"yyyy年MM月dd日", "2016年5月13日", sh(2016, 5, 13)},
        {"HH:mm", "21:00", sh(1970, 1, 1, 21)},
    };
    for (const auto& c : cases) {
        DateFormatter f(c.pattern, Locale("zh_CN"), kShanghai);
        EXPECT_EQ(f.dateFromString(c.text), c.want) << c.pattern << " " << c.text;
    }
}

TEST(DateFormatterTest, ZoneAndPatternCanChangeAndCopiesAreIndependent) {
    DateFormatter f("HH:mm", Locale("zh_CN"), TimeZone::utc());
    EXPECT_EQ(f.stringFromDate(Date(0)), "00:00");
    // The instant stays the same and only its reading moves, from 00:00 to 08:00, so nothing kept
    // from the first call may hold on to the old zone.
    f.setTimeZone(kShanghai);
    EXPECT_EQ(f.stringFromDate(Date(0)), "08:00");
    EXPECT_EQ(f.dateFormat(), "HH:mm");
    // Changing the copy's pattern must not reach the original, which is why both are formatted
    // again afterwards.
    DateFormatter copy = f;
    copy.setDateFormat("yyyy");
    EXPECT_EQ(f.stringFromDate(Date(0)), "08:00");
    EXPECT_EQ(copy.stringFromDate(Date(0)), "1970");
}
