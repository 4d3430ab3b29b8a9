// The Catmull-Rom spline: tangents open and closed, segment and whole-curve sampling.
#include <gtest/gtest.h>

#include "quillon/extensions/Particle3D/PU/QLPUSimpleSpline.h"
#include "tests/quillon/math/MathTestSupport.h"

using namespace quillon;

namespace {
void expectVec(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5);
    EXPECT_NEAR(a.y, b.y, 1e-5);
    EXPECT_NEAR(a.z, b.z, 1e-5);
}
}  // namespace

TEST(PUSimpleSpline, SamplesThroughItsPointsAndBetweenThem) {
    PUSimpleSpline s;
    s.addPoint(Vec3(0, 0, 0));
    EXPECT_EQ(s.interpolate(0.7f), Vec3(0, 0, 0));  // one point: that point for any t
    s.addPoint(Vec3(2, 4, 0));
    expectVec(s.interpolate(0.5f), Vec3(1, 2, 0));  // two points: the midpoint
    s.addPoint(Vec3(4, 0, 2));
    EXPECT_EQ(s.interpolate(0.5f), Vec3(2, 4, 0));  // n = 3: segment 1 at 0, exactly P1
    EXPECT_EQ(s.interpolate(1.0f), Vec3(4, 0, 2));
    EXPECT_EQ(s.interpolate(0.0f), Vec3(0, 0, 0));
    // Hermite weights at t = 0.5 of segment 0: (P0 + P1) / 2 + (T0 - T1) / 8, T0 = (1, 2, 0),
    // T1 = (2, 0, 1).
    expectVec(s.interpolate(0u, 0.5f), Vec3(1 - 0.125f, 2 + 0.25f, -0.125f));
    // Negative t extrapolates before the first point along segment 0.
    const Vec3 before = s.interpolate(-0.1f);
    EXPECT_LT(before.x, 0.0f);
    EXPECT_EQ(s.getNumPoints(), 3);
}

TEST(PUSimpleSpline, ClosedCurvesShareTheirJointTangent) {
    PUSimpleSpline same;
    same.addPoint(Vec3(1, 1, 1));
    same.addPoint(Vec3(1, 1, 1));
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) EXPECT_EQ(same.interpolate(t), Vec3(1, 1, 1));

    PUSimpleSpline loop;
    for (const Vec3& p : {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(1, 1, 0), Vec3(0, 0, 0)}) loop.addPoint(p);
    // First tangent 0.5 x (P1 - P2), the last equal to it: near the joint both ends agree.
    const Vec3 end = loop.interpolate(2u, 0.999f);
    const Vec3 start = loop.interpolate(0u, 0.001f);
    EXPECT_NEAR(end.x, -start.x, 0.01f);  // symmetric approach through the joint
    EXPECT_NEAR(end.y, -start.y, 0.01f);
}

TEST(PUSimpleSpline, OutOfRangeIndicesAreReportedAndClearEmptiesIt) {
    test::ThrowingAssertions asserts;
    PUSimpleSpline s;
    EXPECT_THROW(s.interpolate(0.5f), test::AssertionFailure);
    EXPECT_EQ(asserts.lastMessage(), "fromIndex out of bounds");
    s.addPoint(Vec3(1, 2, 3));
    EXPECT_THROW(s.getPoint(1), test::AssertionFailure);
    EXPECT_EQ(asserts.lastMessage(), "Point index is out of bounds!!");
    s.clear();
    s.addPoint(Vec3(5, 5, 5));
    EXPECT_EQ(s.interpolate(0.9f), Vec3(5, 5, 5));
}
