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
    // In place; false (unchanged) when |determinant| <= 2e-37.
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

NS_QL_END
