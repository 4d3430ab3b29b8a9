#pragma once
// The status and message of an API reply ({"result": {"status": 1, "msg": "…"}, "data": …}).
#include <cstdint>
#include <optional>
#include <string>

#include "phone/foundation/Json.h"

class HttpStatus {
public:
    // "result"."status" as an integer (a text is read for its leading integer); -1 when "result"
    // is not an object or "status" is missing, null or neither a number nor a text.
    static int64_t statusCode(const phone::Json& reply);
    // "result"."msg" as text (a number as its text); nothing when "result" is not an object or
    // "msg" is missing or null.
    static std::optional<std::string> statusMessage(const phone::Json& reply);
};
