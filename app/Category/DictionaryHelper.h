#pragma once
// Null-safe readers of server replies (the category on the platform's dictionary class): a
// missing key, a JSON null or a value of another type gives the documented default instead of
// failing. `dictionary` may be any JSON value; a non-object reads as empty.
#include <cstdint>
#include <optional>
#include <string>

#include "phone/foundation/Json.h"

class DictionaryHelper {
public:
    // A string itself, a number's text ("12" for 12.0), a flag as "1" / "0"; nothing otherwise.
    static std::optional<std::string> zr_stringForKey(const phone::Json& dictionary, const std::string& key);
    // The truth of a string ("true", "yes", "1"...) or number (non-zero); false otherwise.
    static bool zr_boolForKey(const phone::Json& dictionary, const std::string& key);
    // A number truncated toward zero, a string's leading integer (0 without one); -1 otherwise.
    // Values beyond the 32-bit range read as its nearest bound.
    static int32_t zr_intForKey(const phone::Json& dictionary, const std::string& key);
    // A number, a string's leading decimal number (0 without one); -1 otherwise.
    static double zr_doubleForKey(const phone::Json& dictionary, const std::string& key);
    static std::optional<phone::Json> zr_arrayForKey(const phone::Json& dictionary, const std::string& key);
    static std::optional<phone::Json> zr_dictionaryForKey(const phone::Json& dictionary, const std::string& key);

    // The resource `name` of type "plist" read as a property list; nothing when it is missing,
    // does not parse or is not a dictionary (each logged at error level).
    static std::optional<phone::Json> dictionaryWithName(const std::string& name);

    // The resource `name` of type "json" parsed (top-level fragments allowed); nothing when it
    // is missing or does not parse (both logged at error level).
    static std::optional<phone::Json> dictionaryWithJsonName(const std::string& name);

    // The text rules of the platform's string-to-value readings (phone::LenientJson), shared with
    // other helpers.
    static bool stringBoolValue(const std::string& text);
    static int32_t stringIntValue(const std::string& text);
    static double stringDoubleValue(const std::string& text);
};
