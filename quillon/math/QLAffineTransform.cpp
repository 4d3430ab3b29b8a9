/*
 * Applies 2D affine transforms and 4x4 matrices to points and rectangles, and combines, inverts
 * and converts them. Both rectangle functions send the four corners through the matching point
 * function and pass the results to boundingRect. Results are returned by value and the arguments
 * stay unchanged. The two concat functions take their operands in opposite orders, which matters
 * when code moves from one form to the other.
 */
#include "quillon/math/QLAffineTransform.h"

#include <algorithm>
#include <cmath>

NS_QL_BEGIN

AffineTransform AffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    AffineTransform t;
    t.a = a;
    t.b = b;
    t.c = c;
    t.d = d;
    t.tx = tx;
    t.ty = ty;
    return t;
}

AffineTransform AffineTransformMakeIdentity() {
    return AffineTransformMake(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
}

// Aggregates with constant initialisers: ready before any start-up code runs.
const AffineTransform AffineTransform::IDENTITY = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
const AffineTransform AffineTransformIdentity = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

Vec2 PointApplyAffineTransform(const Vec2& point, const AffineTransform& t) {
    const double x = static_cast<double>(t.a) * point.x + static_cast<double>(t.c) * point.y + t.tx;
    const double y = static_cast<double>(t.b) * point.x + static_cast<double>(t.d) * point.y + t.ty;
    return Vec2(static_cast<float>(x), static_cast<float>(y));
}

Vec2 PointApplyTransform(const Vec2& point, const Mat4& transform) {
    Vec3 vec(point.x, point.y, 0.0f);
    transform.transformPoint(&vec);
    return Vec2(vec.x, vec.y);
}

namespace {
// The names tell the corners' places before the transform; afterwards any of them may be the
// extreme one, so all four are compared. Width and height come from max minus min, so a rectangle
// of negative width comes out with a positive one.
Rect boundingRect(const Vec2& topLeft, const Vec2& topRight, const Vec2& bottomLeft, const Vec2& bottomRight) {
    const float minX = std::min(std::min(topLeft.x, topRight.x), std::min(bottomLeft.x, bottomRight.x));
    const float maxX = std::max(std::max(topLeft.x, topRight.x), std::max(bottomLeft.x, bottomRight.x));
    const float minY = std::min(std::min(topLeft.y, topRight.y), std::min(bottomLeft.y, bottomRight.y));
    const float maxY = std::max(std::max(topLeft.y, topRight.y), std::max(bottomLeft.y, bottomRight.y));
    return Rect(minX, minY, maxX - minX, maxY - minY);
}
}  // namespace

Rect RectApplyAffineTransform(const Rect& rect, const AffineTransform& anAffineTransform) {
    const float top = rect.getMinY();
    const float left = rect.getMinX();
    const float right = rect.getMaxX();
    const float bottom = rect.getMaxY();
    // A quarter turn (a 0, b 1, c -1, d 0) of the rectangle (0, 0, 2, 1) gives the corners (0, 0),
    // (0, 2), (-1, 0) and (-1, 2), hence (-1, 0, 1, 2).
    return boundingRect(PointApplyAffineTransform(Vec2(left, top), anAffineTransform),
                        PointApplyAffineTransform(Vec2(right, top), anAffineTransform),
                        PointApplyAffineTransform(Vec2(left, bottom), anAffineTransform),
                        PointApplyAffineTransform(Vec2(right, bottom), anAffineTransform));
}

Rect RectApplyTransform(const Rect& rect, const Mat4& transform) {
    const float top = rect.getMinY();
    const float left = rect.getMinX();
    const float right = rect.getMaxX();
    const float bottom = rect.getMaxY();
    return boundingRect(PointApplyTransform(Vec2(left, top), transform),
                        PointApplyTransform(Vec2(right, top), transform),
                        PointApplyTransform(Vec2(left, bottom), transform),
                        PointApplyTransform(Vec2(right, bottom), transform));
}

// Scaling by 2 and then moving by 10 in x gives tx = 10, so x = 3 goes to 16; with the arguments
// swapped tx is 20 and x = 3 goes to 26.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2) {
    return AffineTransformMake(t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d,
                               t1.c * t2.a + t1.d * t2.c, t1.c * t2.b + t1.d * t2.d,
                               t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty);
}

Mat4 TransformConcat(const Mat4& m1, const Mat4& m2) {
    return m1 * m2;
}

AffineTransform AffineTransformInvert(const AffineTransform& t) {
    // Holds the reciprocal of the determinant. For a = 2, d = 4, tx = 6, ty = 8 and b = c = 0 it
    // is 1/8, and the inverse is a = 0.5, d = 0.25, tx = -3, ty = -2.
    const float determinant = 1.0f / (t.a * t.d - t.b * t.c);
    // A singular transform has no inverse: like the matrix inverse it is kept unchanged, not
    // turned into infinite or NaN fields.
    if (!std::isfinite(determinant)) return t;
    return AffineTransformMake(determinant * t.d, -determinant * t.b, -determinant * t.c, determinant * t.a,
                               determinant * (t.c * t.ty - t.d * t.tx), determinant * (t.b * t.tx - t.a * t.ty));
}

// Keeps just the elements that act on x and y of a point at z = 0; whatever the matrix does with
// depth is lost.
AffineTransform AffineTransformFromMat4(const Mat4& m) {
    return AffineTransformMake(m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]);
}

NS_QL_END
