#include "app/Category/DictionaryHelper.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/PropertyList.h"

namespace {

const phone::Json* valueFor(const phone::Json& dictionary, const std::string& key) {
    if (!dictionary.is_object()) return nullptr;
    auto it = dictionary.find(key);
    if (it == dictionary.end() || it->is_null()) return nullptr;
    return &*it;
}

size_t skipSpace(const std::string& s, size_t i) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return i;
}

int32_t clampToInt32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return int32_t(v);  // truncates toward zero
}

}  // namespace

bool DictionaryHelper::stringBoolValue(const std::string& s) {
    size_t i = skipSpace(s, 0);
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < s.size() && s[i] == '0') ++i;
    if (i >= s.size()) return false;
    char c = s[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

int32_t DictionaryHelper::stringIntValue(const std::string& s) {
    size_t i = skipSpace(s, 0);
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int64_t v = 0;
    bool any = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        any = true;
        if (v <= int64_t(1) << 32) v = v * 10 + (s[i] - '0');
        ++i;
    }
    if (!any) return 0;
    return clampToInt32(double(negative ? -v : v));
}

double DictionaryHelper::stringDoubleValue(const std::string& s) {
    // The longest leading [+-]digits[.digits][e[+-]digits]; no hex, no inf or nan.
    size_t i = skipSpace(s, 0), start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            i = j;
        }
    }
    return std::strtod(s.substr(start, i - start).c_str(), nullptr);
}

std::optional<std::string> DictionaryHelper::zr_stringForKey(const phone::Json& d, const std::string& key) {
    const phone::Json* v = valueFor(d, key);
    if (!v) return std::nullopt;
    if (v->is_string()) return v->get<std::string>();
    if (v->is_boolean()) return std::string(v->get<bool>() ? "1" : "0");
    if (v->is_number()) return v->dump();
    return std::nullopt;
}

bool DictionaryHelper::zr_boolForKey(const phone::Json& d, const std::string& key) {
    const phone::Json* v = valueFor(d, key);
    if (!v) return false;
    if (v->is_string()) return stringBoolValue(v->get<std::string>());
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return v->get<double>() != 0;
    return false;
}

int32_t DictionaryHelper::zr_intForKey(const phone::Json& d, const std::string& key) {
    const phone::Json* v = valueFor(d, key);
    if (!v) return -1;
    if (v->is_string()) return stringIntValue(v->get<std::string>());
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    if (v->is_number_integer()) {
        if (v->is_number_unsigned()) return clampToInt32(double(v->get<uint64_t>()));
        int64_t i = v->get<int64_t>();
        return clampToInt32(double(i));
    }
    if (v->is_number()) return clampToInt32(v->get<double>());
    return -1;
}

double DictionaryHelper::zr_doubleForKey(const phone::Json& d, const std::string& key) {
    const phone::Json* v = valueFor(d, key);
    if (!v) return -1;
    if (v->is_string()) return stringDoubleValue(v->get<std::string>());
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    if (v->is_number()) return v->get<double>();
    return -1;
}

std::optional<phone::Json> DictionaryHelper::zr_arrayForKey(const phone::Json& d, const std::string& key) {
    const phone::Json* v = valueFor(d, key);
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
    try {
        return phone::Json::parse(phone::AppFolders::readFile(path));
    } catch (const std::exception& e) {
        phone::Logger::shared().error("json 解析异常," + name);
        phone::Logger::shared().error(e.what());
        return std::nullopt;
    }
}
