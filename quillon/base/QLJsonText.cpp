#include "quillon/base/QLJsonText.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include "quillon/base/QLConsole.h"

NS_QL_BEGIN

namespace utils {

namespace {

enum class Refusal { None, TooDeep, OutOfRange, NulByte, BrokenMark, LoneSurrogate };

// The reader checks the text's own bytes but writes an escaped lone surrogate ("\\uDC00") as
// the three bytes of its code point, which are not UTF-8: a string holding one is refused, as
// those bytes would be in the text.
bool holdsSurrogate(const char* str, rapidjson::SizeType length) {
    for (rapidjson::SizeType i = 0; i + 1 < length; ++i)
        if (static_cast<unsigned char>(str[i]) == 0xED && static_cast<unsigned char>(str[i + 1]) >= 0xA0) return true;
    return false;
}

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
    bool String(const char* str, rapidjson::SizeType length, bool copy) {
        return text(str, length) && next.String(str, length, copy);
    }
    bool Key(const char* str, rapidjson::SizeType length, bool copy) {
        return text(str, length) && next.Key(str, length, copy);
    }
    bool text(const char* str, rapidjson::SizeType length) {
        if (!holdsSurrogate(str, length)) return true;
        refusal = Refusal::LoneSurrogate;
        return false;
    }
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

namespace {

struct ParseOutcome {
    rapidjson::ParseResult result;
    Refusal refusal = Refusal::None;
};

ParseOutcome parseOnce(rapidjson::Document& document, const char* text, size_t length) {
    ParseOutcome outcome;
    // Populate keeps the document as it was (null) when the generator answers false.
    document.SetNull();
    if (!text) text = "";
    // The reader takes a NUL byte for the end and would keep what came before it; JSON allows
    // none anywhere.
    if (const void* nul = std::memchr(text, '\0', length)) {
        outcome.refusal = Refusal::NulByte;
        outcome.result.Set(rapidjson::kParseErrorDocumentRootNotSingular, static_cast<const char*>(nul) - text);
        return outcome;
    }
    // A whole byte-order mark is skipped; the start of one is not JSON.
    size_t start = 0;
    if (length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
        start = 3;
    } else if (length > 0 && static_cast<unsigned char>(text[0]) == 0xEF) {
        outcome.refusal = Refusal::BrokenMark;
        outcome.result.Set(rapidjson::kParseErrorValueInvalid, 0);
        return outcome;
    }
    auto generate = [&](rapidjson::Document& handler) {
        rapidjson::MemoryStream stream(text + start, length - start);
        CheckingHandler<rapidjson::Document> checking{handler};
        rapidjson::Reader reader;
        outcome.result = reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(stream, checking);
        if (outcome.result.IsError()) outcome.result.Set(outcome.result.Code(), outcome.result.Offset() + start);
        outcome.refusal = checking.refusal;
        return !outcome.result.IsError();
    };
    document.Populate(generate);
    return outcome;
}

bool outOfRange(const ParseOutcome& o) {
    return o.refusal == Refusal::OutOfRange || o.result.Code() == rapidjson::kParseErrorNumberTooBig;
}

bool isNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// The member name before the value at `at` ("name": 1e999), empty for an array's element.
std::string memberBefore(const std::string& text, size_t at) {
    size_t i = at;
    auto skipSpace = [&] {
        while (i > 0 && (text[i - 1] == ' ' || text[i - 1] == '\t' || text[i - 1] == '\n' || text[i - 1] == '\r')) --i;
    };
    skipSpace();
    if (i == 0 || text[i - 1] != ':') return std::string();
    --i;
    skipSpace();
    if (i == 0 || text[i - 1] != '"') return std::string();
    size_t close = --i;
    while (i > 0 && !(text[i - 1] == '"' && (i < 2 || text[i - 2] != '\\'))) --i;
    if (i == 0) return std::string();
    return text.substr(i, close - i);
}

}  // namespace

bool parseJsonText(rapidjson::Document& document, const char* text, size_t length, const std::string& source,
                   JsonParseFailure& failure, JsonOutOfRange outOfRangeNumbers) {
    const char* name = source.empty() ? "JSON text" : source.c_str();
    ParseOutcome outcome = parseOnce(document, text, length);
    if (!outcome.result.IsError()) return true;
    if (outOfRangeNumbers == JsonOutOfRange::NullValue && outOfRange(outcome)) {
        // Each out-of-range number is written over with null in a copy and the text read again,
        // a bounded number of times.
        std::string copy(text, length);
        for (unsigned nulled = 0; nulled < kJsonMaxNulledNumbers && outOfRange(outcome); ++nulled) {
            size_t at = outcome.result.Offset();
            size_t end = at;
            while (end < copy.size() && isNumberChar(copy[end])) ++end;
            if (end - at < 4) break;  // no number long enough to overflow starts there
            std::string member = memberBefore(copy, at);
            log("%s: a number out of range at offset %zu%s%s%s read as null", name, at, member.empty() ? "" : " (\"",
                member.c_str(), member.empty() ? "" : "\")");
            copy.replace(at, end - at, std::string("null") + std::string(end - at - 4, ' '));
            outcome = parseOnce(document, copy.data(), copy.size());
            if (!outcome.result.IsError()) return true;
        }
    }
    document.SetNull();
    char line[512];
    switch (outcome.refusal) {
        case Refusal::TooDeep:
            snprintf(line, sizeof line, "%s: refused, nested deeper than %u levels (offset %zu)", name, kJsonMaxDepth,
                     outcome.result.Offset());
            break;
        case Refusal::OutOfRange:
            snprintf(line, sizeof line, "%s: refused, a number out of range (offset %zu)", name,
                     outcome.result.Offset());
            break;
        case Refusal::NulByte:
            snprintf(line, sizeof line, "%s: refused, a NUL byte at offset %zu", name, outcome.result.Offset());
            break;
        case Refusal::BrokenMark:
            snprintf(line, sizeof line, "%s: not JSON: an incomplete byte-order mark (offset 0)", name);
            break;
        case Refusal::LoneSurrogate:
            snprintf(line, sizeof line, "%s: not JSON: a string holds a lone surrogate (offset %zu)", name,
                     outcome.result.Offset());
            break;
        case Refusal::None:
            snprintf(line, sizeof line, "%s: not JSON: %s (offset %zu)", name,
                     rapidjson::GetParseError_En(outcome.result.Code()), outcome.result.Offset());
            break;
    }
    failure.code = static_cast<int>(outcome.result.Code());
    failure.detail = line;
    return false;
}

bool parseJsonText(rapidjson::Document& document, const char* text, size_t length, const std::string& source,
                   JsonOutOfRange outOfRangeNumbers) {
    JsonParseFailure failure;
    if (parseJsonText(document, text, length, source, failure, outOfRangeNumbers)) return true;
    log("%s", failure.detail.c_str());
    return false;
}

}  // namespace utils

NS_QL_END
