/*
 * Checks the arithmetic of rects and affine transforms against values worked out by hand. Results
 * that come straight from whole numbers are compared exactly, while those that pass through
 * fractions or trigonometry get a small tolerance. Several tests pin a convention, such as which
 * edge is outside and in what order transforms combine.
 */
#include "phone/graphics/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace phone;

namespace {
void expectRectNear(const Rect& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.origin.x, x, 1e-9);
    EXPECT_NEAR(r.origin.y, y, 1e-9);
    EXPECT_NEAR(r.size.width, w, 1e-9);
    EXPECT_NEAR(r.size.height, h, 1e-9);
}
}  // namespace

TEST(Geometry, RectEdgesContainsAndIntersection) {
    // Spans x 10..40 and y 20..60.
    Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.minX(), 10);
    EXPECT_EQ(r.maxX(), 40);
    EXPECT_EQ(r.midY(), 40);
    EXPECT_TRUE(r.contains(Point(10, 20)));
    EXPECT_FALSE(r.contains(Point(40, 30)));  // max edge is outside
    EXPECT_TRUE(r.contains(Rect(15, 25, 5, 5)));

    // A rect with negative size behaves as its standardized form.
    Rect neg(40, 60, -30, -40);
    EXPECT_EQ(neg.standardized(), r);
    // Overlaps by just one unit each way, at (10, 20), so the unstandardized origin (40, 60) would
    // give the wrong answer.
    EXPECT_TRUE(neg.intersects(Rect(0, 0, 11, 21)));

    expectRectNear(r.intersection(Rect(30, 50, 100, 100)), 30, 50, 10, 10);
    EXPECT_TRUE(r.intersection(Rect(40, 20, 5, 5)).isEmpty());  // touching edges only
    EXPECT_FALSE(r.intersects(Rect(40, 20, 5, 5)));
}

TEST(Geometry, UnionIgnoresEmptyAndInsetClampsAtZero) {
    Rect acc;
    acc = acc.unionWith(Rect(5, 5, 10, 10));
    acc = acc.unionWith(Rect(-5, 0, 1, 1));
    // Together the two rects span x -5..15 and y 0..15.
    expectRectNear(acc, -5, 0, 20, 15);
    expectRectNear(Rect(0, 0, 10, 10).inset(2, 3), 2, 3, 6, 4);
    // Insets come as top, left, bottom, right: the width is 10 - 2 - 4 and the height 10 - 1 - 3.
    expectRectNear(Rect(0, 0, 10, 10).inset(EdgeInsets(1, 2, 3, 4)), 2, 1, 4, 6);
    EXPECT_EQ(Rect(0, 0, 10, 10).inset(6, 6).size, Size(0, 0));
    // Edges round outwards: x 0.5..2.6 becomes 0..3 and y 1.2..4.2 becomes 1..5.
    expectRectNear(Rect(0.5, 1.2, 2.1, 3.0).integral(), 0, 1, 3, 4);
}

TEST(Geometry, TransformConcatOrderInverseAndRect) {
    // Scale then translate: a point is scaled first.
    AffineTransform st = AffineTransform::scale(2, 3).concat(AffineTransform::translation(10, 20));
    // (1, 1) scales to (2, 3), then moves to (12, 23).
    EXPECT_EQ(st.apply(Point(1, 1)), Point(12, 23));
    // translatedBy applies the translation before the existing transform.
    AffineTransform ts = AffineTransform::scale(2, 3).translatedBy(10, 20);
    // Here (1, 1) moves to (11, 21) first, then scales to (22, 63).
    EXPECT_EQ(ts.apply(Point(1, 1)), Point(22, 63));

    AffineTransform r = AffineTransform::rotation(M_PI / 2);
    Point p = r.apply(Point(1, 0));
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);  // clockwise on a y-down screen

    AffineTransform m = st.rotatedBy(0.3).concat(AffineTransform::translation(-4, 7));
    Point q = m.inverted().apply(m.apply(Point(3, -8)));
    EXPECT_NEAR(q.x, 3, 1e-9);
    EXPECT_NEAR(q.y, -8, 1e-9);
    EXPECT_TRUE(m.concat(m.inverted()).apply(Point(5, 5)).distanceTo(Point(5, 5)) < 1e-9);

    AffineTransform singular = AffineTransform::scale(0, 1);
    EXPECT_FALSE(singular.isInvertible());
    // A transform that can't be undone comes back unchanged, so callers who need a true inverse
    // must ask isInvertible() first.
    EXPECT_EQ(singular.inverted(), singular);

    // The quarter turn sends (x, y) to (-y, x), so the far corner (10, 20) lands on (-20, 10) and
    // the result is the box around the turned corners.
    expectRectNear(r.apply(Rect(0, 0, 10, 20)), -20, 0, 20, 10);
    // A size has no position, so translation must not affect it.
    Size s = AffineTransform::translation(5, 5).apply(Size(3, 4));
    EXPECT_EQ(s, Size(3, 4));
}
