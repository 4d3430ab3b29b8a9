// Pictures decoded with fewer pixels: the same pixels shrunkBy makes of the full decode, whatever
// the file's layout, at a scale that keeps the point size, and never fewer pixels than asked for.
#include "phone/graphics/ImageAtScale.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/phone/graphics/PngTestSupport.h"

using namespace phone;

namespace {

// Straight RGBA of w x h pixels with colour and alpha changing in both directions.
std::vector<uint8_t> atScalePixels(int w, int h, bool translucent) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(x * 11 + y * 3);
            p[1] = uint8_t(y * 13);
            p[2] = uint8_t((x * y) % 256);
            p[3] = translucent ? uint8_t(255 - (x * 7 + y * 5) % 200) : 255;
        }
    return px;
}

void writeAtScalePng(const std::string& path, int w, int h, const std::vector<uint8_t>& px, bool interlaced) {
    const std::string bytes = phone::testing::pngFileBytes(w, h, px, interlaced);
    ASSERT_FALSE(bytes.empty());
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

struct AtScaleFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("zr-at-scale-" + std::to_string(::getpid()));
    AtScaleFolder() { std::filesystem::create_directories(path); }
    ~AtScaleFolder() { std::filesystem::remove_all(path); }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

}  // namespace

TEST(ImageAtScale, ShrinksAsItDecodesToThePixelsOfTheFullPictureShrunk) {
    AtScaleFolder dir;
    struct Case {
        const char* name;
        int w, h, fileScale;
        bool interlaced, translucent;
        double pixelsPerPoint;
        int factor;
    };
    const Case cases[] = {
        {"even@2x.png", 24, 18, 2, false, true, 1, 2},          // the same size in points
        {"plain@2x.png", 23, 19, 2, false, true, 1, 2},         // odd sizes: the last blocks are partial
        {"adam7@2x.png", 23, 19, 2, true, true, 1, 2},          // read whole, then shrunk the same way
        {"solid@3x.png", 31, 17, 3, false, false, 1, 3},        // an @3x picture at one pixel a point
        {"third@3x.png", 31, 17, 3, false, true, 1.5, 2},       // the largest factor leaving 1.5
        {"sharp@2x.png", 20, 20, 2, false, true, 1.2, 1},       // drawn above half: decoded as it is
        {"same@2x.png", 20, 20, 2, false, true, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> px = atScalePixels(c.w, c.h, c.translucent);
        writeAtScalePng(dir.file(c.name), c.w, c.h, px, c.interlaced);
        const std::string base = std::string(c.name).substr(0, std::string(c.name).find('@'));
        auto full = Image::named(base, dir.path.string(), c.fileScale);
        ASSERT_TRUE(full);
        auto small = namedImageAtScale(base, dir.path.string(), c.fileScale, c.pixelsPerPoint);
        ASSERT_TRUE(small);
        EXPECT_DOUBLE_EQ(small->scale(), double(c.fileScale) / c.factor);
        EXPECT_EQ(small->isOpaque(), full->isOpaque());
        auto expected = c.factor > 1 ? full->shrunkBy(c.factor) : full;
        EXPECT_EQ(small->pixelWidth(), expected->pixelWidth());
        EXPECT_EQ(small->pixelHeight(), expected->pixelHeight());
        EXPECT_EQ(small->premultipliedRGBAPixels(), expected->premultipliedRGBAPixels());
        if (c.w % c.factor == 0 && c.h % c.factor == 0) {
            EXPECT_EQ(small->size(), full->size());
        }
    }
    // A JPEG is decoded whole and shrunk; a missing name or an undecodable file gives nothing.
    auto photo = Image::fromRGBA(16, 12, atScalePixels(16, 12, false).data());
    photo->writeToFile(dir.file("photo@2x.jpg"), ImageFormat::JPEG, 0.9);
    auto jpeg = namedImageAtScale("photo", dir.path.string(), 2, 1);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->size(), Size(8, 6));
    EXPECT_EQ(jpeg->premultipliedRGBAPixels(), Image::named("photo", dir.path.string(), 2)->shrunkBy(2)->premultipliedRGBAPixels());
    EXPECT_EQ(namedImageAtScale("missing", dir.path.string(), 2, 1), nullptr);
    std::ofstream(dir.file("broken@2x.png")) << "\x89PNG\r\n\x1a\n not a picture";
    EXPECT_EQ(namedImageAtScale("broken", dir.path.string(), 2, 1), nullptr);
}
