// GIF decoding: frames composed as a viewer shows them, delays, loop counts, bad input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "phone/graphics/AnimatedImage.h"
#include "phone/graphics/GraphicsContext.h"
#include "tests/phone/graphics/GifWriter.h"
#include "tests/phone/graphics/PixelAssertions.h"

using namespace phone;
using phone::test::GifFrameSpec;
using phone::test::makeGif;
using phone::test::pixelIs;
using phone::test::testPalette;

namespace {

// These match entries 1, 2 and 3 of testPalette(). Entry 0 is black there, so a clear pixel in a
// test can't be mistaken for one painted with index 0.
const Color kGifRed(1, 0, 0, 1), kGifGreen(0, 1, 0, 1), kGifBlue(0, 0, 1, 1), kGifClear(0, 0, 0, 0);

// Gives a one-colour frame that keeps the spec's defaults: 10 centiseconds, unspecified disposal,
// no transparent index, not interlaced. The pixel count must stay w * h, because makeGif slices
// the vector into rows of `width` without checking its length.
GifFrameSpec fill(int x, int y, int w, int h, uint8_t index) {
    GifFrameSpec f;
    f.x = x;
    f.y = y;
    f.width = w;
    f.height = h;
    f.pixels.assign(size_t(w) * h, index);
    return f;
}

// Each decoded frame is the whole composed canvas, not just the rect stored in the file, so the
// later frames are checked at pixels their own data never touched.
TEST(AnimatedImage, FramesBuildOnEachOtherWithTheirDelaysAndLoopCount) {
    GifFrameSpec red = fill(0, 0, 4, 4, 1);
    red.delayCentiseconds = 10;
    GifFrameSpec green = fill(1, 1, 2, 2, 2);  // only the middle changes
    green.delayCentiseconds = 50;
    // Index 0 becomes the see-through one, so of the 16 pixels only the top left, set to index 3,
    // paints anything.
    GifFrameSpec blue = fill(0, 0, 4, 4, 0);  // all transparent but one corner
    blue.transparent = 0;
    blue.pixels[0] = 3;
    blue.delayCentiseconds = 1;  // too fast: plays at the default
    // A loop count of 0 still writes the loop block, unlike a negative one. The final 2 is the
    // scale, which turns 4 pixels into 2 points.
    auto img = AnimatedImage::fromData(makeGif(4, 4, testPalette(), {red, green, blue}, 0), 2);
    ASSERT_TRUE(img);
    // Stops the test here on a wrong count, since frames 1 and 2 are dereferenced below.
    ASSERT_EQ(img->frameCount(), 3u);
    EXPECT_EQ(img->loopCount(), 0) << "forever";
    EXPECT_EQ(img->delays(), (std::vector<double>{0.1, 0.5, AnimatedImage::kDefaultDelay}));
    // 0.1 + 0.5 leaves 0.1 for the frame whose delay was too short, so this also pins the value of
    // the default delay.
    EXPECT_NEAR(img->duration(), 0.7, 1e-9);
    EXPECT_EQ(img->size(), Size(2, 2)) << "4 pixels at scale 2";

    const Image& f1 = *img->frameAt(1);
    EXPECT_TRUE(pixelIs(f1, 0, 0, kGifRed)) << "kept from the first frame";
    EXPECT_TRUE(pixelIs(f1, 1, 1, kGifGreen));
    const Image& f2 = *img->frameAt(2);
    EXPECT_TRUE(pixelIs(f2, 0, 0, kGifBlue));
    // (2, 2) lies in the green square, which covers pixels 1 and 2 each way. (3, 3) lies outside
    // it and so shows through two frames down to the red one.
    EXPECT_TRUE(pixelIs(f2, 2, 2, kGifGreen)) << "transparent pixels leave what is below";
    EXPECT_TRUE(pixelIs(f2, 3, 3, kGifRed));
}

// A frame's disposal takes effect after it has been shown and before the next is drawn. The
// setting therefore sits on the first frame while its result is read from the second.
TEST(AnimatedImage, DisposalMethodsDecideWhatTheNextFrameStartsFrom) {
    struct Case {
        int disposal;
        Color outside;  // the first frame's pixel outside the second frame's rect, in frame two
    } cases[] = {
        {DISPOSE_DO_NOT, kGifRed},
        {DISPOSE_BACKGROUND, kGifClear},
        {DISPOSE_PREVIOUS, kGifClear},  // back to the empty canvas before the first frame
    };
    for (const Case& c : cases) {
        GifFrameSpec first = fill(0, 0, 4, 4, 1);
        first.disposal = c.disposal;
        // One pixel in the corner leaves the other 15 showing whatever the disposal left behind.
        GifFrameSpec second = fill(0, 0, 1, 1, 3);
        auto img = AnimatedImage::fromData(makeGif(4, 4, testPalette(), {first, second}, -1));
        ASSERT_TRUE(img);
        // Restoring to background has to give clear pixels, not the palette's black at index 0.
        EXPECT_TRUE(pixelIs(*img->frameAt(1), 3, 3, c.outside)) << c.disposal;
        EXPECT_TRUE(pixelIs(*img->frameAt(1), 0, 0, kGifBlue)) << c.disposal;
        EXPECT_EQ(img->loopCount(), 1) << "no loop block: once";
    }
    // A restore-to-previous frame over a kept one brings the kept one back.
    GifFrameSpec base = fill(0, 0, 4, 4, 1);
    // The base frame has unspecified disposal, which must count as keeping it. The green frame
    // covers it fully, then has to be undone, so (2, 2) goes red, green, red.
    GifFrameSpec flash = fill(0, 0, 4, 4, 2);
    flash.disposal = DISPOSE_PREVIOUS;
    GifFrameSpec dot = fill(0, 0, 1, 1, 3);
    auto img = AnimatedImage::fromData(makeGif(4, 4, testPalette(), {base, flash, dot}, 3));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->loopCount(), 3);
    EXPECT_TRUE(pixelIs(*img->frameAt(1), 2, 2, kGifGreen));
    EXPECT_TRUE(pixelIs(*img->frameAt(2), 2, 2, kGifRed));
}

// makeGif stores the rows in the order 0, 4, 2, 6, 1, 3, 5, 7. A decoder that took them as they
// come would put row 3's red on row 5 and row 5's blue on row 6, while the remaining rows would
// happen to match.
TEST(AnimatedImage, InterlacedRowsComeOutInPictureOrder) {
    GifFrameSpec f = fill(0, 0, 1, 8, 0);
    // Colours repeat every three rows and start at index 1, so black never appears and a row that
    // was not filled stands out.
    for (int r = 0; r < 8; ++r) f.pixels[r] = uint8_t(1 + r % 3);
    f.interlace = true;
    auto img = AnimatedImage::fromData(makeGif(1, 8, testPalette(), {f}, -1));
    ASSERT_TRUE(img);
    const Color want[] = {kGifRed, kGifGreen, kGifBlue};
    for (int r = 0; r < 8; ++r) EXPECT_TRUE(pixelIs(*img->posterImage(), 0, r, want[r % 3])) << "row " << r;
}

TEST(AnimatedImage, BadOrHugeInputGivesNothingAndStillPicturesGiveOneFrame) {
    std::string good = makeGif(4, 4, testPalette(), {fill(0, 0, 4, 4, 1), fill(0, 0, 4, 4, 2)}, 0);
    EXPECT_EQ(AnimatedImage::fromData(""), nullptr);
    EXPECT_EQ(AnimatedImage::fromData("GIF89a"), nullptr);
    // The signature takes 6 bytes, the screen descriptor 7 and the four palette colours 12, so 20
    // bytes end inside the palette.
    EXPECT_EQ(AnimatedImage::fromData(good.substr(0, 20)), nullptr) << "cut inside the header";
    // Only the canvas is too wide. The single frame is 1 x 1, so the limit has to be applied to
    // the screen size and not to the frame's.
    std::string huge = makeGif(AnimatedImage::kMaxDimension + 1, 2, testPalette(), {fill(0, 0, 1, 1, 1)}, -1);
    EXPECT_EQ(AnimatedImage::fromData(huge), nullptr);
    // A file cut in its second frame keeps what it has.
    auto cut = AnimatedImage::fromData(good.substr(0, good.size() - 6));
    ASSERT_TRUE(cut);
    // Only the first frame is certain to be whole, so the check accepts the second being either
    // kept or dropped.
    EXPECT_GE(cut->frameCount(), 1u);

    GraphicsContext ctx(Size(3, 3));
    ctx.setFillColor(kGifGreen);
    ctx.fillRect(Rect(0, 0, 3, 3));
    // The same entry point takes PNG bytes, so callers need not know which format they hold.
    auto still = AnimatedImage::fromData(ctx.makeImage()->pngData());
    ASSERT_TRUE(still);
    EXPECT_EQ(still->frameCount(), 1u);
    EXPECT_TRUE(pixelIs(*still->posterImage(), 1, 1, kGifGreen));
}

// The middle frame is offset, interlaced and has a transparent index, so damage also reaches the
// code for placement, row order and transparency.
TEST(AnimatedImage, DamagedBytesNeverCrashTheDecoder) {
    GifFrameSpec moved = fill(2, 1, 3, 3, 2);
    moved.transparent = 0;
    moved.interlace = true;
    std::string good = makeGif(6, 5, testPalette(), {fill(0, 0, 6, 5, 1), moved, fill(1, 1, 2, 2, 3)}, 2);
    // Every byte in turn set to a few telling values, then cuts at every length.
    for (size_t i = 0; i < good.size(); ++i)
        for (unsigned char v : {0x00, 0x01, 0x7f, 0x80, 0xff}) {
            // A fresh copy for each value keeps the damage to one byte at a time.
            std::string bad = good;
            bad[i] = static_cast<char>(v);
            // Null is a fine answer to damaged input. An image that does come back must hold at
            // least one frame and exactly one delay per frame, or playback could index past the
            // end.
            if (auto img = AnimatedImage::fromData(bad)) {
                EXPECT_GE(img->frameCount(), 1u);
                EXPECT_EQ(img->delays().size(), img->frameCount());
            }
        }
    // The results are dropped on purpose: getting through each length, from 0 to one byte short of
    // the whole, is the check.
    for (size_t n = 0; n < good.size(); ++n) AnimatedImage::fromData(good.substr(0, n));
}

TEST(AnimatedImage, NamedPrefersTheGifOfTheScreensScaleThenAStillPicture) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that overlap from writing to and deleting the same directory.
    fs::path dir = fs::temp_directory_path() / ("animated-named-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto write = [&](const std::string& name, const std::string& bytes) {
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before named() reads it. Binary mode keeps newline bytes as they are.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    };
    write("dance.gif", makeGif(2, 2, testPalette(), {fill(0, 0, 2, 2, 1), fill(0, 0, 2, 2, 2)}, 0));
    // Both files start with a red frame. The second frame is green in the plain file and blue in
    // this one, so its colour tells which file was loaded.
    write("dance@2x.gif", makeGif(4, 4, testPalette(), {fill(0, 0, 4, 4, 1), fill(0, 0, 4, 4, 3)}, 0));
    GraphicsContext ctx(Size(2, 2), 2);
    write("still@2x.png", ctx.makeImage()->pngData());

    auto dance = AnimatedImage::named("dance", dir.string(), 2);
    ASSERT_TRUE(dance);
    EXPECT_EQ(dance->frameAt(0)->scale(), 2);
    EXPECT_TRUE(pixelIs(*dance->frameAt(1), 0, 0, kGifBlue));
    // A name that already carries its extension has to work too, and scale 1 picks the file
    // without a suffix.
    auto one = AnimatedImage::named("dance.gif", dir.string(), 1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->frameAt(0)->scale(), 1);
    // There is no GIF of this name, so the lookup has to fall through to the PNG.
    auto still = AnimatedImage::named("still", dir.string(), 2);
    ASSERT_TRUE(still);
    EXPECT_EQ(still->frameCount(), 1u);
    EXPECT_EQ(AnimatedImage::named("missing", dir.string(), 2), nullptr);
    fs::remove_all(dir);
}

}  // namespace
