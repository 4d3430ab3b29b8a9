/*
 * Digs the status and message out of a reply's "result" object, checking the kind at each level so
 * that a malformed reply gives a default.
 */
#include "app/Category/HttpStatus.h"

#include "app/Category/DictionaryHelper.h"

int64_t HttpStatus::statusCode(const phone::Json& reply) {
    if (!reply.is_object()) return -1;
    auto result = reply.find("result");
    if (result == reply.end() || !result->is_object()) return -1;
    auto status = result->find("status");
    if (status == result->end()) return -1;
    // "12abc" gives 12, and a text without a leading integer gives 0, not the -1 of a missing
    // status.
    if (status->is_string()) return DictionaryHelper::stringIntValue(status->get<std::string>());
    if (status->is_boolean()) return status->get<bool>() ? 1 : 0;
    if (status->is_number()) return DictionaryHelper::zr_intForKey(*result, "status");
    return -1;
}

std::optional<std::string> HttpStatus::statusMessage(const phone::Json& reply) {
    if (!reply.is_object()) return std::nullopt;
    auto result = reply.find("result");
    if (result == reply.end() || !result->is_object()) return std::nullopt;
    auto msg = result->find("msg");
    if (msg == result->end() || msg->is_null()) return std::nullopt;
    if (msg->is_string()) return msg->get<std::string>();
    // Non-text values are written as JSON, so 5 becomes "5" and an object its compact text.
    return msg->dump();
}
