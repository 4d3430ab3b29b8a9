#pragma once
// The matrix and vector kernels behind Mat4 and Vec3, inline because the scene graph runs them
// per node and per vertex batch each frame. Every kernel loads all of its inputs before it
// stores any output, so a destination may alias an operand.
#include <cmath>
#include <cstring>

#include "quillon/base/QLMacros.h"

#if defined(__SSE__)
#if defined(__FMA__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#else
#include <xmmintrin.h>
#endif
#define QL_MATH_SSE 1
#endif

NS_QL_BEGIN

class MathUtil {
public:
    // dst = m1 x m2, all column-major.
    static inline void multiplyMatrix(const float* m1, const float* m2, float* dst);
    // dst = m1 x m2, with a shorter path where m2 is scale and translation alone (the upper left
    // 3 x 3 diagonal, as an unturned node's transform): the zero products left out, which changes
    // no value (a zero's sign aside).
    static inline void multiplyMatrixSparse(const float* m1, const float* m2, float* dst);
    // m1 x the unturned matrix of scale (sx, sy, sz) and translation (tx, ty, tz): the sums
    // multiplyMatrixSparse does for that matrix, its elements taken from registers. A matrix just
    // written element by element and loaded back by columns would wait for each store to land.
    static inline void multiplyUnturned(const float* m1, float sx, float sy, float sz, float tx, float ty, float tz,
                                        float* dst);
    static inline void multiplyMatrix(const float* m, float scalar, float* dst);
    static inline void addMatrix(const float* m1, const float* m2, float* dst);
    static inline void subtractMatrix(const float* m1, const float* m2, float* dst);
    static inline void negateMatrix(const float* m, float* dst);
    static inline void transposeMatrix(const float* m, float* dst);
    // dst (3 floats) = rows 0..2 of m x (x, y, z, w).
    static inline void transformVec4(const float* m, float x, float y, float z, float w, float* dst);
    // dst (3 floats) = rows 0..2 of m x (x, y, z, 1): the same sums as transformVec4 with w = 1,
    // whose product with the last column is exact and so is left out. m is a Mat4's (16-byte
    // aligned).
    static inline void transformPoint(const float* m, float x, float y, float z, float* dst);
    // dst (4 floats) = m x v.
    static inline void transformVec4(const float* m, const float* v, float* dst);
    // The corners of the rectangle (x1, y1)-(x2, y2) at depth z through the 2D part of m (x' =
    // x m[0] + y m[4] + m[12], y' = x m[1] + y m[5] + m[13], the terms added in that order),
    // written as the positions of four vertices `stride` floats apart in the order top left,
    // bottom left, top right, bottom right.
    static inline void placeQuad2D(const float* m, float x1, float y1, float x2, float y2, float z, float* dst,
                                   int stride);
    static inline void crossVec3(const float* v1, const float* v2, float* dst);
    // v (3 floats) scaled to unit length; a zero squared length leaves it as it is.
    static inline void normalizeVec3(float* v);
#if QL_MATH_SSE
    // The lanes of v picked by an _MM_SHUFFLE pattern. SSE2's integer shuffle writes a register
    // of its own, where the float one overwrites its source, which then must be copied first.
    template <int pattern>
    static inline __m128 permute(__m128 v) {
#if defined(__SSE2__)
        return _mm_castsi128_ps(_mm_shuffle_epi32(_mm_castps_si128(v), pattern));
#else
        return _mm_shuffle_ps(v, v, pattern);
#endif
    }
#endif

private:
#if QL_MATH_SSE
    // a*b + c; fused where the processor has it.
    static inline __m128 madd(__m128 a, __m128 b, __m128 c) {
#if defined(__FMA__)
        return _mm_fmadd_ps(a, b, c);
#else
        return _mm_add_ps(_mm_mul_ps(a, b), c);
#endif
    }
    template <int i>
    static inline __m128 splat(__m128 v) {
        return _mm_shuffle_ps(v, v, _MM_SHUFFLE(i, i, i, i));
    }
    // c0 x v0 + c1 x v1 + c2 x v2 + c3 x v3, the terms added in that order.
    static inline __m128 combine(const __m128* c, __m128 v0, __m128 v1, __m128 v2, __m128 v3) {
        __m128 r = _mm_mul_ps(c[0], v0);
        r = madd(c[1], v1, r);
        r = madd(c[2], v2, r);
        return madd(c[3], v3, r);
    }
#endif
};

inline void MathUtil::multiplyMatrix(const float* m1, const float* m2, float* dst) {
#if QL_MATH_SSE
    const __m128 a[4] = {_mm_loadu_ps(m1), _mm_loadu_ps(m1 + 4), _mm_loadu_ps(m1 + 8), _mm_loadu_ps(m1 + 12)};
    const __m128 b0 = _mm_loadu_ps(m2), b1 = _mm_loadu_ps(m2 + 4), b2 = _mm_loadu_ps(m2 + 8), b3 = _mm_loadu_ps(m2 + 12);
    // Column c of the product: the columns of m1 weighted by the elements of column c of m2.
    const __m128 r0 = combine(a, splat<0>(b0), splat<1>(b0), splat<2>(b0), splat<3>(b0));
    const __m128 r1 = combine(a, splat<0>(b1), splat<1>(b1), splat<2>(b1), splat<3>(b1));
    const __m128 r2 = combine(a, splat<0>(b2), splat<1>(b2), splat<2>(b2), splat<3>(b2));
    const __m128 r3 = combine(a, splat<0>(b3), splat<1>(b3), splat<2>(b3), splat<3>(b3));
    _mm_storeu_ps(dst, r0);
    _mm_storeu_ps(dst + 4, r1);
    _mm_storeu_ps(dst + 8, r2);
    _mm_storeu_ps(dst + 12, r3);
#else
    float product[16];
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float acc = m1[r] * m2[c * 4];
            for (int k = 1; k < 4; ++k) {
                acc += m1[k * 4 + r] * m2[c * 4 + k];
            }
            product[c * 4 + r] = acc;
        }
    }
    for (int i = 0; i < 16; ++i) {
        dst[i] = product[i];
    }
#endif
}

inline void MathUtil::multiplyMatrixSparse(const float* m1, const float* m2, float* dst) {
#if QL_MATH_SSE && defined(__SSE2__)
    const __m128 b0 = _mm_loadu_ps(m2), b1 = _mm_loadu_ps(m2 + 4), b2 = _mm_loadu_ps(m2 + 8);
    // The off-diagonal elements of the first three columns, sign bits dropped: all zero?
    const __m128i off = _mm_castps_si128(_mm_or_ps(
        _mm_or_ps(_mm_and_ps(b0, _mm_castsi128_ps(_mm_setr_epi32(0, -1, -1, -1))),
                  _mm_and_ps(b1, _mm_castsi128_ps(_mm_setr_epi32(-1, 0, -1, -1)))),
        _mm_and_ps(b2, _mm_castsi128_ps(_mm_setr_epi32(-1, -1, 0, -1)))));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_slli_epi32(off, 1), _mm_setzero_si128())) != 0xFFFF) {
        multiplyMatrix(m1, m2, dst);
        return;
    }
    const __m128 a[4] = {_mm_loadu_ps(m1), _mm_loadu_ps(m1 + 4), _mm_loadu_ps(m1 + 8), _mm_loadu_ps(m1 + 12)};
    const __m128 b3 = _mm_loadu_ps(m2 + 12);
    const __m128 r0 = _mm_mul_ps(a[0], splat<0>(b0));
    const __m128 r1 = _mm_mul_ps(a[1], splat<1>(b1));
    const __m128 r2 = _mm_mul_ps(a[2], splat<2>(b2));
    const __m128 r3 = combine(a, splat<0>(b3), splat<1>(b3), splat<2>(b3), splat<3>(b3));
    _mm_storeu_ps(dst, r0);
    _mm_storeu_ps(dst + 4, r1);
    _mm_storeu_ps(dst + 8, r2);
    _mm_storeu_ps(dst + 12, r3);
#else
    multiplyMatrix(m1, m2, dst);
#endif
}

inline void MathUtil::multiplyUnturned(const float* m1, float sx, float sy, float sz, float tx, float ty, float tz,
                                       float* dst) {
#if QL_MATH_SSE && defined(__SSE2__)
    const __m128 a[4] = {_mm_loadu_ps(m1), _mm_loadu_ps(m1 + 4), _mm_loadu_ps(m1 + 8), _mm_loadu_ps(m1 + 12)};
    _mm_storeu_ps(dst, _mm_mul_ps(a[0], _mm_set1_ps(sx)));
    _mm_storeu_ps(dst + 4, _mm_mul_ps(a[1], _mm_set1_ps(sy)));
    _mm_storeu_ps(dst + 8, _mm_mul_ps(a[2], _mm_set1_ps(sz)));
    _mm_storeu_ps(dst + 12, combine(a, _mm_set1_ps(tx), _mm_set1_ps(ty), _mm_set1_ps(tz), _mm_set1_ps(1.0f)));
#else
    const float m2[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, tx, ty, tz, 1};
    multiplyMatrixSparse(m1, m2, dst);
#endif
}

inline void MathUtil::multiplyMatrix(const float* m, float scalar, float* dst) {
    for (int i = 0; i < 16; ++i) {
        dst[i] = m[i] * scalar;
    }
}

inline void MathUtil::addMatrix(const float* m1, const float* m2, float* dst) {
    for (int i = 0; i < 16; ++i) {
        dst[i] = m1[i] + m2[i];
    }
}

inline void MathUtil::subtractMatrix(const float* m1, const float* m2, float* dst) {
    for (int i = 0; i < 16; ++i) {
        dst[i] = m1[i] - m2[i];
    }
}

inline void MathUtil::negateMatrix(const float* m, float* dst) {
    for (int i = 0; i < 16; ++i) {
        dst[i] = -m[i];
    }
}

inline void MathUtil::transposeMatrix(const float* m, float* dst) {
    const float t[16] = {m[0], m[4], m[8],  m[12], m[1], m[5], m[9],  m[13],
                         m[2], m[6], m[10], m[14], m[3], m[7], m[11], m[15]};
    for (int i = 0; i < 16; ++i) {
        dst[i] = t[i];
    }
}

inline void MathUtil::transformVec4(const float* m, float x, float y, float z, float w, float* dst) {
#if QL_MATH_SSE
    const __m128 c[4] = {_mm_loadu_ps(m), _mm_loadu_ps(m + 4), _mm_loadu_ps(m + 8), _mm_loadu_ps(m + 12)};
    alignas(16) float out[4];
    _mm_store_ps(out, combine(c, _mm_set1_ps(x), _mm_set1_ps(y), _mm_set1_ps(z), _mm_set1_ps(w)));
    dst[0] = out[0];
    dst[1] = out[1];
    dst[2] = out[2];
#else
    const float rx = m[0] * x + m[4] * y + m[8] * z + m[12] * w;
    const float ry = m[1] * x + m[5] * y + m[9] * z + m[13] * w;
    const float rz = m[2] * x + m[6] * y + m[10] * z + m[14] * w;
    dst[0] = rx;
    dst[1] = ry;
    dst[2] = rz;
#endif
}

inline void MathUtil::transformPoint(const float* m, float x, float y, float z, float* dst) {
#if QL_MATH_SSE
    // m is a Mat4's, aligned: the columns' loads fold into the products and sums.
    __m128 r = _mm_mul_ps(_mm_load_ps(m), _mm_set1_ps(x));
    r = madd(_mm_load_ps(m + 4), _mm_set1_ps(y), r);
    r = madd(_mm_load_ps(m + 8), _mm_set1_ps(z), r);
    r = _mm_add_ps(_mm_load_ps(m + 12), r);
    // x and y in one 8-byte store, z in one more: nothing through the stack.
    _mm_storel_pi(reinterpret_cast<__m64*>(dst), r);
    _mm_store_ss(dst + 2, _mm_movehl_ps(r, r));
#else
    const float rx = m[0] * x + m[4] * y + m[8] * z + m[12];
    const float ry = m[1] * x + m[5] * y + m[9] * z + m[13];
    const float rz = m[2] * x + m[6] * y + m[10] * z + m[14];
    dst[0] = rx;
    dst[1] = ry;
    dst[2] = rz;
#endif
}

inline void MathUtil::placeQuad2D(const float* m, float x1, float y1, float x2, float y2, float z, float* dst,
                                  int stride) {
#if QL_MATH_SSE
    const __m128 xs = _mm_setr_ps(x1, x1, x2, x2);
    const __m128 ys = _mm_setr_ps(y2, y1, y2, y1);
    const __m128 px = _mm_add_ps(_mm_add_ps(_mm_mul_ps(xs, _mm_set1_ps(m[0])), _mm_mul_ps(ys, _mm_set1_ps(m[4]))),
                                 _mm_set1_ps(m[12]));
    const __m128 py = _mm_add_ps(_mm_add_ps(_mm_mul_ps(xs, _mm_set1_ps(m[1])), _mm_mul_ps(ys, _mm_set1_ps(m[5]))),
                                 _mm_set1_ps(m[13]));
    const __m128 lo = _mm_unpacklo_ps(px, py);
    const __m128 hi = _mm_unpackhi_ps(px, py);
    _mm_storel_pi(reinterpret_cast<__m64*>(dst), lo);
    _mm_storeh_pi(reinterpret_cast<__m64*>(dst + stride), lo);
    _mm_storel_pi(reinterpret_cast<__m64*>(dst + 2 * stride), hi);
    _mm_storeh_pi(reinterpret_cast<__m64*>(dst + 3 * stride), hi);
#else
    const float xs[4] = {x1, x1, x2, x2}, ys[4] = {y2, y1, y2, y1};
    for (int k = 0; k < 4; ++k) {
        dst[k * stride] = xs[k] * m[0] + ys[k] * m[4] + m[12];
        dst[k * stride + 1] = xs[k] * m[1] + ys[k] * m[5] + m[13];
    }
#endif
    dst[2] = dst[stride + 2] = dst[2 * stride + 2] = dst[3 * stride + 2] = z;
}

inline void MathUtil::transformVec4(const float* m, const float* v, float* dst) {
#if QL_MATH_SSE
    const __m128 c[4] = {_mm_loadu_ps(m), _mm_loadu_ps(m + 4), _mm_loadu_ps(m + 8), _mm_loadu_ps(m + 12)};
    _mm_storeu_ps(dst, combine(c, _mm_set1_ps(v[0]), _mm_set1_ps(v[1]), _mm_set1_ps(v[2]), _mm_set1_ps(v[3])));
#else
    const float x = v[0], y = v[1], z = v[2], w = v[3];
    for (int r = 0; r < 4; ++r) {
        dst[r] = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r] * w;
    }
#endif
}

inline void MathUtil::crossVec3(const float* v1, const float* v2, float* dst) {
    const float x = v1[1] * v2[2] - v1[2] * v2[1];
    const float y = v1[2] * v2[0] - v1[0] * v2[2];
    const float z = v1[0] * v2[1] - v1[1] * v2[0];
    dst[0] = x;
    dst[1] = y;
    dst[2] = z;
}

inline void MathUtil::normalizeVec3(float* v) {
#if QL_MATH_SSE
    // x and y in one register, z in another; the squares summed as (x*x + y*y) + z*z.
    // z read as 32 integer bits, as x and y are as 64: a Vec3 copied just before is written that
    // way, and the compiler then takes both from the copy's registers instead of reading the
    // copy back from memory.
    const __m128 xy = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v)));
    int zBits;
    std::memcpy(&zBits, v + 2, sizeof zBits);
    const __m128 z = _mm_castsi128_ps(_mm_cvtsi32_si128(zBits));
    const __m128 sq = _mm_mul_ps(xy, xy);
    const __m128 n2 = _mm_add_ss(_mm_add_ss(sq, permute<_MM_SHUFFLE(1, 1, 1, 1)>(sq)), _mm_mul_ss(z, z));
    // A sum of squares is never -0, so the bits are 0 exactly when the float is 0; one test, where
    // a float comparison also asks for the unordered case.
    if (_mm_cvtsi128_si32(_mm_castps_si128(n2)) == 0) {
        return;
    }
    const __m128 s = _mm_div_ss(_mm_set_ss(1.0f), _mm_sqrt_ss(n2));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(v), _mm_castps_si128(_mm_mul_ps(xy, permute<_MM_SHUFFLE(0, 0, 0, 0)>(s))));
    _mm_store_ss(v + 2, _mm_mul_ss(z, s));
#else
    const float n2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    if (n2 == 0.0f) {
        return;
    }
    const float s = 1.0f / std::sqrt(n2);
    v[0] *= s;
    v[1] *= s;
    v[2] *= s;
#endif
}

NS_QL_END
