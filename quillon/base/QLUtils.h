#pragma once
// Small shared engine helpers (namespace quillon::utils).
#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

namespace utils {

// The engine's number parser: null gives 0; at most 256 characters are read, and at most 7
// digits after the first '.' are kept before the C library's atof converts the text.
double atof(const char* str);

}  // namespace utils

NS_QL_END
