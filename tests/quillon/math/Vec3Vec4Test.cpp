/*
 * Checks the 3D and 4D vectors: normalisation, cross product, arithmetic, clamping and the
 * assertions for missing arguments. Normalisation is compared bit for bit with a plain scalar
 * formula written in the test, over chosen extremes and 500 generated vectors. The cross product
 * is also run with its destination as one of its inputs. Guards come after the ordinary checks or
 * at the top of a test that does nothing but provoke assertions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "quillon/math/QLVec3.h"
#include "quillon/math/QLVec4.h"
#include "tests/quillon/math/MathTestSupport.h"

using quillon::Vec3;
using quillon::Vec4;
using quillon::test::AssertionFailure;
using quillon::test::ThrowingAssertions;

TEST(Vec3, NormalizeFollowsTheSameRulesAsVec2) {
    Vec3 zero;
    zero.normalize();
    EXPECT_EQ(zero, Vec3::ZERO);
    Vec3 v(0, 3, 4);
    v.normalize();
    EXPECT_FLOAT_EQ(v.y, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
    Vec3 tiny(1e-38f, 0, 0);
    tiny.normalize();
    EXPECT_EQ(tiny, Vec3(1e-38f, 0, 0));
    // One NaN component makes the length NaN. Comparisons with NaN are false, so neither early
    // return is taken and the scaling spreads it to all three.
    Vec3 nan(NAN, 1, 0);
    nan.normalize();
    EXPECT_TRUE(std::isnan(nan.x) && std::isnan(nan.y) && std::isnan(nan.z));
}

// Against the plain formula with its two early returns (unit length, length below the
// tolerance), float for float: the squares summed in another order or a fused step show as a
// last-bit difference, a lost early return as a changed unit or tiny vector.
TEST(Vec3, NormalizeIsBitIdenticalToThePlainFormula) {
    auto reference = [](Vec3 v) {
        float n = v.x * v.x + v.y * v.y + v.z * v.z;
        // Tested on the squared length, before the square root, so a unit vector comes back with
        // its exact bits.
        if (n == 1.0f) return v;
        n = std::sqrt(n);
        // This limit applies to the length, not its square: 1e-20 squares to about 1e-40 but has
        // length 1e-20, so it is still scaled.
        if (n < 2e-37f) return v;
        // When the square overflows, n is infinite and its reciprocal 0, so (1e30, 0, 0) becomes
        // the zero vector.
        n = 1.0f / n;
        return Vec3(v.x * n, v.y * n, v.z * n);
    };
    std::vector<Vec3> cases = {Vec3(1, 0, 0), Vec3(0, -1, 0), Vec3(0.6f, 0.8f, 0), Vec3(-0.0f, 0, 0),
                               Vec3(1e-20f, 0, 0) /* squared length subnormal: still scaled */,
                               Vec3(1e-23f, -1e-23f, 0) /* squared length 0: kept */, Vec3(3e19f, 4e19f, 0),
                               Vec3(1e30f, 0, 0) /* squared length overflows */};
    uint32_t seed = 7;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The 24 bits kept fit a float exactly, and the components lie in [-10, 10).
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 20.0f - 10.0f;
    };
    for (int i = 0; i < 500; ++i) cases.emplace_back(next(), next(), next());
    for (const Vec3& c : cases) {
        Vec3 v = c;
        v.normalize();
        const Vec3 expected = reference(c);
        // Comparing bytes tells -0 from 0, which == would not; the case (-0, 0, 0) needs that.
        EXPECT_EQ(std::memcmp(&v, &expected, sizeof v), 0)
            << "(" << c.x << ", " << c.y << ", " << c.z << ") gave (" << v.x << ", " << v.y << ", " << v.z << ")";
    }
}

TEST(Vec3, CrossIntoOneOfItsInputsGivesTheTrueProduct) {
    const Vec3 a(1, 2, 3), b(4, 5, 6), expected(-3, 6, -3);
    Vec3 out;
    Vec3::cross(a, b, &out);
    EXPECT_EQ(out, expected);
    Vec3 a2 = a;
    // If x were stored before y was computed, y would be 3*4 - (-3)*6 = 30 instead of 3*4 - 1*6 =
    // 6.
    Vec3::cross(a2, b, &a2);
    EXPECT_EQ(a2, expected);
    Vec3 b2 = b;
    Vec3::cross(a, b2, &b2);
    EXPECT_EQ(b2, expected);
    Vec3 x = Vec3::UNIT_X;
    x.cross(Vec3::UNIT_Y);
    EXPECT_EQ(x, Vec3::UNIT_Z);
}

TEST(Vec3, ArithmeticExactEqualityAndDistances) {
    EXPECT_EQ(Vec3(1, 2, 3) + Vec3(1, 1, 1), Vec3(2, 3, 4));
    EXPECT_EQ(Vec3(1, 2, 3) - Vec3(1, 1, 1), Vec3(0, 1, 2));
    EXPECT_EQ(-Vec3(1, -2, 3), Vec3(-1, 2, -3));
    EXPECT_EQ(Vec3(1, 2, 3) * 2, Vec3(2, 4, 6));
    EXPECT_EQ(Vec3(2, 4, 6) / 2, Vec3(1, 2, 3));
    // Division by zero follows float rules and gives infinity; there is no assertion to catch it.
    EXPECT_TRUE(std::isinf((Vec3(1, 0, 0) / 0.0f).x));
    EXPECT_NE(Vec3(0, 0, 0), Vec3(1e-30f, 0, 0));
    EXPECT_FLOAT_EQ(Vec3::dot(Vec3(1, 2, 3), Vec3(4, 5, 6)), 32);
    EXPECT_FLOAT_EQ(Vec3(1, 2, 2).length(), 3);
    EXPECT_FLOAT_EQ(Vec3(1, 2, 2).lengthSquared(), 9);
    // The difference is (0, 3, 4), so the distance is 5.
    EXPECT_FLOAT_EQ(Vec3(1, 1, 1).distance(Vec3(1, 4, 5)), 5);
    const float arr[3] = {7, 8, 9};
    Vec3 s;
    s.set(arr);
    EXPECT_EQ(s, Vec3(7, 8, 9));
    Vec3 diff;
    Vec3::subtract(Vec3(5, 5, 5), Vec3(1, 2, 3), &diff);
    EXPECT_EQ(diff, Vec3(4, 3, 2));
}

TEST(Vec3, MissingDestinationsAndArraysAreContractViolations) {
    ThrowingAssertions guard;
    EXPECT_THROW(Vec3::cross(Vec3::UNIT_X, Vec3::UNIT_Y, nullptr), AssertionFailure);
    EXPECT_THROW(Vec3::subtract(Vec3::UNIT_X, Vec3::UNIT_Y, nullptr), AssertionFailure);
    Vec3 v;
    EXPECT_THROW(v.set(static_cast<const float*>(nullptr)), AssertionFailure);
    EXPECT_EQ(guard.lastMessage(), "");
}

TEST(Vec4, ClampChecksEachComponentAgainstBothBounds) {
    Vec4 v(5, -5, 0.5f, 2);
    v.clamp(Vec4::ZERO, Vec4::ONE);
    EXPECT_EQ(v, Vec4(1, 0, 0.5f, 1));
    // Equal bounds are allowed and pin each component to that value.
    Vec4 pinned(5, -5, 0.5f, 2);
    pinned.clamp(Vec4(0.25f, 0.25f, 0.25f, 0.25f), Vec4(0.25f, 0.25f, 0.25f, 0.25f));
    EXPECT_EQ(pinned, Vec4(0.25f, 0.25f, 0.25f, 0.25f));

    ThrowingAssertions guard;
    Vec4 w;
    // Only z has its minimum, 2, above its maximum, 1. One crossed pair is enough to trigger the
    // assertion.
    EXPECT_THROW(w.clamp(Vec4(0, 0, 2, 0), Vec4::ONE), AssertionFailure);
    EXPECT_EQ(guard.lastMessage(), "");
}

TEST(Vec4, InPlaceArithmeticAndConstants) {
    // Adding one gives (2, 3, 4, 5), subtracting UNIT_W gives (2, 3, 4, 4), and doubling gives (4,
    // 6, 8, 8).
    Vec4 v(1, 2, 3, 4);
    v.add(Vec4::ONE);
    v.subtract(Vec4::UNIT_W);
    v.scale(2);
    EXPECT_EQ(v, Vec4(4, 6, 8, 8));
    EXPECT_EQ(Vec4::UNIT_X + Vec4::UNIT_Y + Vec4::UNIT_Z + Vec4::UNIT_W, Vec4::ONE);
    EXPECT_EQ(Vec4(), Vec4::ZERO);
}
