#pragma once
// JSON text from outside the program (a scene file, a server's reply, a cache on disk) read into
// a RapidJSON document. The parse is iterative, so deep nesting cannot exhaust the stack, and it
// refuses documents nested deeper than kJsonMaxDepth, so that the readers walking the tree
// recursively afterwards stay bounded too. Numbers that do not fit a double (1e400) are refused,
// so a document that parsed can also be written back.
#include <cstddef>
#include <string>

#include <rapidjson/document.h>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

namespace utils {

// Far deeper than any scene, armature or reply the engine or its server writes.
constexpr unsigned kJsonMaxDepth = 256;

// What a number that does not fit a double costs: the whole text, or that value alone, which
// then reads as null (a server's reply, where one bad member should not lose the others).
enum class JsonOutOfRange { RefuseText, NullValue };

// Out-of-range numbers read as null in one text at most; past them the text is refused.
constexpr unsigned kJsonMaxNulledNumbers = 16;

// Why a text was refused, for a caller that logs a line of its own before the reason.
struct JsonParseFailure {
    // RapidJSON's code (a refusal of depth or range stops the parser: kParseErrorTermination).
    int code = 0;
    // The line parseJsonText would have logged.
    std::string detail;
};

// Parses `length` bytes of `text` into `document`. False, with the document null and one log line
// naming `source` (a file name, a request) and the reason with its offset, when the text is not
// JSON, nests deeper than kJsonMaxDepth or holds a number out of range (with NullValue: more than
// kJsonMaxNulledNumbers of them; each one nulled gets a log line naming its member and offset).
bool parseJsonText(rapidjson::Document& document, const char* text, size_t length, const std::string& source,
                   JsonOutOfRange outOfRange = JsonOutOfRange::RefuseText);
inline bool parseJsonText(rapidjson::Document& document, const std::string& text, const std::string& source,
                          JsonOutOfRange outOfRange = JsonOutOfRange::RefuseText) {
    return parseJsonText(document, text.data(), text.size(), source, outOfRange);
}

// As above, but a refusal is not logged: it is described in `failure`.
bool parseJsonText(rapidjson::Document& document, const char* text, size_t length, const std::string& source,
                   JsonParseFailure& failure, JsonOutOfRange outOfRange = JsonOutOfRange::RefuseText);
inline bool parseJsonText(rapidjson::Document& document, const std::string& text, const std::string& source,
                          JsonParseFailure& failure, JsonOutOfRange outOfRange = JsonOutOfRange::RefuseText) {
    return parseJsonText(document, text.data(), text.size(), source, failure, outOfRange);
}

}  // namespace utils

NS_QL_END
