/*
 * Reads a JSON value or a piece of text as a flag, a 64-bit integer, a double or text. The JSON
 * readers branch on the kind the value holds and hand strings to the matching text reader, which
 * works from the left and gives false or 0 when nothing readable starts the text. No state is kept
 * between calls.
 */
#include "phone/foundation/LenientJson.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace phone {

namespace {

// isspace is undefined for negative values, which bytes above 127 become where char is signed;
// hence the cast.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

size_t skipSpace(const std::string& s, size_t i) {
    while (i < s.size() && isSpace(s[i])) ++i;
    return i;
}

}  // namespace

int64_t LenientJson::truncated(double v) {
    if (std::isnan(v)) return 0;
    // 2^63 is exact in a double; anything at or beyond it (or below -2^63) saturates.
    constexpr double kLimit = 9223372036854775808.0;
    if (v >= kLimit) return std::numeric_limits<int64_t>::max();
    // -2^63 itself is in range and casts exactly, so this comparison is strict while the upper one
    // is not.
    if (v < -kLimit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

bool LenientJson::boolFromText(const std::string& s) {
    size_t i = skipSpace(s, 0);
    // One sign and then zeros are passed over, so " -03" is decided by its 3 (true) and "000" runs
    // out of text (false).
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < s.size() && s[i] == '0') ++i;
    if (i >= s.size()) return false;
    char c = s[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

int64_t LenientJson::integerFromText(const std::string& s) {
    size_t i = skipSpace(s, 0);
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // Accumulated as a negative number, whose range holds the minimum.
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    int64_t v = 0;
    bool saturated = false;
    for (; i < s.size() && isDigit(s[i]); ++i) {
        int d = s[i] - '0';
        // Tests before multiplying whether v * 10 - d would pass the minimum. With v at
        // -922337203685477580, a next digit of 8 lands exactly on the minimum, while 9 saturates.
        // Later digits are then skipped.
        if (saturated || v < (kMin + d) / 10) {
            saturated = true;
            continue;
        }
        v = v * 10 - d;
    }
    if (saturated) return negative ? kMin : std::numeric_limits<int64_t>::max();
    if (negative) return v;
    // The minimum has no positive counterpart, so "9223372036854775808" without a minus gives the
    // maximum.
    return v == kMin ? std::numeric_limits<int64_t>::max() : -v;
}

double LenientJson::doubleFromText(const std::string& s) {
    size_t i = skipSpace(s, 0), start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // The exponent counts only when a digit follows it: "2e" and "2e+" both read as 2.
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) ++j;
            i = j;
        }
    }
    // strtod sees just the scanned part, so "0x10" reads as 0 and not as hexadecimal 16.
    return std::strtod(s.substr(start, i - start).c_str(), nullptr);
}

std::optional<bool> LenientJson::boolValue(const Json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0;
    if (v.is_string()) return boolFromText(v.get_ref<const std::string&>());
    return std::nullopt;
}

std::optional<int64_t> LenientJson::integerValue(const Json& v) {
    // Must come before the integer test: is_number_integer() is also true for unsigned values, and
    // those past the signed maximum would wrap.
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        return u > uint64_t(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max() : int64_t(u);
    }
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number()) return truncated(v.get<double>());
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    if (v.is_string()) return integerFromText(v.get_ref<const std::string&>());
    return std::nullopt;
}

std::optional<double> LenientJson::doubleValue(const Json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
    if (v.is_string()) return doubleFromText(v.get_ref<const std::string&>());
    return std::nullopt;
}

std::optional<std::string> LenientJson::stringValue(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return std::string(v.get<bool>() ? "1" : "0");
    if (v.is_number_unsigned()) return std::to_string(v.get<uint64_t>());
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    if (v.is_number_float()) {
        double d = v.get<double>();
        // dump() would write 12.0 as "12.0". Below 1e15 a whole double is exact and fits the cast;
        // 1e15 and above go to dump().
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<int64_t>(d));
        return v.dump();
    }
    return std::nullopt;
}

}  // namespace phone
