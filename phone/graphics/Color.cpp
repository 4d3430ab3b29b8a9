/*
 * Converts colours from and to hex text and compares them within a tolerance. Parsing divides
 * whole bytes by 255 and printing rounds back through channel(), so a parsed colour prints the
 * same digits, in lower case.
 */
#include "phone/graphics/Color.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace phone {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
int channel(double v) {
    // Negated so that NaN gives 0 as well.
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<int>(std::lround(v * 255));
}
}  // namespace

std::optional<Color> Color::fromHex(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    std::string s = text.substr(b, e - b);
    // Stripped before the length test, as "0xFF8800" would otherwise count as eight digits and
    // fail on the x.
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.erase(0, 2);
    else if (!s.empty() && s[0] == '#') s.erase(0, 1);
    if (s.size() != 6 && s.size() != 8) return std::nullopt;
    // Six digits leave alpha at 255, opaque; a fourth pair "80" makes it 128 / 255.0, about 0.502.
    int v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < s.size(); i += 2) {
        int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        v[i / 2] = hi * 16 + lo;
    }
    return Color::fromRGB255(v[0], v[1], v[2], v[3] / 255.0);
}

std::string Color::hexString() const {
    char buf[16];
    // Decided after rounding: alpha 0.999 becomes 255 and prints six digits.
    if (channel(alpha) == 255)
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", channel(red), channel(green), channel(blue));
    else
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", channel(red), channel(green), channel(blue),
                      channel(alpha));
    return buf;
}

bool Color::isClose(const Color& o, double tolerance) const {
    return std::fabs(red - o.red) <= tolerance && std::fabs(green - o.green) <= tolerance &&
           std::fabs(blue - o.blue) <= tolerance && std::fabs(alpha - o.alpha) <= tolerance;
}

}  // namespace phone
