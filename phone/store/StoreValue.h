#pragma once
// A value as SQLite stores it: NULL, INTEGER, REAL, TEXT or BLOB. Properties are converted to and
// from these at the database edge.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

namespace phone {

using Data = std::vector<uint8_t>;

namespace detail {

using Value = std::variant<std::monostate, int64_t, double, std::string, Data>;

inline bool valueIsNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }

// Lenient readers: a column written by an older schema may hold another storage class.
inline int64_t valueToInt(const Value& v) {
    if (auto i = std::get_if<int64_t>(&v)) return *i;
    if (auto d = std::get_if<double>(&v)) return static_cast<int64_t>(*d);
    if (auto s = std::get_if<std::string>(&v)) return std::strtoll(s->c_str(), nullptr, 10);
    return 0;
}
inline double valueToDouble(const Value& v) {
    if (auto d = std::get_if<double>(&v)) return *d;
    if (auto i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
    if (auto s = std::get_if<std::string>(&v)) return std::strtod(s->c_str(), nullptr);
    return 0;
}
inline std::string valueToString(const Value& v) {
    if (auto s = std::get_if<std::string>(&v)) return *s;
    if (auto i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    if (auto d = std::get_if<double>(&v)) return std::to_string(*d);
    if (auto b = std::get_if<Data>(&v)) return std::string(b->begin(), b->end());
    return std::string();
}
inline Data valueToData(const Value& v) {
    if (auto b = std::get_if<Data>(&v)) return *b;
    if (auto s = std::get_if<std::string>(&v)) return Data(s->begin(), s->end());
    return Data();
}

// A value seen in place, without copying text or bytes: kind is the index a Value would have
// (0 NULL, 1 INTEGER, 2 REAL, 3 TEXT, 4 BLOB); data points into the member or the row being read
// and is valid until either changes. owned holds text made on the fly (a JSON member's form).
struct ValueView {
    int kind = 0;
    int64_t i = 0;
    double d = 0;
    const void* data = nullptr;
    size_t size = 0;
    std::string owned;

    void setNull() { kind = 0; }
    void setInt(int64_t v) { kind = 1; i = v; }
    void setReal(double v) { kind = 2; d = v; }
    void setText(const char* p, size_t n) { kind = 3; data = p; size = n; }
    void setBlob(const void* p, size_t n) { kind = 4; data = p; size = n; }
    // The same value as an owned Value, for the lenient readers of other storage classes.
    Value toValue() const {
        switch (kind) {
            case 1: return i;
            case 2: return d;
            case 3: return std::string(static_cast<const char*>(data), size);
            case 4: {
                auto b = static_cast<const uint8_t*>(data);
                return Data(b, b + size);
            }
            default: return Value();
        }
    }
};

}  // namespace detail
}  // namespace phone
