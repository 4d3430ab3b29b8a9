/*
 * Answers questions about days and months in the default time zone and converts dates to and from
 * text. One shared helper keeps two formatters and a calendar, and the methods that use them first
 * pass through refresh(), which rebuilds them together when the zone changes. Most day and month
 * bounds come from one routine that takes a date apart, changes some fields and puts it together
 * again. Long runs of day texts are stepped by integer day arithmetic, checked against the
 * formatter. No lock is taken here, so calls on one helper must not overlap.
 */
#include "app/Category/ZRDateHelper.h"

#include "phone/foundation/TimeZone.h"

#include <cstdio>

namespace {
// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, and back.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    // Division truncates towards zero, so negative years are moved down first: year -1 gives -400
    // / 400 = -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the March-based year, from 0: 1 March gives 0 and 29 February gives 337 + 28 = 365.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
    // 1970-01-01 the era is 4 and doe is 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

std::string civilDayText(int64_t days) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    // Takes the leap days out before dividing by 365. On the last day of an era, 146096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would reach 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    // Month 0 is March, so 10 and 11 are January and February, which the next line moves to the
    // following calendar year.
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2);
    char buf[48];
    // The layout has to equal that of the day formatter's pattern, since dayStringsFrom compares
    // the two texts.
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d", static_cast<long long>(y), static_cast<int>(m), static_cast<int>(d));
    return buf;
}
}  // namespace

ZRDateHelper& ZRDateHelper::sharedHelper() {
    static ZRDateHelper helper;
    return helper;
}

void ZRDateHelper::refresh() {
    phone::TimeZone zone = phone::TimeZone::defaultTimeZone();
    // Only a different zone identifier leads to a rebuild; the locale is read again at that
    // moment.
    if (calendar_ && zone.identifier() == zoneId_) return;
    zoneId_ = zone.identifier();
    phone::Locale locale = phone::Locale::current();
    dayFormatter_.emplace("yyyy-MM-dd", locale, zone);
    formatter_.emplace("yyyy-MM-dd HH:mm:ss", locale, zone);
    calendar_.emplace(zone);
}

// The reference leads into the cached optional, whose calendar a later call may replace. Use it at
// once rather than storing it.
phone::Calendar& ZRDateHelper::calendar() {
    refresh();
    return *calendar_;
}

std::string ZRDateHelper::dayStringWithDate(phone::Date date) {
    refresh();
    return dayFormatter_->stringFromDate(date);
}

std::vector<std::string> ZRDateHelper::dayStringsFrom(phone::Date first, int64_t count, const phone::Calendar& calendar) {
    refresh();
    std::vector<std::string> out;
    // Returning here also keeps a negative count from becoming a huge size in the reserve below.
    if (count <= 0) return out;
    out.reserve(static_cast<size_t>(count));
    // The reference result: the formatter's own text for day i, which the stepped text must equal.
    auto formatted = [&](int64_t i) {
        return dayFormatter_->stringFromDate(calendar.dateByAdding(phone::Calendar::Unit::Day, i, first));
    };
    out.push_back(formatted(0));
    const phone::DateComponents c = calendar.components(first);
    // Day number of the first date. Its text is compared with the formatter's, which shows up
    // other digits or another calendar before any stepping starts.
    const int64_t day0 = daysFromCivil(*c.year, *c.month, *c.day);
    // Stepping holds for plain digits on the Gregorian calendar (past its 1582 switch from the
    // Julian one) in the formatter's own zone; anything else is formatted day by day.
    if (calendar.timeZone() != dayFormatter_->timeZone() || *c.year < 1600 || out[0] != civilDayText(day0)) {
        for (int64_t i = 1; i < count; ++i) out.push_back(formatted(i));
        return out;
    }
    // Adding days moves the instant by whole days and corrects it by the change of offset, so
    // within a stretch of constant offset every day lands the same number of days (0 unless
    // the offset moved by a whole day, as across the date line) from the stepped one: one
    // formatted day per stretch tells which. A day within 3 days of a change (its local day
    // and the drift of the offset fit well inside) is formatted: its wall-clock time may not
    // exist.
    constexpr double kDay = 86400, kNear = 3 * kDay;
    const double t0 = first.timeIntervalSince1970();
    // The window reaches 3 days past both ends, so that changes just before the first day or just
    // after the last one are seen by the nearness test.
    const std::vector<phone::Date> changes = calendar.timeZone().offsetChangesBetween(
        phone::Date(t0 - kNear), phone::Date(t0 + kDay * static_cast<double>(count - 1) + kNear));
    enum class Stretch { Unchecked, Stepped, Formatted } stretch = Stretch::Unchecked;
    size_t passed = 0;  // the changes at or before the day
    for (int64_t i = 1; i < count; ++i) {
        const double t = t0 + kDay * static_cast<double>(i);
        // Walks the changes forward along with the days, relying on their ascending order. Each
        // change passed opens a new stretch, whose stepping has to be checked afresh.
        while (passed < changes.size() && changes[passed].timeIntervalSince1970() <= t) {
            ++passed;
            stretch = Stretch::Unchecked;
        }
        const bool near = (passed > 0 && t - changes[passed - 1].timeIntervalSince1970() < kNear) ||
                          (passed < changes.size() && changes[passed].timeIntervalSince1970() - t < kNear);
        // A day near a change is formatted without settling the stretch; the first day clear of
        // changes does that.
        if (near || stretch == Stretch::Formatted) {
            out.push_back(formatted(i));
            continue;
        }
        std::string stepped = civilDayText(day0 + i);
        // The first clear day of a stretch is produced both ways, and the formatter's text is the
        // one kept. For 30 days with no change nearby, days 0 and 1 are formatted and the other 28
        // are stepped.
        if (stretch == Stretch::Unchecked) {
            std::string exact = formatted(i);
            stretch = exact == stepped ? Stretch::Stepped : Stretch::Formatted;
            out.push_back(std::move(exact));
            continue;
        }
        out.push_back(std::move(stepped));
    }
    return out;
}

std::optional<phone::Date> ZRDateHelper::dateWithDayString(const std::string& text) {
    refresh();
    return dayFormatter_->dateFromString(text);
}

std::string ZRDateHelper::stringWithDate(phone::Date date) {
    refresh();
    return formatter_->stringFromDate(date);
}

std::optional<phone::Date> ZRDateHelper::dateWithString(const std::string& text) {
    refresh();
    return formatter_->dateFromString(text);
}

// Builds a new date from the fields of `date` in the default zone. An empty optional keeps the
// field, and the deltas are added without any clamping, so the calendar has to carry out-of-range
// values: December plus one month is month 13, January of the next year. Fractions of a second are
// not carried over.
phone::Date ZRDateHelper::rebuild(phone::Date date, int monthDelta, std::optional<int> day, int dayDelta,
                                  std::optional<int> hour, std::optional<int> minute,
                                  std::optional<int> second) {
    phone::Calendar& cal = calendar();
    phone::DateComponents c = cal.components(date);
    phone::DateComponents built;
    built.year = c.year;
    built.month = *c.month + monthDelta;
    built.day = (day ? *day : *c.day) + dayDelta;
    built.hour = hour ? hour : c.hour;
    built.minute = minute ? minute : c.minute;
    built.second = second ? second : c.second;
    return cal.dateFromComponents(built);
}

phone::Date ZRDateHelper::beginTimeCurrentDate(phone::Date d) { return rebuild(d, 0, {}, 0, 0, 0, 0); }
// Ends on the last whole second of the day, not on the next midnight.
phone::Date ZRDateHelper::endTimeCurrentDate(phone::Date d) { return rebuild(d, 0, {}, 0, 23, 59, 59); }
phone::Date ZRDateHelper::nextDayWithDate(phone::Date d) { return rebuild(d, 0, {}, 1, 0, 0, 0); }
phone::Date ZRDateHelper::monthFirstDayWithDate(phone::Date d) { return rebuild(d, 0, 1, 0, 0, 0, 0); }
// Day 0 of the following month is the last day of this one. For 10 February 2024 that is 29
// February, and hour 24 carries it to 1 March 00:00, the instant at which the month ends.
phone::Date ZRDateHelper::monthLastDayWithDate(phone::Date d) { return rebuild(d, 1, 0, 0, 24, 0, 0); }
phone::Date ZRDateHelper::lastMonthFirstDayWithDate(phone::Date d) { return rebuild(d, -1, 1, 0, 0, 0, 0); }
phone::Date ZRDateHelper::nextMonthLastDayWithDate(phone::Date d) { return rebuild(d, 2, 0, 0, 24, 0, 0); }
// Keeps the day number and the time of day, so a day the target month lacks carries over: 30
// November gives 30 February, which lands in early March.
phone::Date ZRDateHelper::threeMonthAfterDate(phone::Date d) { return rebuild(d, 3, {}, 0, {}, {}, {}); }

// Keeps the time of day, unlike nextDayWithDate, which lands on midnight.
phone::Date ZRDateHelper::oneDayBeforeDate(phone::Date d) {
    return calendar().dateByAdding(phone::Calendar::Unit::Day, -1, d);
}

phone::Date ZRDateHelper::sevenDaysAgoDate(phone::Date d) {
    return calendar().dateByAdding(phone::Calendar::Unit::Day, -7, d);
}

bool ZRDateHelper::dateIsTheSameDayThan(phone::Date a, phone::Date b) {
    phone::DateComponents x = calendar().components(a), y = calendar().components(b);
    return x.year == y.year && x.month == y.month && x.day == y.day;
}

// Tells whether b falls on the calendar day after a. With a on 3 May at 18:00, any time on 4 May
// is true, and 3 May or 5 May is false.
bool ZRDateHelper::dateA(phone::Date a, phone::Date b) {
    return dateIsTheSameDayThan(calendar().dateByAdding(phone::Calendar::Unit::Day, 1, beginTimeCurrentDate(a)), b);
}

bool ZRDateHelper::dateAfter(phone::Date a, phone::Date b) { return a > b; }
bool ZRDateHelper::dateBefore(phone::Date a, phone::Date b) { return a < b; }
// Equality here means the same calendar day, not the same instant: 08:00 counts as equal or after
// 20:00 of that day, although dateAfter says no.
bool ZRDateHelper::dateIsEqualOrAfter(phone::Date a, phone::Date b) { return a > b || dateIsTheSameDayThan(a, b); }
bool ZRDateHelper::dateIsEqualOrBefore(phone::Date a, phone::Date b) { return a < b || dateIsTheSameDayThan(a, b); }

std::string ZRDateHelper::weekdayStringFromDate(phone::Date date) {
    static const char* const names[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    int weekday = calendar().components(date).weekday.value_or(1);
    // Weekday 1 is Sunday, index 0 in the table; adding 7 keeps the index from going negative if
    // the weekday were 0.
    return names[(weekday - 1 + 7) % 7];
}

int64_t ZRDateHelper::totalDaysFrom(phone::Date from, phone::Date to) {
    int64_t days = calendar().daysBetween(from, to);
    // The result is never 0, since an empty span counts as one day. A negative count passes
    // through unchanged.
    return days == 0 ? 1 : days;
}
