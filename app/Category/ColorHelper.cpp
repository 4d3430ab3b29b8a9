/*
 * Builds colours from 0-255 components or from hex text. The named colours and the hex reader pass
 * their components to rgbColorWithRed, which does the scaling. Hex text is first cut down to
 * exactly six characters, then read as three pairs; text of any other length gives the clear
 * colour.
 */
#include "app/Category/ColorHelper.h"

#include <cctype>

#include "app/Category/StringHelper.h"

namespace {

// The hexadecimal number at the start of a two-character pair; 0 when it does not start with a
// hex digit ("1G" reads 1).
unsigned hexPrefix(const std::string& pair) {
    // Lower-case letters stop the loop, so the caller upper-cases first. "FF" runs 15, then 15 *
    // 16 + 15 = 255.
    unsigned value = 0;
    for (char c : pair) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else break;
        value = value * 16 + unsigned(digit);
    }
    return value;
}

}  // namespace

phone::Color ColorHelper::rgbColorWithRed(float red, float green, float blue, float alpha) {
    return {double(red / 255.0f), double(green / 255.0f), double(blue / 255.0f), double(alpha)};
}

phone::Color ColorHelper::zestrelColor() { return rgbColorWithRed(255, 223, 72); }

phone::Color ColorHelper::lineDescColor() { return rgbColorWithRed(173, 173, 173); }

phone::Color ColorHelper::colorWithHexString(const std::string& hex) { return colorWithHexString(hex, 1); }

phone::Color ColorHelper::colorWithHexString(const std::string& hex, float alpha) {
    std::string s = StringHelper::trim(hex);
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (s.size() < 6) return phone::Color::clear();
    // The "0X" goes before the "#", so "0X#FFDF48" is accepted while "#0XFFDF48" keeps eight
    // characters and gives the clear colour.
    if (s.compare(0, 2, "0X") == 0) s.erase(0, 2);
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    if (s.size() != 6) return phone::Color::clear();
    return rgbColorWithRed(float(hexPrefix(s.substr(0, 2))), float(hexPrefix(s.substr(2, 2))),
                           float(hexPrefix(s.substr(4, 2))), alpha);
}
