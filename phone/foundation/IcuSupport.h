#pragma once
// Internal to phone/foundation: conversions between our types and ICU's. Not for other layers.
#include "phone/foundation/Date.h"

#include <unicode/calendar.h>
#include <unicode/unistr.h>

#include <string>

namespace phone::detail {
inline UDate toUDate(Date d) { return d.timeIntervalSince1970() * 1000.0; }
inline Date fromUDate(UDate t) { return Date(t / 1000.0); }
inline std::string toUtf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}
}  // namespace phone::detail

namespace phone::detail {
inline icu::UnicodeString fromUtf8(const std::string& s) { return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), int32_t(s.size()))); }
}  // namespace phone::detail
