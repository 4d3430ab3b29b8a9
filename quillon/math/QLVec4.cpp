/*
 * Defines the vector constants and the per-component clamp.
 */
#include "quillon/math/QLVec4.h"

NS_QL_BEGIN

const Vec4 Vec4::ZERO(0.0f, 0.0f, 0.0f, 0.0f);
const Vec4 Vec4::ONE(1.0f, 1.0f, 1.0f, 1.0f);
const Vec4 Vec4::UNIT_X(1.0f, 0.0f, 0.0f, 0.0f);
const Vec4 Vec4::UNIT_Y(0.0f, 1.0f, 0.0f, 0.0f);
const Vec4 Vec4::UNIT_Z(0.0f, 0.0f, 1.0f, 0.0f);
const Vec4 Vec4::UNIT_W(0.0f, 0.0f, 0.0f, 1.0f);

void Vec4::clamp(const Vec4& min, const Vec4& max) {
    QLASSERT(!(min.x > max.x || min.y > max.y || min.z > max.z || min.w > max.w), "");
    // Pointers let one loop write the four members without relying on their layout.
    float* const v[4] = {&x, &y, &z, &w};
    const float lo[4] = {min.x, min.y, min.z, min.w};
    const float hi[4] = {max.x, max.y, max.z, max.w};
    for (int i = 0; i < 4; ++i) {
        // A NaN component fails both comparisons and stays as it is.
        if (*v[i] < lo[i]) {
            *v[i] = lo[i];
        }
        if (*v[i] > hi[i]) {
            *v[i] = hi[i];
        }
    }
}

NS_QL_END
