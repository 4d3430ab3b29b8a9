/*
 * Pins the edge rules of rectangles and sizes: borders belong to a rectangle, equality has a small
 * absolute tolerance, and division by zero raises an assertion.
 */
#include <gtest/gtest.h>

#include "quillon/math/QLGeometry.h"
#include "tests/quillon/math/MathTestSupport.h"

using quillon::Rect;
using quillon::Size;
using quillon::Vec2;

TEST(Rect, ContainsPointIncludesAllFourEdges) {
    const Rect r(0, 0, 10, 10);
    for (Vec2 p : {Vec2(0, 0), Vec2(10, 10), Vec2(10, 0), Vec2(5, 5), Vec2(0, 10)}) {
        EXPECT_TRUE(r.containsPoint(p)) << p.x << "," << p.y;
    }
    for (Vec2 p : {Vec2(10.001f, 5), Vec2(-0.001f, 5), Vec2(5, 10.001f), Vec2(5, -0.001f)}) {
        EXPECT_FALSE(r.containsPoint(p)) << p.x << "," << p.y;
    }
    // A rectangle without width still contains the points on its line, and one without any size
    // contains its origin.
    const Rect segment(2, 0, 0, 4);
    EXPECT_TRUE(segment.containsPoint(Vec2(2, 3)));
    EXPECT_FALSE(segment.containsPoint(Vec2(2.001f, 3)));
    EXPECT_TRUE(Rect::ZERO.containsPoint(Vec2(0, 0)));
    // A negative width is not turned round: no x is both at least 0 and at most -5.
    EXPECT_FALSE(Rect(0, 0, -5, 5).containsPoint(Vec2(-1, 1)));
}

TEST(Rect, IntersectsOnEdgeAndCornerContact) {
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.intersectsRect(Rect(10, 10, 5, 5)));
    EXPECT_TRUE(r.intersectsRect(Rect(10, 0, 5, 5)));
    EXPECT_TRUE(r.intersectsRect(Rect(-5, -5, 5, 5)));
    EXPECT_TRUE(r.intersectsRect(Rect(2, 2, 1, 1)));
    EXPECT_FALSE(r.intersectsRect(Rect(10.001f, 0, 5, 5)));
    EXPECT_FALSE(r.intersectsRect(Rect(0, -5.001f, 5, 5)));
    EXPECT_TRUE(Rect::ZERO.intersectsRect(Rect::ZERO));
}

TEST(Size, FuzzyEqualityIsAbsoluteAndExactAwayFromZero) {
    EXPECT_TRUE(Size(0, 0).equals(Size(1e-8f, 0)));
    EXPECT_FALSE(Size(0, 0).equals(Size(1e-6f, 0)));
    EXPECT_TRUE(Rect(0, 0, 1, 1).equals(Rect(1e-8f, 0, 1, 1)));
    EXPECT_FALSE(Rect(0, 0, 1, 1).equals(Rect(0, 0, 1, 1.001f)));
    // Near 100, neighbouring floats are about 7.6e-6 apart, already more than the tolerance, so
    // only identical values are equal there.
    EXPECT_FALSE(Size(100, 1).equals(Size(std::nextafter(100.0f, 200.0f), 1)));
    EXPECT_TRUE(Size(100, 1).equals(Size(100, 1)));
}

TEST(Size, ArithmeticAndDivisionByZeroIsAContractViolation) {
    const Size s = Size(1, 2) + Size(3, 4) - Size(1, 1);
    EXPECT_FLOAT_EQ(s.width, 3);
    EXPECT_FLOAT_EQ(s.height, 5);
    EXPECT_TRUE((Size(3, 5) * 2).equals(Size(6, 10)));
    EXPECT_TRUE((Size(3, -5) / 2).equals(Size(1.5f, -2.5f)));
    // The guard must exist before the division, since it turns the failed assertion into an
    // exception that the test can catch and keeps its message.
    quillon::test::ThrowingAssertions guard;
    EXPECT_THROW(Size(1, 1) / 0.0f, quillon::test::AssertionFailure);
    EXPECT_EQ(guard.lastMessage(), "QLSize division by 0.");
    const Rect r(Vec2(1, 2), Size(3, 4));
    EXPECT_FLOAT_EQ(r.getMaxX(), 4);
    EXPECT_FLOAT_EQ(r.getMaxY(), 6);
}
