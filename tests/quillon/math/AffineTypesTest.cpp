/*
 * Checks the arithmetic of 2D affine transforms and their matrix counterparts, the conversions
 * between the byte and float colour types, and the blend presets with their second names. The
 * tests share no state and can run in any order. Most expected values are small enough to work out
 * by hand, and exact comparison gives way to a tolerance where a rotation brings in rounding.
 */
#include <gtest/gtest.h>

#include "quillon/math/QLAffineTransform.h"
#include "quillon/math/QLTypes.h"

using namespace quillon;

TEST(AffineTransform, ApplyConcatAndInvert) {
    // A point goes to (a*x + c*y + tx, b*x + d*y + ty), so this turn sends (2, 1) to (-1, 2). The
    // corners then span x from -1 to 0 and y from 0 to 2, which swaps width and height.
    const AffineTransform quarterTurn = AffineTransformMake(0, 1, -1, 0, 0, 0);
    const Rect r = RectApplyAffineTransform(Rect(0, 0, 2, 1), quarterTurn);
    EXPECT_EQ(r.origin, Vec2(-1, 0));
    EXPECT_FLOAT_EQ(r.size.width, 1);
    EXPECT_FLOAT_EQ(r.size.height, 2);

    const AffineTransform moveRight = AffineTransformMake(1, 0, 0, 1, 5, 0);
    const AffineTransform doubleUp = AffineTransformMake(2, 0, 0, 2, 0, 0);
    // The first argument acts first: (1 + 5) * 2 = 12, and in the other order 1 * 2 + 5 = 7.
    EXPECT_EQ(PointApplyAffineTransform(Vec2(1, 0), AffineTransformConcat(moveRight, doubleUp)), Vec2(12, 0));
    EXPECT_EQ(PointApplyAffineTransform(Vec2(1, 0), AffineTransformConcat(doubleUp, moveRight)), Vec2(7, 0));

    // The inverse must undo the scale on the offset too: -6 / 2 = -3 and -8 / 4 = -2.
    const AffineTransform inv = AffineTransformInvert(AffineTransformMake(2, 0, 0, 4, 6, 8));
    const float expected[6] = {0.5f, 0, 0, 0.25f, -3, -2};
    const float got[6] = {inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(got[i], expected[i]) << i;
    }
    // No inverse exists for a zero determinant (a zero scale, or two parallel axes): the transform
    // comes back unchanged, never with infinite or NaN fields.
    for (const AffineTransform& flat : {AffineTransformMake(1, 1, 1, 1, 0, 0), AffineTransformMake(0, 0, 0, 0, 3, 4),
                                        AffineTransformMake(1e-30f, 0, 0, 1e-30f, 1, 2)}) {
        // The last of the three has a scale that is not zero, but its determinant of 1e-60 is too
        // small for a float and becomes 0.
        const AffineTransform same = AffineTransformInvert(flat);
        const float got6[6] = {same.a, same.b, same.c, same.d, same.tx, same.ty};
        const float want6[6] = {flat.a, flat.b, flat.c, flat.d, flat.tx, flat.ty};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(got6[i], want6[i]) << i;
    }

    const AffineTransform ids[] = {AffineTransform::IDENTITY, AffineTransformIdentity, AffineTransformMakeIdentity()};
    for (const AffineTransform& t : ids) {
        EXPECT_EQ(PointApplyAffineTransform(Vec2(3, -4), t), Vec2(3, -4));
    }
}

TEST(AffineTransform, MatrixFormsOfPointAndRectTransforms) {
    Mat4 t;
    Mat4::createTranslation(10, 20, 30, &t);
    EXPECT_EQ(PointApplyTransform(Vec2(1, 2), t), Vec2(11, 22));
    Mat4 turn;
    // Pi / 2 is rounded as a float, so the turned corners miss whole numbers slightly and need a
    // tolerance.
    Mat4::createRotation(Vec3::UNIT_Z, static_cast<float>(M_PI / 2), &turn);
    const Rect r = RectApplyTransform(Rect(0, 0, 2, 1), turn);
    EXPECT_NEAR(r.origin.x, -1, 1e-6);
    EXPECT_NEAR(r.origin.y, 0, 1e-6);
    EXPECT_NEAR(r.size.width, 1, 1e-6);
    EXPECT_NEAR(r.size.height, 2, 1e-6);
    // This is the reverse of AffineTransformConcat, where the first argument acts first. Here (1,
    // 0) turns to (0, 1) and then moves to (10, 21).
    const Mat4 both = TransformConcat(t, turn);  // the turn acts first
    EXPECT_NEAR(PointApplyTransform(Vec2(1, 0), both).x, 10, 1e-5);
    EXPECT_NEAR(PointApplyTransform(Vec2(1, 0), both).y, 21, 1e-5);
    const AffineTransform flat = AffineTransformFromMat4(t);
    EXPECT_EQ(flat.tx, 10);
    EXPECT_EQ(flat.ty, 20);
}

// A channel is multiplied by 255, cut to a whole number and reduced to 8 bits, without clamping:
// 0.65 gives 165.75, so 165; 1.01 gives 257, so 1; -0.5 gives -127, so 129.
TEST(Colors, FloatToByteTruncatesAndWraps) {
    EXPECT_EQ(Color4B(Color4F::ORANGE), Color4B::ORANGE);
    EXPECT_EQ(Color4B(Color4F::GRAY), Color4B(165, 165, 165, 255));
    EXPECT_FALSE(Color4B::GRAY == Color4F::GRAY);
    EXPECT_FALSE(Color4F::GRAY == Color4B::GRAY);
    EXPECT_TRUE(Color4B(255, 127, 0, 255) == Color4F(1, 0.5f, 0, 1));
    // Equality depends on the direction of conversion. As bytes, 0.5 becomes 127 and matches, but
    // 127 / 255 is about 0.498 and does not equal 0.5.
    EXPECT_FALSE(Color4F(Color4B(255, 127, 0, 255)) == Color4F(1, 0.5f, 0, 1));

    struct Case { float in; uint8_t out; };
    const Case channels[] = {{1, 255}, {0.5f, 127}, {0.65f, 165}, {1.01f, 1}, {2, 254}, {-0.5f, 129}, {-1, 1}, {0, 0}};
    for (const Case& c : channels) {
        EXPECT_EQ(Color4B(Color4F(c.in, 0, 0, 0)).r, c.out) << c.in;
    }
}

TEST(Colors, ConversionsAndNamedConstants) {
    EXPECT_EQ(Color4F(Color3B::WHITE), Color4F(1, 1, 1, 1));
    EXPECT_EQ(Color4F(Color4B(0, 0, 0, 0)), Color4F(0, 0, 0, 0));
    EXPECT_EQ(Color4B(Color3B(1, 2, 3)), Color4B(1, 2, 3, 255));
    EXPECT_EQ(Color3B(Color4B(1, 2, 3, 4)), Color3B(1, 2, 3));
    EXPECT_EQ(Color4B(), Color4B(0, 0, 0, 0));
    EXPECT_EQ(Color4F(), Color4F(0, 0, 0, 0));
    EXPECT_EQ(Color3B(), Color3B::BLACK);

    struct Named { Color3B c3; Color4B c4; Color4F f; };
    const Named named[] = {
        {Color3B::WHITE, Color4B::WHITE, Color4F::WHITE}, {Color3B::YELLOW, Color4B::YELLOW, Color4F::YELLOW},
        {Color3B::GREEN, Color4B::GREEN, Color4F::GREEN}, {Color3B::BLUE, Color4B::BLUE, Color4F::BLUE},
        {Color3B::RED, Color4B::RED, Color4F::RED},       {Color3B::MAGENTA, Color4B::MAGENTA, Color4F::MAGENTA},
        {Color3B::BLACK, Color4B::BLACK, Color4F::BLACK}, {Color3B::ORANGE, Color4B::ORANGE, Color4F::ORANGE},
    };
    for (const Named& n : named) {
        EXPECT_EQ(Color4B(n.c3), n.c4);
        EXPECT_EQ(n.c4, n.f);
        EXPECT_EQ(n.c4.a, 255);
        EXPECT_EQ(n.f.a, 1);
    }
    // Gray is left out of the table because its constants disagree: the byte form is 166, while
    // 0.65 converts to 165.
    EXPECT_EQ(Color3B::GRAY, Color3B(166, 166, 166));
    EXPECT_EQ(Color4F::GRAY, Color4F(0.65f, 0.65f, 0.65f, 1));
}

TEST(BlendFunc, PresetsAndTheirRendererSpellings) {
    EXPECT_EQ(BlendFunc::DISABLE.src, 1u);
    EXPECT_EQ(BlendFunc::DISABLE.dst, 0u);
    // The extra parentheses keep the preprocessor from splitting the braces at the comma into two
    // macro arguments.
    EXPECT_EQ(BlendFunc::ALPHA_PREMULTIPLIED, (BlendFunc{1, 0x303}));
    EXPECT_EQ(BlendFunc::ALPHA_NON_PREMULTIPLIED, (BlendFunc{0x302, 0x303}));
    EXPECT_EQ(BlendFunc::ADDITIVE, (BlendFunc{0x302, 1}));
    EXPECT_EQ(BlendFunc::NO_BLENDING, BlendFunc::DISABLE);
    EXPECT_EQ(BlendFunc::PREMULTIPLIED_OVER, BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(BlendFunc::STRAIGHT_OVER, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_EQ(BlendFunc::ALPHA_ADD, BlendFunc::ADDITIVE);
    EXPECT_EQ(BlendFunc::ADDITIVE.source, 0x302u);
    EXPECT_EQ(BlendFunc::ADDITIVE.destination, 1u);
    EXPECT_TRUE(EMPTY_STRING.empty());
}
