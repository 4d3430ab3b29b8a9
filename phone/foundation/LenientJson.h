#pragma once
// Reading a JSON value as the type the reader wants, the way the platform's number and text
// classes read one another: servers, stored records and user defaults send a number as text, a
// flag as a number, an id as either. The one set of such readings in the phone layer (the app's
// reply readers build on it). Conversions never overflow: NaN reads as 0, a value outside the
// integer range as its nearest bound. Any thread.
#include <cstdint>
#include <optional>
#include <string>

#include "phone/foundation/Json.h"

namespace phone {

class LenientJson {
public:
    // --- text: leading white space and a sign are skipped, the longest leading part that reads
    // is taken and the rest ignored
    // True for "Y", "y", "T", "t" or a digit 1–9 after leading zeros ("yes", "true", "007").
    static bool boolFromText(const std::string& text);
    // The leading integer ("42abc" 42, "4.9" 4); 0 without one.
    static int64_t integerFromText(const std::string& text);
    // The leading decimal number with its exponent ("2.5kg" 2.5, "1e3" 1000); 0 without one.
    // No hexadecimal, no "inf" or "nan".
    static double doubleFromText(const std::string& text);

    // --- JSON values: nothing for null, arrays and objects
    // A flag itself, a number's non-zero, a text by boolFromText.
    static std::optional<bool> boolValue(const Json& value);
    // A number cut toward zero, a flag as 1 or 0, a text by integerFromText.
    static std::optional<int64_t> integerValue(const Json& value);
    // A number, a flag as 1 or 0, a text by doubleFromText.
    static std::optional<double> doubleValue(const Json& value);
    // A text itself; a whole number as its integer ("12" for 12.0), any other number as its
    // shortest round-trip text; a flag as "1" or "0".
    static std::optional<std::string> stringValue(const Json& value);

    // `value` cut toward zero into the 64-bit range; NaN is 0.
    static int64_t truncated(double value);
};

}  // namespace phone
