#pragma once
// 4x4 float matrix, column-major: element (row r, column c) is m[c * 4 + r]; vectors are columns
// multiplied on the right, and combining operations multiply on the right (this = this x other).
#include "quillon/math/QLMathUtil.h"
#include "quillon/math/QLQuaternion.h"
#include "quillon/math/QLVec3.h"
#include "quillon/math/QLVec4.h"

NS_QL_BEGIN

class Mat4 {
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
    Mat4 getInversed() const { Mat4 mat(*this); mat.inverse(); return mat; }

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
        transformVector(point->x, point->y, point->z, 1.0f, point);
    }
    void transformPoint(const Vec3& point, Vec3* dst) const {
        transformVector(point.x, point.y, point.z, 1.0f, dst);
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
};

#if QL_MATH_SSE
// Forced: at -O2 the compiler finds the body too long to inline on its own.
__attribute__((always_inline)) inline bool Mat4::inverse() {
    // Minors, determinant and adjugate four elements at a time. Every lane evaluates exactly the
    // scalar cofactor expression of its element (products, then left-to-right sums, no fused
    // operations), so the result is bit-identical to the scalar path in QLMat4.cpp.
    const __m128 c0 = _mm_loadu_ps(m), c1 = _mm_loadu_ps(m + 4), c2 = _mm_loadu_ps(m + 8), c3 = _mm_loadu_ps(m + 12);
    // (a0, a1, a2, a3) = (m0, m0, m0, m1)(m5, m6, m7, m6) - (m1, m2, m3, m2)(m4, m4, m4, m5); the
    // b minors the same on the last two columns.
    const auto lowMinors = [](__m128 p, __m128 q) {
        const __m128 x = MathUtil::permute<_MM_SHUFFLE(1, 0, 0, 0)>(p);
        const __m128 y = MathUtil::permute<_MM_SHUFFLE(2, 3, 2, 1)>(q);
        const __m128 z = MathUtil::permute<_MM_SHUFFLE(2, 3, 2, 1)>(p);
        const __m128 w = MathUtil::permute<_MM_SHUFFLE(1, 0, 0, 0)>(q);
        return _mm_sub_ps(_mm_mul_ps(x, y), _mm_mul_ps(z, w));
    };
    const __m128 a03 = lowMinors(c0, c1);
    const __m128 b03 = lowMinors(c2, c3);
    // (a4, a5, b4, b5) = (m1, m2, m9, m10)(m7, m7, m15, m15) - (m3, m3, m11, m11)(m5, m6, m13, m14).
    const __m128 x45 = _mm_shuffle_ps(c0, c2, _MM_SHUFFLE(2, 1, 2, 1));
    const __m128 y45 = _mm_shuffle_ps(c1, c3, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128 z45 = _mm_shuffle_ps(c0, c2, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128 w45 = _mm_shuffle_ps(c1, c3, _MM_SHUFFLE(2, 1, 2, 1));
    const __m128 ab45 = _mm_sub_ps(_mm_mul_ps(x45, y45), _mm_mul_ps(z45, w45));
    // det = a0 b5 - a1 b4 + a2 b3 + a3 b2 - a4 b1 + a5 b0: the six products at once, summed in
    // order in the low lane.
    const __m128 p03 = _mm_mul_ps(a03, _mm_shuffle_ps(ab45, b03, _MM_SHUFFLE(2, 3, 2, 3)));  // a0b5 a1b4 a2b3 a3b2
    const __m128 p45 = _mm_mul_ps(ab45, MathUtil::permute<_MM_SHUFFLE(0, 0, 0, 1)>(b03));  // a4b1 a5b0
    __m128 det = _mm_sub_ss(p03, MathUtil::permute<_MM_SHUFFLE(1, 1, 1, 1)>(p03));
    det = _mm_add_ss(det, MathUtil::permute<_MM_SHUFFLE(2, 2, 2, 2)>(p03));
    det = _mm_add_ss(det, MathUtil::permute<_MM_SHUFFLE(3, 3, 3, 3)>(p03));
    det = _mm_sub_ss(det, p45);
    det = _mm_add_ss(det, MathUtil::permute<_MM_SHUFFLE(1, 1, 1, 1)>(p45));
    if (std::fabs(_mm_cvtss_f32(det)) <= MATH_TOLERANCE) {
        return false;
    }
    const __m128 r = _mm_div_ss(_mm_set_ss(1.0f), det);
    const __m128 s = MathUtil::permute<_MM_SHUFFLE(0, 0, 0, 0)>(r);
    // The rows (m[4+j], m[j], m[12+j], m[8+j]) for j = 0..3: the transpose of (c1, c0, c3, c2).
    const __m128 t0 = _mm_unpacklo_ps(c1, c0), t1 = _mm_unpacklo_ps(c3, c2);
    const __m128 t2 = _mm_unpackhi_ps(c1, c0), t3 = _mm_unpackhi_ps(c3, c2);
    const __m128 d = _mm_movelh_ps(t0, t1), a = _mm_movehl_ps(t1, t0);
    const __m128 b = _mm_movelh_ps(t2, t3), c = _mm_movehl_ps(t3, t2);
    const __m128 pn = _mm_setr_ps(0.0f, -0.0f, 0.0f, -0.0f);
    const __m128 np = _mm_setr_ps(-0.0f, 0.0f, -0.0f, 0.0f);
    // f_i = (b_i, b_i, a_i, a_i).
    const __m128 f0 = _mm_shuffle_ps(b03, a03, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 f1 = _mm_shuffle_ps(b03, a03, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 f2 = _mm_shuffle_ps(b03, a03, _MM_SHUFFLE(2, 2, 2, 2));
    const __m128 f3 = _mm_shuffle_ps(b03, a03, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128 f4 = MathUtil::permute<_MM_SHUFFLE(0, 0, 2, 2)>(ab45);
    const __m128 f5 = MathUtil::permute<_MM_SHUFFLE(1, 1, 3, 3)>(ab45);
    // Each product takes its sign on one factor, row or minor vector, chosen so that six
    // negations serve all twelve; a sign on either factor gives the same product.
    const __m128 ap = _mm_xor_ps(a, pn), cp = _mm_xor_ps(c, pn), f4p = _mm_xor_ps(f4, pn);
    const __m128 dn = _mm_xor_ps(d, np), bn = _mm_xor_ps(b, np), f1n = _mm_xor_ps(f1, np);
    // Column = (t0 - t1) + t2, each term a signed row times a minor vector.
    const auto column = [](__m128 u0, __m128 g0, __m128 u1, __m128 g1, __m128 u2, __m128 g2) {
        return _mm_add_ps(_mm_sub_ps(_mm_mul_ps(u0, g0), _mm_mul_ps(u1, g1)), _mm_mul_ps(u2, g2));
    };
    _mm_storeu_ps(m, _mm_mul_ps(column(ap, f5, b, f4p, cp, f3), s));
    _mm_storeu_ps(m + 4, _mm_mul_ps(column(dn, f5, bn, f2, c, f1n), s));
    _mm_storeu_ps(m + 8, _mm_mul_ps(column(d, f4p, ap, f2, cp, f0), s));
    _mm_storeu_ps(m + 12, _mm_mul_ps(column(dn, f3, a, f1n, bn, f0), s));
    return true;
}
#endif

NS_QL_END
