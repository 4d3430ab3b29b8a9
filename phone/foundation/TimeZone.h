#pragma once
// Time zones by IANA identifier ("Asia/Shanghai") and the process's default zone.
#include "phone/foundation/Date.h"

#include <string>
#include <vector>

namespace phone {

class TimeZone {
public:
    // Throws phone::Exception for an identifier the time-zone data does not know.
    explicit TimeZone(const std::string& identifier);
    static TimeZone utc();
    // The host's zone (from TZ or /etc/localtime); UTC when it cannot be told.
    static TimeZone systemTimeZone();
    // The zone calendars and formatters use when given none: the system zone until set. Thread-safe.
    static TimeZone defaultTimeZone();
    static void setDefaultTimeZone(const TimeZone& zone);

    const std::string& identifier() const { return id_; }
    // The offset from UTC at `date`, daylight saving included.
    int secondsFromGMT(Date date) const;
    // The instants in (from, to] at which the zone's rules change (its offset from UTC, mostly),
    // in order: between two of them the offset is constant.
    std::vector<Date> offsetChangesBetween(Date from, Date to) const;

    bool operator==(const TimeZone& o) const { return id_ == o.id_; }
    bool operator!=(const TimeZone& o) const { return id_ != o.id_; }

private:
    struct Unchecked {};
    TimeZone(std::string id, Unchecked) : id_(std::move(id)) {}
    std::string id_;
};

// A locale by identifier ("zh_CN", "en_US") and the process's current locale ("zh_CN" until set).
class Locale {
public:
    explicit Locale(std::string identifier) : id_(std::move(identifier)) {}
    static Locale current();                   // thread-safe
    static void setCurrent(const Locale& locale);

    const std::string& identifier() const { return id_; }
    std::string languageCode() const;  // "zh"
    std::string countryCode() const;   // "CN"; empty when none

    bool operator==(const Locale& o) const { return id_ == o.id_; }

private:
    std::string id_;
};

}  // namespace phone
