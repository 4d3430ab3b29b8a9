// Reading back what a context has drawn, and blurring images.
#include <gtest/gtest.h>

#include "phone/graphics/GraphicsContext.h"
#include "tests/phone/graphics/PixelAssertions.h"

using namespace phone;
using phone::test::pixelIs;

namespace {

TEST(Backdrop, IsWhatTheBitmapHoldsUnderTheRectInDevicePixels) {
    GraphicsContext ctx(Size(40, 40), 2);
    ctx.setFillColor(Color(1, 0, 0, 1));
    ctx.fillRect(Rect(0, 0, 20, 40));
    ctx.setFillColor(Color(0, 0, 1, 1));
    ctx.fillRect(Rect(20, 0, 20, 40));
    ctx.save();
    ctx.translate(10, 5);
    ImagePtr under = ctx.backdropImage(Rect(0, 0, 20, 10));  // points 10..30 across, 5..15 down
    ctx.restore();
    ASSERT_TRUE(under);
    EXPECT_EQ(under->pixelWidth(), 40);
    EXPECT_EQ(under->pixelHeight(), 20);
    EXPECT_EQ(under->scale(), 2);
    EXPECT_TRUE(pixelIs(*under, 5, 10, Color(1, 0, 0, 1)));
    EXPECT_TRUE(pixelIs(*under, 35, 10, Color(0, 0, 1, 1)));

    // What is drawn inside an open transparency layer is not in the bitmap yet.
    ctx.beginTransparencyLayer();
    ctx.setFillColor(Color(0, 1, 0, 1));
    ctx.fillRect(Rect(0, 0, 40, 40));
    EXPECT_TRUE(pixelIs(*ctx.backdropImage(Rect(0, 0, 40, 40)), 10, 10, Color(1, 0, 0, 1)));
    ctx.endTransparencyLayer();
    EXPECT_EQ(ctx.backdropImage(Rect(50, 50, 10, 10)), nullptr) << "outside the bitmap";
}

TEST(Backdrop, ASmallerCopyAveragesThePixelsItCovers) {
    GraphicsContext ctx(Size(40, 40), 2, true);
    ctx.setFillColor(Color::white());
    ctx.fillRect(Rect(0, 0, 40, 40));
    ctx.setFillColor(Color(1, 0, 0, 1));
    ctx.fillRect(Rect(0, 0, 20, 40));  // red left half
    ImagePtr small = ctx.backdropImage(Rect(0, 0, 40, 40), 0.5);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->pixelWidth(), 20);
    EXPECT_EQ(small->pixelHeight(), 20);
    EXPECT_DOUBLE_EQ(small->size().width, 40);
    EXPECT_TRUE(pixelIs(*small, 4, 10, Color(1, 0, 0, 1)));
    EXPECT_TRUE(pixelIs(*small, 15, 10, Color::white()));
    EXPECT_EQ(ctx.backdropImage(Rect(0, 0, 40, 40), 4)->pixelWidth(), 80) << "never above the bitmap's own";
}

TEST(Blur, SpreadsASpotEvenlyAndKeepsItsWeight) {
    GraphicsContext ctx(Size(41, 41));
    ctx.setFillColor(Color(1, 1, 1, 1));
    ctx.fillRect(Rect(16, 16, 9, 9));
    ImagePtr sharp = ctx.makeImage();
    EXPECT_EQ(sharp->blurred(0.3), sharp) << "under half a pixel: unchanged";
    ImagePtr soft = sharp->blurred(4);
    ASSERT_TRUE(soft);
    double total = 0;
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 41; ++x) total += soft->pixelColor(x, y).alpha;
    EXPECT_NEAR(total, 81, 3) << "the ink is spread, not lost";
    double centre = soft->pixelColor(20, 20).alpha;
    EXPECT_GT(centre, soft->pixelColor(26, 20).alpha);
    EXPECT_GT(soft->pixelColor(27, 20).alpha, 0) << "beyond the spot's edge";
    EXPECT_NEAR(soft->pixelColor(14, 20).alpha, soft->pixelColor(26, 20).alpha, 1.0 / 255);
    EXPECT_NEAR(soft->pixelColor(20, 14).alpha, soft->pixelColor(20, 26).alpha, 1.0 / 255);
    EXPECT_EQ(soft->pixelColor(0, 0).alpha, 0) << "far corners stay clear";
}

}  // namespace
