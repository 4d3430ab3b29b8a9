#pragma once
// 4x4 float matrix, column-major: element (row r, column c) is m[c * 4 + r]; vectors are columns
// multiplied on the right, and combining operations multiply on the right (this = this x other).
#include <cstdint>

#include "quillon/math/QLMathUtil.h"
#include "quillon/math/QLQuaternion.h"
#include "quillon/math/QLVec3.h"
#include "quillon/math/QLVec4.h"

NS_QL_BEGIN

// On 16 bytes, so that its columns load whole into a vector register straight into arithmetic.
class alignas(16) Mat4 {
public:
    float m[16];

    // The identity, wherever it is made (start-up code included).
    constexpr Mat4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}
    // Arguments row by row; stored column-major.
    constexpr Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
                   float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44)
        : m{m11, m21, m31, m41, m12, m22, m32, m42, m13, m23, m33, m43, m14, m24, m34, m44} {}
    // 16 floats in storage (column-major) order. Contract: mat must be given.
    explicit Mat4(const float* mat);
    Mat4(const Mat4& copy) = default;
    Mat4& operator=(const Mat4& other) = default;

    // Each writes a whole matrix into dst. Contract: dst must be given.
    static void createLookAt(const Vec3& eyePosition, const Vec3& targetPosition, const Vec3& up, Mat4* dst);
    static void createLookAt(float eyePositionX, float eyePositionY, float eyePositionZ,
                             float targetCenterX, float targetCenterY, float targetCenterZ,
                             float upX, float upY, float upZ, Mat4* dst);
    // Field of view in degrees. An undefined tangent is logged and leaves dst unchanged.
    static void createPerspective(float fieldOfView, float aspectRatio, float zNearPlane, float zFarPlane, Mat4* dst);
    static void createOrthographicOffCenter(float left, float right, float bottom, float top,
                                            float zNearPlane, float zFarPlane, Mat4* dst);
    static void createScale(const Vec3& scale, Mat4* dst);
    static void createScale(float xScale, float yScale, float zScale, Mat4* dst);
    static void createTranslation(const Vec3& translation, Mat4* dst);
    static void createTranslation(float xTranslation, float yTranslation, float zTranslation, Mat4* dst);
    // The quaternion is used as given (not normalised).
    static void createRotation(const Quaternion& quat, Mat4* dst);
    static void createRotation(const Vec3& axis, float angle, Mat4* dst);

    void set(const float* mat);
    void set(const Mat4& mat) { *this = mat; }
    void setIdentity();
    void setZero();
    bool isIdentity() const;

    void transpose();
    Mat4 getTransposed() const { Mat4 t(*this); t.transpose(); return t; }

    float determinant() const;
    // In place; false (unchanged) when |determinant| <= 2e-37. Inline where SSE is there: the
    // scene graph inverts per node, and a call would send the matrix through memory.
    bool inverse();
    // An inverted copy; a singular matrix comes back unchanged.
#if QL_MATH_SSE
    // Straight from this into the result: inverting a fresh copy in place would send the copy
    // through memory first.
    Mat4 getInversed() const { Mat4 mat(Uninitialised{}); inverseInto(m, mat.m); return mat; }
#else
    Mat4 getInversed() const { Mat4 mat(*this); mat.inverse(); return mat; }
#endif

    // Each output optional. False when a rotation is asked for and a scale is degenerate
    // (translation and scale already written then).
    bool decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const;
    bool getRotation(Quaternion* rotation) const { return decompose(nullptr, rotation, nullptr); }
    void getScale(Vec3* scale) const { decompose(scale, nullptr, nullptr); }
    void getTranslation(Vec3* translation) const { decompose(nullptr, nullptr, translation); }

    void multiply(float scalar) { multiply(*this, scalar, this); }
    void multiply(float scalar, Mat4* dst) const { multiply(*this, scalar, dst); }
    static void multiply(const Mat4& mat, float scalar, Mat4* dst);
    void multiply(const Mat4& mat) { multiply(*this, mat, this); }
    // dst = m1 x m2; dst may be either operand. Contract: dst must be given.
    static void multiply(const Mat4& m1, const Mat4& m2, Mat4* dst) {
        QLASSERT(dst, "");
        MathUtil::multiplyMatrix(m1.m, m2.m, dst->m);
    }

    void rotate(const Quaternion& q) { rotate(q, this); }
    void rotate(const Quaternion& q, Mat4* dst) const;
    void rotate(const Vec3& axis, float angle) { rotate(axis, angle, this); }
    void rotate(const Vec3& axis, float angle, Mat4* dst) const;
    void scale(float value) { scale(value, value, value, this); }
    void scale(float xScale, float yScale, float zScale) { scale(xScale, yScale, zScale, this); }
    void scale(float xScale, float yScale, float zScale, Mat4* dst) const;
    void scale(const Vec3& s) { scale(s.x, s.y, s.z, this); }
    void scale(const Vec3& s, Mat4* dst) const { scale(s.x, s.y, s.z, dst); }
    void translate(float x, float y, float z) { translate(x, y, z, this); }
    void translate(float x, float y, float z, Mat4* dst) const;
    void translate(const Vec3& t) { translate(t.x, t.y, t.z, this); }
    void translate(const Vec3& t, Mat4* dst) const { translate(t.x, t.y, t.z, dst); }

    // dst = rows 0..2 of this x (x, y, z, w). Contract: dst must be given.
    void transformVector(float x, float y, float z, float w, Vec3* dst) const {
        QLASSERT(dst, "");
        MathUtil::transformVec4(m, x, y, z, w, &dst->x);
    }
    // A direction (w = 0): translation does not apply.
    void transformVector(Vec3* vector) const { transformVector(*vector, vector); }
    void transformVector(const Vec3& vector, Vec3* dst) const {
        transformVector(vector.x, vector.y, vector.z, 0.0f, dst);
    }
    // A point (w = 1), moved by the translation; no perspective division.
    void transformPoint(Vec3* point) const {
        QLASSERT(point, "");
        MathUtil::transformPoint(m, point->x, point->y, point->z, &point->x);
    }
    void transformPoint(const Vec3& point, Vec3* dst) const {
        QLASSERT(dst, "");
        MathUtil::transformPoint(m, point.x, point.y, point.z, &dst->x);
    }
    // All four rows; dst may be the input. Contract: vector / dst must be given.
    void transformVector(Vec4* vector) const;
    void transformVector(const Vec4& vector, Vec4* dst) const {
        QLASSERT(dst, "");
        MathUtil::transformVec4(m, &vector.x, &dst->x);
    }

    Mat4 operator+(const Mat4& mat) const;
    Mat4 operator-(const Mat4& mat) const;
    Mat4 operator-() const;
    Mat4 operator*(float scalar) const { Mat4 r(*this); r.multiply(scalar); return r; }
    Mat4 operator*(const Mat4& mat) const { Mat4 r(*this); r.multiply(mat); return r; }
    Mat4& operator*=(const Mat4& mat) { multiply(mat); return *this; }
    Mat4& operator*=(float scalar) { multiply(scalar); return *this; }
    // Direction transform (w = 0), as transformVector.
    Vec3 operator*(const Vec3& v) const { Vec3 r; transformVector(v, &r); return r; }
    Vec4 operator*(const Vec4& v) const { Vec4 r; transformVector(v, &r); return r; }
    bool operator==(const Mat4& mat) const;
    bool operator!=(const Mat4& mat) const { return !(*this == mat); }

    static const Mat4 ZERO;
    static const Mat4 IDENTITY;

private:
#if QL_MATH_SSE
    struct Uninitialised {};
    explicit Mat4(Uninitialised) {}
    // dst = the inverse of src, or src itself when |determinant| <= 2e-37 (false then); src may be
    // dst, as every element is read before the first is written.
    static bool inverseInto(const float* src, float* dst);
    // The tolerance's bits, shifted left by one as the determinant's are for the test.
    static constexpr uint32_t kToleranceBitsTimesTwo = __builtin_bit_cast(uint32_t, MATH_TOLERANCE) << 1;
#endif
};

#if QL_MATH_SSE
// Forced: at -O2 the compiler finds the body too long to inline on its own.
__attribute__((always_inline)) inline bool Mat4::inverseInto(const float* src, float* dst) {
    // Minors, determinant and adjugate four elements at a time. Every lane evaluates exactly the
    // scalar cofactor expression of its element (products, then left-to-right sums, no fused
    // operations, signs on a factor before the sum), so the result is bit-identical to the scalar
    // path in QLMat4.cpp. Shuffles and adds share two ports on current cores, so the layout is
    // chosen for few shuffles: every minor comes out already spread the way the adjugate uses it.
    const __m128 c0 = _mm_loadu_ps(src), c1 = _mm_loadu_ps(src + 4), c2 = _mm_loadu_ps(src + 8);
    const __m128 c3 = _mm_loadu_ps(src + 12);
    // e_j = (m[8+j], m[8+j], m[j], m[j]) and o_j = (m[12+j], m[12+j], m[4+j], m[4+j]) for row j.
    const __m128 e0 = _mm_shuffle_ps(c2, c0, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 e1 = _mm_shuffle_ps(c2, c0, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 e2 = _mm_shuffle_ps(c2, c0, _MM_SHUFFLE(2, 2, 2, 2));
    const __m128 e3 = _mm_shuffle_ps(c2, c0, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128 o0 = _mm_shuffle_ps(c3, c1, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 o1 = _mm_shuffle_ps(c3, c1, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 o2 = _mm_shuffle_ps(c3, c1, _MM_SHUFFLE(2, 2, 2, 2));
    const __m128 o3 = _mm_shuffle_ps(c3, c1, _MM_SHUFFLE(3, 3, 3, 3));
    // f_k = (b_k, b_k, a_k, a_k) from the rows (i, j) of minor k: a0 from rows 0 and 1, a1 from 0
    // and 2, a2 from 0 and 3, a3 from 1 and 2, a4 from 1 and 3, a5 from 2 and 3; b alike.
    const auto minor = [](__m128 ei, __m128 oi, __m128 ej, __m128 oj) {
        return _mm_sub_ps(_mm_mul_ps(ei, oj), _mm_mul_ps(oi, ej));
    };
    const __m128 f0 = minor(e0, o0, e1, o1), f1 = minor(e0, o0, e2, o2), f2 = minor(e0, o0, e3, o3);
    const __m128 f3 = minor(e1, o1, e2, o2), f4 = minor(e1, o1, e3, o3), f5 = minor(e2, o2, e3, o3);
    // det = a0 b5 - a1 b4 + a2 b3 + a3 b2 - a4 b1 + a5 b0 in that order: the first three products
    // sit in lane 2 of p, q, r, the last three in lane 0.
    constexpr int kHalves = _MM_SHUFFLE(1, 0, 3, 2);
    const __m128 p = _mm_mul_ps(f0, MathUtil::permute<kHalves>(f5));
    const __m128 q = _mm_mul_ps(f1, MathUtil::permute<kHalves>(f4));
    const __m128 r = _mm_mul_ps(f2, MathUtil::permute<kHalves>(f3));
    __m128 det = MathUtil::permute<_MM_SHUFFLE(2, 2, 2, 2)>(_mm_add_ps(_mm_sub_ps(p, q), r));
    det = _mm_add_ss(_mm_sub_ss(_mm_add_ss(det, r), q), p);
    // |det| <= the tolerance, asked of the bits with the sign shifted out: for floats that are not
    // NaN the order of the bits is the order of the magnitudes, and a NaN's bits lie above any
    // finite tolerance, as its comparison is false. The integer test leaves the vector pipes to
    // the arithmetic.
    if ((static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_castps_si128(det))) << 1) <= kToleranceBitsTimesTwo) {
        if (dst != src) {
            _mm_storeu_ps(dst, c0);
            _mm_storeu_ps(dst + 4, c1);
            _mm_storeu_ps(dst + 8, c2);
            _mm_storeu_ps(dst + 12, c3);
        }
        return false;
    }
    // One quotient, then spread: the same float in every lane as a division of four.
    const __m128 scale = MathUtil::permute<_MM_SHUFFLE(0, 0, 0, 0)>(_mm_div_ss(_mm_set_ss(1.0f), det));
    // The rows s_j = (m[4+j], m[j], m[12+j], m[8+j]): the transpose of (c1, c0, c3, c2).
    const __m128 t0 = _mm_shuffle_ps(c1, c0, _MM_SHUFFLE(1, 0, 1, 0));
    const __m128 t1 = _mm_shuffle_ps(c3, c2, _MM_SHUFFLE(1, 0, 1, 0));
    const __m128 t2 = _mm_shuffle_ps(c1, c0, _MM_SHUFFLE(3, 2, 3, 2));
    const __m128 t3 = _mm_shuffle_ps(c3, c2, _MM_SHUFFLE(3, 2, 3, 2));
    const __m128 s0 = _mm_shuffle_ps(t0, t1, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 s1 = _mm_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 1, 3, 1));
    const __m128 s2 = _mm_shuffle_ps(t2, t3, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 s3 = _mm_shuffle_ps(t2, t3, _MM_SHUFFLE(3, 1, 3, 1));
    // Each cofactor product takes its sign on one factor, row or minor, chosen so that six
    // negations serve all twelve; a sign on either factor gives the same product.
    const __m128 odd = _mm_setr_ps(0.0f, -0.0f, 0.0f, -0.0f), even = _mm_setr_ps(-0.0f, 0.0f, -0.0f, 0.0f);
    const __m128 f4o = _mm_xor_ps(f4, odd), f1e = _mm_xor_ps(f1, even);
    const __m128 s1o = _mm_xor_ps(s1, odd), s3o = _mm_xor_ps(s3, odd);
    const __m128 s0e = _mm_xor_ps(s0, even), s2e = _mm_xor_ps(s2, even);
    // Column = (u0 g0 - u1 g1) + u2 g2.
    const auto column = [](__m128 u0, __m128 g0, __m128 u1, __m128 g1, __m128 u2, __m128 g2) {
        return _mm_add_ps(_mm_sub_ps(_mm_mul_ps(u0, g0), _mm_mul_ps(u1, g1)), _mm_mul_ps(u2, g2));
    };
    _mm_storeu_ps(dst, _mm_mul_ps(column(s1o, f5, s2, f4o, s3o, f3), scale));
    _mm_storeu_ps(dst + 4, _mm_mul_ps(column(s0e, f5, s2e, f2, s3, f1e), scale));
    _mm_storeu_ps(dst + 8, _mm_mul_ps(column(s0, f4o, s1o, f2, s3o, f0), scale));
    _mm_storeu_ps(dst + 12, _mm_mul_ps(column(s0e, f3, s1, f1e, s2e, f0), scale));
    return true;
}

inline bool Mat4::inverse() {
    return inverseInto(m, m);
}
#endif

NS_QL_END
