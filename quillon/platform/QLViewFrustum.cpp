#include "quillon/platform/QLViewFrustum.h"

#include "quillon/2d/QLCamera.h"

NS_QL_BEGIN

ViewFrustum::ViewFrustum() = default;
ViewFrustum::~ViewFrustum() = default;

bool ViewFrustum::initWithCamera(const Camera* camera) {
    _initialized = true;
    buildPlanes(camera);
    return true;
}

void ViewFrustum::buildPlanes(const Camera* camera) {
    const float* m = camera->getViewProjectionMatrix().m;
    // Rows of the column-major matrix: row r is (m[r], m[4 + r], m[8 + r], m[12 + r]).
    const float r3[4] = {m[3], m[7], m[11], m[15]};
    for (int plane = 0; plane < 6; ++plane) {
        const int row = plane / 2;                // 0: x, 1: y, 2: z
        const float sign = (plane % 2 == 0) ? 1.f : -1.f;  // left/bottom/near add, the others subtract
        const float cx = r3[0] + sign * m[row];
        const float cy = r3[1] + sign * m[4 + row];
        const float cz = r3[2] + sign * m[8 + row];
        const float cw = r3[3] + sign * m[12 + row];
        _planes[plane].set(Vec3(-cx, -cy, -cz), cw);
    }
}

bool ViewFrustum::isBoxOutside(const AABB& aabb) const {
    if (!_initialized) return false;
    const int planes = _clipNearFar ? 6 : 4;
    for (int i = 0; i < planes; ++i) {
        // The corner deepest on the inner side: max where the normal points below 0, else min
        // (zero and not-a-number components pick the minimum).
        const Vec3& n = _planes[i].getNormal();
        const Vec3 p(n.x < 0 ? aabb._max.x : aabb._min.x, n.y < 0 ? aabb._max.y : aabb._min.y,
                     n.z < 0 ? aabb._max.z : aabb._min.z);
        if (_planes[i].sideOf(p) == Plane::Side::Front) return true;
    }
    return false;
}

NS_QL_END
