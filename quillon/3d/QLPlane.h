#pragma once
// quillon::Plane: an oriented plane with a side test. Points p on the plane satisfy
// dot(normal, p) = distance; the view frustum and the particle colliders use it.
#include "quillon/math/QLVec3.h"

NS_QL_BEGIN

class Plane {
public:
    enum class Side { OnPlane = 0, Front = 1, Behind = 2 };

    Plane() : _normal(0.f, 0.f, 1.f), _distance(0.f) {}
    Plane(const Vec3& normal, float dist) { set(normal, dist); }

    // Scales normal and distance by 1 / |normal|, so the plane stays put with a unit normal (a
    // zero normal is a caller error: the values are not finite).
    void set(const Vec3& normal, float dist);
    float signedDistance(const Vec3& p) const { return _normal.dot(p) - _distance; }
    // Front for a positive signed distance, Behind for a negative one, OnPlane for exactly 0.
    Side sideOf(const Vec3& p) const;

    const Vec3& getNormal() const { return _normal; }
    float getDist() const { return _distance; }

    Vec3 _normal;
    float _distance;
};

NS_QL_END
