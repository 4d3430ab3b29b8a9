/*
 * Converts property lists to engine values and back. parse looks at the first bytes to pick one of
 * three readers (binary, old ASCII or XML), and serialize writes XML. The readers recurse through
 * nested containers with a depth limit, and usually leave out an entry that has no engine value
 * instead of failing the whole list. Text that XML cannot carry is different: it raises a
 * `refused` flag that is passed through the recursion and rejects the complete document. White
 * space needs care in both directions, so reader and writer share the helpers that turn it into
 * character references.
 */
#include "quillon/platform/apple/QLPropertyList.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "quillon/platform/QLPlatformAssert.h"

NS_QL_BEGIN

namespace plist {

namespace {

// Nesting deeper than this is treated as malformed (also guards binary lists with cycles).
constexpr int kMaxDepth = 512;

// ------------------------------------------------------------------ XML

bool parseXmlInteger(const char* text, int64_t& out) {
    // GetText gives null for an empty element, which counts as no number here.
    if (!text) return false;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
    if (!*text) return false;
    // strtoll and strtoull set errno only on failure, so an old ERANGE would otherwise be taken
    // for this call's result.
    errno = 0;
    char* end = nullptr;
    if (text[0] == '-') {
        // Base 0 accepts a 0x prefix, so 0x1F reads as 31.
        const long long v = std::strtoll(text, &end, 0);
        if (errno == ERANGE) return false;
        out = v;
    } else {
        // The unsigned parser covers the range above INT64_MAX: 18446744073709551615 is accepted
        // and becomes -1.
        const unsigned long long v = std::strtoull(text, &end, 0);
        if (errno == ERANGE) return false;
        out = int64_t(v);  // values above INT64_MAX keep their bit pattern, as stored lists do
    }
    while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
    // Something other than white space after the digits refuses the text, so 12abc is no number.
    // Text without digits fails here too, because end then still points at its first character.
    return end && *end == '\0';
}

// XML 1.0 carries no C0 control character but tab, LF and CR, not even as a character
// reference: the writer refuses text holding one, and the XML reader refuses the document.
bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// tinyxml2 drops a text made only of white space, even when told to keep white space, so a
// string such as " " or "\n" would read back empty: written as character references it stays.
bool blankText(const std::string& s) {
    // An empty string needs no references; it reads back empty anyway.
    if (s.empty()) return false;
    for (char c : s)
        if (!isXmlSpace(c)) return false;
    return true;
}

// `asRead`: line ends as an XML reader takes them (CR LF and CR alone read as LF).
void blankAsReferences(std::string& out, const char* p, size_t n, bool asRead = false) {
    for (size_t i = 0; i < n; ++i) {
        // Skips the CR of a CR LF pair, so the pair gives one reference for LF. With asRead, CR LF
        // space becomes the references 10 and 32; without it the CR is kept as reference 13.
        if (asRead && p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') continue;
        out += p[i] == ' ' ? "&#32;" : p[i] == '\t' ? "&#9;" : p[i] == '\r' && !asRead ? "&#13;" : "&#10;";
    }
}

// The document with the white space of each <string> and <key> that holds nothing else turned
// into character references (comments and CDATA sections are left as they are); false when
// there is none and the document can be read as it is.
bool keepBlankStrings(const char* text, size_t size, std::string& out) {
    const std::string_view t(text, size);
    // Everything before this position is already in `out`. Unchanged stretches are copied in one
    // piece when the next replacement is found.
    size_t copied = 0;
    for (size_t i = t.find('<'); i != std::string_view::npos; i = t.find('<', i)) {
        const std::string_view rest = t.substr(i);
        if (rest.substr(0, 4) == "<!--" || rest.substr(0, 9) == "<![CDATA[") {
            // The second character tells the two apart: '-' for a comment, '[' for CDATA. Tags
            // inside them are plain text and must not be rewritten. An unclosed section ends the
            // scan, and the rest is copied unchanged.
            const size_t close = t.find(rest[1] == '-' ? "-->" : "]]>", i + 4);
            if (close == std::string_view::npos) break;
            i = close + 3;
            continue;
        }
        const bool key = rest.substr(0, 5) == "<key>";
        const bool string = rest.substr(0, 8) == "<string>";
        if (!key && !string) {
            ++i;
            continue;
        }
        const size_t begin = i + (key ? 5 : 8);
        size_t end = begin;
        while (end < size && isXmlSpace(text[end])) ++end;
        // Only white space that runs right up to the closing tag is replaced, so a string with
        // other text keeps its spaces. The compared closing text leaves out the final bracket and
        // so has the same length as the opening tag: 5 for key, 8 for string.
        if (end > begin && t.substr(end, key ? 5 : 8) == (key ? "</key" : "</string")) {
            out.append(text + copied, begin - copied);
            blankAsReferences(out, text + begin, end - begin, true);
            copied = end;
        }
        i = end;
    }
    // A replacement always ends past position 0, so zero means that none was made.
    if (copied == 0) return false;
    out.append(text + copied, size - copied);
    return true;
}

bool carriableInXml(const std::string& text) {
    for (char ch : text) {
        // Compared as unsigned, because bytes of multi-byte UTF-8 characters may be negative as
        // plain char and would look like control characters.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') return false;
    }
    return true;
}

// Returns false for an element that gives no value (date, data, unknown); sets `refused` for
// text no property list may hold.
bool xmlToValue(const tinyxml2::XMLElement* e, Value& out, int depth, bool& refused) {
    // Past the limit the element gives no value: its parent leaves it out and goes on with the
    // next one.
    if (depth > kMaxDepth) return false;
    const char* name = e->Name();
    if (std::strcmp(name, "string") == 0) {
        const char* t = e->GetText();
        std::string text(t ? t : "");
        // Only the flag is set and the walk continues; parseXml rejects the whole document at the
        // end.
        if (!carriableInXml(text)) refused = true;
        out = Value(std::move(text));
        return true;
    }
    if (std::strcmp(name, "integer") == 0) {
        int64_t v = 0;
        // A missing or unreadable number becomes 0, so the entry stays in its container.
        if (!parseXmlInteger(e->GetText(), v)) v = 0;
        out = integerValue(v);
        return true;
    }
    if (std::strcmp(name, "real") == 0) {
        const char* t = e->GetText();
        out = Value(t ? std::strtod(t, nullptr) : 0.0);
        return true;
    }
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        // The name is one of two words here, so its first letter decides.
        out = Value(name[0] == 't');
        return true;
    }
    if (std::strcmp(name, "dict") == 0) {
        ValueMap map;
        for (const tinyxml2::XMLElement* k = e->FirstChildElement(); k; k = k->NextSiblingElement()) {
            if (std::strcmp(k->Name(), "key") != 0) {
                QL_PLATFORM_REPORT("The key should be a string!");
                continue;
            }
            // Keys and values are siblings, and the element after a key is its value whatever its
            // name. A last key without a value ends the dict and keeps the pairs read so far.
            const tinyxml2::XMLElement* v = k->NextSiblingElement();
            if (!v) break;
            const char* kt = k->GetText();
            std::string key(kt ? kt : "");
            if (!carriableInXml(key)) refused = true;
            Value item;
            // A value without an engine form drops its key as well. When a key appears twice, the
            // later value replaces the earlier one.
            if (xmlToValue(v, item, depth + 1, refused)) map[key] = std::move(item);
            // Moves onto the value, so that the loop's own step lands on the next key.
            k = v;
        }
        out = Value(std::move(map));
        return true;
    }
    if (std::strcmp(name, "array") == 0) {
        ValueVector vec;
        for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            Value item;
            // Items without a value are skipped, and later ones move up: a date between two
            // strings leaves an array of two.
            if (xmlToValue(c, item, depth + 1, refused)) vec.push_back(std::move(item));
        }
        out = Value(std::move(vec));
        return true;
    }
    return false;
}

bool parseXml(const unsigned char* bytes, size_t size, Value& root) {
    tinyxml2::XMLDocument doc;
    // Lives as long as the parse call, since `text` may point into it.
    std::string kept;
    const char* text = reinterpret_cast<const char*>(bytes);
    if (keepBlankStrings(text, size, kept)) {
        text = kept.data();
        size = kept.size();
    }
    if (doc.Parse(text, size) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* top = doc.RootElement();
    if (!top) return false;
    // The plist wrapper is optional; a document whose root is directly a dict or another value
    // element is read as well.
    if (std::strcmp(top->Name(), "plist") == 0) top = top->FirstChildElement();
    if (!top) return false;
    bool refused = false;
    // The flag is tested after the walk, which is what sets it.
    return xmlToValue(top, root, 0, refused) && !refused;
}


// ------------------------------------------------------------------ old ASCII form

// { key = value; ... }, ( a, b ), "quoted" or bare strings and <hex data>; every scalar is a
// string, and data is left out.
class AsciiReader {
public:
    AsciiReader(const char* text, size_t size) : _p(text), _end(text + size) {}

    bool parse(Value& root) {
        bool hasValue = false;
        // A top value that is only data counts as failure, since there is nothing to return.
        if (!value(root, hasValue, 0) || !hasValue) return false;
        skip();
        // Anything but white space and comments after the top value refuses the list.
        return _p == _end;
    }

private:
    void skip() {
        while (_p < _end) {
            if (*_p == ' ' || *_p == '\t' || *_p == '\n' || *_p == '\r') {
                ++_p;
            } else if (_end - _p >= 2 && _p[0] == '/' && _p[1] == '/') {
                while (_p < _end && *_p != '\n') ++_p;
            } else if (_end - _p >= 2 && _p[0] == '/' && _p[1] == '*') {
                const char* close = nullptr;
                for (const char* q = _p + 2; q + 1 < _end; ++q) {
                    if (q[0] == '*' && q[1] == '/') {
                        close = q;
                        break;
                    }
                }
                // An unclosed block comment swallows the rest of the input.
                _p = close ? close + 2 : _end;
            } else {
                break;
            }
        }
    }
    static bool bare(char c) {
        // The slash and colon let a path or a web address stand unquoted. Two slashes start a
        // comment only where skip looks for one, before a token and not inside it.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
               c == '+' || c == '/' || c == ':' || c == '.' || c == '-';
    }
    static void appendUtf8(std::string& out, uint32_t c) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    bool string(std::string& out) {
        // `out` is appended to in the quoted case, so callers pass an empty string.
        skip();
        if (_p >= _end) return false;
        if (*_p != '"') {
            const char* start = _p;
            while (_p < _end && bare(*_p)) ++_p;
            out.assign(start, size_t(_p - start));
            // An empty bare word is an error, which also catches unexpected punctuation. A quoted
            // empty string is accepted.
            return _p > start;
        }
        ++_p;
        while (_p < _end && *_p != '"') {
            if (*_p != '\\') {
                out += *_p++;
                continue;
            }
            // A backslash as the last character leaves nothing to escape, so the string is
            // unterminated.
            if (++_p >= _end) return false;
            const char e = *_p++;
            switch (e) {
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                case 'U':
                case 'u': {
                    uint32_t c = 0;
                    for (int i = 0; i < 4 && _p < _end && std::isxdigit(static_cast<unsigned char>(*_p)); ++i, ++_p) {
                        c = c * 16 + uint32_t(std::isdigit(static_cast<unsigned char>(*_p)) ? *_p - '0'
                                                                                             : (std::tolower(*_p) - 'a' + 10));
                    }
                    appendUtf8(out, c);
                    break;
                }
                default:
                    if (e >= '0' && e <= '7') {
                        uint32_t c = uint32_t(e - '0');
                        // Adds up to two more octal digits to the first, so \101 is 1 * 64 + 0 * 8
                        // + 1 = 65, the letter A.
                        for (int i = 0; i < 2 && _p < _end && *_p >= '0' && *_p <= '7'; ++i) c = c * 8 + uint32_t(*_p++ - '0');
                        out += char(c);
                    } else {
                        // Other escaped characters stand for themselves, which covers the quote
                        // and the backslash.
                        out += e;
                    }
            }
        }
        if (_p >= _end) return false;
        ++_p;
        return true;
    }
    // hasValue is false for data, which gives no engine value.
    bool value(Value& out, bool& hasValue, int depth) {
        // Each container level recurses once, so this limit bounds the stack used on hostile
        // nesting.
        if (depth > kMaxDepth) return false;
        skip();
        if (_p >= _end) return false;
        hasValue = true;
        if (*_p == '{') {
            ++_p;
            ValueMap map;
            for (;;) {
                skip();
                if (_p < _end && *_p == '}') {
                    ++_p;
                    break;
                }
                std::string key;
                if (!string(key)) return false;
                skip();
                if (_p >= _end || *_p != '=') return false;
                ++_p;
                Value item;
                bool itemHasValue = false;
                if (!value(item, itemHasValue, depth + 1)) return false;
                // Data is still consumed with its semicolon, but the key gets no entry.
                if (itemHasValue) map[key] = std::move(item);
                skip();
                // The semicolon is required after the last pair too: { a = 1; } is read and { a =
                // 1 } is refused.
                if (_p >= _end || *_p != ';') return false;
                ++_p;
            }
            out = Value(std::move(map));
            return true;
        }
        if (*_p == '(') {
            ++_p;
            ValueVector vec;
            skip();
            if (_p < _end && *_p == ')') {
                ++_p;
                out = Value(std::move(vec));
                return true;
            }
            for (;;) {
                Value item;
                bool itemHasValue = false;
                if (!value(item, itemHasValue, depth + 1)) return false;
                if (itemHasValue) vec.push_back(std::move(item));
                skip();
                if (_p < _end && *_p == ',') {
                    ++_p;
                    skip();
                    // One comma before the closing bracket is allowed, so ( a, ) gives a single
                    // item.
                    if (_p < _end && *_p == ')') {
                        ++_p;
                        break;
                    }
                    continue;
                }
                if (_p < _end && *_p == ')') {
                    ++_p;
                    break;
                }
                return false;
            }
            out = Value(std::move(vec));
            return true;
        }
        if (*_p == '<') {
            while (_p < _end && *_p != '>') ++_p;
            // The content between the brackets is passed over unchecked; only a missing closing
            // bracket is an error.
            if (_p >= _end) return false;
            ++_p;
            hasValue = false;
            return true;
        }
        std::string text;
        if (!string(text)) return false;
        out = Value(text);
        return true;
    }

    const char* _p;
    const char* _end;
};

// ------------------------------------------------------------------ binary

class BinaryReader {
public:
    BinaryReader(const unsigned char* bytes, size_t size) : _b(bytes), _n(size) {}

    bool parse(Value& root) {
        // The smallest possible file has the 8 byte signature and the 32 byte trailer. Below that,
        // the trailer address would lie before the buffer.
        if (_n < 8 + 32) return false;
        const unsigned char* t = _b + _n - 32;
        _offsetSize = t[6];
        _refSize = t[7];
        _numObjects = be(t + 8, 8);
        const uint64_t top = be(t + 16, 8);
        _tableOffset = be(t + 24, 8);
        if (_offsetSize < 1 || _offsetSize > 8 || _refSize < 1 || _refSize > 8) return false;
        if (_numObjects == 0 || top >= _numObjects) return false;
        if (_tableOffset < 8 || _tableOffset >= _n - 32) return false;
        // Divides instead of multiplying, because the object count comes from the file and the
        // product could overflow. After this test each table entry lies before the trailer, which
        // offsetOf relies on.
        if ((_n - 32 - _tableOffset) / _offsetSize < _numObjects) return false;
        // Objects may be shared, so a small file can name a tree of any size: the walk gets a
        // budget in proportion to the file and the whole list is refused when it runs out.
        _budget = kWorkPerByte * uint64_t(_n) + kWorkAlways;
        // A failed child is merely left out by its container, so the root can succeed after the
        // budget ran out. The separate flag makes the list fail in that case, and must be read
        // after the walk.
        return object(top, root, 0) && !_exhausted;
    }

private:
    uint64_t be(const unsigned char* p, size_t len) const {
        // Most significant byte first: 0x01 0x02 gives 258.
        uint64_t v = 0;
        for (size_t i = 0; i < len; ++i) v = (v << 8) | p[i];
        return v;
    }
    bool offsetOf(uint64_t ref, uint64_t& off) const {
        if (ref >= _numObjects) return false;
        off = be(_b + _tableOffset + ref * _offsetSize, _offsetSize);
        // An object must start after the 8 byte signature and before the offset table.
        return off >= 8 && off < _tableOffset;
    }
    // True when `len` bytes from `off` end before the offset table. Written with a subtraction, as
    // a sum with a length taken from the file could wrap.
    bool has(uint64_t off, uint64_t len) const { return off <= _tableOffset && len <= _tableOffset - off; }

    // The count in the marker's low nibble, or the integer object that follows for 0xF.
    bool count(uint64_t& off, unsigned nibble, uint64_t& n) const {
        if (nibble != 0xF) {
            n = nibble;
            return true;
        }
        if (!has(off, 1)) return false;
        const unsigned char m = _b[off];
        // The count must be an integer object of at most 8 bytes. For marker 0x5F followed by 0x10
        // 0x14, the count is 20 and `off` ends up on the first character.
        if ((m >> 4) != 0x1) return false;
        const uint64_t len = 1ull << (m & 0xF);
        if (len > 8 || !has(off + 1, len)) return false;
        n = be(_b + off + 1, size_t(len));
        off += 1 + len;
        return true;
    }

    // One unit per object visited, one per 16 bytes of text it gives.
    bool spend(uint64_t units) {
        if (_exhausted || units > _budget) {
            // Stays set once raised, so after the first refusal the remaining objects fail at
            // once.
            _exhausted = true;
            return false;
        }
        _budget -= units;
        return true;
    }

    bool object(uint64_t ref, Value& out, int depth) {
        // Charged on each visit, not once per object: an object shared by ten arrays costs ten
        // units. A reference cycle ends at the depth limit or when the budget is gone.
        if (depth > kMaxDepth || !spend(1)) return false;
        uint64_t off;
        if (!offsetOf(ref, off) || !has(off, 1)) return false;
        const unsigned char marker = _b[off++];
        const unsigned hi = marker >> 4, lo = marker & 0xF;
        switch (hi) {
            case 0x0:
                if (lo == 0x8 || lo == 0x9) {
                    out = Value(lo == 0x9);
                    return true;
                }
                return false;
            case 0x1: {
                // The low nibble is a power of two: marker 0x12 means 4 bytes. Integers of 1, 2
                // and 4 bytes are read as unsigned, so 0x10 0xFF is 255, while 8 byte ones become
                // negative through their top bit.
                const uint64_t len = 1ull << lo;
                if (len > 16 || !has(off, len)) return false;
                // 16-byte integers hold the value in their low 8 bytes.
                const uint64_t raw = len == 16 ? be(_b + off + 8, 8) : be(_b + off, size_t(len));
                out = integerValue(int64_t(raw));
                return true;
            }
            case 0x2: {
                const uint64_t len = 1ull << lo;
                if (!has(off, len)) return false;
                if (len == 4) {
                    const uint32_t bits = uint32_t(be(_b + off, 4));
                    float f;
                    // The bits are copied because a numeric conversion would change them into
                    // another value.
                    std::memcpy(&f, &bits, 4);
                    out = Value(f);
                    return true;
                }
                if (len == 8) {
                    const uint64_t bits = be(_b + off, 8);
                    double d;
                    std::memcpy(&d, &bits, 8);
                    out = Value(d);
                    return true;
                }
                return false;
            }
            case 0x5: {
                uint64_t n;
                // The bounds are checked before the string is built, so a false count cannot cause
                // a large allocation. Text under 16 bytes costs nothing beyond the visit.
                if (!count(off, lo, n) || !has(off, n) || !spend(n / 16)) return false;
                out = Value(std::string(reinterpret_cast<const char*>(_b + off), size_t(n)));
                return true;
            }
            case 0x6: {
                uint64_t n;
                // The count is in 16 bit units. Its limit keeps n * 2 from overflowing, and n / 8
                // charges the same one unit per 16 bytes as the other string type.
                if (!count(off, lo, n) || n > (UINT64_MAX / 2) || !has(off, n * 2) || !spend(n / 8)) return false;
                out = Value(utf16beToUtf8(_b + off, size_t(n)));
                return true;
            }
            case 0xA: {
                uint64_t n;
                if (!count(off, lo, n) || n > _numObjects || !has(off, n * _refSize)) return false;
                ValueVector vec;
                for (uint64_t i = 0; i < n; ++i) {
                    Value item;
                    // A child that gives no value is left out, and the later items move up.
                    if (object(be(_b + off + i * _refSize, _refSize), item, depth + 1)) vec.push_back(std::move(item));
                }
                out = Value(std::move(vec));
                return true;
            }
            case 0xD: {
                uint64_t n;
                if (!count(off, lo, n) || n > _numObjects || !has(off, 2 * n * _refSize)) return false;
                ValueMap map;
                for (uint64_t i = 0; i < n; ++i) {
                    Value key, item;
                    const uint64_t keyRef = be(_b + off + i * _refSize, _refSize);
                    // All key references come first, then all values: with n = 3, the value for
                    // key 0 is the fourth reference.
                    const uint64_t valRef = be(_b + off + (n + i) * _refSize, _refSize);
                    if (!object(keyRef, key, depth + 1) || key.getType() != Value::Type::STRING) {
                        QL_PLATFORM_REPORT("The key should be a string!");
                        continue;
                    }
                    if (object(valRef, item, depth + 1)) map[key.asString()] = std::move(item);
                }
                out = Value(std::move(map));
                return true;
            }
            default:
                return false;  // dates, data, UIDs, sets: no engine value
        }
    }

    static std::string utf16beToUtf8(const unsigned char* p, size_t units) {
        std::string s;
        for (size_t i = 0; i < units; ++i) {
            // Joins two bytes into one unit, high byte first.
            uint32_t c = uint32_t(p[2 * i] << 8 | p[2 * i + 1]);
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units) {
                const uint32_t d = uint32_t(p[2 * i + 2] << 8 | p[2 * i + 3]);
                if (d >= 0xDC00 && d <= 0xDFFF) {
                    // Joins a surrogate pair into one character and skips its second half: 0xD83D
                    // 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as four bytes.
                    c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
                    ++i;
                }
            }
            if (c < 0x80) {
                s += char(c);
            } else if (c < 0x800) {
                s += char(0xC0 | (c >> 6));
                s += char(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                s += char(0xE0 | (c >> 12));
                s += char(0x80 | ((c >> 6) & 0x3F));
                s += char(0x80 | (c & 0x3F));
            } else {
                s += char(0xF0 | (c >> 18));
                s += char(0x80 | ((c >> 12) & 0x3F));
                s += char(0x80 | ((c >> 6) & 0x3F));
                s += char(0x80 | (c & 0x3F));
            }
        }
        return s;
    }

    const unsigned char* _b;
    size_t _n;
    static constexpr uint64_t kWorkPerByte = 8, kWorkAlways = 4096;

    unsigned _offsetSize = 0, _refSize = 0;
    uint64_t _numObjects = 0, _tableOffset = 0;
    uint64_t _budget = 0;
    bool _exhausted = false;
};

// ------------------------------------------------------------------ writing

// False (the document is not written) for text XML cannot carry.
bool escape(std::string& out, const std::string& text) {
    // Checked before anything is appended, so `out` is unchanged on failure.
    if (!carriableInXml(text)) return false;
    if (blankText(text)) {
        blankAsReferences(out, text.data(), text.size());
        return true;
    }
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '\r': out += "&#13;"; break;  // a raw CR would come back as LF
            default: out += c;
        }
    }
    return true;
}

std::string formatReal(double d) {
    // These words are ones strtod understands, so the XML reader gets the same special values
    // back.
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d > 0 ? "+infinity" : "-infinity";
    char buf[40];
    // Uses the shortest of three precisions that reads back to the same number: 0.1 is done at 15
    // digits, one third needs 16. The last round has 17, which is enough for a double.
    for (int prec = 15; prec <= 17; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, d);
        if (std::strtod(buf, nullptr) == d) break;
    }
    return buf;
}

// The XML reader stops at 100 levels of elements: nothing deeper is written.
constexpr int kMaxWriteDepth = 90;

// Appends the element for one value; false (nothing appended) for the types left out. Sets
// `refused` for a value the XML form cannot carry (the whole document is then refused).
bool writeValue(std::string& out, const Value& v, int indent, bool& refused);

void tabs(std::string& out, int n) { out.append(size_t(n), '\t'); }

bool writeValue(std::string& out, const Value& v, int indent, bool& refused) {
    // The indent doubles as the nesting depth, so callers must raise it by exactly one per level.
    if (indent > kMaxWriteDepth) {
        refused = true;
        return false;
    }
    switch (v.getType()) {
        case Value::Type::MAP: {
            const ValueMap& map = v.asValueMap();
            tabs(out, indent);
            if (map.empty()) {
                out += "<dict/>\n";
                return true;
            }
            out += "<dict>\n";
            for (const auto& kv : map) {
                // The value is written to its own string first, because the key must not appear
                // when the value turns out to have no XML form.
                std::string item;
                if (!writeValue(item, kv.second, indent + 1, refused)) continue;
                tabs(out, indent + 1);
                out += "<key>";
                // The output goes on being built after a refusal, but serialize throws it away.
                if (!escape(out, kv.first)) refused = true;
                out += "</key>\n";
                out += item;
            }
            tabs(out, indent);
            out += "</dict>\n";
            return true;
        }
        case Value::Type::VECTOR: {
            const ValueVector& vec = v.asValueVector();
            tabs(out, indent);
            if (vec.empty()) {
                out += "<array/>\n";
                return true;
            }
            out += "<array>\n";
            for (const auto& item : vec) writeValue(out, item, indent + 1, refused);
            tabs(out, indent);
            out += "</array>\n";
            return true;
        }
        case Value::Type::STRING:
            tabs(out, indent);
            out += "<string>";
            if (!escape(out, v.asString())) refused = true;
            out += "</string>\n";
            return true;
        case Value::Type::INTEGER:
            tabs(out, indent);
            out += "<integer>" + std::to_string(v.asInt()) + "</integer>\n";
            return true;
        case Value::Type::FLOAT:
            tabs(out, indent);
            // The float is widened and written with a double's digits: 0.1f appears as
            // 0.10000000149011612, which reads back to the same float.
            out += "<real>" + formatReal(double(v.asFloat())) + "</real>\n";
            return true;
        case Value::Type::DOUBLE:
            tabs(out, indent);
            out += "<real>" + formatReal(v.asDouble()) + "</real>\n";
            return true;
        case Value::Type::BOOLEAN:
            tabs(out, indent);
            out += v.asBool() ? "<true/>\n" : "<false/>\n";
            return true;
        default:
            return false;
    }
}

}  // namespace

Value integerValue(int64_t v) {
    // 2147483647 stays an INTEGER, while 2147483648 becomes a STRING. Callers must be ready for
    // either type.
    if (v >= INT32_MIN && v <= INT32_MAX) return Value(int(v));
    // The engine's INTEGER is 32 bits; the exact decimal text keeps every bit of larger values
    // (asString gives it back unchanged, asDouble converts it).
    return Value(std::to_string(v));
}

bool parse(const unsigned char* bytes, size_t size, Value& root) {
    if (!bytes || size == 0) return false;
    // Filled first and moved at the end, so `root` keeps its old content when parsing fails.
    Value out;
    bool ok;
    size_t first = 0;
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) first = 3;  // UTF-8 mark
    while (first < size && (bytes[first] == ' ' || bytes[first] == '\t' || bytes[first] == '\n' || bytes[first] == '\r'))
        ++first;
    // The signature must be at the very start of the bytes; the mark and white space skipped above
    // do not count for it.
    if (size >= 8 && std::memcmp(bytes, "bplist00", 8) == 0) {
        ok = BinaryReader(bytes, size).parse(out);
    } else if (first < size && (bytes[first] == '{' || bytes[first] == '(' || bytes[first] == '"' || bytes[first] == '/')) {
        ok = AsciiReader(reinterpret_cast<const char*>(bytes + first), size - first).parse(out);
    } else {
        // Gets the bytes from the start, as tinyxml2 handles the UTF-8 mark and leading space
        // itself. Everything not recognised above ends up here, including ASCII lists that open
        // with a bare word.
        ok = parseXml(bytes, size, out);
    }
    if (ok) root = std::move(out);
    return ok;
}

std::string serialize(const Value& root) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n";
    // The top level must be a container; a plain value is replaced by an empty dict.
    if (root.getType() != Value::Type::MAP && root.getType() != Value::Type::VECTOR) {
        out += "<dict/>\n";
    } else {
        bool refused = false;
        writeValue(out, root, 0, refused);
        // An empty result is the only sign of refusal, so callers have to test for it before
        // saving.
        if (refused) return std::string();
    }
    out += "</plist>\n";
    return out;
}

}  // namespace plist

NS_QL_END
