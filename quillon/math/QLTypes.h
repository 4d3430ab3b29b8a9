#pragma once
// Colours, blend-factor pairs and the engine's shared empty text.
#include <cstdint>
#include <string>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

struct Color4B;
struct Color4F;

// Bytes r, g, b; no alpha.
struct Color3B {
    constexpr Color3B() : r(0), g(0), b(0) {}
    constexpr Color3B(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
    // Alpha dropped.
    explicit Color3B(const Color4B& color);

    bool operator==(const Color3B& right) const { return r == right.r && g == right.g && b == right.b; }
    bool operator!=(const Color3B& right) const { return !(*this == right); }

    uint8_t r;
    uint8_t g;
    uint8_t b;

    static const Color3B WHITE;
    static const Color3B YELLOW;
    static const Color3B BLUE;
    static const Color3B GREEN;
    static const Color3B RED;
    static const Color3B MAGENTA;
    static const Color3B BLACK;
    static const Color3B ORANGE;
    static const Color3B GRAY;
};

// Bytes r, g, b, a: the vertex colour format.
struct Color4B {
    constexpr Color4B() : r(0), g(0), b(0), a(0) {}
    constexpr Color4B(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) : r(red), g(green), b(blue), a(alpha) {}
    // Opaque.
    explicit Color4B(const Color3B& color, uint8_t alpha = 255);
    // Each channel: (channel x 255) truncated toward zero, low 8 bits kept; no rounding, no clamping.
    explicit Color4B(const Color4F& color);

    bool operator==(const Color4B& right) const { return r == right.r && g == right.g && b == right.b && a == right.a; }
    bool operator!=(const Color4B& right) const { return !(*this == right); }
    // The floats converted to bytes first.
    bool operator==(const Color4F& right) const;
    bool operator!=(const Color4F& right) const { return !(*this == right); }

    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;

    static const Color4B WHITE;
    static const Color4B YELLOW;
    static const Color4B BLUE;
    static const Color4B GREEN;
    static const Color4B RED;
    static const Color4B MAGENTA;
    static const Color4B BLACK;
    static const Color4B ORANGE;
    static const Color4B GRAY;
};

// Floats r, g, b, a, normally in [0, 1] (not enforced).
struct Color4F {
    constexpr Color4F() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    constexpr Color4F(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    // byte / 255, alpha 1.
    explicit Color4F(const Color3B& color, float alpha = 1.0f);
    // Every channel byte / 255.
    explicit Color4F(const Color4B& color);

    bool operator==(const Color4F& right) const { return r == right.r && g == right.g && b == right.b && a == right.a; }
    bool operator!=(const Color4F& right) const { return !(*this == right); }
    // The bytes converted to floats first, then compared exactly.
    bool operator==(const Color4B& right) const;
    bool operator!=(const Color4B& right) const { return !(*this == right); }

    float r;
    float g;
    float b;
    float a;

    static const Color4F WHITE;
    static const Color4F YELLOW;
    static const Color4F BLUE;
    static const Color4F GREEN;
    static const Color4F RED;
    static const Color4F MAGENTA;
    static const Color4F BLACK;
    static const Color4F ORANGE;
    static const Color4F GRAY;
};

// Source and destination factors of the GL ES 2 blend function.
// The renderer's state cache names the same pair source/destination and the presets
// NO_BLENDING, PREMULTIPLIED_OVER, STRAIGHT_OVER and ALPHA_ADD; both spellings are one type.
struct BlendFunc {
    union {
        uint32_t src;
        uint32_t source;
    };
    union {
        uint32_t dst;
        uint32_t destination;
    };

    bool operator==(const BlendFunc& other) const { return src == other.src && dst == other.dst; }
    bool operator!=(const BlendFunc& other) const { return !(*this == other); }
    bool operator<(const BlendFunc& other) const { return src < other.src || (src == other.src && dst < other.dst); }

    // GL_ONE, GL_ZERO
    static const BlendFunc DISABLE;
    // GL_ONE, GL_ONE_MINUS_SRC_ALPHA
    static const BlendFunc ALPHA_PREMULTIPLIED;
    // GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    // GL_SRC_ALPHA, GL_ONE
    static const BlendFunc ADDITIVE;

    static const BlendFunc NO_BLENDING;         // = DISABLE
    static const BlendFunc PREMULTIPLIED_OVER;  // = ALPHA_PREMULTIPLIED
    static const BlendFunc STRAIGHT_OVER;       // = ALPHA_NON_PREMULTIPLIED
    static const BlendFunc ALPHA_ADD;           // = ADDITIVE
};

// Returned by reference from the engine's default text getters.
extern const std::string EMPTY_STRING;

NS_QL_END
