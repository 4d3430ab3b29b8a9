#include "phone/foundation/Json.h"

#include <algorithm>

namespace phone {

namespace {

// The deepest nesting of arrays and objects in the text, counted up to `limit + 1` at most;
// brackets inside strings do not count. Text that is not JSON may count anything: the parse
// that follows refuses it.
int nestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c == '"') {
            for (++i; i < n && text[i] != '"'; ++i) {
                if (text[i] == '\\') ++i;
            }
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) break;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

std::string tooDeep() { return "nested deeper than " + std::to_string(kJsonMaxDepth) + " levels"; }

// The parser takes a NUL byte for the end of the text and would keep what came before it; JSON
// allows none anywhere, so a text holding one is refused whole.
bool refusesNul(std::string_view text, std::string* error) {
    size_t at = text.find('\0');
    if (at == std::string_view::npos) return false;
    if (error) *error = "a NUL byte at offset " + std::to_string(at);
    return true;
}

}  // namespace

Json parseJsonText(std::string_view text, std::string* error) {
    if (refusesNul(text, error)) return Json(Json::value_t::discarded);
    if (nestingDepth(text, kJsonMaxDepth) > kJsonMaxDepth) {
        if (error) *error = tooDeep();
        return Json(Json::value_t::discarded);
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
        return Json(Json::value_t::discarded);
    }
}

Json parseJsonDictionary(std::string_view text, std::vector<std::string>& dropped, std::string* error) {
    if (refusesNul(text, error)) return Json(Json::value_t::discarded);
    if (nestingDepth(text, kJsonMaxDepth) <= kJsonMaxDepth) {
        Json value = parseJsonText(text, error);
        if (!value.is_discarded() && !value.is_object()) {
            if (error) *error = "not a JSON object";
            return Json(Json::value_t::discarded);
        }
        return value;
    }
    // The slow road, for a damaged store only: the parser's callback sees each container open
    // with its depth (the store's own dictionary at 0), and one that opens too deep is not built.
    // The parser keeps its own stack, so skipping costs no recursion either.
    std::string key;
    auto note = [&](int depth, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::key && depth == 1) key = parsed.get<std::string>();
        bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (opens && depth >= kJsonMaxDepth) {
            if (std::find(dropped.begin(), dropped.end(), key) == dropped.end()) dropped.push_back(key);
            return false;
        }
        return true;
    };
    Json value;
    try {
        value = Json::parse(text.begin(), text.end(), note);
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
        dropped.clear();
        return Json(Json::value_t::discarded);
    }
    if (!value.is_object()) {
        if (error) *error = "not a JSON object";
        dropped.clear();
        return Json(Json::value_t::discarded);
    }
    for (const std::string& k : dropped) value.erase(k);
    return value;
}

}  // namespace phone
