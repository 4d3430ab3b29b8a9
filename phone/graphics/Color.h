#pragma once
// RGBA colours with components in 0..1 (straight, not premultiplied).
#include <optional>
#include <string>

namespace phone {

struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    constexpr Color() = default;
    constexpr Color(double r, double g, double b, double a = 1.0) : red(r), green(g), blue(b), alpha(a) {}

    // Components on 0..255, alpha on 0..1.
    static constexpr Color fromRGB255(double r, double g, double b, double a = 1.0) {
        return {r / 255.0, g / 255.0, b / 255.0, a};
    }
    static constexpr Color white(double w = 1.0, double a = 1.0) { return {w, w, w, a}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color gray() { return {0.5, 0.5, 0.5, 1}; }
    static constexpr Color lightGray() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static constexpr Color darkGray() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
    static constexpr Color yellow() { return {1, 1, 0, 1}; }
    static constexpr Color orange() { return {1, 0.5, 0, 1}; }

    // Parses "#RRGGBB", "RRGGBB", "0xRRGGBB" or any of these with two more digits of alpha
    // ("#RRGGBBAA"); upper or lower case, white space around it ignored. Returns nullopt for
    // anything else, so the caller chooses its own fallback.
    static std::optional<Color> fromHex(const std::string& text);
    // "#rrggbb", or "#rrggbbaa" when alpha is below 1; components rounded to 0..255.
    std::string hexString() const;

    constexpr Color withAlpha(double a) const { return {red, green, blue, a}; }
    constexpr bool operator==(const Color& o) const {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
    constexpr bool operator!=(const Color& o) const { return !(*this == o); }
    // True when each component differs by at most `tolerance`.
    bool isClose(const Color& o, double tolerance = 1.0 / 255) const;
};

}  // namespace phone
