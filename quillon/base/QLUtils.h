#pragma once
// Small shared services of the engine.
#include <cstdint>
#include <string>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

class Sprite;

// utils::nextPowerOfTwo under the name the texture code uses.
int qlNextPOT(int value);

namespace utils {

// The smallest power of two not below value, for 1 to 2^30 (0 gives 0).
int nextPowerOfTwo(int value);

// The text as a number, with at most 7 digits after the point and at most its first 256
// characters read; a null text gives 0.
double atof(const char* str);

// The number as an int, cut to the int's range, NaN as 0: converting a float outside the range
// is undefined, and sizes read from files can be anything.
int clampToInt(float value);

// The wall clock in milliseconds.
int64_t getTimeInMilliseconds();

// An autoreleased sprite of the whole image encoded (PNG, JPEG, ...) in the zero-terminated
// base64 text, with nearest-neighbour filtering; null, reported, when it holds no image.
Sprite* createSpriteFromBase64(const char* base64String);

// Whether a file name read from a data file (a font page, a tileset image, a particle texture)
// stays below the folder it is joined to: not empty, not absolute, no ".." segment.
bool isSafeRelativePath(const std::string& name);

}  // namespace utils

NS_QL_END
