/*
 * Turns text into other text, a yes or no, or a size, and keeps no state between calls.
 * Percent-encoding and decoding work on the single bytes of the UTF-8 string, while trimming and
 * the emoji test first convert to UTF-16 and compare code units. The two emoji scans split a text
 * into composed characters and put them to the same one-character test. Measuring and drawing go
 * through attributed strings, and the character-wrapping ones share one set of attributes, so a
 * size and a drawing follow the same line-break rule.
 */
#include "app/Category/StringHelper.h"

#include <cmath>
#include <limits>

#include "phone/foundation/Logger.h"
#include "phone/foundation/Regex.h"
#include "phone/foundation/Unicode.h"
#include "phone/graphics/GraphicsContext.h"

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Takes both letter cases, although the encoder here writes upper case only. -1 marks a character
// that is no hex digit, which the decoder turns into a failed result.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool inRange(char16_t u, char16_t lo, char16_t hi) { return u >= lo && u <= hi; }

// The colour is left out because it does not affect a size; drawTextInRect adds it to the returned
// attributes.
phone::TextAttributes charWrapping(const phone::Font& font) {
    phone::TextAttributes a;
    a.font = font;
    phone::ParagraphStyle p;
    p.lineBreakMode = phone::LineBreakMode::CharWrapping;
    a.paragraphStyle = p;
    return a;
}

}  // namespace

std::string StringHelper::URLEncodedString(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The loop variable is unsigned because the byte is used as a table index below: a negative
    // char shifted right would index before the table. The letter é, bytes C3 A9, becomes
    // "%C3%A9": C3 gives index 12 for 'C' and index 3 for '3'.
    for (unsigned char c : text) {
        if (isUnreserved(c)) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string StringHelper::urlEncodeString(const std::string& text) { return URLEncodedString(text); }

std::optional<std::string> StringHelper::urlDecodeString(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            // The furthest index read is i + 2, so "%41" (size 3) passes this test and "%4" (size
            // 2) does not.
            if (i + 2 >= text.size()) return std::nullopt;  // a broken escape decodes to nothing
            int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // The shift binds tighter than the or: "%4a" gives 4 << 4 | 10 = 74, the byte 'J'. The
            // loop's own step then passes the '%', and the extra 2 passes the digits.
            out += char(hi << 4 | lo);
            i += 2;
        } else {
            out += text[i];
        }
    }
    // Validity can be judged only on the finished bytes, since one character may span several
    // escapes. A lone "%FF" is well-formed as an escape but fails here.
    if (!phone::unicode::isValidUtf8(out)) return std::nullopt;
    return out;
}

std::string StringHelper::nameFromReply(std::string name, const std::string& what) {
    // A string never has more code points than bytes, so a name within the limit in bytes needs no
    // counting.
    if (name.size() <= kMaxNameLength) return name;
    size_t points = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;  // inside a code point
        // Counts the bytes that start a code point. The start of the 65th finds `points` at 64,
        // and the cut falls just before it, so no character is split. A name of 64 Chinese
        // characters (192 bytes) runs through the loop and comes back whole.
        if (points++ == kMaxNameLength) {
            // Logged before the resize, so the message gives the original byte length.
            phone::Logger::shared().error(what + ": a name of " + std::to_string(name.size()) + " bytes cut to " +
                                          std::to_string(kMaxNameLength) + " characters");
            name.resize(i);
            break;
        }
    }
    return name;
}

std::string StringHelper::trim(const std::string& text) {
    // White space and line breaks of the Unicode sets, checked on code points.
    std::u16string u = phone::unicode::toUtf16(text);
    // These characters each fit one UTF-16 unit, so units can be tested singly; a surrogate half
    // matches none of them.
    auto isSpace = [](char16_t c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0x0B || c == 0x0C || c == 0x85 ||
               c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
               c == 0x202F || c == 0x205F || c == 0x3000;
    };
    // The text kept is the half-open range from b to e. In a text of white space alone the first
    // loop brings b up to e, and the result is empty.
    size_t b = 0, e = u.size();
    while (b < e && isSpace(u[b])) ++b;
    while (e > b && isSpace(u[e - 1])) --e;
    return phone::unicode::fromUtf16(u.substr(b, e - b));
}

bool StringHelper::match(const std::string& text, const std::string& pattern) {
    // Building the expression and searching share one try block, so a std::exception from either
    // step counts as no match.
    try {
        return phone::Regex(pattern, phone::Regex::CaseInsensitive).search(text);
    } catch (const std::exception&) {
        return false;
    }
}

// Decides from the first two UTF-16 units alone: a surrogate pair by its code point, two or more
// units by the second one, a single unit by the tables at the end.
bool StringHelper::isEmojiString(const std::string& composedCharacter) {
    std::u16string s = phone::unicode::toUtf16(composedCharacter);
    if (s.empty()) return false;
    char16_t u0 = s[0];
    if (u0 >= 0xD800 && u0 <= 0xDBFF) {
        // Keeps s[1] below within bounds when a high surrogate stands alone.
        if (s.size() < 2) return false;
        // Joins the pair into a code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600,
        // which lies in the accepted range.
        char32_t cp = 0x10000 + ((char32_t(u0) - 0xD800) << 10) + (char32_t(s[1]) - 0xDC00);
        return cp >= 0x1D000 && cp <= 0x1F77F;
    }
    if (s.size() >= 2) {
        char16_t u1 = s[1];
        // U+20E3 is the combining enclosing keycap, so a character directly followed by it counts
        // whatever it is.
        if (u1 == 0x20E3) return true;
        // U+FE0F asks for the emoji form of the character before it, and only the listed bases
        // count: U+2764 with it is accepted, "A" with it is not.
        if (u1 == 0xFE0F) {
            return u0 == 0x203C || u0 == 0x2049 || inRange(u0, 0x2139, 0x21AA) || inRange(u0, 0x231A, 0x231B) ||
                   u0 == 0x24C2 || inRange(u0, 0x25AA, 0x27A1) || inRange(u0, 0x2934, 0x2935) ||
                   inRange(u0, 0x2B05, 0x2B55) || u0 == 0x303D || u0 == 0x3297 || u0 == 0x3299;
        }
        // Any other second unit, such as the accent in a decomposed "é", ends the test here, so
        // the tables below see single-unit strings only.
        return false;
    }
    // Must come before the next test, whose range 0x2100 to 0x27FF would otherwise accept these
    // circled numbers.
    if (inRange(u0, 0x278B, 0x2792)) return false;
    if (inRange(u0, 0x3297, 0x3299) || inRange(u0, 0x2934, 0x2935) || inRange(u0, 0x2100, 0x27FF) ||
        inRange(u0, 0x2B05, 0x2B07)) {
        return true;
    }
    return u0 == 0x00A9 || u0 == 0x00AE || u0 == 0x2B1B || u0 == 0x2B1C || u0 == 0x2B50 || u0 == 0x2B55 ||
           u0 == 0x3030 || u0 == 0x303D;
}

bool StringHelper::isContainEmoji(const std::string& text) {
    // Going by composed characters keeps a base together with its variation selector, which the
    // test needs to see in one string.
    for (const auto& c : phone::unicode::composedCharacters(text)) {
        if (isEmojiString(c)) return true;
    }
    return false;
}

std::string StringHelper::stringWithoutEmoji(const std::string& text) {
    std::string out;
    for (const auto& c : phone::unicode::composedCharacters(text)) {
        if (!isEmojiString(c)) out += c;
    }
    return out;
}

phone::AttributedString StringHelper::stringWithParagraphlineSpeace(const std::string& text, double lineSpacing,
                                                                    const phone::Color& color,
                                                                    const phone::Font& font) {
    phone::TextAttributes a;
    phone::ParagraphStyle p;
    p.lineSpacing = lineSpacing;
    a.paragraphStyle = p;
    // The same kerning is set in getSpaceLabelHeightwithSpeace; change both together, or measured
    // heights no longer fit the text built here.
    a.kern = 1.5;
    a.color = color;
    a.font = font;
    return phone::AttributedString(text, a);
}

double StringHelper::getSpaceLabelHeightwithSpeace(const std::string& text, double lineSpacing,
                                                   const phone::Font& font, double width) {
    phone::TextAttributes a;
    phone::ParagraphStyle p;
    p.lineSpacing = lineSpacing;
    a.paragraphStyle = p;
    a.kern = 1.5;
    a.font = font;
    // Stands for no height limit, so only the width makes the text wrap.
    double unbounded = double(std::numeric_limits<float>::max());
    return phone::AttributedString(text, a).boundingSize(phone::Size(width, unbounded)).height;
}

phone::Size StringHelper::textSizeWithFont(const std::string& text, const phone::Font& font) {
    phone::Size s = phone::AttributedString(text, charWrapping(font)).size();
    // Narrowing to float before rounding up drops tiny excesses: 20.000000001 becomes 20 and stays
    // 20, where the double would be raised to 21. A width of 20.1 still gives 21.
    return {double(std::ceil(float(s.width))), double(std::ceil(float(s.height)))};
}

phone::Size StringHelper::textSizeWithFontConstrainedToSize(const std::string& text, const phone::Font& font,
                                                           phone::Size size) {
    phone::Size s = phone::AttributedString(text, charWrapping(font)).boundingSize(size);
    // Rounding comes after the layout, so a side can end up above a fractional limit: 100.5 is
    // raised to 101.
    return {double(std::ceil(float(s.width))), double(std::ceil(float(s.height)))};
}

void StringHelper::drawTextInRect(phone::GraphicsContext& context, const std::string& text,
                                  const phone::Rect& rect, const std::optional<phone::Font>& font,
                                  const std::optional<phone::Color>& color) {
    // The font is tested first, so with both missing only the font is logged. Past the two checks
    // both optionals can be dereferenced.
    if (!font) {
        phone::Logger::shared().error("Draw text error! Font can not be nil!");
        return;
    }
    if (!color) {
        phone::Logger::shared().error("Draw text error! Color can not be nil!");
        return;
    }
    phone::TextAttributes a = charWrapping(*font);
    a.color = *color;
    context.drawText(phone::AttributedString(text, a), rect);
}
