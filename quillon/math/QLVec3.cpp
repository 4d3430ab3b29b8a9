#include "quillon/math/QLVec3.h"

#include "quillon/math/QLMathUtil.h"

NS_QL_BEGIN

const Vec3 Vec3::ZERO(0.0f, 0.0f, 0.0f);
const Vec3 Vec3::ONE(1.0f, 1.0f, 1.0f);
const Vec3 Vec3::UNIT_X(1.0f, 0.0f, 0.0f);
const Vec3 Vec3::UNIT_Y(0.0f, 1.0f, 0.0f);
const Vec3 Vec3::UNIT_Z(0.0f, 0.0f, 1.0f);

void Vec3::set(const float* array) {
    QLASSERT(array, "");
    x = array[0];
    y = array[1];
    z = array[2];
}

void Vec3::cross(const Vec3& a, const Vec3& b, Vec3* dst) {
    QLASSERT(dst, "");
    MathUtil::crossVec3(&a.x, &b.x, &dst->x);
}

void Vec3::subtract(const Vec3& a, const Vec3& b, Vec3* dst) {
    QLASSERT(dst, "");
    dst->x = a.x - b.x;
    dst->y = a.y - b.y;
    dst->z = a.z - b.z;
}

void Vec3::normalize() {
    float n = x * x + y * y + z * z;
    if (n == 1.0f) {
        return;
    }
    n = std::sqrt(n);
    if (n < MATH_TOLERANCE) {
        return;
    }
    n = 1.0f / n;
    x *= n;
    y *= n;
    z *= n;
}

NS_QL_END
