#pragma once
// JSON values of the phone layer: dictionaries keep the order their keys were inserted in,
// which the request envelope and some replies rely on.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace phone {
using Json = nlohmann::ordered_json;

// Far deeper than any reply, settings file or record the app reads or writes. A value's copy,
// comparison and dump recurse once per level, so text from outside nested deeper than this is
// refused before it becomes a value.
constexpr int kJsonMaxDepth = 256;

// Parses JSON text that came from outside the program (a server's reply, a file on disk). The
// parse itself is iterative. Answers a discarded value (`is_discarded()`) when the text is not
// JSON, nests deeper than kJsonMaxDepth or holds a number past a double's range (1e400); `error`,
// when given, then says why and where. A whole number past 64 bits (an id: as a double its
// neighbours would read the same) is kept as the text of its digits.
Json parseJsonText(std::string_view text, std::string* error = nullptr);

// Numbers past a double's range read as null in one reply at most; past them it is refused.
constexpr int kJsonMaxNulledNumbers = 16;

// A server's reply, read as parseJsonText reads text, but a number past a double's range reads
// as null, the rest kept: one bad member does not lose the others. Each such number gets a log
// line naming `source` (the request), its member and its offset.
Json parseJsonReply(std::string_view text, std::string_view source, std::string* error = nullptr);

// The same for a dictionary of separate values (a settings store): a value of a top-level key
// that nests too deep is dropped alone and its key listed in `dropped`; the rest is kept. A
// discarded value when the text is not JSON or not a dictionary.
Json parseJsonDictionary(std::string_view text, std::vector<std::string>& dropped, std::string* error = nullptr);
}  // namespace phone
