#pragma once
// The 3D types the view frustum works with: the oriented plane and the axis-aligned box. They
// belong to the engine's 3D module; until its headers are in the tree they are declared here
// with the same names and behaviour, and the 3D module's headers take over once they exist.
#if __has_include("quillon/3d/QLPlane3D.h") && __has_include("quillon/3d/QLAABB.h")
#include "quillon/3d/QLAABB.h"
#include "quillon/3d/QLPlane3D.h"
#else
#include <cmath>

#include "quillon/math/QLVec3.h"

NS_QL_BEGIN

enum class PlaneSide { ON_PLANE = 0, IN_FRONT = 1, BEHIND = 2 };

class Plane3D {
public:
    Plane3D() : _normal(0.f, 0.f, 1.f), _distance(0.f) {}
    // Stores normal / |normal| and distance / |normal| (the reciprocal in single precision; a
    // zero normal gives values that are not finite).
    void set(const Vec3& normal, float distance) {
        const float inv = 1.0f / std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
        _normal = Vec3(normal.x * inv, normal.y * inv, normal.z * inv);
        _distance = distance * inv;
    }
    float signedDistance(const Vec3& p) const { return _normal.dot(p) - _distance; }
    PlaneSide sideOf(const Vec3& p) const {
        const float d = signedDistance(p);
        if (d > 0) return PlaneSide::IN_FRONT;
        if (d < 0) return PlaneSide::BEHIND;
        return PlaneSide::ON_PLANE;
    }

    Vec3 _normal;
    float _distance;
};

class AABB {
public:
    AABB() = default;
    AABB(const Vec3& min, const Vec3& max) : _min(min), _max(max) {}

    Vec3 _min;
    Vec3 _max;
};

NS_QL_END
#endif
