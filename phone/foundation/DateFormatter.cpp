/*
 * Formats and parses dates through an ICU SimpleDateFormat held behind impl_, with the pattern,
 * locale and zone it was built from kept beside it. A new pattern or locale builds the whole
 * formatter again, while a new zone is only handed to the existing one. Text crosses into ICU as
 * UTF-16 and comes back as UTF-8, and dates cross as milliseconds since 1970.
 */
#include "phone/foundation/DateFormatter.h"

#include "phone/foundation/Error.h"
#include "phone/foundation/IcuSupport.h"

#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>

namespace phone {

struct DateFormatter::Impl {
    std::string pattern;
    Locale locale;
    TimeZone zone;
    std::unique_ptr<icu::SimpleDateFormat> fmt;

    Impl(std::string p, Locale l, TimeZone z) : pattern(std::move(p)), locale(std::move(l)), zone(std::move(z)) {
        rebuild();
    }
    // The clone carries the calendar, zone and leniency settings along, so a copy needs no
    // rebuild() and shares no formatter with its source.
    Impl(const Impl& o) : pattern(o.pattern), locale(o.locale), zone(o.zone), fmt(o.fmt->clone()) {}

    void rebuild() {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale loc(locale.identifier().c_str());
        // Everything is set up on the local f and moved into fmt last, so a throw on the way
        // leaves the previous formatter in place.
        auto f = std::make_unique<icu::SimpleDateFormat>(detail::fromUtf8(pattern), loc, status);
        if (U_FAILURE(status))
            throw Exception("phone.dateformatter", status, "bad date pattern \"" + pattern + "\": " + u_errorName(status));
        auto* cal = new icu::GregorianCalendar(loc, status);
        if (U_FAILURE(status)) {
            delete cal;
            throw Exception("phone.dateformatter", status, "cannot create calendar");
        }
        cal->setFirstDayOfWeek(UCAL_MONDAY);
        f->adoptCalendar(cal);
        // The formatter keeps its zone in its calendar: set before adoptCalendar(), it would be
        // lost with the replaced one.
        f->adoptTimeZone(icu::TimeZone::createTimeZone(detail::fromUtf8(zone.identifier())));
        // Lenient about how the text is written, strict about the values it names.
        f->setLenient(true);
        // setLenient() also sets the calendar's leniency, so this must come after it.
        f->setCalendarLenient(false);
        fmt = std::move(f);
    }
};

DateFormatter::DateFormatter(const std::string& pattern)
    : DateFormatter(pattern, Locale::current(), TimeZone::defaultTimeZone()) {}
DateFormatter::DateFormatter(const std::string& pattern, const Locale& locale, const TimeZone& zone)
    : impl_(new Impl(pattern, locale, zone)) {}
DateFormatter::DateFormatter(const DateFormatter& o) : impl_(new Impl(*o.impl_)) {}
DateFormatter& DateFormatter::operator=(const DateFormatter& o) {
    if (this != &o) impl_.reset(new Impl(*o.impl_));
    return *this;
}
DateFormatter::~DateFormatter() = default;

const std::string& DateFormatter::dateFormat() const { return impl_->pattern; }
void DateFormatter::setDateFormat(const std::string& pattern) {
    std::string old = impl_->pattern;
    impl_->pattern = pattern;
    try {
        impl_->rebuild();
    } catch (...) {
        impl_->pattern = old;
        throw;
    }
}
const TimeZone& DateFormatter::timeZone() const { return impl_->zone; }
void DateFormatter::setTimeZone(const TimeZone& zone) {
    impl_->zone = zone;
    impl_->fmt->adoptTimeZone(icu::TimeZone::createTimeZone(detail::fromUtf8(zone.identifier())));
}
const Locale& DateFormatter::locale() const { return impl_->locale; }
void DateFormatter::setLocale(const Locale& locale) {
    impl_->locale = locale;
    impl_->rebuild();
}

std::string DateFormatter::stringFromDate(Date date) const {
    icu::UnicodeString out;
    impl_->fmt->format(detail::toUDate(date), out);
    return detail::toUtf8(out);
}

std::optional<Date> DateFormatter::dateFromString(const std::string& text) const {
    icu::UnicodeString u = detail::fromUtf8(text);
    if (u.isEmpty()) return std::nullopt;
    icu::ParsePosition pos(0);
    UDate t = impl_->fmt->parse(u, pos);
    // The error index stays -1 unless parsing failed. The length check catches trailing text:
    // "2016-05-13x" with "yyyy-MM-dd" stops at 10 of 11.
    if (pos.getErrorIndex() >= 0 || pos.getIndex() != u.length()) return std::nullopt;
    return detail::fromUDate(t);
}

}  // namespace phone
