#pragma once
// The matrix and vector kernels behind Mat4 and Vec3: every kernel loads all of its inputs
// before it stores any output, so a destination may alias an operand.
#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

class MathUtil {
public:
    // dst = m1 x m2, all column-major.
    static void multiplyMatrix(const float* m1, const float* m2, float* dst);
    static void multiplyMatrix(const float* m, float scalar, float* dst);
    static void addMatrix(const float* m1, const float* m2, float* dst);
    static void subtractMatrix(const float* m1, const float* m2, float* dst);
    static void negateMatrix(const float* m, float* dst);
    static void transposeMatrix(const float* m, float* dst);
    // dst (3 floats) = rows 0..2 of m x (x, y, z, w).
    static void transformVec4(const float* m, float x, float y, float z, float w, float* dst);
    // dst (4 floats) = m x v.
    static void transformVec4(const float* m, const float* v, float* dst);
    static void crossVec3(const float* v1, const float* v2, float* dst);
};

NS_QL_END
