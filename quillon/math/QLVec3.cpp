/*
 * Defines the axis and unit constants and the out-of-line array setter and three-operand
 * subtraction.
 */
#include "quillon/math/QLVec3.h"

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

// dst may be a or b, since each component depends only on its own axis.
void Vec3::subtract(const Vec3& a, const Vec3& b, Vec3* dst) {
    QLASSERT(dst, "");
    dst->x = a.x - b.x;
    dst->y = a.y - b.y;
    dst->z = a.z - b.z;
}

NS_QL_END
