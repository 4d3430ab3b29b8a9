/*
 * Converts between instants, millisecond counts and text, and builds short labels relative to the
 * present: the age of a time and the range of the current week. Reading and writing full times
 * share one pattern, so text written by one method can be read by another, to whole seconds.
 */
#include "app/Category/ZRDateDefault.h"

#include <cmath>
#include <cstdio>

#include "phone/foundation/Calendar.h"
#include "phone/foundation/DateFormatter.h"

namespace {
const char* const kCommonPattern = "yyyy-MM-dd HH:mm:ss";
}

int64_t ZRDateDefault::transformMillisecondForDate() {
    return int64_t(phone::Date::now().timeIntervalSince1970() * 1000.0);
}

std::string ZRDateDefault::transformDateForMillisecond(double milliseconds) {
    return phone::DateFormatter(kCommonPattern).stringFromDate(phone::Date(milliseconds / 1000.0));
}

std::optional<phone::Date> ZRDateDefault::transformDateForString(const std::string& text) {
    return phone::DateFormatter(kCommonPattern).dateFromString(text);
}

std::string ZRDateDefault::transformStringForDate(phone::Date date) {
    return phone::DateFormatter(kCommonPattern).stringFromDate(date);
}

// Names only the largest unit that has passed: a span of 1 day and 5 hours gives "1天前".
std::optional<std::string> ZRDateDefault::computingTimeDateString(const std::string& text) {
    phone::DateFormatter formatter(kCommonPattern);
    std::optional<phone::Date> then = formatter.dateFromString(text);
    if (!then) return std::nullopt;
    // Now counts in whole seconds, as written and read back.
    std::optional<phone::Date> now = formatter.dateFromString(formatter.stringFromDate(phone::Date::now()));
    if (!now) return std::nullopt;
    // Counted from the given time to now, so a future time has no positive part and falls through
    // to the empty result.
    phone::DateComponents span = phone::Calendar().difference(*then, *now);
    // The order from year to second matters, because the loop stops at the first value of at least
    // 1: 2 months and 3 days must give "2个月前".
    const struct {
        std::optional<int> value;
        const char* unit;
    } parts[] = {
        {span.year, "年前"}, {span.month, "个月前"}, {span.day, "天前"},
        {span.hour, "小时前"}, {span.minute, "分钟前"}, {span.second, "秒钟前"},
    };
    for (const auto& p : parts) {
        if (p.value && *p.value >= 1) {
            return std::to_string(*p.value) + p.unit;
        }
    }
    return std::nullopt;
}

std::string ZRDateDefault::getScheduleCardDate(phone::Date date) {
    return phone::DateFormatter("MM.dd").stringFromDate(date);
}

std::string ZRDateDefault::getWeekTime() {
    phone::Calendar cal;
    phone::Date today = phone::Date::now();
    // Weekdays count from 1 for Sunday to 7 for Saturday; a missing one is taken as Monday.
    int weekday = cal.components(today).weekday.value_or(2);
    // Sunday closes the week instead of opening it: weekday 1 gives -6 and 0. Wednesday, weekday
    // 4, gives -2 and 4.
    int toMonday = weekday == 1 ? -6 : -(weekday - 2);
    int toSunday = weekday == 1 ? 0 : 8 - weekday;
    phone::DateFormatter formatter("MM.dd");
    // Calendar days are added instead of blocks of 86400 seconds, so a clock change within the
    // week does not shift the date.
    std::string monday = formatter.stringFromDate(cal.dateByAdding(phone::Calendar::Unit::Day, toMonday, today));
    std::string sunday = formatter.stringFromDate(cal.dateByAdding(phone::Calendar::Unit::Day, toSunday, today));
    return monday + "周一 ~ " + sunday + "周日";
}
