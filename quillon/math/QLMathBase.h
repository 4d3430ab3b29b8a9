#pragma once
// Shared constants of the engine's math types.
#include <cfloat>

#include "quillon/base/QLMacros.h"

// Below this length a vector is left alone by normalize and a matrix is not inverted.
#define MATH_TOLERANCE 2e-37f
// Quaternion normalisation and inversion, rotation axes, decomposition and field-of-view test.
#define MATH_EPSILON 0.000001f
#define MATH_FLOAT_SMALL 1.0e-37f
#define MATH_PIOVER2 1.57079632679489661923f
#define MATH_DEG_TO_RAD(x) ((x) * 0.0174532925f)
#define MATH_RAD_TO_DEG(x) ((x) * 57.29577951f)

NS_QL_BEGIN

// Swaps the bounds when they come reversed; then value clamped into [min, max].
inline float clampf(float value, float minInclusive, float maxInclusive) {
    if (minInclusive > maxInclusive) {
        float tmp = minInclusive;
        minInclusive = maxInclusive;
        maxInclusive = tmp;
    }
    return value < minInclusive ? minInclusive : value < maxInclusive ? value : maxInclusive;
}

NS_QL_END
