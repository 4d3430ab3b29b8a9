/*
 * Does calendar arithmetic by wrapping one ICU Gregorian calendar per instance. Most operations
 * first move that calendar to the given date, then read fields, add to them or ask for
 * differences, and convert the result back to a Date. Const methods therefore still change shared
 * state, which is why an instance cannot be used from two threads at once. ICU failures become
 * exceptions through check(). ICU counts months from 0 while DateComponents counts from 1, so the
 * conversion happens wherever a month crosses that border.
 */
#include "phone/foundation/Calendar.h"

#include "phone/foundation/Error.h"
#include "phone/foundation/IcuSupport.h"

#include <unicode/gregocal.h>

#include <cmath>
#include <mutex>

namespace phone {

namespace {
const char* kCalendarDomain = "phone.calendar";

UCalendarDateFields fieldOf(Calendar::Unit u) {
    switch (u) {
        case Calendar::Unit::Year: return UCAL_YEAR;
        case Calendar::Unit::Month: return UCAL_MONTH;
        case Calendar::Unit::WeekOfYear: return UCAL_WEEK_OF_YEAR;
        case Calendar::Unit::Day: return UCAL_DATE;
        case Calendar::Unit::Hour: return UCAL_HOUR_OF_DAY;
        case Calendar::Unit::Minute: return UCAL_MINUTE;
        case Calendar::Unit::Second: return UCAL_SECOND;
    }
    return UCAL_DATE;
}

// ICU warnings are negative and pass; only real errors throw, with ICU's status as the exception
// code.
void check(UErrorCode status, const char* what) {
    if (U_FAILURE(status)) throw Exception(kCalendarDomain, status, std::string(what) + ": " + u_errorName(status));
}
}  // namespace

// Holds the one ICU calendar whose current time each operation overwrites; nothing may rely on
// where an earlier call left it.
struct Calendar::Impl {
    TimeZone zone;
    std::unique_ptr<icu::Calendar> cal;

    explicit Impl(const TimeZone& z) : zone(z) {
        UErrorCode status = U_ZERO_ERROR;
        // The ICU constructor takes ownership of the new time zone, so it is not deleted here.
        cal.reset(new icu::GregorianCalendar(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(z.identifier())),
                                             icu::Locale("en_US_POSIX"), status));
        check(status, "cannot create calendar");
        cal->setFirstDayOfWeek(UCAL_MONDAY);
        // With a minimum of one day, week 1 is the week containing 1 January. With Monday weeks,
        // 31 December 2024 is thus in week 1 of week-year 2025.
        cal->setMinimalDaysInFirstWeek(1);
        // Lenient mode makes out-of-range fields roll over instead of failing, which
        // dateFromComponents depends on.
        cal->setLenient(true);
    }
    // The clone carries the week settings along and leaves the two copies independent.
    Impl(const Impl& o) : zone(o.zone), cal(o.cal->clone()) {}

    icu::Calendar& at(Date d) {
        UErrorCode status = U_ZERO_ERROR;
        cal->setTime(detail::toUDate(d), status);
        check(status, "date out of range");
        return *cal;
    }
    int get(UCalendarDateFields f) {
        UErrorCode status = U_ZERO_ERROR;
        int v = cal->get(f, status);
        check(status, "cannot read calendar field");
        return v;
    }
    Date time() {
        UErrorCode status = U_ZERO_ERROR;
        UDate t = cal->getTime(status);
        check(status, "cannot compute date");
        return detail::fromUDate(t);
    }
    // 00:00:00 of the day the calendar is on.
    Date midnight() {
        // The fields must be read before clear() wipes them. Clearing also drops hours, minutes,
        // seconds and milliseconds, so setting the date alone gives the start of the day. The
        // extended year needs no era beside it.
        int y = get(UCAL_EXTENDED_YEAR), m = get(UCAL_MONTH), d = get(UCAL_DATE);
        cal->clear();
        cal->set(UCAL_EXTENDED_YEAR, y);
        cal->set(UCAL_MONTH, m);
        cal->set(UCAL_DATE, d);
        return time();
    }
};

Calendar::Calendar() : Calendar(TimeZone::defaultTimeZone()) {}
Calendar::Calendar(const TimeZone& zone) : impl_(new Impl(zone)) {}
Calendar::Calendar(const Calendar& o) : impl_(new Impl(*o.impl_)) {}
Calendar& Calendar::operator=(const Calendar& o) {
    // The new copy is complete before reset drops the old one, so an exception while copying
    // leaves this calendar unchanged.
    if (this != &o) impl_.reset(new Impl(*o.impl_));
    return *this;
}
Calendar::~Calendar() = default;

const TimeZone& Calendar::timeZone() const { return impl_->zone; }
void Calendar::setTimeZone(const TimeZone& zone) {
    impl_->zone = zone;
    // Both the stored zone and ICU's own must change together, or timeZone() would disagree with
    // the results. ICU takes ownership of the zone passed in.
    impl_->cal->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.identifier())));
}
int Calendar::firstWeekday() const { return impl_->cal->getFirstDayOfWeek(); }
void Calendar::setFirstWeekday(int weekday) {
    if (weekday < 1 || weekday > 7) throw Exception(kCalendarDomain, 2, "weekday must be 1 to 7");
    impl_->cal->setFirstDayOfWeek(static_cast<UCalendarDaysOfWeek>(weekday));
}
int Calendar::minimumDaysInFirstWeek() const { return impl_->cal->getMinimalDaysInFirstWeek(); }
void Calendar::setMinimumDaysInFirstWeek(int days) {
    if (days < 1 || days > 7) throw Exception(kCalendarDomain, 3, "minimum days must be 1 to 7");
    impl_->cal->setMinimalDaysInFirstWeek(static_cast<uint8_t>(days));
}

DateComponents Calendar::components(Date date) const {
    impl_->at(date);
    DateComponents c;
    c.year = impl_->get(UCAL_EXTENDED_YEAR);
    c.month = impl_->get(UCAL_MONTH) + 1;
    c.day = impl_->get(UCAL_DATE);
    c.hour = impl_->get(UCAL_HOUR_OF_DAY);
    c.minute = impl_->get(UCAL_MINUTE);
    c.second = impl_->get(UCAL_SECOND);
    c.weekday = impl_->get(UCAL_DAY_OF_WEEK);
    c.weekOfYear = impl_->get(UCAL_WEEK_OF_YEAR);
    c.yearForWeekOfYear = impl_->get(UCAL_YEAR_WOY);
    return c;
}

Date Calendar::dateFromComponents(const DateComponents& c) const {
    auto& cal = *impl_->cal;
    // Without this, fields from an earlier call, milliseconds included, would leak into the
    // result.
    cal.clear();
    cal.set(UCAL_EXTENDED_YEAR, c.year.value_or(1970));
    // Month 0 becomes -1 here, which rolls back to December of the previous year.
    cal.set(UCAL_MONTH, c.month.value_or(1) - 1);
    cal.set(UCAL_DATE, c.day.value_or(1));
    cal.set(UCAL_HOUR_OF_DAY, c.hour.value_or(0));
    cal.set(UCAL_MINUTE, c.minute.value_or(0));
    cal.set(UCAL_SECOND, c.second.value_or(0));
    return impl_->time();
}

Date Calendar::dateByAdding(Unit unit, std::int64_t amount, Date date) const {
    auto& cal = impl_->at(date);
    UErrorCode status = U_ZERO_ERROR;
    // ICU adds in 32-bit steps; larger amounts go in chunks.
    while (amount != 0) {
        // Adding 3,000,000,000 seconds takes two steps: 2,147,483,647 and then 852,516,353.
        // Negative amounts are cut the same way at INT32_MIN.
        std::int64_t step = amount > INT32_MAX ? INT32_MAX : (amount < INT32_MIN ? INT32_MIN : amount);
        cal.add(fieldOf(unit), static_cast<int32_t>(step), status);
        check(status, "cannot add to date");
        amount -= step;
    }
    return impl_->time();
}

Date Calendar::startOfDay(Date date) const {
    impl_->at(date);
    return impl_->midnight();
}

Date Calendar::startOfWeek(Date date) const {
    auto& cal = impl_->at(date);
    // Days to go back to the first weekday; adding 7 keeps the value from going negative. With
    // Monday (2) first, Sunday (1) gives 6, Wednesday (4) gives 2 and Monday gives 0.
    int back = (impl_->get(UCAL_DAY_OF_WEEK) - cal.getFirstDayOfWeek() + 7) % 7;
    UErrorCode status = U_ZERO_ERROR;
    cal.add(UCAL_DATE, -back, status);
    check(status, "cannot move date");
    return impl_->midnight();
}

Date Calendar::startOfMonth(Date date) const {
    impl_->at(date);
    int y = impl_->get(UCAL_EXTENDED_YEAR), m = impl_->get(UCAL_MONTH);
    // Year and month are copied out first because dateFromComponents clears the same calendar.
    return dateFromComponents(DateComponents{y, m + 1, 1, 0, 0, 0, {}, {}, {}});
}

int Calendar::daysInMonth(Date date) const {
    auto& cal = impl_->at(date);
    UErrorCode status = U_ZERO_ERROR;
    // The maximum for the month the calendar is on, so February gives 28 or 29 depending on the
    // year.
    int n = cal.getActualMaximum(UCAL_DATE, status);
    check(status, "cannot count days");
    return n;
}

bool Calendar::isSameDay(Date a, Date b) const {
    // The days are compared in this calendar's time zone, so the same two instants may share a day
    // in one zone and not in another.
    auto ca = components(a), cb = components(b);
    return ca.year == cb.year && ca.month == cb.month && ca.day == cb.day;
}

std::int64_t Calendar::daysBetween(Date from, Date to) const {
    auto& cal = impl_->at(from);
    UErrorCode status = U_ZERO_ERROR;
    // fieldDifference also moves the calendar towards the target, which is harmless here as the
    // next operation sets its own time.
    int n = cal.fieldDifference(detail::toUDate(to), UCAL_DATE, status);
    check(status, "cannot count days");
    return n;
}

DateComponents Calendar::difference(Date from, Date to) const {
    auto& cal = impl_->at(from);
    UDate target = detail::toUDate(to);
    UErrorCode status = U_ZERO_ERROR;
    DateComponents c;
    // Each call moves the calendar forward by the units it counted, so the next sees only the
    // remainder; the order must stay from largest to smallest. From 15 January 2024 10:00 to 20
    // March 2025 12:30 gives 1 year, 2 months, 5 days, 2 hours, 30 minutes and 0 seconds.
    c.year = cal.fieldDifference(target, UCAL_YEAR, status);
    c.month = cal.fieldDifference(target, UCAL_MONTH, status);
    c.day = cal.fieldDifference(target, UCAL_DATE, status);
    c.hour = cal.fieldDifference(target, UCAL_HOUR_OF_DAY, status);
    c.minute = cal.fieldDifference(target, UCAL_MINUTE, status);
    c.second = cal.fieldDifference(target, UCAL_SECOND, status);
    // One check is enough because ICU calls do nothing once status holds an error.
    check(status, "cannot compute difference");
    return c;
}

}  // namespace phone
