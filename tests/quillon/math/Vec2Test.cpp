/*
 * Checks 2D vector arithmetic, normalisation, line intersection, rotation and the named constants,
 * mostly through small tables of inputs and expected results. Exact comparison is used where a
 * value must pass through unchanged, and a tolerance where sines, cosines or square roots round.
 * The intersection test also fixes what happens to the outputs when no crossing is reported.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "quillon/math/QLVec2.h"

using quillon::Vec2;

TEST(Vec2, NormalizeLeavesZeroUnitAndTinyVectorsAndScalesOthers) {
    struct Case { Vec2 in; Vec2 out; };
    // (3, 4) has length 5 and becomes (0.6, 0.8). The square of 1e-38 underflows to 0 in float, so
    // that vector counts as having no length and is kept.
    const Case cases[] = {
        {Vec2(0, 0), Vec2(0, 0)},
        {Vec2(3, 4), Vec2(0.6f, 0.8f)},
        {Vec2(1, 0), Vec2(1, 0)},
        {Vec2(1e-38f, 0), Vec2(1e-38f, 0)},
        {Vec2(0, -2), Vec2(0, -1)},
    };
    for (const Case& c : cases) {
        Vec2 v = c.in;
        v.normalize();
        EXPECT_FLOAT_EQ(v.x, c.out.x) << c.in.x << "," << c.in.y;
        EXPECT_FLOAT_EQ(v.y, c.out.y) << c.in.x << "," << c.in.y;
    }
    Vec2 unit(1, 0);
    unit.normalize();
    EXPECT_EQ(unit, Vec2(1, 0));  // bit-exact: no square root taken
}

TEST(Vec2, EqualsUsesAbsoluteFloatEpsilonAndEqualityOperatorIsExact) {
    // The margin is about 1.19e-7 for each component, so 1e-8 passes and 1e-6 fails on either
    // axis.
    EXPECT_TRUE(Vec2(0, 0).equals(Vec2(1e-8f, 0)));
    EXPECT_FALSE(Vec2(0, 0).equals(Vec2(1e-6f, 0)));
    EXPECT_FALSE(Vec2(0, 0).equals(Vec2(0, 1e-6f)));
    EXPECT_FALSE(Vec2(0, 0) == Vec2(1e-8f, 0));
}

TEST(Vec2, LinesIntersectReportsCrossingParametersAndLeavesOutputsOnFailure) {
    float s = -7, t = -7;
    // y = x and y = 2 - x meet at (1, 1), halfway along both pairs of points. s belongs to the
    // first line and t to the second.
    EXPECT_TRUE(Vec2::linesIntersect(Vec2(0, 0), Vec2(2, 2), Vec2(0, 2), Vec2(2, 0), &s, &t));
    EXPECT_FLOAT_EQ(s, 0.5f);
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_TRUE(Vec2::linesIntersect(Vec2(0, 0), Vec2(2, 2), Vec2(0, 2), Vec2(2, 0)));

    // Crossing point recovered from both lines; S outside [0, 1] still reported.
    EXPECT_TRUE(Vec2::linesIntersect(Vec2(0, 0), Vec2(1, 0), Vec2(3, -1), Vec2(3, 1), &s, &t));
    EXPECT_FLOAT_EQ(s, 3.0f);
    EXPECT_FLOAT_EQ(t, 0.5f);

    struct Case { Vec2 a, b, c, d; const char* what; };
    // In each row the cross product of the two directions is 0, so there is no single solution.
    // That includes coinciding lines, and the point (1, 1) although it lies on the other line.
    const Case refused[] = {
        {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1), "parallel"},
        {Vec2(0, 0), Vec2(1, 1), Vec2(2, 2), Vec2(3, 3), "one line"},
        {Vec2(1, 1), Vec2(1, 1), Vec2(0, 2), Vec2(2, 0), "A equals B"},
        {Vec2(0, 0), Vec2(2, 2), Vec2(5, 5), Vec2(5, 5), "C equals D"},
    };
    for (const Case& c : refused) {
        // Reset for every row, with two different values, so that a partial or swapped write on
        // failure would show.
        s = 42, t = 43;
        EXPECT_FALSE(Vec2::linesIntersect(c.a, c.b, c.c, c.d, &s, &t)) << c.what;
        EXPECT_EQ(s, 42) << c.what;
        EXPECT_EQ(t, 43) << c.what;
    }
}

TEST(Vec2, RotationsAndAngles) {
    const float halfPi = static_cast<float>(M_PI / 2);
    Vec2 r = Vec2(1, 0).rotateByAngle(Vec2::ZERO, halfPi);
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 1, 1e-6);
    Vec2 p(3, -2);
    // Turning a point about itself leaves a zero offset, so the result is exact for any angle.
    Vec2 same = p.rotateByAngle(p, 1.234f);
    EXPECT_EQ(same, p);
    // The offset from the pivot is (1, 0); a quarter turn makes it (0, 1), and adding the pivot
    // back gives (1, 2).
    Vec2 around = Vec2(2, 1).rotateByAngle(Vec2(1, 1), halfPi);
    EXPECT_NEAR(around.x, 1, 1e-6);
    EXPECT_NEAR(around.y, 2, 1e-6);

    EXPECT_EQ(Vec2::forAngle(0), Vec2(1, 0));
    // rotate() multiplies the vectors as complex numbers: (2 + 3i) * i = -3 + 2i.
    EXPECT_EQ(Vec2(2, 3).rotate(Vec2(0, 1)), Vec2(-3, 2));
    EXPECT_FLOAT_EQ(Vec2(0, 2).getAngle(), halfPi);
    EXPECT_FLOAT_EQ(Vec2(3, 4).length(), 5);
    EXPECT_FLOAT_EQ(Vec2::segmentCross(Vec2(0, 0), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)), 1);
}

TEST(Vec2, ArithmeticAndNamedConstants) {
    EXPECT_EQ(Vec2(1, 2) + Vec2(3, 4), Vec2(4, 6));
    EXPECT_EQ(Vec2(1, 2) - Vec2(3, 5), Vec2(-2, -3));
    EXPECT_EQ(-Vec2(1, -2), Vec2(-1, 2));
    EXPECT_EQ(Vec2(1, 2) * 3, Vec2(3, 6));
    EXPECT_TRUE(Vec2().isZero());
    EXPECT_FALSE(Vec2(0, -1e-30f).isZero());

    // Holds a reference, so the loop reads the constant itself rather than a copy.
    struct Named { const Vec2& v; float x, y; };
    const Named named[] = {
        {Vec2::ZERO, 0, 0}, {Vec2::ONE, 1, 1}, {Vec2::UNIT_X, 1, 0}, {Vec2::UNIT_Y, 0, 1},
        {Vec2::ANCHOR_MIDDLE, 0.5f, 0.5f}, {Vec2::ANCHOR_BOTTOM_LEFT, 0, 0},
        {Vec2::ANCHOR_TOP_LEFT, 0, 1}, {Vec2::ANCHOR_BOTTOM_RIGHT, 1, 0},
        {Vec2::ANCHOR_TOP_RIGHT, 1, 1}, {Vec2::ANCHOR_MIDDLE_RIGHT, 1, 0.5f},
        {Vec2::ANCHOR_MIDDLE_LEFT, 0, 0.5f}, {Vec2::ANCHOR_MIDDLE_TOP, 0.5f, 1},
        {Vec2::ANCHOR_MIDDLE_BOTTOM, 0.5f, 0},
    };
    for (const Named& n : named) {
        EXPECT_EQ(n.v, Vec2(n.x, n.y));
    }
    // Equal in value but separate objects, so neither may be an alias of the other.
    EXPECT_NE(&Vec2::ANCHOR_BOTTOM_LEFT, &Vec2::ZERO);
    EXPECT_EQ(Vec2(0, 0).lerp(Vec2(10, -10), 0.25f), Vec2(2.5f, -2.5f));
    // Each component is clamped by itself: -5 rises to 0 and 50 drops to 10.
    EXPECT_EQ(Vec2(-5, 50).getClampPoint(Vec2(0, 0), Vec2(10, 10)), Vec2(0, 10));
}
