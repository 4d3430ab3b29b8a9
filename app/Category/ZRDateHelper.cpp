#include "app/Category/ZRDateHelper.h"

#include "phone/foundation/TimeZone.h"

ZRDateHelper& ZRDateHelper::sharedHelper() {
    static ZRDateHelper helper;
    return helper;
}

void ZRDateHelper::refresh() {
    phone::TimeZone zone = phone::TimeZone::defaultTimeZone();
    if (calendar_ && zone.identifier() == zoneId_) return;
    zoneId_ = zone.identifier();
    phone::Locale locale = phone::Locale::current();
    dayFormatter_.emplace("yyyy-MM-dd", locale, zone);
    formatter_.emplace("yyyy-MM-dd HH:mm:ss", locale, zone);
    calendar_.emplace(zone);
}

phone::Calendar& ZRDateHelper::calendar() {
    refresh();
    return *calendar_;
}

std::string ZRDateHelper::dayStringWithDate(phone::Date date) {
    refresh();
    return dayFormatter_->stringFromDate(date);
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
phone::Date ZRDateHelper::endTimeCurrentDate(phone::Date d) { return rebuild(d, 0, {}, 0, 23, 59, 59); }
phone::Date ZRDateHelper::nextDayWithDate(phone::Date d) { return rebuild(d, 0, {}, 1, 0, 0, 0); }
phone::Date ZRDateHelper::monthFirstDayWithDate(phone::Date d) { return rebuild(d, 0, 1, 0, 0, 0, 0); }
phone::Date ZRDateHelper::monthLastDayWithDate(phone::Date d) { return rebuild(d, 1, 0, 0, 24, 0, 0); }
phone::Date ZRDateHelper::lastMonthFirstDayWithDate(phone::Date d) { return rebuild(d, -1, 1, 0, 0, 0, 0); }
phone::Date ZRDateHelper::nextMonthLastDayWithDate(phone::Date d) { return rebuild(d, 2, 0, 0, 24, 0, 0); }
phone::Date ZRDateHelper::threeMonthAfterDate(phone::Date d) { return rebuild(d, 3, {}, 0, {}, {}, {}); }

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

bool ZRDateHelper::dateA(phone::Date a, phone::Date b) {
    return dateIsTheSameDayThan(calendar().dateByAdding(phone::Calendar::Unit::Day, 1, beginTimeCurrentDate(a)), b);
}

bool ZRDateHelper::dateAfter(phone::Date a, phone::Date b) { return a > b; }
bool ZRDateHelper::dateBefore(phone::Date a, phone::Date b) { return a < b; }
bool ZRDateHelper::dateIsEqualOrAfter(phone::Date a, phone::Date b) { return a > b || dateIsTheSameDayThan(a, b); }
bool ZRDateHelper::dateIsEqualOrBefore(phone::Date a, phone::Date b) { return a < b || dateIsTheSameDayThan(a, b); }

std::string ZRDateHelper::weekdayStringFromDate(phone::Date date) {
    static const char* const names[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    int weekday = calendar().components(date).weekday.value_or(1);
    return names[(weekday - 1 + 7) % 7];
}

int64_t ZRDateHelper::totalDaysFrom(phone::Date from, phone::Date to) {
    int64_t days = calendar().daysBetween(from, to);
    return days == 0 ? 1 : days;
}
