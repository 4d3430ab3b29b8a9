/*
 * Defines the colour and blend presets and converts colours between byte and float channels. Float
 * to byte goes through toByte, byte to float divides by 255, and the mixed comparisons convert the
 * right-hand side to the left-hand type before comparing exactly.
 */
#include "quillon/math/QLTypes.h"

NS_QL_BEGIN

namespace {
// GL ES 2 blend factors, spelled out so this header needs no GL include.
constexpr uint32_t kGlZero = 0;
constexpr uint32_t kGlOne = 1;
constexpr uint32_t kGlSrcAlpha = 0x0302;
constexpr uint32_t kGlOneMinusSrcAlpha = 0x0303;

// Float to byte: truncation toward zero, then the low 8 bits (out-of-range values wrap).
inline uint8_t toByte(float v) {
    // 0.5 gives 127.5 and so 127; 1.1 gives 280, which wraps to 24.
    return static_cast<uint8_t>(static_cast<int>(v * 255.0f));
}
}  // namespace

const Color3B Color3B::WHITE(255, 255, 255);
const Color3B Color3B::YELLOW(255, 255, 0);
const Color3B Color3B::GREEN(0, 255, 0);
const Color3B Color3B::BLUE(0, 0, 255);
const Color3B Color3B::RED(255, 0, 0);
const Color3B Color3B::MAGENTA(255, 0, 255);
const Color3B Color3B::BLACK(0, 0, 0);
const Color3B Color3B::ORANGE(255, 127, 0);
const Color3B Color3B::GRAY(166, 166, 166);

const Color4B Color4B::WHITE(255, 255, 255, 255);
const Color4B Color4B::YELLOW(255, 255, 0, 255);
const Color4B Color4B::GREEN(0, 255, 0, 255);
const Color4B Color4B::BLUE(0, 0, 255, 255);
const Color4B Color4B::RED(255, 0, 0, 255);
const Color4B Color4B::MAGENTA(255, 0, 255, 255);
const Color4B Color4B::BLACK(0, 0, 0, 255);
const Color4B Color4B::ORANGE(255, 127, 0, 255);
const Color4B Color4B::GRAY(166, 166, 166, 255);

const Color4F Color4F::WHITE(1, 1, 1, 1);
const Color4F Color4F::YELLOW(1, 1, 0, 1);
const Color4F Color4F::GREEN(0, 1, 0, 1);
const Color4F Color4F::BLUE(0, 0, 1, 1);
const Color4F Color4F::RED(1, 0, 0, 1);
const Color4F Color4F::MAGENTA(1, 0, 1, 1);
const Color4F Color4F::BLACK(0, 0, 0, 1);
const Color4F Color4F::ORANGE(1, 0.5f, 0, 1);
const Color4F Color4F::GRAY(0.65f, 0.65f, 0.65f, 1);

// The first value fills src/source, the second dst/destination. One and zero let the source
// replace what is there.
const BlendFunc BlendFunc::DISABLE = {kGlOne, kGlZero};
const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED = {kGlOne, kGlOneMinusSrcAlpha};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED = {kGlSrcAlpha, kGlOneMinusSrcAlpha};
const BlendFunc BlendFunc::ADDITIVE = {kGlSrcAlpha, kGlOne};
const BlendFunc BlendFunc::NO_BLENDING = {kGlOne, kGlZero};
const BlendFunc BlendFunc::PREMULTIPLIED_OVER = {kGlOne, kGlOneMinusSrcAlpha};
const BlendFunc BlendFunc::STRAIGHT_OVER = {kGlSrcAlpha, kGlOneMinusSrcAlpha};
const BlendFunc BlendFunc::ALPHA_ADD = {kGlSrcAlpha, kGlOne};

const std::string EMPTY_STRING;

// Defined here because Color4B is only declared, not complete, where the header declares this
// constructor.
Color3B::Color3B(const Color4B& color) : r(color.r), g(color.g), b(color.b) {}

Color4B::Color4B(const Color3B& color, uint8_t alpha) : r(color.r), g(color.g), b(color.b), a(alpha) {}

Color4B::Color4B(const Color4F& color)
    : r(toByte(color.r)), g(toByte(color.g)), b(toByte(color.b)), a(toByte(color.a)) {}

// Comparing as bytes hides small differences: 0.5 becomes 127, so Color4B::ORANGE equals
// Color4F::ORANGE from this side.
bool Color4B::operator==(const Color4F& right) const {
    return *this == Color4B(right);
}

// The float divisor avoids integer division; 255 gives exactly 1.
Color4F::Color4F(const Color3B& color, float alpha)
    : r(color.r / 255.0f), g(color.g / 255.0f), b(color.b / 255.0f), a(alpha) {}

Color4F::Color4F(const Color4B& color)
    : r(color.r / 255.0f), g(color.g / 255.0f), b(color.b / 255.0f), a(color.a / 255.0f) {}

// Stricter than the byte comparison: 127 / 255 is about 0.498, so Color4F::ORANGE does not equal
// Color4B::ORANGE from this side.
bool Color4F::operator==(const Color4B& right) const {
    return *this == Color4F(right);
}

NS_QL_END
