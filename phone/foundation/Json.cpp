#include "phone/foundation/Json.h"

#include <algorithm>
#include <optional>

#include "phone/foundation/Logger.h"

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
    bool number_float(number_float_t v, const string_t& text) override {
        // A whole number the integers cannot hold keeps its digits (the library's text of the
        // number, as it came).
        if (isWholeNumberText(text)) return put(Json(text));
        return put(Json(v));
    }
    bool string(string_t& v) override { return put(Json(v)); }
    bool binary(binary_t& v) override { return put(Json::binary(v)); }
    bool start_object(std::size_t) override { return open(true); }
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
    bool start_array(std::size_t) override { return open(false); }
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
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) override {
        error_ = e.what();
        // The library's "number overflow" comes at the end of the number's text.
        if (e.id == 406 && token.size() <= position) {
            overflow_ = Overflow{position - token.size(), token.size(), std::string()};
            if (!opens_.empty() && opens_.back().object && keys_.size() - opens_.back().keys > values_.size() - opens_.back().values)
                overflow_->member = keys_.back();
        }
        return false;
    }
    // The parse's message when the text was refused.
    const std::string& error() const { return error_; }
    // Whether the parse stopped at a container opened past kJsonMaxDepth.
    bool tooDeep() const { return tooDeep_; }
    // Where the parse stopped at a number past a double's range, and the member it was the
    // value of (empty in an array).
    struct Overflow {
        size_t offset, length;
        std::string member;
    };
    const std::optional<Overflow>& overflow() const { return overflow_; }

private:
    struct Open {
        size_t values, keys;
        bool object;
    };
    static bool isWholeNumberText(const string_t& text) {
        size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
        if (i == text.size()) return false;
        for (; i < text.size(); ++i)
            if (text[i] < '0' || text[i] > '9') return false;
        return true;
    }
    bool open(bool object) {
        if (opens_.size() >= static_cast<size_t>(kJsonMaxDepth)) {
            tooDeep_ = true;
            return false;
        }
        opens_.push_back({values_.size(), keys_.size(), object});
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
    std::optional<Overflow> overflow_;
};

// Reads `text`; with `source`, a number past a double's range is written over with null in a
// copy and the copy read again, kJsonMaxNulledNumbers times at most.
Json parseJsonWithNumbers(std::string_view text, std::string* error, const std::string_view* source) {
    if (refusesNul(text, error)) return Json(Json::value_t::discarded);
    // The builder refuses a container opened too deep as it reads, so sound text is read once.
    // Refused text is counted afterwards: too deep a nesting is what it is refused for even
    // where the parse stopped earlier at something else (brackets that are not JSON).
    auto refused = [&](const std::string& why) {
        if (error) *error = nestingDepth(text, kJsonMaxDepth) > kJsonMaxDepth ? tooDeep() : why;
        return Json(Json::value_t::discarded);
    };
    std::string copy;
    std::string_view read = text;
    for (int nulled = 0;; ++nulled) {
        JsonBuilder builder;
        try {
            if (Json::sax_parse(read.begin(), read.end(), &builder)) return builder.take();
        } catch (const Json::exception& e) {
            return refused(e.what());
        }
        if (builder.tooDeep()) {
            if (error) *error = tooDeep();
            return Json(Json::value_t::discarded);
        }
        const auto& overflow = builder.overflow();
        if (!source || !overflow || nulled >= kJsonMaxNulledNumbers || overflow->length < 4 ||
            overflow->offset + overflow->length > read.size())
            return refused(builder.error());
        Logger::shared().warn(std::string(*source) + ": a number out of range at offset " + std::to_string(overflow->offset) +
                              (overflow->member.empty() ? "" : " (\"" + overflow->member + "\")") + " read as null");
        if (copy.empty()) copy.assign(text);
        copy.replace(overflow->offset, overflow->length, "null" + std::string(overflow->length - 4, ' '));
        read = copy;
    }
}

}  // namespace

Json parseJsonText(std::string_view text, std::string* error) { return parseJsonWithNumbers(text, error, nullptr); }

Json parseJsonReply(std::string_view text, std::string_view source, std::string* error) {
    return parseJsonWithNumbers(text, error, &source);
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
