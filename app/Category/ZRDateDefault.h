#pragma once
// Millisecond timestamps, relative ages for the social lists and the short dates of schedule
// cards and of the week range. Each call makes its own formatter.
#include <cstdint>
#include <optional>
#include <string>

#include "phone/foundation/Date.h"

class ZRDateDefault {
public:
    // Now in whole milliseconds since 1970.
    static int64_t transformMillisecondForDate();
    // ms / 1000 seconds after 1970, written "yyyy-MM-dd HH:mm:ss" (calendar year).
    static std::string transformDateForMillisecond(double milliseconds);
    static std::optional<phone::Date> transformDateForString(const std::string& text);
    static std::string transformStringForDate(phone::Date date);
    // "3天前" and the like for a "yyyy-MM-dd HH:mm:ss" time; nothing for now, the future or a
    // text that does not parse.
    static std::optional<std::string> computingTimeDateString(const std::string& text);
    // "MM.dd".
    static std::string getScheduleCardDate(phone::Date date);
    // This week, Monday to Sunday: "05.01周一 ~ 05.07周日".
    static std::string getWeekTime();
};
