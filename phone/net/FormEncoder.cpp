/*
 * Turns a JSON parameter object into form fields and then into one percent-encoded string.
 * fields() checks the top-level type and lets flatten() walk the tree depth first, appending to a
 * single output list; encode() joins that list and escapes names and values last, so the brackets
 * flatten() adds are escaped too. Nothing is kept between calls.
 */
#include "phone/net/FormEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "phone/foundation/Error.h"
#include "phone/net/HttpError.h"

namespace phone {
namespace {

std::string scalarText(const Json& v) {
    switch (v.type()) {
    case Json::value_t::string:
        return v.get<std::string>();
    case Json::value_t::boolean:
        return v.get<bool>() ? "1" : "0";
    case Json::value_t::number_float: {
        // Whole numbers go without a fraction ("60", not "60.0"), as a number's own text reads.
        double d = v.get<double>();
        // Below 1e15 a double holds every whole number exactly, so %.0f prints it without loss, in
        // at most 15 digits and a sign. 60.0 gives 60; 2.5 fails the floor test and goes through
        // dump().
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.0f", d);
            return buf;
        }
        return v.dump();
    }
    default:
        return v.dump();
    }
}

// Recurses with the path so far as the name: {"a":{"y":2,"x":[1,null]}} gives a[x][] = 1, a[x][]
// without a value, then a[y] = 2. An empty object or array adds no field.
void flatten(const std::string& name, const Json& value, std::vector<FormEncoder::Field>& out) {
    if (value.is_object()) {
        std::vector<std::string> keys;
        keys.reserve(value.size());
        for (auto it = value.begin(); it != value.end(); ++it) keys.push_back(it.key());
        std::sort(keys.begin(), keys.end());
        for (const auto& k : keys) flatten(name.empty() ? k : name + "[" + k + "]", value.at(k), out);
    } else if (value.is_array()) {
        for (const auto& element : value) flatten(name + "[]", element, out);
    } else if (value.is_null()) {
        out.push_back({name, std::string(), false});
    } else {
        out.push_back({name, scalarText(value), true});
    }
}

bool isUnescaped(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/' || c == '?';
}

}  // namespace

std::vector<FormEncoder::Field> FormEncoder::fields(const Json& params) {
    std::vector<Field> out;
    if (params.is_null()) return out;
    if (!params.is_object())
        throw Exception(HttpError::kDomain, HttpError::BadParameters,
                        "request parameters must be a dictionary");
    flatten(std::string(), params, out);
    return out;
}

std::string FormEncoder::encode(const Json& params) {
    std::string out;
    for (const auto& f : fields(params)) {
        if (!out.empty()) out += '&';
        out += percentEscape(f.name);
        if (f.hasValue) {
            out += '=';
            out += percentEscape(f.value);
        }
    }
    return out;
}

std::string FormEncoder::percentEscape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The unsigned type keeps c >> 4 within 0..15 for bytes from 0x80 up: 0xC3 becomes %C3.
    for (unsigned char c : text) {
        if (isUnescaped(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace phone
