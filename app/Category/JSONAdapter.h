#pragma once
// JSON text to values and back (the adapters on the platform's string, data, dictionary and
// array classes). Free of shared state; any thread.
#include <optional>
#include <string>

#include "phone/foundation/Json.h"

class JSONAdapter {
public:
    // The value parsed from the UTF-8 text (or bytes): dictionary, array, string, number or
    // null. Nothing for empty input (without parsing) or text that does not parse; the failure
    // is logged at error level as "json 解析异常,<input>" and then the parser's message.
    static std::optional<phone::Json> jsonValue(const std::string& text);
    // Compact JSON text of a dictionary or an array. Nothing for an empty one (never "{}" or
    // "[]") and for any other kind of value.
    static std::optional<std::string> jsonString(const phone::Json& value);
};
