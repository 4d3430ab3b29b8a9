#pragma once
// Small shared services of the engine.
#include <cstdint>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

namespace utils {

// The smallest power of two not below value, for 1 to 2^30 (0 gives 0).
int nextPowerOfTwo(int value);

// The text as a number, with at most 7 digits after the point and at most its first 256
// characters read; a null text gives 0.
double atof(const char* str);

// The wall clock in milliseconds.
int64_t getTimeInMilliseconds();

}  // namespace utils

NS_QL_END
