// Reading back what a context has drawn, and blurring images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "phone/graphics/GraphicsContext.h"
#include "tests/phone/graphics/PixelAssertions.h"

using namespace phone;
using phone::test::pixelIs;

namespace {

// The rect goes through the current transform and then the context's scale. Here 20 x 10 points
// moved by (10, 5) become device pixels 20..59 across and 10..29 down, and the colour edge at
// point 20 falls on column 20 of the copy.
TEST(Backdrop, IsWhatTheBitmapHoldsUnderTheRectInDevicePixels) {
    GraphicsContext ctx(Size(40, 40), 2);
    ctx.setFillColor(Color(1, 0, 0, 1));
    ctx.fillRect(Rect(0, 0, 20, 40));
    ctx.setFillColor(Color(0, 0, 1, 1));
    ctx.fillRect(Rect(20, 0, 20, 40));
    ctx.save();
    ctx.translate(10, 5);
    ImagePtr under = ctx.backdropImage(Rect(0, 0, 20, 10));  // points 10..30 across, 5..15 down
    // Without this the later rects, meant in untransformed points, would be shifted as well.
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
    // Pixel (10, 10) is point (5, 5), in the left half, so it must still be red although the green
    // fill has already been issued.
    EXPECT_TRUE(pixelIs(*ctx.backdropImage(Rect(0, 0, 40, 40)), 10, 10, Color(1, 0, 0, 1)));
    ctx.endTransparencyLayer();
    EXPECT_EQ(ctx.backdropImage(Rect(50, 50, 10, 10)), nullptr) << "outside the bitmap";
}

// The second argument is the copy's pixels per point. At 0.5, 40 points become 20 pixels, each
// averaging a block of 4 x 4 from the 80 x 80 bitmap.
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
    // The size in points stays that of the rect asked for; only the pixel count drops, so the copy
    // can be drawn back at the same place.
    EXPECT_DOUBLE_EQ(small->size().width, 40);
    // Columns 4 and 15 are well away from the red and white edge at column 10, so no averaging
    // across it is involved.
    EXPECT_TRUE(pixelIs(*small, 4, 10, Color(1, 0, 0, 1)));
    EXPECT_TRUE(pixelIs(*small, 15, 10, Color::white()));
    // 4 pixels per point would be 160 across, but the result stays at the bitmap's 80.
    EXPECT_EQ(ctx.backdropImage(Rect(0, 0, 40, 40), 4)->pixelWidth(), 80) << "never above the bitmap's own";
}

TEST(Backdrop, ASmallerCopyByAFractionWeighsEachPixelByHowMuchOfItIsCovered) {
    // 10 x 2 pixels, the left five red, made 3 x 1: each pixel of the copy covers 3 1/3 of them.
    GraphicsContext opaque(Size(5, 1), 2, true);
    opaque.setFillColor(Color::white());
    opaque.fillRect(Rect(0, 0, 5, 1));
    opaque.setFillColor(Color(1, 0, 0, 1));
    opaque.fillRect(Rect(0, 0, 2.5, 1));
    // 5 points at 0.6 give 3 pixels. The height works out at 0.6 of a pixel, and the copy must
    // still be one pixel high.
    ImagePtr small = opaque.backdropImage(Rect(0, 0, 5, 1), 0.6);
    ASSERT_TRUE(small);
    ASSERT_EQ(small->pixelWidth(), 3);
    ASSERT_EQ(small->pixelHeight(), 1);
    EXPECT_TRUE(pixelIs(*small, 0, 0, Color(1, 0, 0, 1), 1));
    // This pixel covers source columns 3.33 to 6.67, of which 3.33 to 5 is red: 1.67 out of 3.33,
    // or exactly half. Whole-pixel sampling would miss that ratio.
    EXPECT_TRUE(pixelIs(*small, 1, 0, Color(1, 0.5, 0.5, 1), 1)) << "half red, half white";
    EXPECT_TRUE(pixelIs(*small, 2, 0, Color::white(), 1));

    // Over a clear bitmap the coverage shows in the alpha (premultiplied pixels average as they are).
    GraphicsContext clear(Size(5, 1), 2);
    clear.setFillColor(Color(1, 0, 0, 1));
    clear.fillRect(Rect(0, 0, 2.5, 1));
    small = clear.backdropImage(Rect(0, 0, 5, 1), 0.6);
    ASSERT_TRUE(small);
    // Averaging premultiplied red with clear gives (0.5, 0, 0, 0.5), which read back as a plain
    // colour is full red at half alpha. Averaging unmultiplied colours would darken the red
    // instead.
    EXPECT_TRUE(pixelIs(*small, 1, 0, Color(1, 0, 0, 0.5), 1));
    EXPECT_TRUE(pixelIs(*small, 2, 0, Color::clear(), 1));
}

// The expected picture is computed by brute force, so a faster way of blurring can be swapped in
// as long as it gives the same pixels to within one level.
TEST(Blur, IsThreeBoxPassesAcrossAndDownWithClampedEdges) {
    // Odd sizes and partly clear pixels, against the passes worked out plainly in doubles.
    const int w = 23, h = 17, r = 2;  // radius 3 gives boxes of half-width 2
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            p[3] = uint8_t((x * 37 + y * 11) % 256);
            // Scaling by alpha keeps each colour byte at or below its alpha, as premultiplied
            // pixels require. With alpha 100 a raw 128 becomes 100 * 128 / 255 = 50.
            for (int c = 0; c < 3; ++c) p[c] = uint8_t(p[3] * ((x * y * 7 + c * 50) % 256) / 255);
        }
    ImagePtr sharp = Image::fromRGBA(w, h, px.data(), 0, true);
    ASSERT_TRUE(sharp);
    std::vector<double> a(px.begin(), px.end()), b(a.size());
    // Source and target must be different buffers, because each output reads neighbours that an
    // in-place pass would already have changed.
    auto pass = [&](const std::vector<double>& from, std::vector<double>& to, bool across) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c) {
                    double sum = 0;
                    for (int k = -r; k <= r; ++k) {
                        // Clamping repeats the edge pixel: at x = 0 the five samples are columns
                        // 0, 0, 0, 1 and 2. The divisor thus stays 5 and edges do not fade.
                        const int sx = across ? std::clamp(x + k, 0, w - 1) : x;
                        const int sy = across ? y : std::clamp(y + k, 0, h - 1);
                        sum += from[(size_t(sy) * w + sx) * 4 + c];
                    }
                    to[(size_t(y) * w + x) * 4 + c] = sum / (2 * r + 1);
                }
    };
    // Each round goes from a to b and back, so the result always ends in a.
    for (int i = 0; i < 3; ++i) {
        pass(a, b, true);
        pass(b, a, false);
    }
    ImagePtr soft = sharp->blurred(3);
    ASSERT_TRUE(soft);
    const std::vector<uint8_t> got = soft->premultipliedRGBAPixels();
    // Guards the indexing below, and also requires rows packed without padding.
    ASSERT_EQ(got.size(), a.size());
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(got[i]) - int(std::lround(a[i]))));
    // The reference is rounded only once, at the end, so one level of difference is allowed for a
    // blur that works in bytes.
    EXPECT_LE(worst, 1);
}

TEST(Blur, SpreadsASpotEvenlyAndKeepsItsWeight) {
    GraphicsContext ctx(Size(41, 41));
    ctx.setFillColor(Color(1, 1, 1, 1));
    // The spot covers pixels 16 to 24 both ways, 81 in all, centred on pixel 20 of a 41-pixel
    // image. That exact centre is what makes the symmetry checks below valid.
    ctx.fillRect(Rect(16, 16, 9, 9));
    ImagePtr sharp = ctx.makeImage();
    // This compares pointers: a radius too small to matter hands back the same image instead of a
    // copy.
    EXPECT_EQ(sharp->blurred(0.3), sharp) << "under half a pixel: unchanged";
    ImagePtr soft = sharp->blurred(4);
    ASSERT_TRUE(soft);
    // Alpha stands for the amount of ink. The spot is far enough from the borders for its sum to
    // stay near 81, give or take rounding to bytes.
    double total = 0;
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 41; ++x) total += soft->pixelColor(x, y).alpha;
    EXPECT_NEAR(total, 81, 3) << "the ink is spread, not lost";
    double centre = soft->pixelColor(20, 20).alpha;
    EXPECT_GT(centre, soft->pixelColor(26, 20).alpha);
    EXPECT_GT(soft->pixelColor(27, 20).alpha, 0) << "beyond the spot's edge";
    // Columns 14 and 26 are both six pixels from the centre, so a blur that drifted to one side
    // would differ here. The next line does the same for rows.
    EXPECT_NEAR(soft->pixelColor(14, 20).alpha, soft->pixelColor(26, 20).alpha, 1.0 / 255);
    EXPECT_NEAR(soft->pixelColor(20, 14).alpha, soft->pixelColor(20, 26).alpha, 1.0 / 255);
    EXPECT_EQ(soft->pixelColor(0, 0).alpha, 0) << "far corners stay clear";
}

}  // namespace
