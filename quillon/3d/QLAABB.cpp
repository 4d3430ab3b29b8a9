#include "quillon/3d/QLAABB.h"

#include <algorithm>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

void AABB::reset() {
    _min.set(99999.0f, 99999.0f, 99999.0f);
    _max.set(-99999.0f, -99999.0f, -99999.0f);
}

Vec3 AABB::getCenter() const {
    return Vec3((_min.x + _max.x) * 0.5f, (_min.y + _max.y) * 0.5f, (_min.z + _max.z) * 0.5f);
}

void AABB::getCorners(Vec3* dst) const {
    QLASSERT(dst, "getCorners needs room for eight corners");
    if (!dst) return;
    dst[0].set(_min.x, _max.y, _max.z);
    dst[1].set(_min.x, _min.y, _max.z);
    dst[2].set(_max.x, _min.y, _max.z);
    dst[3].set(_max.x, _max.y, _max.z);
    dst[4].set(_max.x, _max.y, _min.z);
    dst[5].set(_max.x, _min.y, _min.z);
    dst[6].set(_min.x, _min.y, _min.z);
    dst[7].set(_min.x, _max.y, _min.z);
}

bool AABB::intersects(const AABB& aabb) const {
    auto axis = [](float min, float max, float otherMin, float otherMax) {
        return (min >= otherMin && min <= otherMax) || (otherMin >= min && otherMin <= max);
    };
    return axis(_min.x, _max.x, aabb._min.x, aabb._max.x) && axis(_min.y, _max.y, aabb._min.y, aabb._max.y) &&
           axis(_min.z, _max.z, aabb._min.z, aabb._max.z);
}

bool AABB::containsPoint(const Vec3& p) const {
    return _min.x <= p.x && _min.y <= p.y && _min.z <= p.z && p.x <= _max.x && p.y <= _max.y && p.z <= _max.z;
}

void AABB::merge(const AABB& box) {
    _min.x = std::min(_min.x, box._min.x);
    _min.y = std::min(_min.y, box._min.y);
    _min.z = std::min(_min.z, box._min.z);
    _max.x = std::max(_max.x, box._max.x);
    _max.y = std::max(_max.y, box._max.y);
    _max.z = std::max(_max.z, box._max.z);
}

void AABB::includePoints(const Vec3* points, int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
        const Vec3& p = points[i];
        if (p.x < _min.x) _min.x = p.x;
        if (p.y < _min.y) _min.y = p.y;
        if (p.z < _min.z) _min.z = p.z;
        if (p.x > _max.x) _max.x = p.x;
        if (p.y > _max.y) _max.y = p.y;
        if (p.z > _max.z) _max.z = p.z;
    }
}

void AABB::transform(const Mat4& mat) {
    Vec3 corners[8];
    getCorners(corners);
    for (Vec3& corner : corners) mat.transformPoint(&corner);
    reset();
    includePoints(corners, 8);
}

NS_QL_END
