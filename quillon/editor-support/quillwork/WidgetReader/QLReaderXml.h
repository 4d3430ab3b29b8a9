#pragma once
// How the readers read editor XML texts: numbers as the C functions atoi, atol and atof read them
// (leading white space, then as much as fits; 0 without a number), clamped instead of overflowing;
// a flag is true only for the exact text "True".
#include <tinyxml2.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace quillwork::xml {

inline int toInt(const char* text) {
    if (!text) return 0;
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// atol, then cut to its low 32 bits.
inline int toInt32Bits(const char* text) {
    if (!text) return 0;
    const auto wide = static_cast<unsigned long long>(std::strtoll(text, nullptr, 10));
    return static_cast<int>(static_cast<unsigned int>(wide & 0xFFFFFFFFull));
}

inline float toFloat(const char* text) {
    return text ? static_cast<float>(std::atof(text)) : 0.0f;
}

// atof, then truncated toward zero (clamped to the int range).
inline int toTruncatedInt(const char* text) {
    if (!text) return 0;
    const double value = std::atof(text);
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return INT_MAX;
    if (value <= -2147483648.0) return INT_MIN;
    return static_cast<int>(value);
}

inline unsigned char toByte(const char* text) {
    return static_cast<unsigned char>(toInt(text) & 0xFF);
}

inline bool toFlag(const char* text) {
    return text && std::strcmp(text, "True") == 0;
}

inline bool is(const char* name, const char* expected) {
    return name && std::strcmp(name, expected) == 0;
}

}  // namespace quillwork::xml
