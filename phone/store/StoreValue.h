#pragma once
// A value as SQLite stores it: NULL, INTEGER, REAL, TEXT or BLOB. Properties are converted to and
// from these at the database edge; snapshots of managed objects are kept in this form.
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

}  // namespace detail
}  // namespace phone
