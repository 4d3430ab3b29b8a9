#pragma once
// quillon::AABB: the axis-aligned box of model parts, meshes and whole models. The empty box is
// min (99999, 99999, 99999), max (-99999, -99999, -99999): there is no emptiness flag, the
// sentinels make an empty box neutral for growing.
#include <cstdint>

#include "quillon/math/QLMat4.h"
#include "quillon/math/QLVec3.h"

NS_QL_BEGIN

class AABB {
public:
    AABB() { reset(); }
    AABB(const Vec3& min, const Vec3& max) { set(min, max); }
    AABB(const AABB& box) { set(box._min, box._max); }
    AABB& operator=(const AABB& box) = default;

    // Stores both corners as given (no reordering).
    void set(const Vec3& min, const Vec3& max) {
        _min = min;
        _max = max;
    }
    void reset();
    bool isEmpty() const { return _min.x > _max.x || _min.y > _max.y || _min.z > _max.z; }

    Vec3 getCenter() const;
    // The eight corners: 0 (min.x, max.y, max.z), 1 (min.x, min.y, max.z), 2 (max.x, min.y,
    // max.z), 3 (max.x, max.y, max.z), 4 (max.x, max.y, min.z), 5 (max.x, min.y, min.z),
    // 6 (min.x, min.y, min.z), 7 (min.x, max.y, min.z). dst must hold eight.
    void getCorners(Vec3* dst) const;

    // Inclusive on every axis: boxes that only touch intersect.
    bool intersects(const AABB& aabb) const;
    bool containsPoint(const Vec3& point) const;
    void merge(const AABB& box);
    void includePoints(const Vec3* points, int64_t count);
    // The box of the eight corners transformed as points (the empty box is not special).
    void transform(const Mat4& mat);

    Vec3 _min;
    Vec3 _max;
};

NS_QL_END
