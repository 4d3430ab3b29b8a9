/*
 * Converts between JSON text and values, logging what fails to convert and returning nothing
 * instead of throwing.
 */
#include "app/Category/JSONAdapter.h"

#include "phone/foundation/Logger.h"

std::optional<phone::Json> JSONAdapter::jsonValue(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::string error;
    phone::Json value = phone::parseJsonText(text, &error);
    if (value.is_discarded()) {
        phone::Logger::shared().error("json 解析异常," + text);
        phone::Logger::shared().error(error);
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> JSONAdapter::jsonString(const phone::Json& value) {
    // A null value and the scalars stop here too, since only objects and arrays are written.
    if ((!value.is_object() && !value.is_array()) || value.empty()) return std::nullopt;
    try {
        // Invalid UTF-8 inside a string cannot be written as JSON text.
        return value.dump();
    } catch (const std::exception& e) {
        // The replace handler substitutes the invalid bytes, so logging the value does not throw
        // the same error again.
        phone::Logger::shared().error("json 解析异常," + value.dump(-1, ' ', false, phone::Json::error_handler_t::replace));
        phone::Logger::shared().error(e.what());
        return std::nullopt;
    }
}
