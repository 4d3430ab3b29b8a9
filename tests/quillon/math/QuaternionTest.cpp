/*
 * Checks quaternion construction, inverse, normalisation, product and interpolation against small
 * hand-worked values. Components are ordered x, y, z, w, and a rotation stores the sine and cosine
 * of half its angle. Since q and -q describe the same turn, several checks depend on which sign
 * comes back. The assertion guard in the interpolation test is created after the ordinary calls
 * and stays active to the end of that test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "quillon/math/QLMat4.h"
#include "tests/quillon/math/MathTestSupport.h"

using quillon::Mat4;
using quillon::Quaternion;
using quillon::Vec3;
using quillon::test::AssertionFailure;
using quillon::test::ThrowingAssertions;

namespace {
// Compares component by component, so q and -q count as different even though they rotate alike.
void expectQuatNear(const Quaternion& a, const Quaternion& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
    EXPECT_NEAR(a.w, b.w, tol);
}
float lengthOf(const Quaternion& q) {
    return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
}
}  // namespace

TEST(Quaternion, ConstructionAndIdentity) {
    EXPECT_EQ(Quaternion(), Quaternion(0, 0, 0, 1));
    EXPECT_EQ(Quaternion::identity(), Quaternion(0, 0, 0, 1));
    // identity() returns a reference to one shared object, so two calls must give the same
    // address.
    EXPECT_EQ(&Quaternion::identity(), &Quaternion::identity());
    EXPECT_TRUE(Quaternion::ZERO.isZero());
    const float arr[4] = {1, 2, 3, 4};
    EXPECT_EQ(Quaternion(arr), Quaternion(1, 2, 3, 4));
    // The axis is normalised first.
    const Quaternion q(Vec3(0, 0, 10), static_cast<float>(M_PI / 2));
    // Half of 90 degrees goes in, so z and w are both about 0.7071. Without normalising, the axis
    // of length 10 would give z near 7.07.
    expectQuatNear(q, Quaternion(0, 0, std::sin(static_cast<float>(M_PI / 4)), std::cos(static_cast<float>(M_PI / 4))), 1e-7f);
    Mat4 r;
    Mat4::createRotation(q, &r);
    expectQuatNear(Quaternion(r), q, 1e-6f);
}

TEST(Quaternion, InverseAndNormalize) {
    struct Case { Quaternion in; bool ok; Quaternion out; };
    // The inverse is the conjugate divided by the squared length: for w = 2 that is 2/4 = 0.5. For
    // x = 0.0005 the squared length is 2.5e-7, which is refused, and the quaternion keeps its
    // value.
    const Case cases[] = {
        {Quaternion(0, 0, 0, 2), true, Quaternion(0, 0, 0, 0.5f)},
        {Quaternion(0, 0, 0, 1), true, Quaternion(0, 0, 0, 1)},
        {Quaternion(1, 0, 0, 0), true, Quaternion(-1, 0, 0, 0)},
        {Quaternion(0, 0, 0, 0), false, Quaternion(0, 0, 0, 0)},
        {Quaternion(0.0005f, 0, 0, 0), false, Quaternion(0.0005f, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        Quaternion q = c.in;
        EXPECT_EQ(q.inverse(), c.ok);
        expectQuatNear(q, c.out, 1e-7f);
    }
    Quaternion n(0, 3, 0, 4);
    n.normalize();
    expectQuatNear(n, Quaternion(0, 0.6f, 0, 0.8f), 1e-7f);
    // Too short to scale: normalize() must return it unchanged, which the exact comparison
    // confirms.
    Quaternion tiny(1e-7f, 0, 0, 0);
    tiny.normalize();
    EXPECT_EQ(tiny, Quaternion(1e-7f, 0, 0, 0));
}

TEST(Quaternion, HamiltonProductComposesRotations) {
    const Quaternion a(Vec3::UNIT_Z, 0.3f), b(Vec3::UNIT_Z, 0.5f);
    Quaternion ab;
    Quaternion::multiply(a, b, &ab);
    expectQuatNear(ab, Quaternion(Vec3::UNIT_Z, 0.8f), 1e-6f);
    // i x j = k, and the destination may be an operand.
    Quaternion i(1, 0, 0, 0);
    Quaternion::multiply(i, Quaternion(0, 1, 0, 0), &i);
    EXPECT_EQ(i, Quaternion(0, 0, 1, 0));
    Quaternion j(0, 1, 0, 0);
    // The member form keeps this object on the left: j x i = -k, the opposite sign of i x j.
    j.multiply(Quaternion(1, 0, 0, 0));
    EXPECT_EQ(j, Quaternion(0, 0, -1, 0));
}

TEST(Quaternion, LerpAndSlerpEndpointsAndMidpoint) {
    const Quaternion q1 = Quaternion::identity();
    const Quaternion q2(Vec3::UNIT_Z, static_cast<float>(M_PI / 2));
    Quaternion out;
    // Halfway through 90 degrees is a 45 degree turn, so z = sin(22.5 degrees) = 0.3826834 and w =
    // cos(22.5 degrees) = 0.9238795.
    Quaternion::slerp(q1, q2, 0.5f, &out);
    expectQuatNear(out, Quaternion(0, 0, 0.3826834f, 0.9238795f), 1e-5f);
    EXPECT_NEAR(lengthOf(out), 1, 1e-5);

    // Its squared length is 0.95, so a path that normalised or recomputed it would change its
    // bits. Equal endpoints must come back untouched.
    const Quaternion odd(0.1f, -0.2f, 0.3f, 0.9f);
    Quaternion same;
    Quaternion::slerp(odd, odd, 0.37f, &same);
    EXPECT_EQ(0, std::memcmp(&same, &odd, sizeof odd));
    Quaternion::slerp(q1, q2, 0, &out);
    EXPECT_EQ(out, q1);
    Quaternion::slerp(q1, q2, 1, &out);
    EXPECT_EQ(out, q2);
    // The shorter way round: toward -q2 (the same rotation) gives the same turn, negated.
    Quaternion::slerp(q1, Quaternion(-q2.x, -q2.y, -q2.z, -q2.w), 0.5f, &out);
    expectQuatNear(out, Quaternion(0, 0, -0.3826834f, -0.9238795f), 1e-5f);

    // lerp() works on each component and does not normalise: a quarter of (2, 4, 6, 8) is (0.5, 1,
    // 1.5, 2).
    Quaternion::lerp(Quaternion(0, 0, 0, 0), Quaternion(2, 4, 6, 8), 0.25f, &out);
    EXPECT_EQ(out, Quaternion(0.5f, 1, 1.5f, 2));
    Quaternion::lerp(q1, q2, 1, &out);
    EXPECT_EQ(out, q2);

    ThrowingAssertions guard;
    // The parameter must lie in [0, 1]; values outside are a fatal assertion, not clamped.
    EXPECT_THROW(Quaternion::lerp(q1, q2, 1.5f, &out), AssertionFailure);
    EXPECT_THROW(Quaternion::slerp(q1, q2, 1.5f, &out), AssertionFailure);
    EXPECT_THROW(Quaternion::slerp(q1, q2, -0.1f, &out), AssertionFailure);
    EXPECT_THROW(Quaternion::slerp(q1, q2, 0.5f, nullptr), AssertionFailure);
    EXPECT_THROW(Quaternion::multiply(q1, q2, nullptr), AssertionFailure);
    EXPECT_THROW(Quaternion::createFromAxisAngle(Vec3::UNIT_X, 1, nullptr), AssertionFailure);
}
