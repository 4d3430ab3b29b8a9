// The view frustum's planes and box test, against matrices whose frusta are known by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "quillon/2d/QLCamera.h"
#include "quillon/platform/QLViewFrustum.h"

using namespace quillon;

namespace {

// A camera at the origin (its view is the identity) whose projection is the given matrix.
struct MatrixCamera : Camera {
    explicit MatrixCamera(const Mat4& projection) {
        _projection = projection;
        _viewProjectionDirty = true;
    }
};

Mat4 matrix(std::initializer_list<std::pair<int, float>> entries) {
    Mat4 m;
    std::memset(m.m, 0, sizeof m.m);
    for (const auto& e : entries) m.m[e.first] = e.second;
    return m;
}

Mat4 identity() { return matrix({{0, 1}, {5, 1}, {10, 1}, {15, 1}}); }

bool outside(const ViewFrustum& f, Vec3 min, Vec3 max) { return f.isBoxOutside(AABB(min, max)); }

ViewFrustum frustumOf(const Mat4& m) {
    ViewFrustum f;
    auto* camera = new MatrixCamera(m);
    EXPECT_TRUE(f.initWithCamera(camera));
    camera->release();
    return f;
}

}  // namespace

TEST(ViewFrustum, IdentityIsTheUnitCube) {
    const ViewFrustum f = frustumOf(identity());
    struct Case {
        Vec3 min, max;
        bool out;
    } cases[] = {
        {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, false},
        {{2, -0.5f, -0.5f}, {3, 0.5f, 0.5f}, true},     // beyond the right plane
        {{-3, -0.5f, -0.5f}, {-2, 0.5f, 0.5f}, true},   // left
        {{0, 1.5f, 0}, {1, 2, 1}, true},                // top
        {{0, -2, 0}, {1, -1.5f, 1}, true},              // bottom
        {{-0.5f, -0.5f, -2}, {0.5f, 0.5f, -1.5f}, true},// near
        {{1, 0, 0}, {2, 1, 1}, false},                  // touching the right plane is not outside
        {{0.5f, 0.5f, 0.5f}, {5, 5, 5}, false},         // crossing the boundary
        {{99999, 99999, 99999}, {-99999, -99999, -99999}, true},  // inverted box
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outside(f, c.min, c.max), c.out) << c.min.x << "," << c.min.y << "," << c.min.z;
    }
}

TEST(ViewFrustum, TranslationAndScaleMoveThePlanes) {
    // A translation of 1 along x: inside is -2 <= x <= 0.
    const ViewFrustum t = frustumOf(matrix({{0, 1}, {5, 1}, {10, 1}, {15, 1}, {12, 1}}));
    EXPECT_TRUE(outside(t, {0.1f, 0, 0}, {0.2f, 0.1f, 0.1f}));
    EXPECT_FALSE(outside(t, {-1.9f, 0, 0}, {-1.8f, 0.1f, 0.1f}));
    EXPECT_TRUE(outside(t, {-2.2f, 0, 0}, {-2.1f, 0.1f, 0.1f}));
    // Scale 2 with w 1: every plane at distance 0.5.
    const ViewFrustum s = frustumOf(matrix({{0, 2}, {5, 2}, {10, 2}, {15, 1}}));
    EXPECT_FALSE(outside(s, {0.4f, 0.4f, 0.4f}, {0.45f, 0.45f, 0.45f}));
    EXPECT_TRUE(outside(s, {0.55f, 0, 0}, {0.6f, 0.1f, 0.1f}));
    EXPECT_TRUE(outside(s, {0, 0, -0.7f}, {0.1f, 0.1f, -0.6f}));
}

TEST(ViewFrustum, NearFarClippingAndInitialisation) {
    ViewFrustum never;
    EXPECT_FALSE(never.isBoxOutside(AABB(Vec3(1e6f, 1e6f, 1e6f), Vec3(2e6f, 2e6f, 2e6f))));

    ViewFrustum f = frustumOf(identity());
    const Vec3 min(-0.5f, -0.5f, 1.5f), max(0.5f, 0.5f, 2);
    EXPECT_TRUE(f.isClipNearFar());
    EXPECT_TRUE(outside(f, min, max));
    f.setClipNearFar(false);
    EXPECT_FALSE(outside(f, min, max));
}

TEST(ViewFrustum, PerspectiveEdgesAndDegeneratePlanes) {
    // 90 degrees down -z, near 1, far 10.
    const ViewFrustum p =
        frustumOf(matrix({{0, 1}, {5, 1}, {10, -11.f / 9}, {11, -1}, {14, -20.f / 9}}));
    EXPECT_FALSE(outside(p, {10.2f, -0.1f, -10.6f}, {10.6f, 0.1f, -9.8f}));  // beyond an edge, not rejected
    EXPECT_TRUE(outside(p, {6, -0.5f, -5}, {7, 0.5f, -4}));
    EXPECT_FALSE(outside(p, {-0.5f, -0.5f, -5}, {0.5f, 0.5f, -4}));
    EXPECT_TRUE(outside(p, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.2f}));  // before the near plane

    // A zero direction gives planes that never reject.
    const ViewFrustum z = frustumOf(matrix({{15, 1}}));
    EXPECT_FALSE(outside(z, {1e6f, 1e6f, 1e6f}, {2e6f, 2e6f, 2e6f}));
}
