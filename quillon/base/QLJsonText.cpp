#include "quillon/base/QLJsonText.h"

#include <cmath>
#include <cstdio>

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/reader.h>

#include "quillon/base/QLConsole.h"

NS_QL_BEGIN

namespace utils {

namespace {

enum class Refusal { None, TooDeep, OutOfRange };

// Hands every event on to the document while it counts the depth and checks the numbers; a
// false from here stops the reader at once.
template <typename Handler>
struct CheckingHandler {
    Handler& next;
    unsigned depth = 0;
    Refusal refusal = Refusal::None;

    bool Null() { return next.Null(); }
    bool Bool(bool b) { return next.Bool(b); }
    bool Int(int i) { return next.Int(i); }
    bool Uint(unsigned u) { return next.Uint(u); }
    bool Int64(int64_t i) { return next.Int64(i); }
    bool Uint64(uint64_t u) { return next.Uint64(u); }
    bool Double(double d) {
        if (!std::isfinite(d)) {
            refusal = Refusal::OutOfRange;
            return false;
        }
        return next.Double(d);
    }
    bool RawNumber(const char* str, rapidjson::SizeType length, bool copy) { return next.RawNumber(str, length, copy); }
    bool String(const char* str, rapidjson::SizeType length, bool copy) { return next.String(str, length, copy); }
    bool Key(const char* str, rapidjson::SizeType length, bool copy) { return next.Key(str, length, copy); }
    bool StartObject() { return enter() && next.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        --depth;
        return next.EndObject(members);
    }
    bool StartArray() { return enter() && next.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --depth;
        return next.EndArray(elements);
    }

    bool enter() {
        if (++depth <= kJsonMaxDepth) return true;
        refusal = Refusal::TooDeep;
        return false;
    }
};

}  // namespace

bool parseJsonText(rapidjson::Document& document, const char* text, size_t length, const std::string& source,
                   JsonParseFailure& failure) {
    rapidjson::ParseResult result;
    Refusal refusal = Refusal::None;
    // Populate keeps the document as it was (null) when the generator answers false.
    document.SetNull();
    auto generate = [&](rapidjson::Document& handler) {
        rapidjson::MemoryStream bytes(text ? text : "", text ? length : 0);
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(bytes);
        CheckingHandler<rapidjson::Document> checking{handler};
        rapidjson::Reader reader;
        result = reader.Parse<rapidjson::kParseIterativeFlag>(stream, checking);
        refusal = checking.refusal;
        return !result.IsError();
    };
    document.Populate(generate);
    if (!result.IsError()) return true;
    document.SetNull();
    const char* name = source.empty() ? "JSON text" : source.c_str();
    char line[512];
    switch (refusal) {
        case Refusal::TooDeep:
            snprintf(line, sizeof line, "%s: refused, nested deeper than %u levels (offset %zu)", name, kJsonMaxDepth,
                     result.Offset());
            break;
        case Refusal::OutOfRange:
            snprintf(line, sizeof line, "%s: refused, a number out of range (offset %zu)", name, result.Offset());
            break;
        case Refusal::None:
            snprintf(line, sizeof line, "%s: not JSON: %s (offset %zu)", name, rapidjson::GetParseError_En(result.Code()),
                     result.Offset());
            break;
    }
    failure.code = static_cast<int>(result.Code());
    failure.detail = line;
    return false;
}

bool parseJsonText(rapidjson::Document& document, const char* text, size_t length, const std::string& source) {
    JsonParseFailure failure;
    if (parseJsonText(document, text, length, source, failure)) return true;
    log("%s", failure.detail.c_str());
    return false;
}

}  // namespace utils

NS_QL_END
