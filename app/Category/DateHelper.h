#pragma once
// Formatting and week helpers on dates (the category on the platform's date class).
#include <cstdint>
#include <optional>
#include <string>

#include "phone/foundation/Date.h"

class DateHelper {
public:
    // The day string "yyyy-MM-dd" and the "yyyy-MM-dd HH:mm:ss" text, through ZRDateHelper.
    static std::string dayFormatString(phone::Date date);
    static std::string commonFormatString(phone::Date date);
    // The date written with a formatter of `pattern` (current locale and time zone).
    static std::string stringWithFormat(phone::Date date, const std::string& pattern);
    // Monday 00:00:00 of the week holding the date; weeks run Monday to Sunday.
    static phone::Date firstWeekDate(phone::Date date);
    // The text parsed with a formatter of `pattern`; nothing when it does not parse.
    static std::optional<phone::Date> dateFromString(const std::string& text, const std::string& pattern);
    // "hh:mm:ss" with at least two digits each: 3725 gives "01:02:05", 360000 "100:00:00".
    static std::string timeFormatFromSeconds(int64_t seconds);
};
