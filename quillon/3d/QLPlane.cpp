/*
 * Normalizes a plane when it is set, so sideOf compares true distances.
 */
#include "quillon/3d/QLPlane.h"

#include <cmath>

NS_QL_BEGIN

void Plane::set(const Vec3& normal, float dist) {
    // Normal (0, 0, 2) with dist 4 gives scale 0.5, stored as normal (0, 0, 1) and distance 2.
    const float scale = 1.0f / std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    _normal = Vec3(normal.x * scale, normal.y * scale, normal.z * scale);
    _distance = dist * scale;
}

Plane::Side Plane::sideOf(const Vec3& p) const {
    const float d = signedDistance(p);
    if (d > 0) return Side::Front;
    if (d < 0) return Side::Behind;
    return Side::OnPlane;
}

NS_QL_END
