#pragma once
// Two-component float vector: positions, anchor points, offsets and touch locations.
#include <cmath>

#include "quillon/math/QLMathBase.h"

NS_QL_BEGIN

class Vec2 {
public:
    float x;
    float y;

    constexpr Vec2() : x(0.0f), y(0.0f) {}
    constexpr Vec2(float xx, float yy) : x(xx), y(yy) {}

    void set(float xx, float yy) { x = xx; y = yy; }
    void set(const Vec2& v) { x = v.x; y = v.y; }
    void setZero() { x = y = 0.0f; }

    bool isZero() const { return x == 0.0f && y == 0.0f; }

    // Absolute differences below FLT_EPSILON on both axes.
    bool equals(const Vec2& target) const {
        return std::fabs(x - target.x) < FLT_EPSILON && std::fabs(y - target.y) < FLT_EPSILON;
    }

    void add(const Vec2& v) { x += v.x; y += v.y; }
    void subtract(const Vec2& v) { x -= v.x; y -= v.y; }
    void scale(float s) { x *= s; y *= s; }
    void negate() { x = -x; y = -y; }

    float length() const { return std::sqrt(x * x + y * y); }
    float getLength() const { return length(); }
    float lengthSquared() const { return x * x + y * y; }
    float getAngle() const { return std::atan2(y, x); }

    // Unit length in place; (near-)zero vectors and unit vectors are left as they are.
    void normalize();
    Vec2 getNormalized() const { Vec2 v(*this); v.normalize(); return v; }

    // Complex product: turns by other's angle and scales by other's length.
    Vec2 rotate(const Vec2& other) const {
        return Vec2(x * other.x - y * other.y, x * other.y + y * other.x);
    }
    // Counter-clockwise turn about pivot.
    Vec2 rotateByAngle(const Vec2& pivot, float angle) const;

    Vec2 lerp(const Vec2& other, float alpha) const { return *this * (1.0f - alpha) + other * alpha; }
    Vec2 getClampPoint(const Vec2& minInclusive, const Vec2& maxInclusive) const {
        return Vec2(clampf(x, minInclusive.x, maxInclusive.x), clampf(y, minInclusive.y, maxInclusive.y));
    }

    static Vec2 forAngle(float a) { return Vec2(std::cos(a), std::sin(a)); }

    // 2D cross product of the directions A->B and C->D.
    static float segmentCross(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
        return (D.y - C.y) * (B.x - A.x) - (D.x - C.x) * (B.y - A.y);
    }

    // Infinite lines AB and CD. False (S, T untouched) when a line is undefined or they are
    // parallel; otherwise the crossing is A + S(B - A) = C + T(D - C).
    static bool linesIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D,
                               float* S = nullptr, float* T = nullptr);
    static bool isLineIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D,
                                float* S = nullptr, float* T = nullptr) {
        return linesIntersect(A, B, C, D, S, T);
    }

    Vec2 operator+(const Vec2& v) const { Vec2 r(*this); r.add(v); return r; }
    Vec2 operator-(const Vec2& v) const { Vec2 r(*this); r.subtract(v); return r; }
    Vec2 operator-() const { Vec2 r(*this); r.negate(); return r; }
    Vec2 operator*(float s) const { Vec2 r(*this); r.scale(s); return r; }
    Vec2 operator/(float s) const { return Vec2(x / s, y / s); }
    Vec2& operator+=(const Vec2& v) { add(v); return *this; }
    Vec2& operator-=(const Vec2& v) { subtract(v); return *this; }
    Vec2& operator*=(float s) { scale(s); return *this; }
    Vec2& operator/=(float s) { x /= s; y /= s; return *this; }
    bool operator==(const Vec2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vec2& v) const { return !(*this == v); }

    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 UNIT_X;
    static const Vec2 UNIT_Y;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

inline Vec2 operator*(float s, const Vec2& v) { return v * s; }

// The engine's 2D points are vectors.
using Point = Vec2;

NS_QL_END
