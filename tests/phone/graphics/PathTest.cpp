/*
 * Builds small paths and probes them with points on either side of an edge, then compares lengths
 * and end points with values worked out by hand. Screen coordinates apply throughout: y grows
 * downwards, so a growing angle turns clockwise to the eye.
 */
#include "phone/graphics/Path.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace phone;

TEST(Path, ArcDirectionFollowsTheScreen) {
    Point c(0, 0);
    Path shortWay;
    shortWay.moveTo(c);
    shortWay.addArc(c, 10, 0, M_PI / 2, true);  // growing angles: from +x down to +y
    // Starting at the centre and closing back to it makes a wedge. The probe (4, 4) lies about 5.7
    // from the centre, well inside the radius of 10.
    shortWay.close();
    EXPECT_TRUE(shortWay.contains(Point(4, 4)));
    EXPECT_FALSE(shortWay.contains(Point(4, -4)));
    EXPECT_FALSE(shortWay.contains(Point(-4, 4)));

    Path longWay;
    longWay.moveTo(c);
    longWay.addArc(c, 10, 0, M_PI / 2, false);  // the other three quarters
    longWay.close();
    EXPECT_FALSE(longWay.contains(Point(4, 4)));
    EXPECT_TRUE(longWay.contains(Point(4, -4)));
    EXPECT_TRUE(longWay.contains(Point(-4, 4)));

    Path ring;
    ring.addArc(Point(0, 0), 10, -M_PI / 2, 3 * M_PI / 2, true);  // a full turn from the top
    EXPECT_NEAR(ring.length(), 2 * M_PI * 10, 0.05);
    EXPECT_NEAR(ring.currentPoint().x, 0, 1e-9);
    EXPECT_NEAR(ring.currentPoint().y, -10, 1e-9);
}

TEST(Path, BoundsContainsAndTransform) {
    Path e = Path::ellipse(Rect(10, 20, 30, 40));
    Rect b = e.bounds();
    EXPECT_NEAR(b.minX(), 10, 0.01);
    EXPECT_NEAR(b.maxY(), 60, 0.01);
    EXPECT_TRUE(e.contains(Point(25, 40)));
    // Inside the bounding rect but outside the curve: (14/15)² + (19/20)² is about 1.77, above 1.
    EXPECT_FALSE(e.contains(Point(11, 21)));
    Path moved = e.transformed(AffineTransform::translation(100, 0));
    EXPECT_TRUE(moved.contains(Point(125, 40)));
    EXPECT_FALSE(moved.contains(Point(25, 40)));
    EXPECT_EQ(Path().bounds(), Rect());
    EXPECT_FALSE(Path().contains(Point()));
}

TEST(Path, TrimmedSelectsAFractionOfTheLength) {
    Path line = Path::line(Point(0, 0), Point(100, 0));
    EXPECT_NEAR(line.trimmed(0, 0.5).length(), 50, 1e-6);
    // The piece runs from x = 25 to x = 75, so the current point is its end.
    EXPECT_NEAR(line.trimmed(0.25, 0.75).currentPoint().x, 75, 1e-6);
    EXPECT_TRUE(line.trimmed(0.5, 0.5).isEmpty());
    Path square = Path::rect(Rect(0, 0, 10, 10));
    EXPECT_NEAR(square.length(), 40, 1e-6);
    Path half = square.trimmed(0, 0.5);  // top and right edges
    EXPECT_NEAR(half.length(), 20, 1e-6);
    EXPECT_NEAR(half.currentPoint().x, 10, 1e-6);
    EXPECT_NEAR(half.currentPoint().y, 10, 1e-6);
}
