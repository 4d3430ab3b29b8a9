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
// JSON or nests deeper than kJsonMaxDepth; `error`, when given, then says why and where.
Json parseJsonText(std::string_view text, std::string* error = nullptr);

// The same for a dictionary of separate values (a settings store): a value of a top-level key
// that nests too deep is dropped alone and its key listed in `dropped`; the rest is kept. A
// discarded value when the text is not JSON or not a dictionary.
Json parseJsonDictionary(std::string_view text, std::vector<std::string>& dropped, std::string* error = nullptr);
}  // namespace phone
