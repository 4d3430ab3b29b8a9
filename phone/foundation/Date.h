#pragma once
// A point in time: seconds since 1970-01-01 00:00:00 UTC, as a double (sub-second precision).
// Calendars, time zones and formatting live in Calendar.h / DateFormatter.h.
#include <cmath>
#include <limits>

namespace phone {

class Date {
public:
    constexpr Date() = default;
    constexpr explicit Date(double secondsSince1970) : t_(secondsSince1970) {}

    static constexpr Date fromTimeIntervalSince1970(double s) { return Date(s); }
    // The current time of the main run loop's clock (virtual under test, real otherwise).
    static Date now();
    static constexpr Date distantFuture() { return Date(64092211200.0); }  // year 4001
    static constexpr Date distantPast() { return Date(-62135769600.0); }   // year 1

    constexpr double timeIntervalSince1970() const { return t_; }
    constexpr double timeIntervalSince(Date o) const { return t_ - o.t_; }
    constexpr Date addingTimeInterval(double s) const { return Date(t_ + s); }

    constexpr bool operator==(Date o) const { return t_ == o.t_; }
    constexpr bool operator!=(Date o) const { return t_ != o.t_; }
    constexpr bool operator<(Date o) const { return t_ < o.t_; }
    constexpr bool operator<=(Date o) const { return t_ <= o.t_; }
    constexpr bool operator>(Date o) const { return t_ > o.t_; }
    constexpr bool operator>=(Date o) const { return t_ >= o.t_; }

private:
    double t_ = 0;
};

}  // namespace phone
