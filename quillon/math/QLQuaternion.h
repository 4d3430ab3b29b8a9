#pragma once
// Rotation quaternion: (x, y, z) the vector part, w the scalar part.
#include "quillon/math/QLVec3.h"

NS_QL_BEGIN

class Mat4;

class Quaternion {
public:
    float x;
    float y;
    float z;
    float w;

    constexpr Quaternion() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    constexpr Quaternion(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}
    // Contract: array holds four floats, x y z w.
    explicit Quaternion(const float* array);
    Quaternion(const Vec3& axis, float angle);
    explicit Quaternion(const Mat4& m);

    // The identity rotation (0, 0, 0, 1), built on first use.
    static const Quaternion& identity();
    static const Quaternion ZERO;

    bool isIdentity() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 1.0f; }
    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 0.0f; }

    // h = angle / 2; destination = (normalised axis * sin h, cos h). Contract: dst given.
    static void createFromAxisAngle(const Vec3& axis, float angle, Quaternion* dst);
    static void createFromRotationMatrix(const Mat4& m, Quaternion* dst);

    void set(float xx, float yy, float zz, float ww) { x = xx; y = yy; z = zz; w = ww; }
    // Contract: array must be given.
    void set(const float* array);
    void set(const Vec3& axis, float angle) { createFromAxisAngle(axis, angle, this); }
    void set(const Quaternion& q) { x = q.x; y = q.y; z = q.z; w = q.w; }
    void setIdentity() { x = y = z = 0.0f; w = 1.0f; }

    void conjugate() { x = -x; y = -y; z = -z; }
    // In place; false (unchanged) when the squared length is below 1e-6.
    bool inverse();
    // In place; a unit quaternion and one shorter than 1e-6 are left as they are.
    void normalize();

    // this = this x q.
    void multiply(const Quaternion& q) { multiply(*this, q, this); }
    // dst = q1 x q2 (Hamilton product); dst may be q1 or q2. Contract: dst given.
    static void multiply(const Quaternion& q1, const Quaternion& q2, Quaternion* dst);

    // Contract: dst given, t in [0, 1]. Component-wise, not normalised.
    static void lerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst);
    // Fast spherical interpolation (no division, trigonometry or square root).
    // Contract: dst given, t in [0, 1].
    static void slerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst);

    Quaternion operator*(const Quaternion& q) const { Quaternion r(*this); r.multiply(q); return r; }
    Quaternion& operator*=(const Quaternion& q) { multiply(q); return *this; }
    bool operator==(const Quaternion& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool operator!=(const Quaternion& q) const { return !(*this == q); }
};

NS_QL_END
