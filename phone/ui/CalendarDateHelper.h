#pragma once
// Day arithmetic of the paging month/week calendar: a Gregorian calendar in the default time
// zone whose weeks start on Monday (a week row begins on the Monday on or before a day; a
// Sunday goes back six days). Main thread only, like the calendar it serves.
#include <cstdint>
#include <string>

#include "phone/foundation/Calendar.h"
#include "phone/foundation/Date.h"
#include "phone/foundation/DateFormatter.h"
#include "phone/foundation/TimeZone.h"

namespace phone {

class CalendarDateHelper {
public:
    CalendarDateHelper();

    // The calendar follows the default time zone at each call (a zone change takes effect at once).
    Calendar& calendar();
    const std::string& localeIdentifier() const { return localeId_; }
    void setLocaleIdentifier(std::string id) { localeId_ = std::move(id); }

    Date addToDateMonths(Date date, int64_t months);
    Date addToDateWeeks(Date date, int64_t weeks);
    Date addToDateDays(Date date, int64_t days);

    // 00:00 of the first day of the date's month.
    Date firstDayOfMonth(Date date);
    // 00:00 of the Monday on or before the date.
    Date firstWeekDayOfWeek(Date date);
    // 00:00 of the Monday on or before the first day of the date's month.
    Date firstWeekDayOfMonth(Date date);
    // How many Monday-first week rows the date's month touches (4 to 6).
    int numberOfWeeks(Date date);

    bool dateIsTheSameDayThan(Date a, Date b);
    bool dateIsTheSameMonthThan(Date a, Date b);
    bool dateIsTheSameWeekThan(Date a, Date b);
    // `a` is on the same day as `b` or on a later one.
    bool dateIsEqualOrAfter(Date a, Date b);

    // A formatter in the helper's locale and the default time zone.
    DateFormatter createDateFormatter(const std::string& pattern);

private:
    Calendar calendar_;
    std::string localeId_ = "zh_CN";
};

}  // namespace phone
