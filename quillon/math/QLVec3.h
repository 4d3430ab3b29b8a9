#pragma once
// Three-component float vector: 3D positions, directions, axes and scales.
#include <cmath>

#include "quillon/math/QLMathBase.h"
#include "quillon/math/QLMathUtil.h"

NS_QL_BEGIN

class Vec3 {
public:
    float x;
    float y;
    float z;

    constexpr Vec3() : x(0.0f), y(0.0f), z(0.0f) {}
    constexpr Vec3(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}
    // Contract: array holds three floats.
    explicit Vec3(const float* array) : x(0.0f), y(0.0f), z(0.0f) { set(array); }

    void set(float xx, float yy, float zz) { x = xx; y = yy; z = zz; }
    void set(const Vec3& v) { x = v.x; y = v.y; z = v.z; }
    // Contract: array must be given.
    void set(const float* array);
    void setZero() { x = y = z = 0.0f; }

    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }

    void add(const Vec3& v) { x += v.x; y += v.y; z += v.z; }
    void subtract(const Vec3& v) { x -= v.x; y -= v.y; z -= v.z; }
    void scale(float s) { x *= s; y *= s; z *= s; }
    void negate() { x = -x; y = -y; z = -z; }

    float dot(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }
    static float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

    // dst = a x b; dst may be a or b. Contract: dst must be given.
    static void cross(const Vec3& a, const Vec3& b, Vec3* dst) {
        QLASSERT(dst, "");
        MathUtil::crossVec3(&a.x, &b.x, &dst->x);
    }
    void cross(const Vec3& v) { cross(*this, v, this); }
    // dst = a - b. Contract: dst must be given.
    static void subtract(const Vec3& a, const Vec3& b, Vec3* dst);

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    float lengthSquared() const { return x * x + y * y + z * z; }
    float distance(const Vec3& v) const {
        const float dx = v.x - x, dy = v.y - y, dz = v.z - z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    float distanceSquared(const Vec3& v) const {
        const float dx = v.x - x, dy = v.y - y, dz = v.z - z;
        return dx * dx + dy * dy + dz * dz;
    }

    // Unit length in place; (near-)zero vectors are left as they are. The tolerance lies below the
    // square root of the smallest float, so "near zero" is a squared length of 0, which needs no
    // square root to see. A unit vector comes back unchanged (1 / sqrt(1) is exactly 1).
    void normalize() {
        static_assert(MATH_TOLERANCE * MATH_TOLERANCE == 0.0f, "only a zero length is below the tolerance");
        MathUtil::normalizeVec3(&x);
    }
    Vec3 getNormalized() const { Vec3 v(*this); v.normalize(); return v; }

    Vec3 operator+(const Vec3& v) const { Vec3 r(*this); r.add(v); return r; }
    Vec3 operator-(const Vec3& v) const { Vec3 r(*this); r.subtract(v); return r; }
    Vec3 operator-() const { Vec3 r(*this); r.negate(); return r; }
    Vec3 operator*(float s) const { Vec3 r(*this); r.scale(s); return r; }
    // A zero divisor is not checked: the float rules apply.
    Vec3 operator/(float s) const { return Vec3(x / s, y / s, z / s); }
    Vec3& operator+=(const Vec3& v) { add(v); return *this; }
    Vec3& operator-=(const Vec3& v) { subtract(v); return *this; }
    Vec3& operator*=(float s) { scale(s); return *this; }
    Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    bool operator==(const Vec3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vec3& v) const { return !(*this == v); }

    static const Vec3 ZERO;
    static const Vec3 ONE;
    static const Vec3 UNIT_X;
    static const Vec3 UNIT_Y;
    static const Vec3 UNIT_Z;
};

inline Vec3 operator*(float s, const Vec3& v) { return v * s; }

NS_QL_END
