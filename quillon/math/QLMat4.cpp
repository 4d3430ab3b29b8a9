/*
 * Builds, combines and takes apart 4x4 float matrices stored column by column, with the
 * translation in elements 12 to 14. The static create functions write their result through dst;
 * rotate, scale and translate build such a matrix locally and multiply it onto the right of this
 * one. determinant and inverse share the minors computed by minorsOf, and decompose uses the
 * determinant's sign to detect mirroring. Element-wise arithmetic is passed on to MathUtil.
 */
#include "quillon/math/QLMat4.h"

#include <cmath>

#include "quillon/base/QLConsole.h"

NS_QL_BEGIN

const Mat4 Mat4::ZERO(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
const Mat4 Mat4::IDENTITY(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);

Mat4::Mat4(const float* mat) : Mat4() {
    set(mat);
}

// mat must point to sixteen floats in column order; a row-ordered array would put the translation
// in elements 3, 7 and 11.
void Mat4::set(const float* mat) {
    QLASSERT(mat, "");
    for (int i = 0; i < 16; ++i) {
        m[i] = mat[i];
    }
}

void Mat4::setIdentity() {
    *this = Mat4();
}

void Mat4::setZero() {
    for (float& v : m) {
        v = 0.0f;
    }
}

bool Mat4::isIdentity() const {
    return *this == IDENTITY;
}

// Exact, without tolerance: a matrix that differs from the identity by rounding alone fails
// isIdentity, and one with a NaN element does not even equal itself.
bool Mat4::operator==(const Mat4& mat) const {
    for (int i = 0; i < 16; ++i) {
        if (m[i] != mat.m[i]) {
            return false;
        }
    }
    return true;
}

void Mat4::createLookAt(const Vec3& eyePosition, const Vec3& targetPosition, const Vec3& up, Mat4* dst) {
    createLookAt(eyePosition.x, eyePosition.y, eyePosition.z, targetPosition.x, targetPosition.y,
                 targetPosition.z, up.x, up.y, up.z, dst);
}

void Mat4::createLookAt(float eyePositionX, float eyePositionY, float eyePositionZ, float targetPositionX,
                        float targetPositionY, float targetPositionZ, float upX, float upY, float upZ, Mat4* dst) {
    QLASSERT(dst, "");
    const Vec3 eye(eyePositionX, eyePositionY, eyePositionZ);
    const Vec3 target(targetPositionX, targetPositionY, targetPositionZ);
    Vec3 up(upX, upY, upZ);
    up.normalize();

    Vec3 zaxis;
    // The z axis points from the target back to the eye, so the view looks down negative z. up
    // only needs to lie roughly upwards, as the y axis is recomputed below, but it must not be
    // parallel to this axis: their cross product would be zero and give no x axis.
    Vec3::subtract(eye, target, &zaxis);
    zaxis.normalize();
    Vec3 xaxis;
    Vec3::cross(up, zaxis, &xaxis);
    xaxis.normalize();
    Vec3 yaxis;
    Vec3::cross(zaxis, xaxis, &yaxis);
    yaxis.normalize();

    dst->m[0] = xaxis.x;
    dst->m[1] = yaxis.x;
    dst->m[2] = zaxis.x;
    dst->m[3] = 0.0f;
    dst->m[4] = xaxis.y;
    dst->m[5] = yaxis.y;
    dst->m[6] = zaxis.y;
    dst->m[7] = 0.0f;
    dst->m[8] = xaxis.z;
    dst->m[9] = yaxis.z;
    dst->m[10] = zaxis.z;
    dst->m[11] = 0.0f;
    // Moves the eye to the origin, measured along the new axes. With the eye at (0, 0, 5), the
    // target at the origin and y up, element 14 is -5 and the target lands at (0, 0, -5).
    dst->m[12] = -Vec3::dot(xaxis, eye);
    dst->m[13] = -Vec3::dot(yaxis, eye);
    dst->m[14] = -Vec3::dot(zaxis, eye);
    dst->m[15] = 1.0f;
}

// fieldOfView is the full vertical angle in degrees; aspectRatio is width over height and affects
// only the x scale. At 90 degrees the half angle is 45 and the y scale is 1.
void Mat4::createPerspective(float fieldOfView, float aspectRatio, float zNearPlane, float zFarPlane, Mat4* dst) {
    QLASSERT(dst, "");
    QLASSERT(zFarPlane != zNearPlane, "");

    const float f_n = 1.0f / (zFarPlane - zNearPlane);
    const float theta = MATH_DEG_TO_RAD(fieldOfView) * 0.5f;
    // Catches a half angle at or just above a multiple of pi/2, such as a field of view of 0,
    // where the tangent is zero or unbounded. dst keeps its former contents on this path, and the
    // caller learns of it only through the log.
    if (std::fabs(std::fmod(static_cast<double>(theta), static_cast<double>(MATH_PIOVER2))) < MATH_EPSILON) {
        log("Invalid field of view value (%f) causes attempted calculation tan(%f), which is undefined.",
            static_cast<double>(fieldOfView), static_cast<double>(theta));
        return;
    }
    const float divisor = std::tan(theta);
    QLASSERT(divisor, "");
    const float factor = 1.0f / divisor;

    dst->setZero();
    QLASSERT(aspectRatio, "");
    dst->m[0] = (1.0f / aspectRatio) * factor;
    dst->m[5] = factor;
    // Together with elements 11 and 14 this maps z = -zNearPlane to -1 and z = -zFarPlane to 1
    // after the division by w, which element 11 sets to -z. Element 15 has to stay 0 for that.
    dst->m[10] = (-(zFarPlane + zNearPlane)) * f_n;
    dst->m[11] = -1.0f;
    dst->m[14] = -2.0f * zFarPlane * zNearPlane * f_n;
}

void Mat4::createOrthographicOffCenter(float left, float right, float bottom, float top, float zNearPlane,
                                       float zFarPlane, Mat4* dst) {
    QLASSERT(dst, "");
    QLASSERT(right != left, "");
    QLASSERT(top != bottom, "");
    QLASSERT(zFarPlane != zNearPlane, "");

    dst->setZero();
    // Each axis is scaled to a length of 2 and then shifted to run from -1 to 1. With left 0 and
    // right 800, element 0 is 0.0025 and element 12 is -1, so x = 0 gives -1 and x = 800 gives 1.
    dst->m[0] = 2 / (right - left);
    dst->m[5] = 2 / (top - bottom);
    dst->m[10] = 2 / (zNearPlane - zFarPlane);
    dst->m[12] = (left + right) / (left - right);
    dst->m[13] = (top + bottom) / (bottom - top);
    dst->m[14] = (zNearPlane + zFarPlane) / (zNearPlane - zFarPlane);
    dst->m[15] = 1;
}

void Mat4::createScale(const Vec3& scale, Mat4* dst) {
    createScale(scale.x, scale.y, scale.z, dst);
}

void Mat4::createScale(float xScale, float yScale, float zScale, Mat4* dst) {
    QLASSERT(dst, "");
    *dst = Mat4();
    dst->m[0] = xScale;
    dst->m[5] = yScale;
    dst->m[10] = zScale;
}

void Mat4::createTranslation(const Vec3& translation, Mat4* dst) {
    createTranslation(translation.x, translation.y, translation.z, dst);
}

void Mat4::createTranslation(float xTranslation, float yTranslation, float zTranslation, Mat4* dst) {
    QLASSERT(dst, "");
    *dst = Mat4();
    dst->m[12] = xTranslation;
    dst->m[13] = yTranslation;
    dst->m[14] = zTranslation;
}

void Mat4::createRotation(const Quaternion& q, Mat4* dst) {
    QLASSERT(dst, "");
    // q is expected to have unit length and is not normalised here. For a quarter turn about z, z
    // and w are about 0.7071, so zz2 and wz2 are 1 and the x axis goes to (0, 1, 0). When x, y and
    // z are all zero the result is the identity whatever w is.
    const float x2 = q.x + q.x;
    const float y2 = q.y + q.y;
    const float z2 = q.z + q.z;

    const float xx2 = q.x * x2;
    const float yy2 = q.y * y2;
    const float zz2 = q.z * z2;
    const float xy2 = q.x * y2;
    const float xz2 = q.x * z2;
    const float yz2 = q.y * z2;
    const float wx2 = q.w * x2;
    const float wy2 = q.w * y2;
    const float wz2 = q.w * z2;

    dst->m[0] = 1.0f - yy2 - zz2;
    dst->m[1] = xy2 + wz2;
    dst->m[2] = xz2 - wy2;
    dst->m[3] = 0.0f;

    dst->m[4] = xy2 - wz2;
    dst->m[5] = 1.0f - xx2 - zz2;
    dst->m[6] = yz2 + wx2;
    dst->m[7] = 0.0f;

    dst->m[8] = xz2 + wy2;
    dst->m[9] = yz2 - wx2;
    dst->m[10] = 1.0f - xx2 - yy2;
    dst->m[11] = 0.0f;

    dst->m[12] = 0.0f;
    dst->m[13] = 0.0f;
    dst->m[14] = 0.0f;
    dst->m[15] = 1.0f;
}

void Mat4::createRotation(const Vec3& axis, float angle, Mat4* dst) {
    QLASSERT(dst, "");
    float x = axis.x;
    float y = axis.y;
    float z = axis.z;

    // A short axis (length up to 1e-6) is used as it is.
    float n = x * x + y * y + z * z;
    // An axis whose squared length is exactly 1 skips the square root. The formulas below need a
    // unit axis; a zero one leaves cos(angle) on the first three diagonal elements.
    if (n != 1.0f) {
        n = std::sqrt(n);
        if (n > MATH_EPSILON) {
            n = 1.0f / n;
            x *= n;
            y *= n;
            z *= n;
        }
    }

    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    const float tx = t * x;
    const float ty = t * y;
    const float tz = t * z;
    const float txy = tx * y;
    const float txz = tx * z;
    const float tyz = ty * z;
    const float sx = s * x;
    const float sy = s * y;
    const float sz = s * z;

    dst->m[0] = c + tx * x;
    dst->m[1] = txy + sz;
    dst->m[2] = txz - sy;
    dst->m[3] = 0.0f;

    dst->m[4] = txy - sz;
    dst->m[5] = c + ty * y;
    dst->m[6] = tyz + sx;
    dst->m[7] = 0.0f;

    dst->m[8] = txz + sy;
    dst->m[9] = tyz - sx;
    dst->m[10] = c + tz * z;
    dst->m[11] = 0.0f;

    dst->m[12] = 0.0f;
    dst->m[13] = 0.0f;
    dst->m[14] = 0.0f;
    dst->m[15] = 1.0f;
}

void Mat4::transpose() {
    // Source and destination are the same array, so transposeMatrix must cope with overlapping
    // arguments.
    MathUtil::transposeMatrix(m, m);
}

namespace {
// The 2x2 minors of the first two columns (a) and of the last two (b), with the determinant
// expanded from them.
struct Minors {
    float a0, a1, a2, a3, a4, a5, b0, b1, b2, b3, b4, b5;
    float det;
};

inline Minors minorsOf(const float* m) {
    Minors k;
    k.a0 = m[0] * m[5] - m[1] * m[4];
    k.a1 = m[0] * m[6] - m[2] * m[4];
    k.a2 = m[0] * m[7] - m[3] * m[4];
    k.a3 = m[1] * m[6] - m[2] * m[5];
    k.a4 = m[1] * m[7] - m[3] * m[5];
    k.a5 = m[2] * m[7] - m[3] * m[6];
    k.b0 = m[8] * m[13] - m[9] * m[12];
    k.b1 = m[8] * m[14] - m[10] * m[12];
    k.b2 = m[8] * m[15] - m[11] * m[12];
    k.b3 = m[9] * m[14] - m[10] * m[13];
    k.b4 = m[9] * m[15] - m[11] * m[13];
    k.b5 = m[10] * m[15] - m[11] * m[14];
    // Pairs each a minor with the b minor over the other two rows, with alternating signs. For the
    // identity only a0 and b5 are non-zero, both 1, which gives 1.
    k.det = k.a0 * k.b5 - k.a1 * k.b4 + k.a2 * k.b3 + k.a3 * k.b2 - k.a4 * k.b1 + k.a5 * k.b0;
    return k;
}
}  // namespace

float Mat4::determinant() const {
    return minorsOf(m).det;
}

#if !QL_MATH_SSE
// Inverts in place and is compiled here only when QL_MATH_SSE is off. On false the matrix is
// unchanged.
bool Mat4::inverse() {
    const Minors k = minorsOf(m);
    // The absolute value lets mirrored matrices through. The determinant shrinks with the cube of
    // a uniform scale: a scale of 0.01 already has about 1e-6.
    if (std::fabs(k.det) <= MATH_TOLERANCE) {
        return false;
    }
    const float scale = 1.0f / k.det;
    // Collected apart from m, because later cofactors still read elements that writing in place
    // would have replaced.
    float inv[16];
    inv[0] = m[5] * k.b5 - m[6] * k.b4 + m[7] * k.b3;
    inv[1] = -m[1] * k.b5 + m[2] * k.b4 - m[3] * k.b3;
    inv[2] = m[13] * k.a5 - m[14] * k.a4 + m[15] * k.a3;
    inv[3] = -m[9] * k.a5 + m[10] * k.a4 - m[11] * k.a3;

    inv[4] = -m[4] * k.b5 + m[6] * k.b2 - m[7] * k.b1;
    inv[5] = m[0] * k.b5 - m[2] * k.b2 + m[3] * k.b1;
    inv[6] = -m[12] * k.a5 + m[14] * k.a2 - m[15] * k.a1;
    inv[7] = m[8] * k.a5 - m[10] * k.a2 + m[11] * k.a1;

    inv[8] = m[4] * k.b4 - m[5] * k.b2 + m[7] * k.b0;
    inv[9] = -m[0] * k.b4 + m[1] * k.b2 - m[3] * k.b0;
    inv[10] = m[12] * k.a4 - m[13] * k.a2 + m[15] * k.a0;
    inv[11] = -m[8] * k.a4 + m[9] * k.a2 - m[11] * k.a0;

    inv[12] = -m[4] * k.b3 + m[5] * k.b1 - m[6] * k.b0;
    inv[13] = m[0] * k.b3 - m[1] * k.b1 + m[2] * k.b0;
    inv[14] = -m[12] * k.a3 + m[13] * k.a1 - m[14] * k.a0;
    inv[15] = m[8] * k.a3 - m[9] * k.a1 + m[10] * k.a0;

    for (int i = 0; i < 16; ++i) {
        m[i] = inv[i] * scale;
    }
    return true;
}
#endif

// Any output may be null. translation and scale are written even when the call returns false;
// rotation is then untouched. Shear is not separated out: the three axes are taken as
// perpendicular.
bool Mat4::decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const {
    if (translation) {
        translation->x = m[12];
        translation->y = m[13];
        translation->z = m[14];
    }
    if (scale == nullptr && rotation == nullptr) {
        return true;
    }

    Vec3 xaxis(m[0], m[1], m[2]);
    const float scaleX = xaxis.length();
    Vec3 yaxis(m[4], m[5], m[6]);
    const float scaleY = yaxis.length();
    Vec3 zaxis(m[8], m[9], m[10]);
    float scaleZ = zaxis.length();
    // Lengths are never negative, so mirroring shows only in the determinant. It is always
    // assigned to z: a matrix mirrored in x comes back as a negative z scale with a rotation that
    // makes up for it.
    if (determinant() < 0) {
        scaleZ = -scaleZ;
    }

    if (scale) {
        scale->x = scaleX;
        scale->y = scaleY;
        scale->z = scaleZ;
    }
    if (rotation == nullptr) {
        return true;
    }
    // Tested only when a rotation is wanted, since an axis of almost no length cannot be
    // normalised.
    if (scaleX < MATH_TOLERANCE || scaleY < MATH_TOLERANCE || std::fabs(scaleZ) < MATH_TOLERANCE) {
        return false;
    }

    xaxis *= 1.0f / scaleX;
    yaxis *= 1.0f / scaleY;
    zaxis *= 1.0f / scaleZ;

    // Equals 4w² for a unit quaternion. The identity gives 4, so s is 0.25 and w is 1.
    const float trace = xaxis.x + yaxis.y + zaxis.z + 1.0f;
    if (trace > MATH_EPSILON) {
        const float s = 0.5f / std::sqrt(trace);
        rotation->w = 0.25f / s;
        rotation->x = (yaxis.z - zaxis.y) * s;
        rotation->y = (zaxis.x - xaxis.z) * s;
        rotation->z = (xaxis.y - yaxis.x) * s;
    } else if (xaxis.x > yaxis.y && xaxis.x > zaxis.z) {
        // With w near zero the largest diagonal element picks the component to solve first, which
        // keeps the square root well away from zero. A half turn about x has the diagonal (1, -1,
        // -1): s is 0.25, x is 1 and w is 0.
        const float s = 0.5f / std::sqrt(1.0f + xaxis.x - yaxis.y - zaxis.z);
        rotation->w = (yaxis.z - zaxis.y) * s;
        rotation->x = 0.25f / s;
        rotation->y = (yaxis.x + xaxis.y) * s;
        rotation->z = (zaxis.x + xaxis.z) * s;
    } else if (yaxis.y > zaxis.z) {
        const float s = 0.5f / std::sqrt(1.0f + yaxis.y - xaxis.x - zaxis.z);
        rotation->w = (zaxis.x - xaxis.z) * s;
        rotation->x = (yaxis.x + xaxis.y) * s;
        rotation->y = 0.25f / s;
        rotation->z = (zaxis.y + yaxis.z) * s;
    } else {
        const float s = 0.5f / std::sqrt(1.0f + zaxis.z - xaxis.x - yaxis.y);
        rotation->w = (xaxis.y - yaxis.x) * s;
        rotation->x = (zaxis.x + xaxis.z) * s;
        rotation->y = (zaxis.y + yaxis.z) * s;
        rotation->z = 0.25f / s;
    }
    return true;
}

void Mat4::multiply(const Mat4& mat, float scalar, Mat4* dst) {
    QLASSERT(dst, "");
    MathUtil::multiplyMatrix(mat.m, scalar, dst->m);
}


void Mat4::rotate(const Quaternion& q, Mat4* dst) const {
    Mat4 r;
    createRotation(q, &r);
    // The new rotation is the right operand, so it acts on a point before the transform already
    // held; scale and translate do the same.
    multiply(*this, r, dst);
}

void Mat4::rotate(const Vec3& axis, float angle, Mat4* dst) const {
    Mat4 r;
    createRotation(axis, angle, &r);
    multiply(*this, r, dst);
}

void Mat4::scale(float xScale, float yScale, float zScale, Mat4* dst) const {
    Mat4 s;
    createScale(xScale, yScale, zScale, &s);
    multiply(*this, s, dst);
}

void Mat4::translate(float x, float y, float z, Mat4* dst) const {
    Mat4 t;
    createTranslation(x, y, z, &t);
    multiply(*this, t, dst);
}



void Mat4::transformVector(Vec4* vector) const {
    QLASSERT(vector, "");
    // The vector is both source and destination, so the overload called has to read all components
    // before writing.
    transformVector(*vector, vector);
}


Mat4 Mat4::operator+(const Mat4& mat) const {
    Mat4 r;
    MathUtil::addMatrix(m, mat.m, r.m);
    return r;
}

Mat4 Mat4::operator-(const Mat4& mat) const {
    Mat4 r;
    MathUtil::subtractMatrix(m, mat.m, r.m);
    return r;
}

Mat4 Mat4::operator-() const {
    Mat4 r;
    MathUtil::negateMatrix(m, r.m);
    return r;
}

NS_QL_END
