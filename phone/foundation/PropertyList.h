#pragma once
// XML property lists read into and written from phone::Json.
//
// A document is <plist> holding one value: <dict> (<key>/value pairs, key order kept; a repeated
// key keeps its first place and its last value), <array>, <string>, <integer>, <real>, <true/>,
// <false/>, <date> (read as its ISO 8601 text) and <data> (read as its base64 text, white space
// removed). Written back, a JSON string is always a <string>, so dates and data come back as
// strings. JSON null has no property-list form and is refused by the writer. A string or key
// holding a control character other than tab, LF and CR is refused by the writer and by the
// reader alike: XML cannot carry it, not even as a character reference.
//
// Nothing throws: a failure returns nullopt / false and, when `error` is given, a one-line
// description (with the line number for malformed input).
#include <optional>
#include <string>

#include "phone/foundation/Json.h"

namespace phone {

class PropertyList {
public:
    static std::optional<Json> parse(const std::string& text, std::string* error = nullptr);
    // Reads and parses the file; a missing or unreadable file is an error too.
    static std::optional<Json> readFile(const std::string& path, std::string* error = nullptr);
    // Writes `value` as a property list through a temporary file renamed over `path` (readers see
    // the old or the new file, never a part). The parent folder is created when missing.
    static bool writeFile(const std::string& path, const Json& value, std::string* error = nullptr);
};

}  // namespace phone
