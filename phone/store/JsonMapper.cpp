/*
 * Turns records into JSON objects and back by walking a schema's property list, with every value
 * going through that property's accessor. Reading goes through apply, which looks up each key path
 * with find, hands the value to fromJson and then runs the set hook; writing goes through write,
 * which builds nested objects with put. The functions in detail convert single values leniently,
 * and the date ones rest on parseDate and formatDate, which interpret the same pattern letters in
 * local time. No state is kept between calls.
 */
#include "phone/store/JsonMapper.h"

#include "phone/foundation/Base64.h"
#include "phone/foundation/LenientJson.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace phone {

namespace {

// The seconds of a text that is wholly one finite number (white space around it allowed).
std::optional<double> wholeNumber(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    if (b == e) return std::nullopt;
    std::string t = s.substr(b, e - b);
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    // strtod stops at the first character it cannot use, so "2024-03-05" ends after 2024 and is
    // refused here; infinity and NaN spelled as text are refused too.
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The result points into dict, so it lives no longer than dict does. An absent key, or a
// non-object in the middle of the path, gives nullptr, whereas a key holding JSON null gives a
// valid pointer; apply depends on that difference.
const Json* find(const Json& dict, const std::vector<std::string>& path) {
    const Json* cur = &dict;
    for (const auto& k : path) {
        if (!cur->is_object()) return nullptr;
        auto it = cur->find(k);
        if (it == cur->end()) return nullptr;
        cur = &*it;
    }
    return cur;
}

// The path must have at least one key, since its last one is taken unconditionally. Paths with the
// same beginning share their objects: result.a and result.b both end up under one "result".
void put(Json& out, const std::vector<std::string>& path, Json v) {
    Json* cur = &out;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        Json& next = (*cur)[path[i]];
        // Indexing with a missing key inserts a null, which becomes an object here before the next
        // step indexes into it.
        if (!next.is_object()) next = Json::object();
        cur = &next;
    }
    (*cur)[path.back()] = std::move(v);
}

// Reads up to maxDigits digits; digits beyond the ninth are read but not counted, so no run of
// digits overflows. `scale` (when given) gets the power of ten of the digits dropped.
bool readDigits(const std::string& s, size_t& i, int maxDigits, int* value, int* dropped = nullptr) {
    int n = 0, v = 0, extra = 0;
    while (i < s.size() && n < maxDigits && std::isdigit(static_cast<unsigned char>(s[i]))) {
        if (n < 9) v = v * 10 + (s[i] - '0');
        else ++extra;
        ++i;
        ++n;
    }
    *value = v;
    if (dropped) *dropped = extra;
    return n > 0;
}

// Out-of-range and NaN dates would make the conversion to time_t undefined: they are clamped
// to some 30 million years either side of 1970 (still a year localtime_r can hold), NaN to 0.
double clampedSeconds(double seconds) {
    constexpr double kLimit = 1e15;
    if (std::isnan(seconds)) return 0;
    return std::max(-kLimit, std::min(kLimit, seconds));
}

}  // namespace

std::optional<Date> JsonMapper::parseDate(const std::string& text, const std::string& pattern) {
    std::tm tm{};
    // Fields that the pattern does not name keep these values, so "HH:mm" gives a time on 1
    // January 1970.
    tm.tm_mday = 1;
    tm.tm_year = 70;
    int ms = 0;
    size_t i = 0, p = 0;
    while (p < pattern.size()) {
        char c = pattern[p];
        size_t run = 1;
        while (p + run < pattern.size() && pattern[p + run] == c) ++run;
        if (c == '\'') {
            size_t e = pattern.find('\'', p + 1);
            if (e == std::string::npos) e = pattern.size();
            std::string lit = pattern.substr(p + 1, e - p - 1);
            if (text.compare(i, lit.size(), lit) != 0) return std::nullopt;
            i += lit.size();
            p = e + 1;
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(c))) {
            int v = 0, dropped = 0;
            // These are upper limits, not exact widths: M and MM both take one or two digits. The
            // limits are also what splits "20240305" under yyyyMMdd into 2024, 03 and 05.
            int width = c == 'y' ? (run == 2 ? 2 : 4) : c == 'S' ? static_cast<int>(run) : 2;
            if (!readDigits(text, i, width, &v, &dropped)) return std::nullopt;
            switch (c) {
                case 'y': tm.tm_year = (run == 2 ? 2000 + v : v) - 1900; break;
                case 'M': if (v < 1 || v > 12) return std::nullopt; tm.tm_mon = v - 1; break;
                case 'd': if (v < 1 || v > 31) return std::nullopt; tm.tm_mday = v; break;
                case 'H': if (v > 23) return std::nullopt; tm.tm_hour = v; break;
                case 'm': if (v > 59) return std::nullopt; tm.tm_min = v; break;
                case 's': if (v > 60) return std::nullopt; tm.tm_sec = v; break;
                // Scales the digits to thousandships by the length of the run: "5" under S is 500
                // ms, "005" under SSS is 5 ms. With ten digits under ten S, nine are counted and
                // one dropped, so 1234567890 gives 123456789 * 10^-6, cut to 123 ms.
                case 'S': ms = static_cast<int>(v * std::pow(10.0, 3 - static_cast<int>(run) + dropped)); break;
                default: return std::nullopt;
            }
            p += run;
            continue;
        }
        if (i >= text.size() || text[i] != c) return std::nullopt;
        ++i;
        ++p;
    }
    // Text left over after the pattern is a mismatch, so a date with a time does not pass as
    // "yyyy-MM-dd".
    if (i != text.size()) return std::nullopt;
    // A negative value has mktime work out whether daylight saving time applied on that date.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1) && !(tm.tm_year == 69 && tm.tm_mon == 11 && tm.tm_mday == 31)) return std::nullopt;
    return Date(static_cast<double>(t) + ms / 1000.0);
}

std::string JsonMapper::formatDate(Date date, const std::string& pattern) {
    const double secs = clampedSeconds(date.timeIntervalSince1970());
    // Rounding down, not towards zero, keeps the milliseconds non-negative before 1970: -0.25
    // becomes -1 whole second plus 750 ms.
    double whole = std::floor(secs);
    int ms = static_cast<int>(std::lround((secs - whole) * 1000));
    // A fraction such as 0.9996 rounds to 1000 ms, which has to carry into the seconds.
    if (ms >= 1000) { whole += 1; ms -= 1000; }
    std::time_t t = static_cast<std::time_t>(whole);
    std::tm tm{};
    localtime_r(&t, &tm);
    std::string out;
    size_t p = 0;
    char buf[16];
    while (p < pattern.size()) {
        char c = pattern[p];
        size_t run = 1;
        while (p + run < pattern.size() && pattern[p + run] == c) ++run;
        if (c == '\'') {
            size_t e = pattern.find('\'', p + 1);
            if (e == std::string::npos) e = pattern.size();
            out += pattern.substr(p + 1, e - p - 1);
            p = e + 1;
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(c))) {
            int v = 0, width = static_cast<int>(run);
            switch (c) {
                case 'y': v = tm.tm_year + 1900; if (run == 2) v %= 100; break;
                case 'M': v = tm.tm_mon + 1; break;
                case 'd': v = tm.tm_mday; break;
                case 'H': v = tm.tm_hour; break;
                case 'm': v = tm.tm_min; break;
                case 's': v = tm.tm_sec; break;
                // Shorter runs drop the last digits without rounding: 129 ms prints as "12" under
                // SS and "1" under S.
                case 'S': v = static_cast<int>(ms / std::pow(10.0, 3 - std::min<int>(3, width))); break;
                default: v = 0; break;
            }
            // The run's length is a minimum width: March is "3" under M and "03" under MM, while
            // November is "11" under both.
            std::snprintf(buf, sizeof buf, "%0*d", width, v);
            out += buf;
            p += run;
            continue;
        }
        out += c;
        ++p;
    }
    return out;
}

namespace detail {

std::string jsonToString(const Json& j) {
    if (auto text = LenientJson::stringValue(j)) return *text;
    // Without this case a null would be dumped as the text "null".
    if (j.is_null()) return std::string();
    return j.dump();
}

int64_t jsonToInt(const Json& j) { return LenientJson::integerValue(j).value_or(0); }

double jsonToDouble(const Json& j) { return LenientJson::doubleValue(j).value_or(0); }

bool jsonToBool(const Json& j) { return LenientJson::boolValue(j).value_or(false); }

std::optional<Date> jsonToDate(const Json& j, const std::string& pattern) {
    if (j.is_number()) return Date(j.get<double>());
    if (!j.is_string()) return std::nullopt;
    const std::string s = j.get<std::string>();
    // The declared pattern comes before the numeric reading, so "20240305" under yyyyMMdd is a day
    // and not a count of seconds. Text that misses the pattern may still be seconds, but the two
    // default patterns are tried only where none is declared.
    if (!pattern.empty())
        if (auto d = JsonMapper::parseDate(s, pattern)) return d;
    if (auto seconds = wholeNumber(s)) return Date(*seconds);
    if (pattern.empty()) {
        if (auto r = JsonMapper::parseDate(s, "yyyy-MM-dd HH:mm:ss")) return r;
        if (auto r = JsonMapper::parseDate(s, "yyyy-MM-dd")) return r;
    }
    return std::nullopt;
}

Data jsonToData(const Json& j) {
    if (j.is_binary()) return Data(j.get_binary().begin(), j.get_binary().end());
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Base64 is tried first; only text that does not decode is kept as its own bytes.
        if (auto bytes = Base64::decode(s)) return *bytes;
        return Data(s.begin(), s.end());
    }
    if (j.is_array()) {
        Data out;
        // Each element keeps its low eight bits, so 300 becomes 44 and -1 becomes 255; an element
        // that does not read as an integer becomes 0.
        for (const auto& e : j) out.push_back(static_cast<uint8_t>(jsonToInt(e)));
        return out;
    }
    return Data();
}

Json dateToJson(Date d, const std::string& pattern) {
    if (!pattern.empty()) return JsonMapper::formatDate(d, pattern);
    return d.timeIntervalSince1970();
}

Json dataToJson(const Data& d) { return Base64::encode(d); }

Json jsonFromText(const std::string& text) {
    if (text.empty()) return Json();
    Json j = parseJsonText(text);
    // A discarded value is the JSON library's mark for a failed parse; callers get null for it,
    // the same as for empty text.
    return j.is_discarded() ? Json() : j;
}

std::shared_ptr<Object> objectFromJson(const Schema& schema, const Json& j) {
    if (!j.is_object() || !schema.isStorable()) return nullptr;
    auto obj = schema.create();
    // No defaults are needed: the object is new, so a null leaves a non-optional property as
    // create() made it.
    JsonMapper::apply(schema, schema.cast(*obj), j, nullptr);
    return obj;
}

Json objectToJson(const Object& obj, int depth) {
    const Schema& s = obj.objectSchema();
    // The empty list means that names excluded by the caller of an outer write do not carry over
    // to the record written here.
    return JsonMapper::write(s, s.cast(obj), {}, depth);
}

}  // namespace detail

// Properties are set in schema order, whatever the order in dict, so a hook can run before later
// properties have their new values. An absent key skips the hook as well.
void JsonMapper::apply(const Schema& schema, void* obj, const Json& dict, const std::function<const void*()>& defaults) {
    for (const auto& p : schema.properties()) {
        if (p.jsonExcluded) continue;
        const Json* v = find(dict, p.jsonPath);
        if (!v) continue;
        if (v->is_null() && !p.optional) {
            // The defaults are asked for only when a null turns up, which lets update put off
            // building its prototype record until then. Without them the property keeps its value,
            // yet its hook still runs.
            if (defaults) p.access->copy(obj, defaults());
        } else {
            const std::string& pattern = p.jsonDateFormat.empty() ? schema.jsonDateFormat() : p.jsonDateFormat;
            p.access->fromJson(obj, *v, pattern);
        }
        schema.runSetHook(obj, p.name);
    }
}

Json JsonMapper::write(const Schema& schema, const void* obj, const std::vector<std::string>& excluding, int depth) {
    // Depths 0 to 16 are written and 17 gives null. This function passes depth on unchanged, so
    // whatever follows a link must raise it for the limit to end a cycle.
    if (depth > 16) return Json();  // links that form a cycle
    Json out = Json::object();
    for (const auto& p : schema.properties()) {
        if (p.jsonExcluded) continue;
        // Exclusion goes by the property's own name, not by its JSON key.
        if (std::find(excluding.begin(), excluding.end(), p.name) != excluding.end()) continue;
        const std::string& pattern = p.jsonDateFormat.empty() ? schema.jsonDateFormat() : p.jsonDateFormat;
        put(out, p.jsonPath, p.access->toJson(obj, pattern, depth));
    }
    return out;
}

}  // namespace phone
