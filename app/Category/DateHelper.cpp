/*
 * Turns dates into text and back, and finds the start of a week. The fixed formats and the
 * calendar come from the shared ZRDateHelper, while each call with a pattern builds its own
 * formatter.
 */
#include "app/Category/DateHelper.h"

#include <cstdio>

#include "app/Category/ZRDateHelper.h"
#include "phone/foundation/DateFormatter.h"
#include "phone/foundation/Error.h"

std::string DateHelper::dayFormatString(phone::Date date) {
    return ZRDateHelper::sharedHelper().dayStringWithDate(date);
}

std::string DateHelper::commonFormatString(phone::Date date) {
    return ZRDateHelper::sharedHelper().stringWithDate(date);
}

std::string DateHelper::stringWithFormat(phone::Date date, const std::string& pattern) {
    return phone::DateFormatter(pattern).stringFromDate(date);
}

phone::Date DateHelper::firstWeekDate(phone::Date date) {
    phone::Calendar& cal = ZRDateHelper::sharedHelper().calendar();
    phone::DateComponents c = cal.components(date);
    int weekday = c.weekday.value_or(2);
    // Weekdays count from Sunday = 1, so Sunday must go back six days to its Monday, and Wednesday
    // (4) goes back 4 - 2 = 2. A missing weekday counts as Monday.
    int back = weekday == 1 ? 6 : weekday - 2;
    phone::DateComponents built;
    built.year = c.year;
    built.month = c.month;
    // Near the start of a month this is zero or negative (Wednesday the 1st gives -1); the
    // calendar has to carry it into the previous month.
    built.day = *c.day - back;
    built.hour = 0;
    built.minute = 0;
    built.second = 0;
    return cal.dateFromComponents(built);
}

std::optional<phone::Date> DateHelper::dateFromString(const std::string& text, const std::string& pattern) {
    try {
        return phone::DateFormatter(pattern).dateFromString(text);
    } catch (const phone::Exception&) {
        return std::nullopt;  // a malformed pattern matches nothing
    }
}

std::string DateHelper::timeFormatFromSeconds(int64_t seconds) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", (long long)(seconds / 3600),
                  (long long)((seconds % 3600) / 60), (long long)(seconds % 60));
    return buf;
}
