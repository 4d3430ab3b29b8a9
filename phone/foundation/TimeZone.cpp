/*
 * Answers time-zone and locale questions through ICU while keeping only an identifier string in
 * each object. The ICU zone or locale is built again for each calculation, so values are cheap to
 * hold and compare as strings. The process-wide default zone and current locale sit in two
 * optionals behind one mutex and are filled on first read.
 */
#include "phone/foundation/TimeZone.h"

#include "phone/foundation/Error.h"
#include "phone/foundation/IcuSupport.h"

#include <unicode/basictz.h>
#include <unicode/timezone.h>
#include <unicode/tztrans.h>

#include <memory>
#include <mutex>
#include <optional>

namespace phone {

namespace {
// Guards both optionals and is not recursive: defaultTimeZone calls systemTimeZone while holding
// it, so that method must not lock it.
std::mutex& mu() {
    static std::mutex m;
    return m;
}
std::optional<TimeZone>& defaultZone() {
    static std::optional<TimeZone> z;
    return z;
}
std::optional<Locale>& currentLocale() {
    static std::optional<Locale> l;
    return l;
}
}  // namespace

TimeZone::TimeZone(const std::string& identifier) {
    std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::createTimeZone(detail::fromUtf8(identifier)));
    icu::UnicodeString id;
    tz->getID(id);
    // ICU answers an unknown identifier with the zone "Etc/Unknown", not with null, so the id has
    // to be compared.
    if (identifier.empty() || id == UNICODE_STRING_SIMPLE("Etc/Unknown"))
        throw Exception("phone.timezone", 1, "unknown time zone \"" + identifier + "\"");
    id_ = identifier;
}

TimeZone TimeZone::utc() { return TimeZone("UTC", Unchecked{}); }

TimeZone TimeZone::systemTimeZone() {
    std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    tz->getID(id);
    std::string s = detail::toUtf8(id);
    if (s.empty() || s == "Etc/Unknown") return utc();
    return TimeZone(s, Unchecked{});
}

TimeZone TimeZone::defaultTimeZone() {
    std::lock_guard<std::mutex> lk(mu());
    if (!defaultZone()) defaultZone() = systemTimeZone();
    return *defaultZone();
}

void TimeZone::setDefaultTimeZone(const TimeZone& zone) {
    std::lock_guard<std::mutex> lk(mu());
    defaultZone() = zone;
}

int TimeZone::secondsFromGMT(Date date) const {
    std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::createTimeZone(detail::fromUtf8(id_)));
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    tz->getOffset(detail::toUDate(date), false, raw, dst, status);
    if (U_FAILURE(status)) throw Exception("phone.timezone", 2, "cannot compute offset");
    // ICU reports milliseconds. New York in summer has raw -18000000 and dst 3600000, which gives
    // -14400 seconds.
    return (raw + dst) / 1000;
}

std::vector<Date> TimeZone::offsetChangesBetween(Date from, Date to) const {
    std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::createTimeZone(detail::fromUtf8(id_)));
    // Only BasicTimeZone can list transitions, hence the cast and the exception when it fails.
    auto* rules = dynamic_cast<icu::BasicTimeZone*>(tz.get());
    if (!rules) throw Exception("phone.timezone", 3, "no transitions for \"" + id_ + "\"");
    std::vector<Date> out;
    icu::TimeZoneTransition next;
    UDate at = detail::toUDate(from);
    // Passing false excludes a transition at `at` itself. This leaves out `from` and moves the
    // search on each turn; otherwise it would find the same transition again.
    while (rules->getNextTransition(at, false, next) && next.getTime() <= detail::toUDate(to)) {
        at = next.getTime();
        out.push_back(detail::fromUDate(at));
    }
    return out;
}

Locale Locale::current() {
    std::lock_guard<std::mutex> lk(mu());
    if (!currentLocale()) currentLocale() = Locale("zh_CN");
    return *currentLocale();
}

void Locale::setCurrent(const Locale& locale) {
    std::lock_guard<std::mutex> lk(mu());
    currentLocale() = locale;
}

std::string Locale::languageCode() const {
    icu::Locale l(id_.c_str());
    return l.getLanguage();
}

std::string Locale::countryCode() const {
    icu::Locale l(id_.c_str());
    return l.getCountry();
}

}  // namespace phone
