/*
 * Answers day, week and month questions by handing them to one stored calendar, fetched through
 * calendar() so that it has the current default time zone. The week functions build on each other:
 * the Monday before a day serves both the month's first row and the same-week test.
 */
#include "phone/ui/CalendarDateHelper.h"

#include <cmath>

namespace phone {

CalendarDateHelper::CalendarDateHelper() { calendar_.setFirstWeekday(2); }

Calendar& CalendarDateHelper::calendar() {
    // The zone is set only when it differs, so repeated calls leave the calendar alone.
    if (!(calendar_.timeZone() == TimeZone::defaultTimeZone())) calendar_.setTimeZone(TimeZone::defaultTimeZone());
    return calendar_;
}

Date CalendarDateHelper::addToDateMonths(Date date, int64_t months) {
    return calendar().dateByAdding(Calendar::Unit::Month, months, date);
}
Date CalendarDateHelper::addToDateWeeks(Date date, int64_t weeks) {
    return calendar().dateByAdding(Calendar::Unit::Day, weeks * 7, date);
}
Date CalendarDateHelper::addToDateDays(Date date, int64_t days) {
    return calendar().dateByAdding(Calendar::Unit::Day, days, date);
}

Date CalendarDateHelper::firstDayOfMonth(Date date) { return calendar().startOfMonth(date); }

Date CalendarDateHelper::firstWeekDayOfWeek(Date date) {
    Calendar& cal = calendar();
    const int weekday = *cal.components(date).weekday;  // 1 Sunday ... 7 Saturday
    // Days since Monday: Wednesday (4) gives 2, Monday (2) gives 0 and Sunday (1) gives 6, where
    // weekday - 2 would be -1.
    const int back = weekday == 1 ? 6 : weekday - 2;
    return cal.startOfDay(cal.dateByAdding(Calendar::Unit::Day, -back, date));
}

Date CalendarDateHelper::firstWeekDayOfMonth(Date date) { return firstWeekDayOfWeek(firstDayOfMonth(date)); }

int CalendarDateHelper::numberOfWeeks(Date date) {
    Calendar& cal = calendar();
    const Date first = firstDayOfMonth(date);
    const int weekday = *cal.components(first).weekday;
    const int lead = weekday == 1 ? 6 : weekday - 2;  // days of the first row before the 1st
    const int days = cal.daysInMonth(first);
    // Adding 6 rounds up to whole rows. A 28-day month starting on Monday gives 34 / 7 = 4; a
    // 31-day month starting on Sunday gives (6 + 31 + 6) / 7 = 6.
    return (lead + days + 6) / 7;
}

bool CalendarDateHelper::dateIsTheSameDayThan(Date a, Date b) {
    // No calendar day lasts two days: dates further apart need no look at the calendar, which
    // a month page asks for each of its cells.
    constexpr double kTwoDays = 2 * 86400;
    if (std::fabs(a.timeIntervalSince1970() - b.timeIntervalSince1970()) > kTwoDays) return false;
    return calendar().isSameDay(a, b);
}

bool CalendarDateHelper::dateIsTheSameMonthThan(Date a, Date b) {
    const DateComponents ca = calendar().components(a), cb = calendar().components(b);
    return ca.year == cb.year && ca.month == cb.month;
}

bool CalendarDateHelper::dateIsTheSameWeekThan(Date a, Date b) {
    return dateIsTheSameDayThan(firstWeekDayOfWeek(a), firstWeekDayOfWeek(b));
}

bool CalendarDateHelper::dateIsEqualOrAfter(Date a, Date b) {
    // The same-day test makes 08:00 count as equal to 20:00 of that day, which comparing times
    // alone would miss.
    return dateIsTheSameDayThan(a, b) || a.timeIntervalSince1970() > b.timeIntervalSince1970();
}

DateFormatter CalendarDateHelper::createDateFormatter(const std::string& pattern) {
    // The locale and zone are taken at this call; a formatter made earlier doesn't follow later
    // changes.
    return DateFormatter(pattern, Locale(localeId_), TimeZone::defaultTimeZone());
}

}  // namespace phone
