#pragma once
// The app's day arithmetic: day strings ("yyyy-MM-dd", local time: the key of a day in records,
// queries and synchronisation), date-time strings ("yyyy-MM-dd HH:mm:ss"), day and month bounds
// and day comparisons, all in the device's current calendar and time zone. Main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "phone/foundation/Calendar.h"
#include "phone/foundation/Date.h"
#include "phone/foundation/DateFormatter.h"

class ZRDateHelper {
public:
    static ZRDateHelper& sharedHelper();

    std::string dayStringWithDate(phone::Date date);
    // The day strings of `first` and of the `count - 1` days after it: element i is exactly
    // dayStringWithDate(calendar.dateByAdding(Day, i, first)). Days are stepped by calendar
    // arithmetic; only those near a change of the zone's offset go through the formatter.
    std::vector<std::string> dayStringsFrom(phone::Date first, int64_t count, const phone::Calendar& calendar);
    std::optional<phone::Date> dateWithDayString(const std::string& text);
    std::string stringWithDate(phone::Date date);
    std::optional<phone::Date> dateWithString(const std::string& text);

    phone::Date beginTimeCurrentDate(phone::Date date);       // the day at 00:00:00
    phone::Date endTimeCurrentDate(phone::Date date);         // the day at 23:59:59
    phone::Date nextDayWithDate(phone::Date date);            // the next day at 00:00:00
    phone::Date oneDayBeforeDate(phone::Date date);           // one calendar day earlier
    phone::Date sevenDaysAgoDate(phone::Date date);           // seven calendar days earlier
    phone::Date threeMonthAfterDate(phone::Date date);        // month + 3, an overflowing day rolls on
    phone::Date monthFirstDayWithDate(phone::Date date);      // 1st of the month, 00:00:00
    phone::Date monthLastDayWithDate(phone::Date date);       // exclusive end: 1st of next month
    phone::Date lastMonthFirstDayWithDate(phone::Date date);  // 1st of the previous month
    phone::Date nextMonthLastDayWithDate(phone::Date date);   // exclusive end: 1st of the month after next

    bool dateIsTheSameDayThan(phone::Date a, phone::Date b);
    // Whether `a` falls on the calendar day before `b`'s.
    bool dateA(phone::Date a, phone::Date b);
    bool dateAfter(phone::Date a, phone::Date b);   // strictly later
    bool dateBefore(phone::Date a, phone::Date b);  // strictly earlier
    bool dateIsEqualOrAfter(phone::Date a, phone::Date b);   // later, or the same day
    bool dateIsEqualOrBefore(phone::Date a, phone::Date b);  // earlier, or the same day

    std::string weekdayStringFromDate(phone::Date date);  // 周日 ... 周六
    // Whole days elapsed from `from` to `to` (negative when `to` is earlier); 0 is reported as 1.
    int64_t totalDaysFrom(phone::Date from, phone::Date to);

    // The shared calendar (the device's time zone).
    phone::Calendar& calendar();

private:
    ZRDateHelper() = default;
    // The formatters and calendar follow the device's time zone; they are rebuilt only when it
    // changes.
    void refresh();
    phone::Date rebuild(phone::Date date, int monthDelta, std::optional<int> day, int dayDelta,
                        std::optional<int> hour, std::optional<int> minute, std::optional<int> second);

    std::string zoneId_;
    std::optional<phone::DateFormatter> dayFormatter_;
    std::optional<phone::DateFormatter> formatter_;
    std::optional<phone::Calendar> calendar_;
};
