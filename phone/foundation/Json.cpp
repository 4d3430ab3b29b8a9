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

// Builds the parsed value as the library's own builder does, but each array and dictionary at
// once at its end, from the values gathered on a stack: a dictionary keeps its pairs in a vector
// of const keys, which the own builder grows one pair at a time, copying every key and value
// (deep) at each growth. A reply of thousands of records paid more for those copies than for
// the reading. Keys given twice keep their first place and their last value, as before.
class JsonBuilder : public nlohmann::json_sax<Json> {
public:
    Json take() { return std::move(values_.front()); }

    bool null() override { return put(Json(nullptr)); }
    bool boolean(bool v) override { return put(Json(v)); }
    bool number_integer(number_integer_t v) override { return put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return put(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return put(Json(v)); }
    bool string(string_t& v) override { return put(Json(v)); }
    bool binary(binary_t& v) override { return put(Json::binary(v)); }
    bool start_object(std::size_t) override { return open(); }
    bool key(string_t& k) override {
        keys_.push_back(k);
        return true;
    }
    bool end_object() override {
        const Open o = opens_.back();
        opens_.pop_back();
        Json object(Json::value_t::object);
        auto& pairs = object.get_ref<Json::object_t&>();
        pairs.reserve(values_.size() - o.values);
        for (size_t i = o.values, k = o.keys; i < values_.size(); ++i, ++k) pairs[std::move(keys_[k])] = std::move(values_[i]);
        values_.resize(o.values);
        keys_.resize(o.keys);
        return put(std::move(object));
    }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override {
        const Open o = opens_.back();
        opens_.pop_back();
        Json array(Json::value_t::array);
        auto& elements = array.get_ref<Json::array_t&>();
        elements.reserve(values_.size() - o.values);
        for (size_t i = o.values; i < values_.size(); ++i) elements.push_back(std::move(values_[i]));
        values_.resize(o.values);
        return put(std::move(array));
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error_ = e.what();
        return false;
    }
    // The parse's message when the text was refused.
    const std::string& error() const { return error_; }
    // Whether the parse stopped at a container opened past kJsonMaxDepth.
    bool tooDeep() const { return tooDeep_; }

private:
    struct Open {
        size_t values, keys;
    };
    bool open() {
        if (opens_.size() >= static_cast<size_t>(kJsonMaxDepth)) {
            tooDeep_ = true;
            return false;
        }
        opens_.push_back({values_.size(), keys_.size()});
        return true;
    }
    bool put(Json v) {
        values_.push_back(std::move(v));
        return true;
    }
    std::vector<Json> values_;
    std::vector<string_t> keys_;
    std::vector<Open> opens_;
    std::string error_;
    bool tooDeep_ = false;
};

}  // namespace

Json parseJsonText(std::string_view text, std::string* error) {
    if (refusesNul(text, error)) return Json(Json::value_t::discarded);
    // The builder refuses a container opened too deep as it reads, so sound text is read once.
    // Refused text is counted afterwards: too deep a nesting is what it is refused for even
    // where the parse stopped earlier at something else (brackets that are not JSON).
    auto refused = [&](const std::string& why) {
        if (error) *error = nestingDepth(text, kJsonMaxDepth) > kJsonMaxDepth ? tooDeep() : why;
        return Json(Json::value_t::discarded);
    };
    try {
        JsonBuilder builder;
        if (Json::sax_parse(text.begin(), text.end(), &builder)) return builder.take();
        if (builder.tooDeep()) {
            if (error) *error = tooDeep();
            return Json(Json::value_t::discarded);
        }
        return refused(builder.error());
    } catch (const Json::exception& e) {
        return refused(e.what());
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
