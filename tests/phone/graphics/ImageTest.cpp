/*
 * Checks Image by making pictures whose pixels follow known formulas, passing them through
 * encoding, decoding, scaling, cropping and drawing, and comparing what comes out. The expected
 * pixels come from the formula itself, from a plainer path through Image, or from libpng called
 * directly. Comparisons are exact where the path loses nothing and otherwise allow a few levels,
 * through maxDiff for whole buffers and pixelIs for single pixels. Input that cannot make a
 * picture is expected to give a null image, while a failed write is expected to throw. No test
 * uses another's pictures, so they can run in any order.
 */
#include "phone/graphics/Image.h"

#include <png.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "phone/foundation/Error.h"
#include "phone/foundation/Logger.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/graphics/internal/ImageCodec.h"
#include "tests/phone/graphics/PixelAssertions.h"
#include "tests/phone/graphics/PngTestSupport.h"
#include "tests/support/LoggedLines.h"
#include "tests/support/HostileImageFiles.h"
#include "tests/support/allocation/LargestAllocation.h"

using phone::test::pixelIs;

using namespace phone;

namespace {

// A w x h straight-RGBA picture whose pixel (x, y) is (x*10, y*10, 100, alpha).
std::vector<uint8_t> gradientPixels(int w, int h, uint8_t alpha = 255) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            // The cast wraps from x = 26 on (260 becomes 4), so a picture stays a plain gradient
            // only up to 26 pixels a side; the widest one made here is 23, which ends at 220.
            p[0] = uint8_t(x * 10);
            p[1] = uint8_t(y * 10);
            p[2] = 100;
            p[3] = alpha;
        }
    return px;
}

// Gives the largest difference between two bytes at the same place. Buffers of different length
// give 1000, more than the 255 two bytes can differ by, so a picture of the wrong size fails
// whatever tolerance the caller allows. Two empty buffers give 0, which is why callers first
// assert that there is a picture.
int maxDiff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return 1000;
    int m = 0;
    for (size_t i = 0; i < a.size(); ++i) m = std::max(m, std::abs(int(a[i]) - int(b[i])));
    return m;
}

}  // namespace

// Scaled as its rows come, a picture has the whole one's scaled pixels to within two levels (the
// filter's phase is set per band), at mild and strong reductions and heights that leave part
// bands; a row source that fails (a truncated file) makes no picture.
TEST(Image, ScaledFromRowsAsTheyComeHasTheWholePicturesScaledPixels) {
    // Source size, then target size, both in stored bitmap pixels. The reductions run from 30 to
    // 29 up to 1600 to 100, a factor of 16, and the two sides need not shrink alike: 50 x 400 to 7
    // x 33 is about 7 across and 12 down.
    struct Case {
        int w, h, ow, oh;
    } cases[] = {{840, 1120, 750, 1000}, {1500, 1125, 1001, 750}, {240, 320, 120, 160}, {1000, 750, 173, 130},
                 {161, 121, 128, 96},    {50, 400, 7, 33},        {1600, 1200, 100, 75}, {30, 20, 29, 19}};
    for (const auto& c : cases) {
        std::vector<uint32_t> px(size_t(c.w) * c.h);
        // Starting from the same seed for each case keeps the noise the same on every run, so a
        // failure can be repeated. The unsigned arithmetic wraps by definition and needs no
        // masking.
        uint32_t seed = 12345;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                seed = seed * 1103515245u + 12345u;
                // Smooth gradients with some noise, as photos have.
                const uint32_t r = uint32_t(x * 255 / c.w), g = uint32_t(y * 255 / c.h), b = (seed >> 16) & 0xff;
                // On a little-endian machine this word lies in memory as blue, green, red, 255,
                // the BGRX order the row functions take, so whole rows can be copied with memcpy.
                px[size_t(y) * c.w + x] = 0xff000000u | r << 16 | g << 8 | b;
            }
        auto whole = Image::fromOpaqueBGRXRows(c.w, c.h, 1.0, ImageOrientation::Left, [&](uint8_t* rows, size_t stride) {
            // The destination moves on by stride and the source by the width, because the bitmap's
            // rows may be longer than c.w * 4 bytes.
            for (int y = 0; y < c.h; ++y) std::memcpy(rows + y * stride, &px[size_t(y) * c.w], size_t(c.w) * 4);
            return true;
        });
        ASSERT_TRUE(whole);
        // The targets count stored pixels, but a Left picture's size has its sides swapped.
        // Marking it Up first makes scaledTo work along the stored sides, as the banded path does.
        auto expected = whole->withOrientation(ImageOrientation::Up)->scaledTo(Size(c.ow, c.oh), 1.0);
        int y = 0;
        auto banded = Image::scaledFromOpaqueBGRXRows(c.w, c.h, c.ow, c.oh, ImageOrientation::Left, [&](uint8_t* row) {
            // Refuses a row past the last, so a scaler that asks for one too many fails the test
            // instead of reading beyond px. Together with the check of y below, this pins the
            // number of rows read to exactly c.h.
            if (y >= c.h) return false;
            std::memcpy(row, &px[size_t(y++) * c.w], size_t(c.w) * 4);
            return true;
        });
        ASSERT_TRUE(banded) << c.w << "x" << c.h;
        EXPECT_EQ(y, c.h) << "every row read";
        EXPECT_EQ(banded->pixelWidth(), c.ow);
        EXPECT_EQ(banded->pixelHeight(), c.oh);
        EXPECT_EQ(banded->orientation(), ImageOrientation::Left);
        EXPECT_TRUE(banded->isOpaque());
        EXPECT_LE(maxDiff(banded->rgbaPixels(), expected->rgbaPixels()), 2) << c.w << "x" << c.h << " -> " << c.ow;
        // The source delivers half the rows and then fails: at a height of 1120, calls 1 to 560
        // succeed and the 561st returns false. The rows themselves are left unwritten, since only
        // the missing result matters.
        int left = c.h / 2;
        EXPECT_FALSE(Image::scaledFromOpaqueBGRXRows(c.w, c.h, c.ow, c.oh, ImageOrientation::Up,
                                                     [&](uint8_t*) { return left-- > 0; }));
    }
    // The row source here never fails, so the null result can come only from the target width of
    // 0.
    EXPECT_FALSE(Image::scaledFromOpaqueBGRXRows(5, 5, 0, 3, ImageOrientation::Up, [](uint8_t*) { return true; }));
}

// Rows written in place come out as the same image fromRGBA makes of the same opaque pixels; a
// fill that fails or an empty size makes none.
TEST(Image, OpaqueRowsWrittenInPlaceMatchTheSamePixelsCopiedIn) {
    auto px = gradientPixels(7, 5, 255);
    // The 0 stands for tightly packed rows and the true says the colours are already multiplied by
    // alpha. At alpha 255 straight and premultiplied bytes are the same, so gradientPixels can be
    // passed as it is.
    auto copied = Image::fromRGBA(7, 5, px.data(), 0, true, 2.0, ImageOrientation::Right);
    size_t seenStride = 0;
    auto written = Image::fromOpaqueBGRXRows(7, 5, 2.0, ImageOrientation::Right, [&](uint8_t* rows, size_t stride) {
        seenStride = stride;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                const uint8_t* p = px.data() + (y * 7 + x) * 4;
                uint8_t* q = rows + y * stride + x * 4;
                // Swaps red and blue on the way from RGBA to BGRX: pixel (1, 0), which is 10, 0,
                // 100 in px, is written as 100, 0, 10, 255.
                q[0] = p[2], q[1] = p[1], q[2] = p[0], q[3] = 255;
            }
        return true;
    });
    ASSERT_TRUE(copied && written);
    // Seven pixels need 28 bytes; a longer stride is allowed, which is why the fill above steps by
    // stride and not by 28.
    EXPECT_GE(seenStride, 7u * 4);
    EXPECT_EQ(written->rgbaPixels(), copied->rgbaPixels());
    EXPECT_TRUE(written->isOpaque());
    EXPECT_EQ(written->size(), copied->size());
    EXPECT_EQ(written->orientation(), ImageOrientation::Right);
    EXPECT_EQ(Image::fromOpaqueBGRXRows(7, 5, 1.0, ImageOrientation::Up, [](uint8_t*, size_t) { return false; }),
              nullptr);
    EXPECT_EQ(Image::fromOpaqueBGRXRows(0, 5, 1.0, ImageOrientation::Up, [](uint8_t*, size_t) { return true; }),
              nullptr);
}

TEST(Image, PngRoundTripKeepsStraightPixelsAndAlpha) {
    auto px = gradientPixels(7, 5, 128);
    auto img = Image::fromRGBA(7, 5, px.data(), 0, false, 2.0);
    ASSERT_TRUE(img);
    // Size is in points, pixels divided by scale: 7 / 2 by 5 / 2. It may be fractional and is not
    // rounded.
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

// Saved photos and screenshots must keep their bytes: the encoder writes what libpng's one-call
// writer wrote for the same pixels (opaque pictures as RGB, others as RGBA), large enough for
// several compressed chunks and with noise the row filters choose differently on.
TEST(Image, PngBytesAreThoseOfTheOneCallWriter) {
    // Writes the picture with libpng's simplified interface to get the reference bytes. An empty
    // string means libpng failed, and the caller asserts against it so that two failures cannot
    // pass as equal.
    auto oneCall = [](const Image& img) {
        std::vector<uint8_t> rgba = img.rgbaPixels(), px;
        const bool opaque = img.isOpaque();
        // Copies three of every four bytes for an opaque picture and all four otherwise, so the
        // buffer matches the RGB or RGBA format set below.
        for (size_t i = 0; i < rgba.size(); i += 4) px.insert(px.end(), &rgba[i], &rgba[i] + (opaque ? 3 : 4));
        png_image image{};
        // libpng refuses a png_image whose version is not set; the other fields start as zero from
        // the braces.
        image.version = PNG_IMAGE_VERSION;
        image.width = png_uint_32(img.pixelWidth());
        image.height = png_uint_32(img.pixelHeight());
        image.format = opaque ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
        png_alloc_size_t size = 0;
        // With no buffer, this call only reports in size how many bytes are needed. The second
        // call writes them and sets size to what it used, and the resize then cuts the string to
        // that. The stride of 0 means packed rows.
        if (!png_image_write_to_memory(&image, nullptr, &size, 0, px.data(), 0, nullptr)) return std::string();
        std::string out(size, '\0');
        if (!png_image_write_to_memory(&image, out.data(), &size, 0, px.data(), 0, nullptr)) return std::string();
        out.resize(size);
        return out;
    };
    auto noise = [](int w, int h, bool alpha) {
        std::vector<uint8_t> px(size_t(w) * h * 4);
        uint32_t r = 12345;
        for (size_t i = 0; i < px.size(); ++i) {
            r = r * 1103515245u + 12345u;
            const bool a = i % 4 == 3;
            // Colour is a ramp along the row plus 0 to 15 of noise from the top four bits. The
            // ramp wraps in wide pictures: column 86 starts at 258, stored as 2. Alpha takes the
            // top eight bits, or stays at 255 for the opaque set.
            px[i] = a ? (alpha ? uint8_t(r >> 24) : 255) : uint8_t((i / 4 % size_t(w)) * 3 + (r >> 28));
        }
        return px;
    };
    std::vector<ImagePtr> images;
    for (bool alpha : {false, true})
        for (auto [w, h] : {std::pair{1, 1}, {37, 23}, {640, 480}}) {
            auto px = noise(w, h, alpha);
            auto img = Image::fromRGBA(w, h, px.data());
            ASSERT_TRUE(img);
            images.push_back(img);
        }
    GraphicsContext ctx(Size(90, 60), 2.0, true);  // an opaque context, as a screenshot's
    ctx.setFillColor(Color(0.2, 0.5, 0.9, 1));
    ctx.fillRect(Rect(10, 10, 50, 30));
    images.push_back(ctx.makeImage());
    for (const auto& img : images) {
        SCOPED_TRACE(std::to_string(img->pixelWidth()) + (img->isOpaque() ? " opaque" : " alpha"));
        const std::string expected = oneCall(*img);
        ASSERT_FALSE(expected.empty());
        // Compared inside EXPECT_TRUE so that a mismatch does not print both files' binary bytes,
        // as EXPECT_EQ would.
        EXPECT_TRUE(img->pngData() == expected);
    }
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

namespace {

// Bitmap pixel (x, y) of a test picture: red from x, green from y.
Color sourceColor(int x, int y) { return Color::fromRGB255(40 + x * 100, 40 + y * 60, 0); }

// Makes an opaque picture whose pixels tell where they were stored: columns 0 to 2 have reds 40,
// 140 and 240, and rows 0 to 2 greens 40, 100 and 160. The orientation is only a mark on the
// picture; the pixels are laid out the same whatever it is.
std::shared_ptr<Image> markedImage(int w, int h, ImageOrientation o = ImageOrientation::Up) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color c = sourceColor(x, y);
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(std::lround(c.red * 255));
            p[1] = uint8_t(std::lround(c.green * 255));
            p[2] = 0;
            p[3] = 255;
        }
    return Image::fromRGBA(w, h, px.data(), 0, false, 1.0, o);
}

// The process id keeps test runs going on at the same time apart; std::rand, never seeded here,
// gives each process the same numbers and only separates calls within one. The path has no slash
// at its end, and the caller removes the folder.
std::string tempFolder() {
    auto dir = std::filesystem::temp_directory_path() /
               ("phone-graphics-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

}  // namespace

TEST(Image, OrientationsDrawUprightAndNormalize) {
    // Unequal sides make a swap of width and height show. Both must stay const with constant
    // values, since the lambdas below use them without capturing them.
    const int w = 2, h = 3;
    struct Case {
        ImageOrientation o;
        // Stored pixel shown at display pixel (u, v).
        std::function<std::pair<int, int>(int u, int v)> source;
    };
    // The sources map backwards, from the display to the stored pixel, so the loop below can visit
    // each displayed pixel once. For Right, shown 3 x 2, display (0, 0) takes stored (0, 2), the
    // bottom left, and display (2, 1) takes stored (1, 0), the top right.
    const Case cases[] = {
        {ImageOrientation::Up, [](int u, int v) { return std::make_pair(u, v); }},
        {ImageOrientation::Down, [](int u, int v) { return std::make_pair(w - 1 - u, h - 1 - v); }},
        {ImageOrientation::UpMirrored, [](int u, int v) { return std::make_pair(w - 1 - u, v); }},
        {ImageOrientation::DownMirrored, [](int u, int v) { return std::make_pair(u, h - 1 - v); }},
        {ImageOrientation::Right, [](int u, int v) { return std::make_pair(v, h - 1 - u); }},
        {ImageOrientation::Left, [](int u, int v) { return std::make_pair(w - 1 - v, u); }},
        {ImageOrientation::LeftMirrored, [](int u, int v) { return std::make_pair(v, u); }},
        {ImageOrientation::RightMirrored, [](int u, int v) { return std::make_pair(w - 1 - v, h - 1 - u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.o));
        auto img = markedImage(w, h, c.o);
        // This relies on the enum's numbers: 2, 3 and everything from 6 must be the four
        // orientations that swap the sides, so renumbering ImageOrientation means changing this
        // line too.
        bool sideways = static_cast<int>(c.o) == 2 || static_cast<int>(c.o) == 3 || static_cast<int>(c.o) >= 6;
        Size want = sideways ? Size(h, w) : Size(w, h);
        EXPECT_EQ(img->size(), want);

        GraphicsContext ctx(want);
        ctx.drawImage(*img, Point(0, 0));
        // Drawing and normalizing are checked against the same source table, so the two ways of
        // turning a picture cannot drift apart.
        auto drawn = ctx.makeImage();
        auto up = img->normalized();
        EXPECT_EQ(up->orientation(), ImageOrientation::Up);
        EXPECT_EQ(up->size(), want);
        for (int v = 0; v < int(want.height); ++v)
            for (int u = 0; u < int(want.width); ++u) {
                auto [x, y] = c.source(u, v);
                EXPECT_TRUE(pixelIs(*drawn, u, v, sourceColor(x, y)));
                EXPECT_TRUE(pixelIs(*up, u, v, sourceColor(x, y)));
            }
    }
    auto up = markedImage(2, 2);
    EXPECT_EQ(up->normalized(), up);  // already upright: the same object
}

// cairo draws nothing from a picture with a side of 32,767, the largest the decoders and the
// photo library make. Such a picture draws, crops, turns upright and scales like any other, with
// no seam where its two halves meet: a red first third (by its long side) and a green rest,
// and a white one drawn turned over black, every pixel of it painted once.
TEST(Image, APictureWithASideOf32767DrawsLikeAnyOther) {
    const int kSide = 32767;
    const Color red(1, 0, 0, 1), green(0, 1, 0, 1), white(1, 1, 1, 1);
    for (bool tall : {true, false}) {
        SCOPED_TRACE(tall ? "tall" : "wide");
        const int w = tall ? 60 : kSide, h = tall ? kSide : 60;
        GraphicsContext paint(Size(w, h), 1, true);
        paint.setFillColor(green);
        paint.fillRect(Rect(0, 0, w, h));
        paint.setFillColor(red);
        paint.fillRect(tall ? Rect(0, 0, w, 10000) : Rect(0, 0, 10000, h));
        const ImagePtr picture = paint.makeImage();
        ASSERT_EQ(tall ? picture->pixelHeight() : picture->pixelWidth(), kSide);
        GraphicsContext ctx(Size(300, 300), 1, true);
        ctx.drawImage(*picture, Rect(0, 0, 300, 300));
        const ImagePtr drawn = ctx.makeImage();
        for (int k = 0; k < 300; ++k) {
            // The red ends at 10000 of 32767, which lands at 10000 * 300 / 32767 = 91.6 in the
            // drawing. Pixel 91 therefore mixes both colours, while 0 to 90 are all red and 92 to
            // 299 all green.
            if (k == 91) continue;  // the red and green meet there
            const int x = tall ? 150 : k, y = tall ? k : 150;
            EXPECT_TRUE(pixelIs(*drawn, x, y, k < 91 ? red : green)) << k;
        }

        // Covers 16000 to 16800 of the long side, across the picture's middle at about 16383. All
        // of it lies past the red, which stops at 10000.
        const ImagePtr middle = picture->cropped(tall ? Rect(0, 16000, w, 800) : Rect(16000, 0, 800, h));
        ASSERT_TRUE(middle);
        EXPECT_TRUE(pixelIs(*middle, 0, 0, green));
        EXPECT_TRUE(pixelIs(*middle, middle->pixelWidth() - 1, middle->pixelHeight() - 1, green));
        // Down is a half turn, so the red that began the long side must now end it, and the first
        // pixel is green.
        const ImagePtr turned = picture->withOrientation(ImageOrientation::Down)->normalized();
        ASSERT_TRUE(turned);
        EXPECT_TRUE(pixelIs(*turned, 0, 0, green));
        EXPECT_TRUE(pixelIs(*turned, turned->pixelWidth() - 1, turned->pixelHeight() - 1, red));
        // Each of the 30 pixels stands for about 1092 source pixels, so red reaches to about pixel
        // 9 and pixel 1 lies well inside it. The tolerance of 8 leaves room for the filter.
        const ImagePtr small = picture->scaledTo(tall ? Size(3, 30) : Size(30, 3));
        ASSERT_TRUE(small);
        EXPECT_TRUE(pixelIs(*small, 1, 1, red, 8));
        EXPECT_TRUE(pixelIs(*small, small->pixelWidth() - 1, small->pixelHeight() - 1, green, 8));

        const ImagePtr blank = Image::withColor(white, Size(w, h));
        GraphicsContext over(Size(200, 200), 1, true);
        over.setFillColor(Color(0, 0, 0, 1));
        over.fillRect(Rect(0, 0, 200, 200));
        // Moving the origin to the middle before rotating makes the picture turn about the middle
        // of the context.
        over.translate(100, 100);
        over.rotate(0.3);
        // The square reaches 400 from the centre on every side, and the context's corners are only
        // 141 away, so it covers the whole context at any angle. The picture's middle passes
        // through the context's centre at a slant. Two soft edges meeting there over black, each
        // covering half a pixel, would leave 0.5 + 0.5 * 0.5 = 0.75 of white, about 191, far
        // outside the tolerance of 1.
        over.drawImage(*blank, Rect(-400, -400, 800, 800));
        const ImagePtr covered = over.makeImage();
        int off = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (!pixelIs(*covered, x, y, white, 1)) ++off;
        EXPECT_EQ(off, 0);
    }
}

TEST(Image, CropKeepsScaleAndOrientationAndClipsToBitmap) {
    auto img = markedImage(4, 3, ImageOrientation::Right)->withScale(2);
    // The rectangle counts stored bitmap pixels, not points and not the turned display: at scale 2
    // with orientation Right it still takes two by two pixels starting at stored (1, 1).
    auto c = img->cropped(Rect(1, 1, 2, 2));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->pixelWidth(), 2);
    EXPECT_EQ(c->pixelHeight(), 2);
    EXPECT_EQ(c->scale(), 2.0);
    EXPECT_EQ(c->orientation(), ImageOrientation::Right);
    EXPECT_TRUE(pixelIs(*c, 0, 0, sourceColor(1, 1)));
    EXPECT_TRUE(pixelIs(*c, 1, 1, sourceColor(2, 2)));

    // Only pixel (3, 2) of the 4 x 3 bitmap lies inside this rectangle, so the crop is 1 x 1. A
    // rectangle wholly outside gives null, not an empty picture.
    auto partly = img->cropped(Rect(3, 2, 10, 10));
    ASSERT_TRUE(partly);
    EXPECT_EQ(partly->pixelWidth(), 1);
    EXPECT_EQ(partly->pixelHeight(), 1);
    EXPECT_EQ(img->cropped(Rect(10, 10, 2, 2)), nullptr);
}

TEST(Image, NineSliceKeepsCornersAndStretchesMiddle) {
    // 30x30: 10-pixel corner blocks in four colours, grey edges, yellow middle.
    GraphicsContext src(Size(30, 30));
    src.setFillColor(Color(0.5, 0.5, 0.5, 1));
    src.fillRect(Rect(0, 0, 30, 30));
    src.setFillColor(Color(1, 1, 0, 1));
    src.fillRect(Rect(10, 10, 10, 10));
    const Color tl(1, 0, 0, 1), tr(0, 1, 0, 1), bl(0, 0, 1, 1), br(1, 1, 1, 1);
    // The corners are painted last, over the grey, which leaves grey only in the four strips
    // between them.
    src.setFillColor(tl); src.fillRect(Rect(0, 0, 10, 10));
    src.setFillColor(tr); src.fillRect(Rect(20, 0, 10, 10));
    src.setFillColor(bl); src.fillRect(Rect(0, 20, 10, 10));
    src.setFillColor(br); src.fillRect(Rect(20, 20, 10, 10));
    auto stretchable = src.makeImage()->resizable(EdgeInsets::all(10));
    EXPECT_TRUE(stretchable->isResizable());

    GraphicsContext ctx(Size(100, 60));
    // The 10-point insets hold the corners at 10 x 10, so the middle grows from 10 x 10 to 80 x
    // 40.
    ctx.drawImage(*stretchable, Rect(0, 0, 100, 60));
    auto img = ctx.makeImage();
    // The offsets 0, 5 and 9 are the first, a middle and the last pixel of a corner block, counted
    // inwards from each corner of the 100 x 60 drawing.
    for (int d : {0, 5, 9}) {
        EXPECT_TRUE(pixelIs(*img, d, d, tl));
        EXPECT_TRUE(pixelIs(*img, 99 - d, d, tr));
        EXPECT_TRUE(pixelIs(*img, d, 59 - d, bl));
        EXPECT_TRUE(pixelIs(*img, 99 - d, 59 - d, br));
    }
    EXPECT_TRUE(pixelIs(*img, 50, 30, Color(1, 1, 0, 1)));
    EXPECT_TRUE(pixelIs(*img, 50, 4, Color(0.5, 0.5, 0.5, 1)));
    EXPECT_TRUE(pixelIs(*img, 4, 30, Color(0.5, 0.5, 0.5, 1)));
}

TEST(Image, JpegRoundTripWithinToleranceAndQualityMatters) {
    auto px = gradientPixels(16, 16);
    auto img = Image::fromRGBA(16, 16, px.data());
    std::string best = img->jpegData(1.0), low = img->jpegData(0.1);
    ASSERT_FALSE(best.empty());
    EXPECT_LT(low.size(), best.size());
    auto back = Image::fromData(best);
    ASSERT_TRUE(back);
    // JPEG stores no alpha, so a decoded one is opaque.
    EXPECT_TRUE(back->isOpaque());
    EXPECT_LE(maxDiff(back->rgbaPixels(), px), 6);
}

TEST(Image, JpegExifOrientationIsRead) {
    std::string jpg = markedImage(4, 2)->jpegData(1.0);
    auto withApp1 = [&](const std::string& payload) {
        // The segment's length field counts its own two bytes but not the marker, and is written
        // high byte first: a payload of 32 gives 34, bytes 0 and 34. The segment goes in straight
        // after the two-byte start marker, ahead of everything the encoder wrote.
        size_t len = payload.size() + 2;
        return jpg.substr(0, 2) + "\xFF\xE1" + char(len >> 8) + char(len & 0xff) + payload + jpg.substr(2);
    };
    // "Exif\0\0", a TIFF header, one IFD entry: Orientation (0x0112), SHORT, 1 value.
    const std::string bigEndian("Exif\0\0MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0", 32);
    // The length must be given, as the zero bytes inside would end a plain C string early: 6 for
    // the Exif mark, 8 for the TIFF header, 2 for the entry count, 12 for the entry and 4 for the
    // next directory's offset make 32.
    const std::string littleEndian("Exif\0\0II\x2a\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x08\0\0\0\0\0\0\0", 32);
    struct Case {
        const char* name;
        std::string payload;
        ImageOrientation want;
    };
    // The entry starts at byte 16, so a cut at 24 leaves 8 of its 12 bytes and no value. Damaged
    // or foreign metadata must only lose the orientation, falling back to Up, and never the
    // picture.
    const Case cases[] = {
        {"big-endian 6", bigEndian, ImageOrientation::Right},
        {"little-endian 8", littleEndian, ImageOrientation::Left},
        {"entry cut off", bigEndian.substr(0, 24), ImageOrientation::Up},
        {"not exif", std::string("XMP data here"), ImageOrientation::Up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto back = Image::fromData(withApp1(c.payload));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->orientation(), c.want);
        bool sideways = c.want != ImageOrientation::Up;
        EXPECT_EQ(back->size(), sideways ? Size(2, 4) : Size(4, 2));
        // Encoding writes upright pixels.
        auto again = Image::fromData(back->pngData());
        EXPECT_EQ(again->orientation(), ImageOrientation::Up);
        EXPECT_EQ(again->size(), back->size());
    }
}

// A picture shown small is decoded small: a PNG shrunk as its rows come, a JPEG by its DCT
// scaling and then by whole blocks; each side covers the asked one and the binding side stays
// under twice it. The header is read alone for the sizes.
TEST(Image, DecodingToCoverASizeDecodesNoLargerThanThat) {
    const Color green(0.1, 0.8, 0.2, 1);
    const auto picture = Image::withColor(green, Size(3000, 1000));
    struct Case {
        const char* name;
        std::string bytes;
        Size pixels;
        Size least, under;
    };
    // At 100 x 100 the height binds: 1000 / 100 allows a reduction of 10, giving 300 x 100, and
    // the upper bounds are twice that. At 1000 x 10 the width binds with 3000 / 1000 = 3. A size
    // beyond the picture must not enlarge it, and the bounds of 3001 and 1001 then allow only the
    // full size.
    const Case cases[] = {
        {"PNG", picture->pngData(), Size(100, 100), Size(300, 100), Size(600, 200)},
        {"JPEG", picture->jpegData(0.9), Size(100, 100), Size(300, 100), Size(600, 200)},
        {"JPEG, the width binding", picture->jpegData(0.9), Size(1000, 10), Size(1000, 333), Size(2000, 667)},
        {"larger than the picture", picture->pngData(), Size(5000, 5000), Size(3000, 1000), Size(3001, 1001)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int w = 0, h = 0;
        ImageOrientation o;
        ASSERT_TRUE(Image::headerOf(c.bytes, w, h, o));
        EXPECT_EQ(w, 3000);
        EXPECT_EQ(h, 1000);
        // The asked size is in pixels and the 2.0 only labels the result. Were it multiplied in,
        // 100 x 100 would need at least 600 x 200, which the strict upper bounds reject.
        auto small = Image::fromDataCovering(c.bytes, c.pixels, 2.0);
        ASSERT_TRUE(small);
        EXPECT_GE(small->pixelWidth(), c.least.width);
        EXPECT_GE(small->pixelHeight(), c.least.height);
        EXPECT_LT(small->pixelWidth(), c.under.width);
        EXPECT_LT(small->pixelHeight(), c.under.height);
        EXPECT_EQ(small->scale(), 2.0);
        EXPECT_TRUE(phone::test::pixelIs(*small, small->pixelWidth() / 2, small->pixelHeight() / 2, green, 3));
    }
    EXPECT_FALSE(Image::fromDataCovering("not a picture", Size(10, 10)));
    int w = 0, h = 0;
    ImageOrientation o;
    // The eight signature bytes identify a PNG but hold no width or height, so there is no header
    // to report.
    EXPECT_FALSE(Image::headerOf(std::string("\x89PNG\r\n\x1a\n", 8), w, h, o));
}

TEST(Image, ScaledColorAndPremultipliedAccess) {
    auto red = Image::withColor(Color(1, 0, 0, 1));
    EXPECT_EQ(red->pixelWidth(), 1);
    EXPECT_EQ(red->size(), Size(1, 1));
    // Eight by two points at scale 2 make 16 x 4 pixels.
    auto big = red->scaledTo(Size(8, 2), 2.0);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->pixelWidth(), 16);
    EXPECT_EQ(big->pixelHeight(), 4);
    EXPECT_TRUE(pixelIs(*big, 15, 3, Color(1, 0, 0, 1)));
    EXPECT_EQ(red->scaledTo(Size(0, 3)), nullptr);

    auto half = Image::withColor(Color(1, 0, 0, 0.5), Size(2, 1));
    std::vector<uint8_t> pre = half->premultipliedRGBAPixels();
    std::vector<uint8_t> straight = half->rgbaPixels();
    EXPECT_NEAR(pre[0], 128, 1);
    EXPECT_EQ(straight[0], 255);
    EXPECT_NEAR(straight[3], 128, 1);
    // The true is needed because pre already has its colours multiplied. Passing false would
    // multiply red again, from about 128 to 64, and it would read back as about 128 instead of
    // 255.
    auto fromPre = Image::fromRGBA(2, 1, pre.data(), 0, true);
    EXPECT_EQ(fromPre->rgbaPixels(), straight);
}

TEST(Image, ShrunkByWholeBlocksAveragesEachAndTakesWhatIsLeftAtTheEdges) {
    // 5 x 3: columns 0-1 black, 2-3 white, 4 grey; the last row half-transparent red.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const uint8_t v = x < 2 ? 0 : x < 4 ? 255 : 100;
            if (y == 2) rgba.insert(rgba.end(), {255, 0, 0, 128});
            else rgba.insert(rgba.end(), {v, v, v, 255});
        }
    auto image = Image::fromRGBA(5, 3, rgba.data(), 0, false)->withOrientation(ImageOrientation::Right)->withScale(2);
    auto small = image->shrunkBy(2);
    ASSERT_TRUE(small);
    // Sides round up: 5 / 2 gives 3 and 3 / 2 gives 2. The last column averages only column 4, and
    // the bottom right pixel comes from a single source pixel.
    EXPECT_EQ(small->pixelWidth(), 3);
    EXPECT_EQ(small->pixelHeight(), 2);
    EXPECT_EQ(small->orientation(), ImageOrientation::Right);
    // The scale stays at 2 although the pixels are fewer, so the picture's size in points gets
    // smaller.
    EXPECT_EQ(small->scale(), 2);
    EXPECT_TRUE(pixelIs(*small, 0, 0, Color(0, 0, 0, 1)));
    EXPECT_TRUE(pixelIs(*small, 1, 0, Color(1, 1, 1, 1)));
    EXPECT_TRUE(pixelIs(*small, 2, 0, Color(100 / 255.0, 100 / 255.0, 100 / 255.0, 1)));
    EXPECT_TRUE(pixelIs(*small, 2, 1, Color(1, 0, 0, 128 / 255.0), 3)) << "a lone edge pixel stays itself";
    // A factor of 1 gives null and not the picture itself, so a caller must handle that case on
    // its own. A factor beyond both sides is accepted and leaves one pixel.
    EXPECT_EQ(image->shrunkBy(1), nullptr);
    EXPECT_EQ(image->shrunkBy(9)->pixelWidth(), 1);
}

TEST(Image, NamedPicksScaleVariant) {
    std::string dir = tempFolder();
    Image::withColor(Color::black(), Size(1, 1))->writeToFile(dir + "/icon.png");
    Image::withColor(Color::black(), Size(2, 2))->writeToFile(dir + "/icon@2x.png");
    Image::withColor(Color::black(), Size(5, 5))->writeToFile(dir + "/only.jpg", ImageFormat::JPEG);

    auto at2 = Image::named("icon", dir, 2);
    ASSERT_TRUE(at2);
    EXPECT_EQ(at2->scale(), 2.0);
    EXPECT_EQ(at2->size(), Size(1, 1));
    auto at3 = Image::named("icon", dir, 3);  // no @3x: the next smaller
    ASSERT_TRUE(at3);
    EXPECT_EQ(at3->scale(), 2.0);
    auto at1 = Image::named("icon.png", dir, 1);
    ASSERT_TRUE(at1);
    EXPECT_EQ(at1->scale(), 1.0);
    // With no PNG of that name the JPEG is found, and as its file name has no @2x it keeps scale 1
    // even though 2 was asked for: 5 pixels are 5 points.
    auto jpg = Image::named("only", dir, 2);
    ASSERT_TRUE(jpg);
    EXPECT_EQ(jpg->size(), Size(5, 5));
    EXPECT_EQ(Image::named("missing", dir, 2), nullptr);
    // Writing does not create missing folders, and the failure comes as an exception, not as a
    // result to check.
    EXPECT_THROW(at1->writeToFile(dir + "/no/such/folder/x.png"), Exception);
    std::filesystem::remove_all(dir);
}

TEST(Image, PngColourTypesDecode) {
    // Hand-made files: grey with alpha, a palette with a transparent entry, 16-bit RGB.
    static const char greyAlpha[] =
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x04"
        "\x00\x00\x00\x5e\x2b\xb7\x01\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63\x38\xf1\xdf\xa8\x01\x00\x07\x06"
        "\x02\x7a\x83\xd3\x5f\x15\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
    static const char palette[] =
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x03"
        "\x00\x00\x00\xc3\xfc\x8f\xb8\x00\x00\x00\x06\x50\x4c\x54\x45\xff\x00\x00\x00\x00\xff\x6c\xa1\xfd\x8e\x00"
        "\x00\x00\x02\x74\x52\x4e\x53\xff\x00\xe5\xb7\x30\x4a\x00\x00\x00\x0b\x49\x44\x41\x54\x78\x9c\x63\x60\x60"
        "\x04\x00\x00\x04\x00\x02\xbf\x7a\x3f\x4a\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
    static const char rgb16[] =
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x10\x02"
        "\x00\x00\x00\xc0\xe7\x8f\x9d\x00\x00\x00\x0f\x49\x44\x41\x54\x78\x9c\x63\xf8\xff\xbf\xa1\x81\x81\x01\x00"
        "\x0e\x7c\x02\xff\x87\x02\x46\x44\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

    // The arrays contain zero bytes, so the length comes from sizeof, less 1 for the zero the
    // compiler adds to a literal.
    auto ga = Image::fromData(std::string(greyAlpha, sizeof greyAlpha - 1));
    ASSERT_TRUE(ga);
    EXPECT_FALSE(ga->isOpaque());
    EXPECT_TRUE(pixelIs(*ga, 0, 0, Color::fromRGB255(200, 200, 200)));
    EXPECT_TRUE(pixelIs(*ga, 1, 0, Color::fromRGB255(50, 50, 50, 128 / 255.0), 3));

    auto pal = Image::fromData(std::string(palette, sizeof palette - 1));
    ASSERT_TRUE(pal);
    EXPECT_TRUE(pixelIs(*pal, 0, 0, Color(1, 0, 0, 1)));
    EXPECT_TRUE(pixelIs(*pal, 1, 0, Color::clear()));

    auto deep = Image::fromData(std::string(rgb16, sizeof rgb16 - 1));
    ASSERT_TRUE(deep);
    EXPECT_TRUE(deep->isOpaque());
    EXPECT_TRUE(pixelIs(*deep, 0, 0, Color::fromRGB255(255, 128, 0)));
}

// A plain file is read row by row into the bitmap and an interlaced one whole: both give the
// bitmap fromRGBA makes of the same pixels, every row in its place, and a file cut off inside
// its rows gives none.
TEST(Image, PngRowsDecodeIntoTheirPlacesInterlacedOrNot) {
    const int w = 23, h = 19;
    std::vector<uint8_t> px = gradientPixels(w, h);
    // Gives one pixel in each row, along the diagonal, an alpha of its own: pixel 5 of row 5 gets
    // 65, and the last row's gets 234. A row decoded into the wrong place then differs in alpha as
    // well as in green.
    for (int y = 0; y < h; ++y) px[(size_t(y) * w + size_t(y % w)) * 4 + 3] = uint8_t(y * 13);
    auto expected = Image::fromRGBA(w, h, px.data(), 0, false, 1.0);
    ASSERT_TRUE(expected);
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "plain");
        std::string file = phone::testing::pngFileBytes(w, h, px, interlaced);
        ASSERT_FALSE(file.empty());
        auto img = Image::fromData(file);
        ASSERT_TRUE(img);
        EXPECT_FALSE(img->isOpaque());
        // Premultiplied bytes are compared because pixel (0, 0) has alpha 0, and its straight
        // colour cannot be recovered once multiplied.
        EXPECT_EQ(img->premultipliedRGBAPixels(), expected->premultipliedRGBAPixels());
        // The closing IEND chunk takes 12 bytes, so dropping 40 removes it and reaches back into
        // what comes before.
        EXPECT_EQ(Image::fromData(file.substr(0, file.size() - 40)), nullptr);
    }
    std::vector<uint8_t> solid = gradientPixels(w, h);
    auto opaque = Image::fromData(phone::testing::pngFileBytes(w, h, solid, false));
    ASSERT_TRUE(opaque);
    EXPECT_TRUE(opaque->isOpaque());
}

using zestrel::testing::LoggedLines;

// A few bytes can claim what no picture needs: a chunk of 1.98 GB in a 196-byte file (a fuzz
// finding: libpng warns that the chunk is past its limit, then asks for all of it anyway), a
// 16,384 x 16,384 picture, thousands of empty progressive scans that each pass over the whole
// picture. Each is refused with a line, at no large allocation; a real progressive JPEG decodes.
TEST(Image, HostileHeadersAreRefusedAtNoLargeAllocation) {
    using namespace zestrel::testing;
    for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT", "pCAL", "sCAL", "eXIf", "iCCP"}) {
        SCOPED_TRACE(type);
        LargestAllocation watch;
        EXPECT_EQ(Image::fromData(pngWithChunkClaimingGigabytes(type)), nullptr);
        // The bound is 4 MiB, far below the 1,979,711,489 bytes the chunk claims but enough for
        // the decoder's ordinary working memory.
        EXPECT_LT(watch.bytes(), size_t(4) << 20);
    }
    {
        // The block gives this log its own lifetime, so the line it looks for can come only from
        // the decode inside it.
        LoggedLines log;
        EXPECT_EQ(Image::fromData(pngWithChunkClaimingGigabytes("pCAL")), nullptr);
        EXPECT_TRUE(log.has("image: PNG chunk pCAL asks for 1979711489 bytes")) << ::testing::PrintToString(log.lines);
    }
    {
        LoggedLines log;
        LargestAllocation watch;
        // This claims 268,435,456 pixels, four times the limit of 67,108,864, and at four bytes
        // each would need a 1 GiB bitmap. The small bound shows that the refusal comes before the
        // bitmap is allocated.
        EXPECT_EQ(Image::fromData(pngClaimingSize(16384, 16384)), nullptr);
        EXPECT_LT(watch.bytes(), size_t(4) << 20);
        EXPECT_TRUE(log.has("image: PNG of 16384 x 16384 refused: more than 67108864 pixels"))
            << ::testing::PrintToString(log.lines);
    }
    ASSERT_TRUE(Image::fromData(progressiveJpeg(64, 48)));
    // A count a little under the limit must still decode, so that the limit does not turn away
    // pictures within it. This count follows codec::kMaxJpegScans, while the message expected
    // below spells out 64.
    ASSERT_TRUE(Image::fromData(progressiveJpeg(64, 48, codec::kMaxJpegScans - 10)));
    LoggedLines log;
    EXPECT_EQ(Image::fromData(progressiveJpeg(64, 48, 5000)), nullptr);
    EXPECT_TRUE(log.has("image: JPEG of 64 x 48 refused: more than 64 scans")) << ::testing::PrintToString(log.lines);
}
