#pragma once
// Dates to text and back by pattern ("yyyy-MM-dd HH:mm:ss", "MM月dd日 HH:mm", "EEE" for 周一),
// in a locale and time zone, on the Gregorian calendar. Not thread-safe: one instance per thread.
#include "phone/foundation/Date.h"
#include "phone/foundation/TimeZone.h"

#include <memory>
#include <optional>
#include <string>

namespace phone {

class DateFormatter {
public:
    // Uses Locale::current() and TimeZone::defaultTimeZone() unless given.
    explicit DateFormatter(const std::string& pattern = "yyyy-MM-dd HH:mm:ss");
    DateFormatter(const std::string& pattern, const Locale& locale, const TimeZone& zone);
    DateFormatter(const DateFormatter&);
    DateFormatter& operator=(const DateFormatter&);
    ~DateFormatter();

    const std::string& dateFormat() const;
    // Throws phone::Exception for a malformed pattern.
    void setDateFormat(const std::string& pattern);
    const TimeZone& timeZone() const;
    void setTimeZone(const TimeZone& zone);
    const Locale& locale() const;
    void setLocale(const Locale& locale);

    std::string stringFromDate(Date date) const;
    // Parses the whole text. Lenient about digit counts and spacing ("2016-5-13" with
    // "yyyy-MM-dd"), strict about values: "2016-02-30" or a partial match gives no value.
    std::optional<Date> dateFromString(const std::string& text) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace phone
