/*
 * Builds, combines and interpolates rotation quaternions. The constructors start from the identity
 * and then hand over to set or createFromRotationMatrix, and set with an axis goes through
 * createFromAxisAngle. The static functions write through dst, while inverse and normalize change
 * the object in place. Nothing here normalises a product or a lerp result, so a caller that needs
 * unit length calls normalize afterwards.
 */
#include "quillon/math/QLQuaternion.h"

#include <cmath>

#include "quillon/math/QLMat4.h"

NS_QL_BEGIN

const Quaternion Quaternion::ZERO(0.0f, 0.0f, 0.0f, 0.0f);

const Quaternion& Quaternion::identity() {
    static const Quaternion value(0.0f, 0.0f, 0.0f, 1.0f);
    return value;
}

Quaternion::Quaternion(const float* array) : Quaternion() {
    set(array);
}

Quaternion::Quaternion(const Vec3& axis, float angle) : Quaternion() {
    set(axis, angle);
}

Quaternion::Quaternion(const Mat4& m) : Quaternion() {
    createFromRotationMatrix(m, this);
}

void Quaternion::set(const float* array) {
    QLASSERT(array, "");
    x = array[0];
    y = array[1];
    z = array[2];
    w = array[3];
}

// The angle is in radians, as std::sin and std::cos take it. A half turn about z has a half angle
// of 90 degrees and gives (0, 0, 1, about 0). A zero axis stays zero through normalize, leaving
// (0, 0, 0, cos h).
void Quaternion::createFromAxisAngle(const Vec3& axis, float angle, Quaternion* dst) {
    QLASSERT(dst, "");
    const float halfAngle = angle * 0.5f;
    const float sinHalfAngle = std::sin(halfAngle);
    Vec3 normal(axis);
    normal.normalize();
    dst->x = normal.x * sinHalfAngle;
    dst->y = normal.y * sinHalfAngle;
    dst->z = normal.z * sinHalfAngle;
    dst->w = std::cos(halfAngle);
}

void Quaternion::createFromRotationMatrix(const Mat4& m, Quaternion* dst) {
    m.getRotation(dst);
}

bool Quaternion::inverse() {
    float n = x * x + y * y + z * z + w * w;
    // At unit length the inverse is the conjugate, so w stays and no division is needed.
    if (n == 1.0f) {
        x = -x;
        y = -y;
        z = -z;
        return true;
    }
    // The squared length is compared here but the plain length in normalize, so a length of 0.0005
    // is refused here and still scaled there.
    if (n < MATH_EPSILON) {
        return false;
    }
    // Conjugate divided by squared length: (0, 0, 0, 2) has n = 4 and becomes (0, 0, 0, 0.5).
    n = 1.0f / n;
    x = -x * n;
    y = -y * n;
    z = -z * n;
    w = w * n;
    return true;
}

void Quaternion::normalize() {
    float n = x * x + y * y + z * z + w * w;
    if (n == 1.0f) {
        return;
    }
    n = std::sqrt(n);
    if (n < MATH_EPSILON) {
        return;
    }
    n = 1.0f / n;
    x *= n;
    y *= n;
    z *= n;
    w *= n;
}

void Quaternion::multiply(const Quaternion& q1, const Quaternion& q2, Quaternion* dst) {
    QLASSERT(dst, "");
    // The results wait in locals because the member multiply passes this as both q1 and dst. Order
    // matters: (1, 0, 0, 0) times (0, 1, 0, 0) gives z = 1, the reverse gives z = -1.
    const float rx = q1.w * q2.x + q1.x * q2.w + q1.y * q2.z - q1.z * q2.y;
    const float ry = q1.w * q2.y - q1.x * q2.z + q1.y * q2.w + q1.z * q2.x;
    const float rz = q1.w * q2.z + q1.x * q2.y - q1.y * q2.x + q1.z * q2.w;
    const float rw = q1.w * q2.w - q1.x * q2.x - q1.y * q2.y - q1.z * q2.z;
    dst->x = rx;
    dst->y = ry;
    dst->z = rz;
    dst->w = rw;
}

void Quaternion::lerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst) {
    QLASSERT(dst, "");
    QLASSERT(!(t < 0.0f || t > 1.0f), "");
    if (t == 0.0f) {
        *dst = q1;
        return;
    }
    if (t == 1.0f) {
        *dst = q2;
        return;
    }
    // Halfway between (0, 0, 0, 1) and (0, 0, 1, 0) this gives (0, 0, 0.5, 0.5), whose length is
    // about 0.707.
    const float t1 = 1.0f - t;
    dst->x = t1 * q1.x + t * q2.x;
    dst->y = t1 * q1.y + t * q2.y;
    dst->z = t1 * q1.z + t * q2.z;
    dst->w = t1 * q1.w + t * q2.w;
}

void Quaternion::slerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst) {
    QLASSERT(dst, "");
    QLASSERT(!(t < 0.0f || t > 1.0f), "");
    if (t == 0.0f) {
        *dst = q1;
        return;
    }
    if (t == 1.0f) {
        *dst = q2;
        return;
    }
    if (q1.x == q2.x && q1.y == q2.y && q1.z == q2.z && q1.w == q2.w) {
        *dst = q1;
        return;
    }

    // A polynomial approximation of the sine ratios, corrected by one Newton step.
    const float cosTheta = q1.w * q2.w + q1.x * q2.x + q1.y * q2.y + q1.z * q2.z;
    // q and -q are the same rotation, so a negative cosine flips q1's weight and the shorter arc
    // is taken.
    float alpha = cosTheta >= 0 ? 1.0f : -1.0f;
    const float halfY = 1.0f + alpha * cosTheta;

    // Splits the path at its midpoint: f1 weighs the halfway rotation, f2a and f2b the two ends.
    // For t = 0.25, f1 = 0.5, f2a = 0.5 and f2b = 0.
    float f2b = t - 0.5f;
    float u = f2b >= 0 ? f2b : -f2b;
    float f2a = u - f2b;
    f2b += u;
    u += u;
    float f1 = 1.0f - u;

    float halfSecHalfTheta = 1.09f - (0.476537f - 0.0903321f * halfY) * halfY;
    halfSecHalfTheta *= 1.5f - halfY * halfSecHalfTheta * halfSecHalfTheta;
    const float versHalfTheta = 1.0f - halfY * halfSecHalfTheta;

    const float sqNotU = f1 * f1;
    float ratio2 = 0.0000440917108f * versHalfTheta;
    // Must run before ratio2 is overwritten below, since both series start from the same first
    // term.
    float ratio1 = -0.00158730159f + (sqNotU - 16.0f) * ratio2;
    ratio1 = 0.0333333333f + ratio1 * (sqNotU - 9.0f) * versHalfTheta;
    ratio1 = -0.333333333f + ratio1 * (sqNotU - 4.0f) * versHalfTheta;
    ratio1 = 1.0f + ratio1 * (sqNotU - 1.0f) * versHalfTheta;

    const float sqU = u * u;
    ratio2 = -0.00158730159f + (sqU - 16.0f) * ratio2;
    ratio2 = 0.0333333333f + ratio2 * (sqU - 9.0f) * versHalfTheta;
    ratio2 = -0.333333333f + ratio2 * (sqU - 4.0f) * versHalfTheta;
    ratio2 = 1.0f + ratio2 * (sqU - 1.0f) * versHalfTheta;

    f1 *= ratio1 * halfSecHalfTheta;
    f2a *= ratio2;
    f2b *= ratio2;
    alpha *= f1 + f2a;
    const float beta = f1 + f2b;

    const float w = alpha * q1.w + beta * q2.w;
    const float x = alpha * q1.x + beta * q2.x;
    const float y = alpha * q1.y + beta * q2.y;
    const float z = alpha * q1.z + beta * q2.z;

    // Length correction towards one.
    const float k = 1.5f - 0.5f * (w * w + x * x + y * y + z * z);
    // A squared length of 0.98 gives k = 1.01, lifting the length from 0.98995 to 0.99985.
    dst->w = w * k;
    dst->x = x * k;
    dst->y = y * k;
    dst->z = z * k;
}

NS_QL_END
