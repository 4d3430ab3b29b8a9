#pragma once
// Records from JSON dictionaries and back, through the key table that each record declares in its
// schema (Schema.h: jsonKeys, jsonDateFormat, jsonExclude, jsonOnSet).
//
//   auto card = phone::JsonMapper::fromJson<ZRCalendarCard>(row);        // nullptr for a non-object
//   phone::Json j = phone::JsonMapper::toJson(*user, {"passWord"});        // without the password
//
// Reading: each property is read from its server key or key path ("result.punch_date" is
// "punch_date" inside the object under "result"), or from its own name when the table has no
// entry; unknown keys are ignored, absent keys leave the property as it is. Values are coerced
// leniently: numbers sent as text and text as numbers, bool from true/false, 0/1, "0"/"1",
// "true"/"false", "yes"/"no"; dates from text in the property's pattern (default
// "yyyy-MM-dd HH:mm:ss", then "yyyy-MM-dd"), local time, or from seconds since 1970 (a number or
// numeric text); null gives the property's default value (empty for optionals). After each
// property is set, the type's jsonOnSet hook runs (setter side effects).
// Writing: every declared property that is not excluded, under its key (nested objects for key
// paths); dates as text in their pattern when one is declared, else as seconds since 1970; data
// as base64; links and lists as nested objects and arrays.
#include <memory>
#include <string>
#include <vector>

#include "phone/foundation/Json.h"
#include "phone/store/Schema.h"

namespace phone {

class JsonMapper {
public:
    template <class T>
    static std::shared_ptr<T> fromJson(const Json& dict) {
        if (!dict.is_object()) return nullptr;
        auto obj = std::make_shared<T>();
        apply(T::schema(), static_cast<void*>(obj.get()), dict, nullptr);
        return obj;
    }
    // Sets the properties that dict carries on an existing record (null gives the default).
    template <class T>
    static void update(T& record, const Json& dict) {
        if (!dict.is_object()) return;
        std::shared_ptr<T> proto;
        auto defaults = [&proto]() -> const void* {
            if (!proto) proto = std::make_shared<T>();
            return proto.get();
        };
        apply(T::schema(), static_cast<void*>(&record), dict, defaults);
    }
    // One record per element that is an object; an empty list for a non-array.
    template <class T>
    static std::vector<std::shared_ptr<T>> arrayFromJson(const Json& array) {
        std::vector<std::shared_ptr<T>> out;
        if (!array.is_array()) return out;
        for (const auto& e : array)
            if (auto o = fromJson<T>(e)) out.push_back(std::move(o));
        return out;
    }
    // The record as a JSON object, without the named properties.
    template <class T>
    static Json toJson(const T& record, const std::vector<std::string>& excluding = {}) {
        return write(T::schema(), static_cast<const void*>(&record), excluding, 0);
    }

    // Date text in a pattern of yyyy yy MM M dd d HH H mm m ss s SSS, 'quoted' text and other
    // literal characters, in the local time zone. parseDate answers nothing for a mismatch.
    static std::optional<Date> parseDate(const std::string& text, const std::string& pattern);
    static std::string formatDate(Date date, const std::string& pattern);

    // The untyped cores: obj points to an object of the schema's type.
    static void apply(const Schema& schema, void* obj, const Json& dict, const std::function<const void*()>& defaults);
    static Json write(const Schema& schema, const void* obj, const std::vector<std::string>& excluding, int depth);
};

}  // namespace phone
