/*
 * Reads typed values out of JSON whose shape is not guaranteed, and loads bundled resources as
 * JSON values. The keyed readers share one lookup that folds a non-object, a missing key and a
 * null into a null pointer; each reader then applies its own default. LenientJson does the scalar
 * conversions. The two loaders log a failure and return nothing, so callers have no exception to
 * expect from a missing resource.
 */
#include "app/Category/DictionaryHelper.h"

#include <limits>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/LenientJson.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/PropertyList.h"

namespace {

// The pointer leads into `dictionary` itself, so it is good only while that value lives unchanged;
// the readers below use it at once and return copies.
const phone::Json* valueFor(const phone::Json& dictionary, const std::string& key) {
    if (!dictionary.is_object()) return nullptr;
    auto it = dictionary.find(key);
    if (it == dictionary.end() || it->is_null()) return nullptr;
    return &*it;
}

// A plain narrowing would change the number entirely: 3000000000 would typically wrap to
// -1294967296, where this gives 2147483647.
int32_t clampToInt32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

}  // namespace

bool DictionaryHelper::stringBoolValue(const std::string& s) { return phone::LenientJson::boolFromText(s); }

int32_t DictionaryHelper::stringIntValue(const std::string& s) {
    return clampToInt32(phone::LenientJson::integerFromText(s));
}

double DictionaryHelper::stringDoubleValue(const std::string& s) { return phone::LenientJson::doubleFromText(s); }

std::optional<std::string> DictionaryHelper::zr_stringForKey(const phone::Json& d, const std::string& key) {
    const phone::Json* v = valueFor(d, key);
    return v ? phone::LenientJson::stringValue(*v) : std::nullopt;
}

bool DictionaryHelper::zr_boolForKey(const phone::Json& d, const std::string& key) {
    const phone::Json* v = valueFor(d, key);
    return v && phone::LenientJson::boolValue(*v).value_or(false);
}

int32_t DictionaryHelper::zr_intForKey(const phone::Json& d, const std::string& key) {
    const phone::Json* v = valueFor(d, key);
    auto n = v ? phone::LenientJson::integerValue(*v) : std::nullopt;
    // A stored -1 and a missing or unconvertible value look the same to the caller.
    return n ? clampToInt32(*n) : -1;
}

double DictionaryHelper::zr_doubleForKey(const phone::Json& d, const std::string& key) {
    const phone::Json* v = valueFor(d, key);
    return v ? phone::LenientJson::doubleValue(*v).value_or(-1) : -1;
}

std::optional<phone::Json> DictionaryHelper::zr_arrayForKey(const phone::Json& d, const std::string& key) {
    const phone::Json* v = valueFor(d, key);
    // An empty array is still returned as an array; only absence, null or another type gives
    // nothing.
    if (v && v->is_array()) return *v;
    return std::nullopt;
}

std::optional<phone::Json> DictionaryHelper::zr_dictionaryForKey(const phone::Json& d, const std::string& key) {
    const phone::Json* v = valueFor(d, key);
    if (v && v->is_object()) return *v;
    return std::nullopt;
}

std::optional<phone::Json> DictionaryHelper::dictionaryWithName(const std::string& name) {
    std::string path = phone::AppFolders::pathForResource(name, "plist");
    if (path.empty()) {
        phone::Logger::shared().error("plist resource missing: " + name + ".plist");
        return std::nullopt;
    }
    std::string error;
    auto value = phone::PropertyList::readFile(path, &error);
    if (!value) {
        phone::Logger::shared().error("plist unreadable: " + error);
        return std::nullopt;
    }
    // A property list can have an array or a scalar at its root, so the kind is checked here. The
    // JSON loader below makes no such check, and its callers must test the kind themselves.
    if (!value->is_object()) {
        phone::Logger::shared().error("plist is not a dictionary: " + name + ".plist");
        return std::nullopt;
    }
    return value;
}

std::optional<phone::Json> DictionaryHelper::dictionaryWithJsonName(const std::string& name) {
    std::string path = phone::AppFolders::pathForResource(name, "json");
    if (path.empty()) {
        // A resource the app ships: its absence is a build fault, reported without a crash.
        phone::Logger::shared().error("json resource missing: " + name + ".json");
        return std::nullopt;
    }
    std::string error;
    phone::Json value = phone::parseJsonText(phone::AppFolders::readFile(path), &error);
    // A parse failure arrives as a discarded value, so this test must come before any use of it.
    // The text "null" does parse, and returns a null value rather than nothing.
    if (value.is_discarded()) {
        phone::Logger::shared().error("json 解析异常," + name);
        phone::Logger::shared().error(error);
        return std::nullopt;
    }
    return value;
}
