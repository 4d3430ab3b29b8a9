#pragma once
// The comparisons of the observers that test a value against a threshold, and the tolerant
// equality the velocity and time observers use.
#include <algorithm>
#include <cmath>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

// A fixed underlying type: an operator read from a script or a file can hold any number, and an
// unknown one must compare as false rather than be undefined.
enum PUComparisonOperator : int {
    LESS_THAN = 0,
    EQUALS = 1,
    GREATER_THAN = 2,
};

// a equals b within 1 % of the larger magnitude (two zeros are equal; nothing else equals 0).
inline bool puAlmostEquals(float a, float b, float tolerance = 0.01f) {
    const double difference = std::fabs(static_cast<double>(a - b));
    const double largest = std::max(std::fabs(static_cast<double>(a)), std::fabs(static_cast<double>(b)));
    return difference <= largest * static_cast<double>(tolerance);
}

NS_QL_END
