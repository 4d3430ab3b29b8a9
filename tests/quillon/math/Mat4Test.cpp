/*
 * Checks the 4x4 matrix class against hand-worked values, a double-precision reference product, a
 * scalar inverse formula and a stored digest. The expected values rest on one layout: constructor
 * arguments are read row by row, while m holds columns, so column c, row r is m[c * 4 + r]. Random
 * matrices come from small generators with fixed seeds, so a failure can be repeated. Tests that
 * expect an engine assertion first create a ThrowingAssertions guard, whose hook turns a fatal
 * assertion into an exception until the guard leaves scope.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "quillon/math/QLMat4.h"
#include "tests/quillon/math/MathTestSupport.h"

using quillon::Mat4;
using quillon::Quaternion;
using quillon::Vec3;
using quillon::Vec4;
using quillon::test::AssertionFailure;
using quillon::test::ThrowingAssertions;

namespace {
// Compares value by value, so -0 and 0 count as equal even at tolerance 0. Sign-sensitive tests go
// through floatBits instead.
void expectMatNear(const Mat4& actual, const Mat4& expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
    }
}

// A reference product straight from the definition, in double precision.
Mat4 referenceProduct(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            double acc = 0;
            for (int k = 0; k < 4; ++k) {
                // Row of a times column of b. For c = 1, row = 0 this sums a.m[0]*b.m[4] +
                // a.m[4]*b.m[5] + a.m[8]*b.m[6] + a.m[12]*b.m[7]. The sum stays in double and is
                // rounded to float once, after the loop.
                acc += static_cast<double>(a.m[k * 4 + row]) * b.m[c * 4 + k];
            }
            r.m[c * 4 + row] = static_cast<float>(acc);
        }
    }
    return r;
}

// A well-conditioned matrix with no structure between its elements.
Mat4 sample(unsigned seed) {
    Mat4 r;
    for (int i = 0; i < 16; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The same seed
        // gives the same matrix in every run.
        seed = seed * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly. The quotient lies in [0,
        // 1), so elements lie in [-3, 3).
        r.m[i] = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 6.0f - 3.0f;
    }
    return r;
}
}  // namespace

TEST(Mat4, ConstructorsStoreColumnMajor) {
    // The value 5 starts the second row, so it lands in m[1]; 4 ends the first row, so it lands in
    // m[12], where a translation's x is kept.
    const Mat4 rows(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(rows.m[0], 1);
    EXPECT_EQ(rows.m[1], 5);
    EXPECT_EQ(rows.m[4], 2);
    EXPECT_EQ(rows.m[12], 4);
    float values[16];
    for (int i = 0; i < 16; ++i) {
        values[i] = static_cast<float>(i + 1);
    }
    // Unlike the sixteen-argument constructor, the array constructor takes values in storage
    // order, so nothing is rearranged.
    const Mat4 array(values);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(array.m[i], i + 1);
    }
    EXPECT_EQ(Mat4(), Mat4::IDENTITY);
    for (float v : Mat4::ZERO.m) {
        EXPECT_EQ(v, 0);
    }
    // The same 1 to 16 read by rows and by columns gives two matrices that are transposes of each
    // other, which ties the two constructors together.
    Mat4 t = rows;
    t.transpose();
    EXPECT_EQ(t, Mat4(values));
}

TEST(Mat4, ProductMatchesDefinitionAndToleratesAliasedDestination) {
    const Mat4 a = sample(37), b = sample(191);
    Mat4 into;
    Mat4::multiply(a, b, &into);
    expectMatNear(into, referenceProduct(a, b));
    // The destination is also an operand. A product that stored elements before it had read all
    // its inputs would differ from the separate result, so the comparison is exact.
    Mat4 aliasA = a;
    Mat4::multiply(aliasA, b, &aliasA);
    EXPECT_EQ(aliasA, into);
    Mat4 aliasB = b;
    Mat4::multiply(a, aliasB, &aliasB);
    EXPECT_EQ(aliasB, into);
    EXPECT_EQ(a * b, into);
    Mat4 c = a;
    c *= b;
    EXPECT_EQ(c, into);
}

TEST(Mat4, TranslationMovesPointsButNotDirections) {
    Mat4 t;
    Mat4::createTranslation(Vec3(1, 2, 3), &t);
    Vec3 p;
    t.transformPoint(Vec3::ZERO, &p);
    EXPECT_EQ(p, Vec3(1, 2, 3));
    Vec3 d;
    // A direction has an implied w of 0, which cancels the translation column; a point has w = 1
    // and receives it in full.
    t.transformVector(Vec3::ZERO, &d);
    EXPECT_EQ(d, Vec3::ZERO);
    Vec3 inPlace(1, 1, 1);
    t.transformPoint(&inPlace);
    EXPECT_EQ(inPlace, Vec3(2, 3, 4));
    // With an explicit w the translation is scaled by it: x = 1 + 1*2 = 3, y = 1 + 2*2 = 5, z = 1
    // + 3*2 = 7, and w stays 2.
    Vec4 h(1, 1, 1, 2);
    t.transformVector(&h);
    EXPECT_EQ(h, Vec4(3, 5, 7, 2));
}

TEST(Mat4, CombiningMultipliesOnTheRight) {
    // this x T x R: the rotation applies to points first.
    Mat4 m;
    m.translate(10, 0, 0);
    m.rotate(Quaternion(Vec3::UNIT_Z, static_cast<float>(M_PI / 2)));
    // The quarter turn takes (1, 0, 0) to (0, 1, 0), then the translation gives (10, 1, 0).
    // Multiplying on the left instead would move first and turn second, ending at (0, 11, 0).
    Vec3 p(1, 0, 0);
    m.transformPoint(&p);
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 1, 1e-5);

    Mat4 s;
    s.scale(2, 3, 4);
    s.translate(1, 1, 1);
    Vec3 q;
    // The origin is moved to (1, 1, 1) and then scaled to (2, 3, 4). With the order swapped it
    // would end at (1, 1, 1).
    s.transformPoint(Vec3::ZERO, &q);
    EXPECT_EQ(q, Vec3(2, 3, 4));
    Mat4 byVec;
    byVec.scale(Vec3(2, 3, 4));
    Mat4 expected;
    Mat4::createScale(2, 3, 4, &expected);
    EXPECT_EQ(byVec, expected);
}

TEST(Mat4, PerspectiveRefusesUndefinedFieldsOfView) {
    Mat4 p;
    // For 60 degrees the focal factor is 1 / tan(30 degrees) = 1.7320508. With near 1 and far 3,
    // m[10] = -(3 + 1) / (3 - 1) = -2 and m[14] = -2*3*1 / (3 - 1) = -3. After the divide by w =
    // -z, depth -1 maps to -1 and depth -3 to 1.
    Mat4::createPerspective(60, 1, 1, 3, &p);
    EXPECT_NEAR(p.m[0], 1.7320508f, 1e-6);
    EXPECT_NEAR(p.m[5], 1.7320508f, 1e-6);
    EXPECT_FLOAT_EQ(p.m[10], -2);
    EXPECT_FLOAT_EQ(p.m[11], -1);
    EXPECT_FLOAT_EQ(p.m[14], -3);
    EXPECT_EQ(p.m[15], 0);

    // Half of each angle is 90, 0 or 180 degrees, where the tangent is undefined or zero and gives
    // no usable focal factor. The call logs and returns with the destination as it was, instead of
    // asserting.
    for (float fov : {180.0f, 0.0f, 360.0f}) {
        Mat4 untouched = Mat4(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
        const Mat4 before = untouched;
        testing::internal::CaptureStdout();
        Mat4::createPerspective(fov, 1, 1, 3, &untouched);
        // Reading the captured text also ends the capture, which must happen before the next turn
        // of the loop starts another.
        const std::string logged = testing::internal::GetCapturedStdout();
        EXPECT_EQ(untouched, before) << fov;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(logged.rfind("Invalid field of view value (", 0), 0u) << logged;
        EXPECT_NE(logged.find("which is undefined."), std::string::npos) << logged;
    }

    // Created after the logging cases, the guard covers the fatal ones: near equal to far, a zero
    // aspect ratio and a missing destination.
    ThrowingAssertions guard;
    EXPECT_THROW(Mat4::createPerspective(60, 1, 2, 2, &p), AssertionFailure);
    EXPECT_THROW(Mat4::createPerspective(60, 0, 1, 3, &p), AssertionFailure);
    EXPECT_THROW(Mat4::createPerspective(60, 1, 1, 3, nullptr), AssertionFailure);
}

TEST(Mat4, OrthographicOffCenterAndLookAt) {
    Mat4 o;
    // x from 0 to 480 maps to -1 to 1: the scale is 2/480 and the offset -(480 + 0)/480 = -1. Near
    // and far are symmetric about 0, so the depth offset m[14] is 0.
    Mat4::createOrthographicOffCenter(0, 480, 0, 320, -1024, 1024, &o);
    EXPECT_FLOAT_EQ(o.m[0], 2.0f / 480);
    EXPECT_FLOAT_EQ(o.m[5], 2.0f / 320);
    EXPECT_FLOAT_EQ(o.m[10], -2.0f / 2048);
    EXPECT_FLOAT_EQ(o.m[12], -1);
    EXPECT_FLOAT_EQ(o.m[13], -1);
    EXPECT_FLOAT_EQ(o.m[14], 0);
    EXPECT_FLOAT_EQ(o.m[15], 1);
    {
        // Each call makes one pair of planes equal, so that axis would divide by a zero extent.
        // The braces remove the hook before the look-at checks.
        ThrowingAssertions guard;
        EXPECT_THROW(Mat4::createOrthographicOffCenter(1, 1, 0, 1, 0, 1, &o), AssertionFailure);
        EXPECT_THROW(Mat4::createOrthographicOffCenter(0, 1, 1, 1, 0, 1, &o), AssertionFailure);
        EXPECT_THROW(Mat4::createOrthographicOffCenter(0, 1, 0, 1, 1, 1, &o), AssertionFailure);
    }

    // The camera looks along its own -z: the target lands on the negative z axis.
    Mat4 view;
    // The up vector has length 2 on purpose: right.x must still come out as 1, so its length must
    // not leak into the view axes.
    Mat4::createLookAt(Vec3(0, 0, 10), Vec3(0, 0, 0), Vec3(0, 2, 0), &view);
    Vec3 target;
    view.transformPoint(Vec3::ZERO, &target);
    EXPECT_NEAR(target.x, 0, 1e-6);
    EXPECT_NEAR(target.y, 0, 1e-6);
    EXPECT_NEAR(target.z, -10, 1e-5);
    Vec3 right;
    view.transformVector(Vec3::UNIT_X, &right);
    EXPECT_NEAR(right.x, 1, 1e-6);
}

TEST(Mat4, InverseOfSingularMatrixFailsAndLeavesItUnchanged) {
    Mat4 zero = Mat4::ZERO;
    EXPECT_FALSE(zero.inverse());
    EXPECT_EQ(zero, Mat4::ZERO);
    // getInversed() has no way to report failure; for a matrix that cannot be inverted it returns
    // a copy of the original.
    EXPECT_EQ(Mat4::ZERO.getInversed(), Mat4::ZERO);
    // Rank 3 (the last row repeats the first), and a determinant just under the threshold.
    for (const Mat4& singular : {Mat4(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 1, 2, 3, 4),
                                 Mat4(1e-10f, 0, 0, 0, 0, 1e-10f, 0, 0, 0, 0, 1e-10f, 0, 0, 0, 0, 1e-10f)}) {
        Mat4 inPlace = singular;
        EXPECT_FALSE(inPlace.inverse());
        EXPECT_EQ(inPlace, singular);
        EXPECT_EQ(singular.getInversed(), singular);
    }

    // Powers of two have exact reciprocals in binary, so the result can be compared with tolerance
    // 0.
    Mat4 s;
    Mat4::createScale(2, 4, 8, &s);
    ASSERT_TRUE(s.inverse());
    Mat4 expected;
    Mat4::createScale(0.5f, 0.25f, 0.125f, &expected);
    expectMatNear(s, expected, 0);

    const Mat4 a = sample(7);
    // Both the inverse and the product round, hence a looser tolerance than the default.
    expectMatNear(a * a.getInversed(), Mat4::IDENTITY, 1e-4f);
    EXPECT_NEAR(Mat4(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 5).determinant(), 120, 1e-4);
    EXPECT_NEAR(a.determinant(), a.getTransposed().determinant(), 1e-3);
}

namespace {
// Copies the bytes so that floats can be compared as integers: 0 and -0 then differ, although ==
// calls them equal. memcpy avoids reading a float through an integer pointer, which the language
// leaves undefined.
uint32_t floatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}
}  // namespace

// The vector inverse must give the scalar cofactor formula's floats exactly, element by element:
// a lane picked wrongly shows as a large difference, a reordered sum as a last-bit one, and a
// cofactor negated after its sum instead of before as the sign of a zero (small whole numbers
// make many cofactors exactly zero).
TEST(Mat4, InverseIsBitIdenticalToTheScalarCofactorFormula) {
    auto reference = [](const float* m, float* out) {
        // The a values are 2x2 determinants from columns 0 and 1, the b values from columns 2 and
        // 3. Both run through the row pairs 01, 02, 03, 12, 13, 23, so a0 pairs with b5 in the
        // determinant: rows 0 and 1 against rows 2 and 3.
        const float a0 = m[0] * m[5] - m[1] * m[4], a1 = m[0] * m[6] - m[2] * m[4];
        const float a2 = m[0] * m[7] - m[3] * m[4], a3 = m[1] * m[6] - m[2] * m[5];
        const float a4 = m[1] * m[7] - m[3] * m[5], a5 = m[2] * m[7] - m[3] * m[6];
        const float b0 = m[8] * m[13] - m[9] * m[12], b1 = m[8] * m[14] - m[10] * m[12];
        const float b2 = m[8] * m[15] - m[11] * m[12], b3 = m[9] * m[14] - m[10] * m[13];
        const float b4 = m[9] * m[15] - m[11] * m[13], b5 = m[10] * m[15] - m[11] * m[14];
        const float det = a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0;
        // The leading minus applies to the first factor, not to the whole sum. With m[1], m[2],
        // m[3], b4 and b3 all 0 and b5 = 1, the second entry is -0 + 0 - 0 = 0, while negating the
        // finished sum would give -0.
        const float inv[16] = {
            m[5] * b5 - m[6] * b4 + m[7] * b3, -m[1] * b5 + m[2] * b4 - m[3] * b3,
            m[13] * a5 - m[14] * a4 + m[15] * a3, -m[9] * a5 + m[10] * a4 - m[11] * a3,
            -m[4] * b5 + m[6] * b2 - m[7] * b1, m[0] * b5 - m[2] * b2 + m[3] * b1,
            -m[12] * a5 + m[14] * a2 - m[15] * a1, m[8] * a5 - m[10] * a2 + m[11] * a1,
            m[4] * b4 - m[5] * b2 + m[7] * b0, -m[0] * b4 + m[1] * b2 - m[3] * b0,
            m[12] * a4 - m[13] * a2 + m[15] * a0, -m[8] * a4 + m[9] * a2 - m[11] * a0,
            -m[4] * b3 + m[5] * b1 - m[6] * b0, m[0] * b3 - m[1] * b1 + m[2] * b0,
            -m[12] * a3 + m[13] * a1 - m[14] * a0, m[8] * a3 - m[9] * a1 + m[10] * a0};
        // One reciprocal is taken and multiplied in. Dividing each cofactor by det would round
        // differently in the last bit.
        const float scale = 1.0f / det;
        for (int i = 0; i < 16; ++i) {
            out[i] = inv[i] * scale;
        }
        return det;
    };
    uint32_t seed = 99;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 8.0f - 4.0f;
    };
    for (int n = 0; n < 400; ++n) {
        Mat4 a;
        for (float& v : a.m) {
            // Even turns use fractions in [-4, 4), odd turns round them to whole numbers from -4
            // to 4, which produce exact zeros.
            v = n % 2 == 0 ? next() : std::round(next());
        }
        // Whole-number matrices can be exactly singular. inverse() refuses a determinant this
        // small, so the ASSERT_TRUE below would fail on them.
        if (std::fabs(a.determinant()) <= MATH_TOLERANCE) {
            continue;
        }
        float expected[16];
        const float det = reference(a.m, expected);
        EXPECT_EQ(floatBits(a.determinant()), floatBits(det));
        Mat4 b = a;
        ASSERT_TRUE(b.inverse()) << "matrix " << n;
        // Taken from a, which is still the input; b was inverted in place. Both routes must give
        // the same bits.
        const Mat4 copy = a.getInversed();
        for (int i = 0; i < 16; ++i) {
            ASSERT_EQ(floatBits(copy.m[i]), floatBits(b.m[i])) << "matrix " << n << " element " << i;
            ASSERT_EQ(floatBits(b.m[i]), floatBits(expected[i]))
                << "matrix " << n << " element " << i << ": " << b.m[i] << " for " << expected[i];
        }
    }
}

// What inverse() answers and writes, and what getInversed() gives, pinned to the bit (zero signs
// included, every NaN as one) on matrices as the engine meets them: general, whole-number and
// sparse ones (exact zeros of both signs), node transforms, rank-3 matrices nudged off singular,
// scales that push the determinant across the tolerance or out of range, and a table of special
// ones. The digest was taken from the inverse as it stood before it was last made faster; a
// change of order in any sum, of a sign or of the tolerance test changes it.
TEST(Mat4, InverseResultsArePinnedToTheBit) {
    uint64_t digest = 14695981039346656037ull;
    // Folds a word in byte by byte, lowest first. Shifting rather than reading memory keeps the
    // digest independent of the machine's byte order, and each step depends on the previous one,
    // so the order of words matters.
    auto mix = [&digest](uint32_t word) {
        for (int b = 0; b < 4; ++b) {
            digest = (digest ^ ((word >> (8 * b)) & 0xFF)) * 1099511628211ull;
        }
    };
    // Which NaN comes out where two meet depends on the order the compiler gives commutative
    // operands, so every NaN counts as one: its payload is no result anyone reads.
    auto pinnedBits = [](float f) { return std::isnan(f) ? 0x7fc00000u : floatBits(f); };
    int inverted = 0, refused = 0;
    // Adds 34 words per matrix: the answer, the determinant and 16 pairs of elements. Refused
    // matrices go in too, so what a failed inverse leaves behind is pinned as well. The
    // determinant is read from a because b may already hold the inverse.
    auto pin = [&](const Mat4& a) {
        Mat4 b = a;
        const bool ok = b.inverse();
        const Mat4 copy = a.getInversed();
        mix(ok ? 1 : 0);
        mix(pinnedBits(a.determinant()));
        for (int i = 0; i < 16; ++i) {
            mix(pinnedBits(b.m[i]));
            mix(pinnedBits(copy.m[i]));
        }
        (ok ? inverted : refused) += 1;
    };

    const float nan = std::nanf(""), inf = INFINITY, tiny = 1e-40f /* subnormal */;
    // In numbers, s^4 is about 2.015e-37 and t^4 about 1.936e-37, so the two diagonal matrices
    // built from them fall on either side of the test.
    const float s = 6.7e-10f;  // s^4 lies just above the tolerance, (0.99 s)^4 below it
    const float t = 0.99f * s;
    // The sequence is part of the digest: adding, dropping or reordering an entry changes the
    // final value even when every inverse is right.
    for (const Mat4& special :
         {Mat4::ZERO, Mat4::IDENTITY, -Mat4::IDENTITY, Mat4(-0.0f, 0, 0, 0, 0, -0.0f, 0, 0, 0, 0, -0.0f, 0, 0, 0, 0, -0.0f),
          Mat4(s, 0, 0, 0, 0, s, 0, 0, 0, 0, s, 0, 0, 0, 0, s), Mat4(t, 0, 0, 0, 0, t, 0, 0, 0, 0, t, 0, 0, 0, 0, t),
          Mat4(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 1, 2, 3, 4), Mat4(1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 3, 0, 2, 1),
          Mat4(nan, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), Mat4(inf, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1),
          Mat4(tiny, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), Mat4(1e30f, 0, 0, 0, 0, 1e30f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1),
          Mat4(0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0) /* a permutation */}) {
        pin(special);
    }

    uint32_t seed = 4242;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 8.0f - 4.0f;
    };
    for (int n = 0; n < 200; ++n) {
        Mat4 general, whole, sparse;
        for (int i = 0; i < 16; ++i) {
            // General, whole and sparse elements are drawn in turn from one stream, so an extra
            // draw anywhere shifts every later matrix.
            general.m[i] = next();
            whole.m[i] = std::round(next());
            const float v = std::round(next());
            // Keeps 1 to 4, turns negatives into -0 and zeros of either sign into +0. A draw of
            // 2.7 gives 3, -2.7 gives -0 and 0.3 gives 0.
            sparse.m[i] = v > 0.5f ? v : v < -0.5f ? -0.0f : 0.0f;
        }
        pin(general);
        pin(whole);
        pin(sparse);

        // Composed on the right, so a point is scaled, then rotated, then moved. The scale factors
        // may be negative, which brings in mirrored transforms.
        Mat4 node;
        node.translate(next() * 100, next() * 100, next());
        node.rotate(Vec3(0, 0, 1), next());
        node.scale(next(), next(), 1);
        pin(node);

        // Row 3 = row 0 + row 1, then one element nudged by a part in 2^k.
        Mat4 nudged = general;
        for (int c = 0; c < 4; ++c) {
            nudged.m[c * 4 + 3] = nudged.m[c * 4] + nudged.m[c * 4 + 1];
        }
        pin(nudged);
        // The element cycles with n % 16 and the factor runs from 2 at k = 0 down to 1 + 2^-23 at
        // k = 23, the smallest step above 1 that a float can hold.
        nudged.m[n % 16] *= 1.0f + std::ldexp(1.0f, -(n % 24));
        pin(nudged);

        // The exponent runs from -40 to 39. A determinant grows with the fourth power of the
        // scale, so it is multiplied by 2^-160 up to 2^156, beyond float range at both ends.
        pin(general * std::ldexp(1.0f, n % 80 - 40));
    }
    // These two make sure the set exercises both outcomes; a digest alone would not show that one
    // of them had vanished.
    EXPECT_GT(inverted, 0);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(digest, 0x3e44bc973db46c1eull) << std::hex << "digest 0x" << digest << std::dec << ", " << inverted << " inverted, "
                            << refused << " refused";
}

TEST(Mat4, DecomposeRecoversScaleRotationAndTranslation) {
    // q and -q are the same rotation, yet the checks below compare signs. Here w = cos(0.4), about
    // 0.92, so decompose() has to return the form with positive w.
    const Quaternion q(Vec3(1, 2, 3), 0.8f);
    Mat4 m;
    m.translate(4, 5, 6);
    m.rotate(q);
    m.scale(2, 3, 4);
    Vec3 scale, translation;
    Quaternion rotation;
    ASSERT_TRUE(m.decompose(&scale, &rotation, &translation));
    EXPECT_EQ(translation, Vec3(4, 5, 6));
    EXPECT_NEAR(scale.x, 2, 1e-5);
    EXPECT_NEAR(scale.y, 3, 1e-5);
    EXPECT_NEAR(scale.z, 4, 1e-5);
    EXPECT_NEAR(rotation.x, q.x, 1e-5);
    EXPECT_NEAR(rotation.y, q.y, 1e-5);
    EXPECT_NEAR(rotation.z, q.z, 1e-5);
    EXPECT_NEAR(rotation.w, q.w, 1e-5);

    // Each branch of the trace test: half turns about x, y and z.
    for (const Vec3& axis : {Vec3::UNIT_X, Vec3::UNIT_Y, Vec3::UNIT_Z}) {
        Mat4 r;
        Mat4::createRotation(axis, static_cast<float>(M_PI), &r);
        Quaternion got;
        ASSERT_TRUE(r.getRotation(&got));
        EXPECT_NEAR(std::fabs(got.x), axis.x, 1e-5);
        EXPECT_NEAR(std::fabs(got.y), axis.y, 1e-5);
        EXPECT_NEAR(std::fabs(got.z), axis.z, 1e-5);
        EXPECT_NEAR(got.w, 0, 1e-5);
    }

    Mat4 mirrored;
    // The determinant is negative, which no rotation can express, so the mirroring must show up in
    // the scale, here as z = -2. Null outputs are skipped.
    Mat4::createScale(1, 1, -2, &mirrored);
    ASSERT_TRUE(mirrored.decompose(&scale, nullptr, nullptr));
    EXPECT_FLOAT_EQ(scale.z, -2);

    Mat4 flat;
    Mat4::createScale(0, 1, 1, &flat);
    flat.m[12] = 7;
    Quaternion untouched(0.1f, 0.2f, 0.3f, 0.4f);
    // Preset to values that differ from the expected ones, so the checks prove that translation
    // and scale are written even though the call fails.
    scale = Vec3(9, 9, 9);
    translation = Vec3::ZERO;
    // The x column has length 0, so no rotation can be recovered and that output keeps its old
    // value. Without a rotation request, as in the last call, the same matrix succeeds.
    EXPECT_FALSE(flat.decompose(&scale, &untouched, &translation));
    EXPECT_EQ(translation, Vec3(7, 0, 0));
    EXPECT_EQ(scale, Vec3(0, 1, 1));
    EXPECT_EQ(untouched, Quaternion(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_TRUE(flat.decompose(&scale, nullptr, &translation));
}

TEST(Mat4, RotationFromAxisAngleAndQuaternionAgree) {
    Mat4 fromAxis, fromQuat;
    // The axis has length 5; agreement with the unit-axis quaternion shows that it is normalised
    // first.
    Mat4::createRotation(Vec3(0, 0, 5), 0.6f, &fromAxis);
    Mat4::createRotation(Quaternion(Vec3(0, 0, 1), 0.6f), &fromQuat);
    expectMatNear(fromAxis, fromQuat, 1e-6f);
    EXPECT_NEAR(fromAxis.m[1], std::sin(0.6f), 1e-6);

    Mat4 zeroAxis;
    // A zero axis cannot be normalised. Its terms drop out and cos(0.6), about 0.825, remains on
    // the diagonal, so the result is a uniform scale and not a rotation.
    Mat4::createRotation(Vec3::ZERO, 0.6f, &zeroAxis);
    const float c = std::cos(0.6f);
    expectMatNear(zeroAxis, Mat4(c, 0, 0, 0, 0, c, 0, 0, 0, 0, c, 0, 0, 0, 0, 1), 0);

    Mat4 fromZeroQuat;
    // With x, y and z all zero, a w of 3 must not affect the matrix.
    Mat4::createRotation(Quaternion(0, 0, 0, 3), &fromZeroQuat);
    EXPECT_EQ(fromZeroQuat, Mat4::IDENTITY);
}

TEST(Mat4, MissingDestinationsAreContractViolations) {
    ThrowingAssertions guard;
    const Mat4 m;
    EXPECT_THROW(Mat4::multiply(m, m, nullptr), AssertionFailure);
    EXPECT_THROW(Mat4::multiply(m, 2.0f, nullptr), AssertionFailure);
    EXPECT_THROW(Mat4::createTranslation(1, 2, 3, nullptr), AssertionFailure);
    EXPECT_THROW(Mat4::createScale(1, 2, 3, nullptr), AssertionFailure);
    EXPECT_THROW(Mat4::createRotation(Quaternion(), nullptr), AssertionFailure);
    EXPECT_THROW(Mat4::createLookAt(Vec3::ZERO, Vec3::UNIT_Z, Vec3::UNIT_Y, nullptr), AssertionFailure);
    EXPECT_THROW(m.transformVector(1, 2, 3, 4, nullptr), AssertionFailure);
    EXPECT_THROW(m.transformPoint(nullptr), AssertionFailure);
    EXPECT_THROW(m.transformVector(Vec4(), nullptr), AssertionFailure);
    EXPECT_THROW(Mat4(static_cast<const float*>(nullptr)), AssertionFailure);
    // The hook overwrites the message each time, so this reads the report of the latest assertion,
    // the one from the array constructor.
    EXPECT_EQ(guard.lastMessage(), "");
}
