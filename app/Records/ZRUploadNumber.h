#pragma once
// Numbers in a run's upload: the server cannot read NaN, so a number that is not a number
// travels as the integer 0.
#include <cmath>

#include "phone/foundation/Json.h"

inline phone::Json zrUploadNumber(double value) {
    if (std::isnan(value)) return 0;
    return value;
}
