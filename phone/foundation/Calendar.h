#pragma once
// The Gregorian calendar in a time zone, with the week rule the app uses (weeks start on
// Monday unless set otherwise). Not thread-safe: one instance per thread.
#include "phone/foundation/Date.h"
#include "phone/foundation/TimeZone.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace phone {

// Calendar fields; months are 1-12, weekday is 1 (Sunday) to 7 (Saturday).
struct DateComponents {
    std::optional<int> year, month, day, hour, minute, second;
    std::optional<int> weekday, weekOfYear, yearForWeekOfYear;  // read only: ignored when building

    bool operator==(const DateComponents& o) const {
        return year == o.year && month == o.month && day == o.day && hour == o.hour && minute == o.minute &&
               second == o.second && weekday == o.weekday && weekOfYear == o.weekOfYear &&
               yearForWeekOfYear == o.yearForWeekOfYear;
    }
};

class Calendar {
public:
    enum class Unit { Year, Month, WeekOfYear, Day, Hour, Minute, Second };

    // Gregorian, in the default time zone, weeks from Monday, 1 day minimum in the first week.
    Calendar();
    explicit Calendar(const TimeZone& zone);
    Calendar(const Calendar&);
    Calendar& operator=(const Calendar&);
    ~Calendar();

    const TimeZone& timeZone() const;
    void setTimeZone(const TimeZone& zone);
    int firstWeekday() const;  // 1 Sunday ... 7 Saturday
    void setFirstWeekday(int weekday);
    int minimumDaysInFirstWeek() const;
    void setMinimumDaysInFirstWeek(int days);

    // Every field of `date` in this calendar (seconds truncated).
    DateComponents components(Date date) const;
    // The date of the given fields; missing fields count as 1970, January, day 1, 00:00:00.
    // Out-of-range fields roll over: day 0 is the last day of the previous month, hour 24 the
    // next day's midnight, month 13 January of the next year.
    Date dateFromComponents(const DateComponents& c) const;
    // `date` moved by `amount` units, keeping the wall-clock time; a day that the target month
    // lacks becomes its last day (31 January + 1 month = 28/29 February).
    Date dateByAdding(Unit unit, std::int64_t amount, Date date) const;

    Date startOfDay(Date date) const;
    Date startOfWeek(Date date) const;   // 00:00 of the week's first weekday
    Date startOfMonth(Date date) const;
    int daysInMonth(Date date) const;
    bool isSameDay(Date a, Date b) const;
    // Whole calendar days elapsed from `from` to `to` by wall-clock time (23:00 to 01:00 is 0;
    // negative when `to` is earlier).
    std::int64_t daysBetween(Date from, Date to) const;
    // The span from `from` to `to` split into years, months, days, hours, minutes, seconds.
    DateComponents difference(Date from, Date to) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace phone
