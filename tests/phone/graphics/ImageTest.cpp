#include "phone/graphics/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace phone;

namespace {

// A w x h straight-RGBA picture whose pixel (x, y) is (x*10, y*10, 100, alpha).
std::vector<uint8_t> gradientPixels(int w, int h, uint8_t alpha = 255) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(x * 10);
            p[1] = uint8_t(y * 10);
            p[2] = 100;
            p[3] = alpha;
        }
    return px;
}

int maxDiff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return 1000;
    int m = 0;
    for (size_t i = 0; i < a.size(); ++i) m = std::max(m, std::abs(int(a[i]) - int(b[i])));
    return m;
}

}  // namespace

TEST(Image, PngRoundTripKeepsStraightPixelsAndAlpha) {
    auto px = gradientPixels(7, 5, 128);
    auto img = Image::fromRGBA(7, 5, px.data(), 0, false, 2.0);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->size(), Size(3.5, 2.5));
    EXPECT_FALSE(img->isOpaque());

    std::string png = img->pngData();
    ASSERT_FALSE(png.empty());
    auto back = Image::fromData(png, 2.0);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelWidth(), 7);
    EXPECT_EQ(back->pixelHeight(), 5);
    EXPECT_EQ(back->scale(), 2.0);
    // Premultiplying at alpha 128 loses at most one step per channel and back.
    EXPECT_LE(maxDiff(back->rgbaPixels(), px), 2);
}

TEST(Image, UndecodableBytesGiveNull) {
    EXPECT_EQ(Image::fromData(""), nullptr);
    EXPECT_EQ(Image::fromData("not an image at all"), nullptr);
    auto img = Image::withColor(Color(1, 0, 0, 1), Size(4, 4));
    std::string png = img->pngData();
    EXPECT_EQ(Image::fromData(png.substr(0, png.size() / 2)), nullptr);  // truncated PNG
    std::string jpg = img->jpegData(0.8);
    ASSERT_FALSE(jpg.empty());
    EXPECT_EQ(Image::fromData(jpg.substr(0, 20)), nullptr);  // truncated JPEG header
    EXPECT_EQ(Image::fromFile("/nonexistent/file.png"), nullptr);
}
