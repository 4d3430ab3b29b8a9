/*
 * Supplies arithmetic on four floats, with w treated like the other three components throughout.
 * The named methods change the vector in place; the binary operators copy the left side and call
 * them, and the compound operators call them directly.
 */
#pragma once
// Four-component float vector: homogeneous coordinates and four-channel values.
#include <cmath>

#include "quillon/math/QLMathBase.h"

NS_QL_BEGIN

class Vec4 {
public:
    float x;
    float y;
    float z;
    float w;

    // w starts at 0 here, unlike the default Quaternion, whose w is 1.
    constexpr Vec4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    constexpr Vec4(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}

    void set(float xx, float yy, float zz, float ww) { x = xx; y = yy; z = zz; w = ww; }
    void set(const Vec4& v) { x = v.x; y = v.y; z = v.z; w = v.w; }

    void add(const Vec4& v) { x += v.x; y += v.y; z += v.z; w += v.w; }
    void subtract(const Vec4& v) { x -= v.x; y -= v.y; z -= v.z; w -= v.w; }
    void scale(float s) { x *= s; y *= s; z *= s; w *= s; }

    // Includes w: (1, 0, 0, 1) dotted with itself gives 2.
    float dot(const Vec4& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }
    float length() const { return std::sqrt(x * x + y * y + z * z + w * w); }
    // Skips the square root, which is enough for comparing lengths.
    float lengthSquared() const { return x * x + y * y + z * z + w * w; }

    // Each component clamped into [min, max] in place. Contract: min <= max per component.
    void clamp(const Vec4& min, const Vec4& max);

    Vec4 operator+(const Vec4& v) const { Vec4 r(*this); r.add(v); return r; }
    Vec4 operator-(const Vec4& v) const { Vec4 r(*this); r.subtract(v); return r; }
    Vec4 operator-() const { return Vec4(-x, -y, -z, -w); }
    Vec4 operator*(float s) const { Vec4 r(*this); r.scale(s); return r; }
    Vec4& operator+=(const Vec4& v) { add(v); return *this; }
    Vec4& operator-=(const Vec4& v) { subtract(v); return *this; }
    Vec4& operator*=(float s) { scale(s); return *this; }
    // Exact comparison without tolerance: 0 equals -0, and a vector holding NaN differs even from
    // itself.
    bool operator==(const Vec4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const Vec4& v) const { return !(*this == v); }

    static const Vec4 ZERO;
    static const Vec4 ONE;
    static const Vec4 UNIT_X;
    static const Vec4 UNIT_Y;
    static const Vec4 UNIT_Z;
    static const Vec4 UNIT_W;
};

NS_QL_END
