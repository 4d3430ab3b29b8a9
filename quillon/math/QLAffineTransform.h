#pragma once
// 2D affine transform (x, y) -> (a x + c y + tx, b x + d y + ty), and the functions that apply
// transforms and 4x4 matrices to points and rectangles.
#include "quillon/math/QLGeometry.h"
#include "quillon/math/QLMat4.h"

NS_QL_BEGIN

struct AffineTransform {
    float a, b, c, d;
    float tx, ty;

    static const AffineTransform IDENTITY;
};

AffineTransform AffineTransformMake(float a, float b, float c, float d, float tx, float ty);
AffineTransform AffineTransformMakeIdentity();
extern const AffineTransform AffineTransformIdentity;

// Computed in double precision, rounded once to float per coordinate.
Vec2 PointApplyAffineTransform(const Vec2& point, const AffineTransform& t);
// The point as (x, y, 0), transformed with w = 1.
Vec2 PointApplyTransform(const Vec2& point, const Mat4& transform);
// Bounding rectangle of the four transformed corners.
Rect RectApplyAffineTransform(const Rect& rect, const AffineTransform& anAffineTransform);
Rect RectApplyTransform(const Rect& rect, const Mat4& transform);

// t1 first, then t2.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2);
// m1 x m2: applied to a point, m2 acts first.
Mat4 TransformConcat(const Mat4& m1, const Mat4& m2);
// No zero-determinant test: a singular transform gives infinite or NaN fields.
AffineTransform AffineTransformInvert(const AffineTransform& t);
// a, b, c, d, tx, ty from elements 0, 1, 4, 5, 12, 13.
AffineTransform AffineTransformFromMat4(const Mat4& m);

NS_QL_END
