#pragma once
// quillon::PUPlane: the points p with normal . p + d = 0.
#include "quillon/base/QLMacros.h"
#include "quillon/math/QLVec3.h"

NS_QL_BEGIN

class PUPlane {
public:
    PUPlane() = default;
    void redefine(const Vec3& rkNormal, const Vec3& rkPoint) {
        normal = rkNormal;
        d = -rkNormal.dot(rkPoint);
    }
    // Signed, in units of the normal's length.
    float getDistance(const Vec3& rkPoint) const { return normal.dot(rkPoint) + d; }

    Vec3 normal;
    float d = 0;
};

NS_QL_END
