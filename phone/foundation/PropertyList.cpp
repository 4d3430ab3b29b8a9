/*
 * Converts XML property lists to Json values and back. On the way in, the text passes through
 * keepBlankStrings, tinyxml2 builds the element tree, and parseValue, parseDict and parseArray
 * call one another down that tree. On the way out, writeValue recurses over the Json and appends
 * to one string, which goes to disk once complete. The helpers report trouble by throwing
 * ParseError or WriteError, which the public functions turn into a message and an empty or false
 * result.
 */
#include "phone/foundation/PropertyList.h"

#include "phone/foundation/Unicode.h"

#include <tinyxml2.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <limits>
#include <string_view>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Base64.h"
#include "phone/foundation/Unicode.h"

namespace phone {
namespace {

using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

// Deeper values are refused (the XML reader stops at 100 levels; the writer must not go past it).
constexpr int kMaxDepth = 90;

// Carries a message from fail to the handler in PropertyList::parse. It does not derive from
// std::exception, so a handler for that type would miss it.
struct ParseError {
    std::string message;
};

[[noreturn]] void fail(const XMLNode* at, const std::string& what) {
    throw ParseError{what + (at ? " at line " + std::to_string(at->GetLineNum()) : std::string())};
}

bool isPlistSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && isPlistSpace(s[b])) ++b;
    while (e > b && isPlistSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool allSpace(const char* s) {
    for (; s && *s; ++s)
        if (!isPlistSpace(*s)) return false;
    return true;
}

// The text content of a leaf element (text and CDATA joined; comments skipped).
std::string textOf(const XMLElement* e) {
    std::string out;
    for (const XMLNode* n = e->FirstChild(); n; n = n->NextSibling()) {
        if (const auto* t = n->ToText()) out += t->Value();
        else if (n->ToElement()) fail(n, std::string("unexpected <") + n->Value() + "> inside <" + e->Name() + ">");
    }
    return out;
}

// The one rule of both directions: XML 1.0 carries no C0 control character but tab, LF and CR
// (not even as a character reference), so text holding one is refused when read and when
// written. Returns the first such character, or -1.
int uncarriableCharacter(const std::string& s) {
    for (char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') return c;
    }
    return -1;
}

// Narrower than isPlistSpace, which in the C locale also accepts vertical tab and form feed; XML
// counts just these four as white space.
bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// tinyxml2 drops a text made only of white space, even when told to keep white space, so a
// string such as " " or "\n" would read back empty: written as character references it stays.
bool blankText(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!isXmlSpace(c)) return false;
    return true;
}

// `asRead`: line ends as an XML reader takes them (CR LF and CR alone read as LF).
void blankAsReferences(std::string& out, const char* p, size_t n, bool asRead = false) {
    for (size_t i = 0; i < n; ++i) {
        // With `asRead`, CR LF gives one LF reference, because the CR is skipped here and the LF
        // is written next; a lone CR becomes an LF reference too. Without it, CR LF gives two
        // references and both characters survive.
        if (asRead && p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') continue;
        out += p[i] == ' ' ? "&#32;" : p[i] == '\t' ? "&#9;" : p[i] == '\r' && !asRead ? "&#13;" : "&#10;";
    }
}

// The document with the white space of each <string> and <key> that holds nothing else turned
// into character references (comments and CDATA sections are left as they are); false when
// there is none and the document can be read as it is.
bool keepBlankStrings(const char* text, size_t size, std::string& out) {
    const std::string_view t(text, size);
    // End of the part of the text already carried into `out`. For a key element holding one space,
    // begin is 5 and end is 6: five characters are copied, the space becomes a reference, and
    // `copied` moves to 6. It stays 0 when nothing was replaced, since a replacement ends past an
    // opening tag.
    size_t copied = 0;
    for (size_t i = t.find('<'); i != std::string_view::npos; i = t.find('<', i)) {
        const std::string_view rest = t.substr(i);
        if (rest.substr(0, 4) == "<!--" || rest.substr(0, 9) == "<![CDATA[") {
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
        // The blanks must run right up to the closing tag, so " a" is left alone. `end` is at most
        // the size, so substr cannot throw.
        if (end > begin && t.substr(end, key ? 5 : 8) == (key ? "</key" : "</string")) {
            out.append(text + copied, begin - copied);
            blankAsReferences(out, text + begin, end - begin, true);
            copied = end;
        }
        i = end;
    }
    if (copied == 0) return false;
    out.append(text + copied, size - copied);
    return true;
}

std::string uncarriableMessage(int c) {
    return "string holds control character " + std::to_string(c) + ", which XML cannot carry";
}

// The text of a <string> or <key>.
std::string stringTextOf(const XMLElement* e) {
    std::string text = textOf(e);
    // References are already resolved at this point, so a control character written as one is
    // caught too.
    const int c = uncarriableCharacter(text);
    if (c >= 0) fail(e, uncarriableMessage(c));
    // An XML document is UTF-8; a string that is not would break every JSON writer it reaches.
    if (!unicode::isValidUtf8(text)) fail(e, "string is not valid UTF-8");
    return text;
}

Json parseInteger(const XMLElement* e) {
    std::string t = trimmed(textOf(e));
    // Sign and digits are checked by hand because strtoll and strtoull would skip leading blanks
    // and stop quietly at trailing letters. A lone sign leaves `i` equal to the size, so `digits`
    // starts false and the text is refused.
    size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    bool digits = i < t.size();
    for (size_t j = i; j < t.size(); ++j) digits = digits && std::isdigit(static_cast<unsigned char>(t[j]));
    if (!digits) fail(e, "malformed <integer> \"" + t + "\"");
    // The conversions set errno on overflow but do not clear it on success, so an old ERANGE would
    // look like a failure here.
    errno = 0;
    if (t[0] == '-') {
        long long v = std::strtoll(t.c_str(), nullptr, 10);
        if (errno == ERANGE) fail(e, "<integer> out of range \"" + t + "\"");
        return Json(int64_t(v));
    }
    unsigned long long v = std::strtoull(t.c_str() + i, nullptr, 10);
    if (errno == ERANGE) fail(e, "<integer> out of range \"" + t + "\"");
    // Values up to 9223372036854775807 become signed, the type negative numbers also get. From
    // 9223372036854775808 to 18446744073709551615 they stay unsigned, and 18446744073709551616 has
    // already failed with ERANGE.
    if (v <= uint64_t(std::numeric_limits<int64_t>::max())) return Json(int64_t(v));
    return Json(uint64_t(v));
}

Json parseReal(const XMLElement* e) {
    std::string t = trimmed(textOf(e));
    char* end = nullptr;
    // strtod also takes nan and infinity, the spellings writeValue produces. It stops at the first
    // character it cannot use, so `end` must reach the end of the text: 1.5x is refused. An empty
    // text leaves `end` null and is tested first.
    double v = t.empty() ? 0 : std::strtod(t.c_str(), &end);
    if (t.empty() || end != t.c_str() + t.size() || (t.size() > 1 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')))
        fail(e, "malformed <real> \"" + t + "\"");
    return Json(v);
}

// yyyy-MM-ddTHH:mm:ssZ, the one form property lists store.
Json parseDate(const XMLElement* e) {
    std::string t = trimmed(textOf(e));
    static const char kShape[] = "dddd-dd-ddTdd:dd:ddZ";
    // sizeof counts the closing NUL, so the text must have exactly 20 characters; that settled,
    // both strings can be indexed together. A d in the shape stands for one digit.
    bool ok = t.size() == sizeof kShape - 1;
    for (size_t i = 0; ok && i < t.size(); ++i)
        ok = kShape[i] == 'd' ? std::isdigit(static_cast<unsigned char>(t[i])) != 0 : t[i] == kShape[i];
    if (!ok) fail(e, "malformed <date> \"" + t + "\"");
    return Json(t);
}

Json parseData(const XMLElement* e) {
    const std::string text = textOf(e);
    // Decoding serves as a check and its bytes are dropped; the result is the text itself without
    // white space, so "AAEC AwQF" gives "AAECAwQF".
    if (!Base64::decode(text, Base64::Mode::Lenient)) fail(e, "malformed base64 in <data>");
    std::string out;
    for (char c : text)
        if (!isPlistSpace(c)) out += c;
    return Json(out);
}

Json parseValue(const XMLElement* e, int depth);

// Calls `each` for every child element, refusing stray text between them.
template <typename F>
void forEachChild(const XMLElement* e, F each) {
    for (const XMLNode* n = e->FirstChild(); n; n = n->NextSibling()) {
        if (const auto* c = n->ToElement()) each(c);
        else if (const auto* t = n->ToText(); t && !allSpace(t->Value()))
            fail(n, std::string("unexpected text inside <") + e->Name() + ">");
    }
}

Json parseDict(const XMLElement* e, int depth) {
    Json dict = Json::object();
    // Null while a key is expected, otherwise the key element waiting for its value. Two keys in a
    // row, a then b, fail at b, saying that a has no value. The element is kept so that a
    // dictionary ending on a key can report that key's line.
    const XMLElement* pendingKey = nullptr;
    std::string key;
    forEachChild(e, [&](const XMLElement* c) {
        if (!pendingKey) {
            if (std::string(c->Name()) != "key") fail(c, std::string("<dict> expects <key>, found <") + c->Name() + ">");
            key = stringTextOf(c);
            pendingKey = c;
        } else {
            if (std::string(c->Name()) == "key") fail(c, "<key> \"" + key + "\" has no value");
            dict[key] = parseValue(c, depth + 1);
            pendingKey = nullptr;
        }
    });
    if (pendingKey) fail(pendingKey, "<key> \"" + key + "\" has no value");
    return dict;
}

Json parseArray(const XMLElement* e, int depth) {
    Json array = Json::array();
    forEachChild(e, [&](const XMLElement* c) { array.push_back(parseValue(c, depth + 1)); });
    return array;
}

Json parseValue(const XMLElement* e, int depth) {
    // parse starts at depth 1 and each container adds one, so a value at level 90 is read and one
    // at level 91 is refused before the recursion goes further.
    if (depth > kMaxDepth) fail(e, "property list nested too deeply");
    const std::string name = e->Name();
    if (name == "dict") return parseDict(e, depth);
    if (name == "array") return parseArray(e, depth);
    if (name == "string") return Json(stringTextOf(e));
    if (name == "integer") return parseInteger(e);
    if (name == "real") return parseReal(e);
    if (name == "true" || name == "false") {
        if (e->FirstChildElement() || !allSpace(textOf(e).c_str())) fail(e, "<" + name + "/> must be empty");
        return Json(name == "true");
    }
    if (name == "date") return parseDate(e);
    if (name == "data") return parseData(e);
    fail(e, "unknown element <" + name + ">");
}

// ---- writing ----

struct WriteError {
    std::string message;
};

void escapeInto(std::string& out, const std::string& s) {
    // The whole string is checked before anything is appended, so a refused string leaves `out`
    // unchanged.
    const int c = uncarriableCharacter(s);
    if (c >= 0) throw WriteError{uncarriableMessage(c)};
    if (blankText(s)) {
        blankAsReferences(out, s.data(), s.size());
        return;
    }
    for (char ch : s) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r': out += "&#13;"; break;  // a raw CR would be folded into LF on reading
        default: out += ch;
        }
    }
}

// Inserts `text` as it stands, so strings and keys must have gone through escapeInto first; number
// texts hold no markup characters.
void leaf(std::string& out, const std::string& indent, const char* tag, const std::string& text) {
    out += indent + "<" + tag + ">" + text + "</" + tag + ">\n";
}

void writeValue(std::string& out, const Json& v, int depth) {
    if (depth > kMaxDepth) throw WriteError{"value nested too deeply"};
    const std::string indent(size_t(depth), '\t');
    switch (v.type()) {
    case Json::value_t::object:
        if (v.empty()) {
            out += indent + "<dict/>\n";
            break;
        }
        out += indent + "<dict>\n";
        for (auto it = v.begin(); it != v.end(); ++it) {
            std::string key;
            escapeInto(key, it.key());
            leaf(out, indent + "\t", "key", key);
            writeValue(out, it.value(), depth + 1);
        }
        out += indent + "</dict>\n";
        break;
    case Json::value_t::array:
        if (v.empty()) {
            out += indent + "<array/>\n";
            break;
        }
        out += indent + "<array>\n";
        for (const Json& item : v) writeValue(out, item, depth + 1);
        out += indent + "</array>\n";
        break;
    case Json::value_t::string: {
        std::string text;
        escapeInto(text, v.get_ref<const std::string&>());
        leaf(out, indent, "string", text);
        break;
    }
    case Json::value_t::boolean:
        out += indent + (v.get<bool>() ? "<true/>\n" : "<false/>\n");
        break;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        leaf(out, indent, "integer", v.dump());
        break;
    case Json::value_t::number_float: {
        double d = v.get<double>();
        // JSON has no form for NaN or the infinities, so dump cannot supply their text; these
        // spellings are ones strtod accepts in parseReal.
        std::string text = std::isnan(d) ? "nan" : std::isinf(d) ? (d > 0 ? "+infinity" : "-infinity") : v.dump();
        leaf(out, indent, "real", text);
        break;
    }
    case Json::value_t::null:
        throw WriteError{"null has no property-list form"};
    default:
        throw WriteError{"value of this type has no property-list form"};
    }
}

void setError(std::string* error, const std::string& message) {
    if (error) *error = message;
}

}  // namespace

std::optional<Json> PropertyList::parse(const std::string& text, std::string* error) {
    // The first argument makes tinyxml2 resolve entities, without which the references from
    // keepBlankStrings would stay as literal text. PRESERVE_WHITESPACE keeps the blanks at both
    // ends of a string such as " a ".
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    std::string kept;
    const std::string& read = keepBlankStrings(text.data(), text.size(), kept) ? kept : text;
    if (doc.Parse(read.data(), read.size()) != tinyxml2::XML_SUCCESS) {
        setError(error, std::string("malformed XML: ") + (doc.ErrorStr() ? doc.ErrorStr() : "unknown error"));
        return std::nullopt;
    }
    try {
        const XMLElement* root = doc.RootElement();
        if (!root) fail(nullptr, "no root element");
        if (std::string(root->Name()) != "plist") fail(root, std::string("root element is <") + root->Name() + ">, not <plist>");
        // tinyxml2 accepts several top-level elements, so this has to be checked here.
        if (root->NextSiblingElement()) fail(root->NextSiblingElement(), "more than one root element");
        std::optional<Json> value;
        forEachChild(root, [&](const XMLElement* c) {
            if (value) fail(c, "<plist> holds more than one value");
            value = parseValue(c, 1);
        });
        if (!value) fail(root, "<plist> holds no value");
        return value;
    } catch (const ParseError& e) {
        setError(error, e.message);
        return std::nullopt;
    }
}

std::optional<Json> PropertyList::readFile(const std::string& path, std::string* error) {
    std::string text;
    try {
        text = AppFolders::readFile(path);
    } catch (const std::exception& e) {
        setError(error, path + ": " + e.what());
        return std::nullopt;
    }
    // `error` may be null, so parse writes to a local string, which also lets the path go in front
    // of its message.
    std::string why;
    auto value = parse(text, &why);
    if (!value) setError(error, path + ": " + why);
    return value;
}

bool PropertyList::writeFile(const std::string& path, const Json& value, std::string* error) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    try {
        // The text is built in full before the disk is touched, so a value that is refused leaves
        // an existing file as it was.
        writeValue(out, value, 0);
    } catch (const WriteError& e) {
        setError(error, path + ": " + e.message);
        return false;
    }
    out += "</plist>\n";
    try {
        AppFolders::writeFileAtomically(path, out);
    } catch (const std::exception& e) {
        setError(error, path + ": " + e.what());
        return false;
    }
    return true;
}

}  // namespace phone
