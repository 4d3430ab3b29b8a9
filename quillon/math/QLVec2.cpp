/*
 * Defines the vector constants, in-place normalisation, rotation about a pivot and line
 * intersection; the last two build on the header's rotate and segmentCross.
 */
#include "quillon/math/QLVec2.h"

NS_QL_BEGIN

// Constant-initialised (constexpr constructor), so they are ready before any start-up code runs.
const Vec2 Vec2::ZERO(0.0f, 0.0f);
const Vec2 Vec2::ONE(1.0f, 1.0f);
const Vec2 Vec2::UNIT_X(1.0f, 0.0f);
const Vec2 Vec2::UNIT_Y(0.0f, 1.0f);
const Vec2 Vec2::ANCHOR_MIDDLE(0.5f, 0.5f);
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT(0.0f, 0.0f);
const Vec2 Vec2::ANCHOR_TOP_LEFT(0.0f, 1.0f);
const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT(1.0f, 0.0f);
const Vec2 Vec2::ANCHOR_TOP_RIGHT(1.0f, 1.0f);
const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT(1.0f, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_LEFT(0.0f, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_TOP(0.5f, 1.0f);
const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM(0.5f, 0.0f);

void Vec2::normalize() {
    float n = x * x + y * y;
    if (n == 1.0f) {
        return;
    }
    n = std::sqrt(n);
    if (n < MATH_TOLERANCE) {
        return;
    }
    // (3, 4) has length 5 and becomes (0.6, 0.8).
    n = 1.0f / n;
    x *= n;
    y *= n;
}

// Moves the pivot to the origin, turns, then moves back: (2, 0) about (1, 0) by a quarter turn
// gives about (1, 1).
Vec2 Vec2::rotateByAngle(const Vec2& pivot, float angle) const {
    return pivot + (*this - pivot).rotate(Vec2::forAngle(angle));
}

bool Vec2::linesIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, float* S, float* T) {
    if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y)) {
        return false;
    }
    // For A(0, 0), B(2, 0), C(1, -1), D(1, 1) denom is 4 and S = T = 2 / 4, so they cross at (1,
    // 0).
    const float denom = segmentCross(A, B, C, D);
    if (denom == 0.0f) {
        return false;
    }
    if (S) {
        *S = segmentCross(C, D, C, A) / denom;
    }
    if (T) {
        *T = segmentCross(A, B, C, A) / denom;
    }
    return true;
}

NS_QL_END
