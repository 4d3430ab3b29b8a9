// Device services: density, accelerometer samples, and system-font text bitmaps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "PlatformTestSupport.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLEventListenerAcceleration.h"
#include "quillon/platform/QLAccelerometerDispatcher.h"
#include "quillon/platform/QLDevice.h"
#include "tests/quillon/base/LogTestSupport.h"

using namespace quillon;
using namespace platform_test;

// The phone rows are 163 times the scale: 2 gives 326 and 3 gives 489. The tablet row is 132 times
// 2.
TEST(Device, DensityFromIdiomAndScaleIsAskedOnce) {
    struct Case {
        Device::ScreenInfo::Idiom idiom;
        float scale;
        int dpi;
    } cases[] = {{Device::ScreenInfo::Idiom::PHONE, 2, 326},
                 {Device::ScreenInfo::Idiom::PHONE, 3, 489},
                 {Device::ScreenInfo::Idiom::PAD, 2, 264},
                 {Device::ScreenInfo::Idiom::OTHER, 1, 160}};
    for (const auto& c : cases) {
        int asked = 0;
        // Setting a provider must also drop the remembered density; otherwise the second case
        // would still read 326 and its own provider would never be asked. Within a case the second
        // getDPI() must come from memory, which the count of 1 shows.
        Device::setScreenInfoProvider([&] {
            ++asked;
            return Device::ScreenInfo{c.idiom, c.scale};
        });
        EXPECT_EQ(Device::getDPI(), c.dpi);
        EXPECT_EQ(Device::getDPI(), c.dpi);
        EXPECT_EQ(asked, 1);
    }
    // The last provider holds references to loop variables that no longer exist, so it must be
    // removed before anything asks for the density again.
    Device::setScreenInfoProvider(nullptr);
}

TEST(Device, AccelerometerAxesFollowTheInterfaceOrientation) {
    auto* d = QLAccelerometerDispatcher::sharedAccelerometerDispatcher();
    EXPECT_DOUBLE_EQ(d->getAccelerometerInterval(), 0.02);
    struct Case {
        int orientation;
        double x0, y0, x, y;
    } cases[] = {
        {QLAccelerometerDispatcher::PORTRAIT, 0.1, 0.5, 0.1, 0.5},
        {QLAccelerometerDispatcher::PORTRAIT_UPSIDE_DOWN, 0.2, -0.3, 0.3, -0.2},
        {QLAccelerometerDispatcher::LANDSCAPE_RIGHT, 0.1, 0.5, -0.5, 0.1},
        {QLAccelerometerDispatcher::LANDSCAPE_LEFT, 0.1, 0.5, 0.5, -0.1},
    };
    // Landscape right turns (x, y) into (-y, x) and landscape left into (y, -x), so (0.1, 0.5)
    // becomes (-0.5, 0.1) or (0.5, -0.1). Depth and timestamp pass through unchanged.
    for (const auto& c : cases) {
        d->setInterfaceOrientation(c.orientation);
        d->accelerometer(c.x0, c.y0, -0.9, 12.5);
        EXPECT_DOUBLE_EQ(d->getAcceleration().x, c.x);
        EXPECT_DOUBLE_EQ(d->getAcceleration().y, c.y);
        EXPECT_DOUBLE_EQ(d->getAcceleration().z, -0.9);
        EXPECT_DOUBLE_EQ(d->getAcceleration().timestamp, 12.5);
    }
    // The dispatcher is shared by the whole process, so the orientation goes back for later tests;
    // the injected samples below also count on x passing through unchanged.
    d->setInterfaceOrientation(QLAccelerometerDispatcher::PORTRAIT);

    // Injected samples count only while updates are on; the interval survives a restart.
    Device::setAccelerometerEnabled(false);
    d->injectSample(0.7, 0.7, 0.7, 1);
    // No case above yields 0.7, so finding it here would mean that the sample was taken while
    // updates were off.
    EXPECT_NE(d->getAcceleration().x, 0.7);
    Device::setAccelerometerInterval(0.1f);
    Device::setAccelerometerEnabled(true);
    d->injectSample(0.7, 0.6, 0.5, 2);
    EXPECT_DOUBLE_EQ(d->getAcceleration().x, 0.7);
    Device::setAccelerometerEnabled(false);
    Device::setAccelerometerEnabled(true);
    // The interval was set from a float, and 0.1f widened to double is not 0.1, so the comparison
    // is made in float.
    EXPECT_FLOAT_EQ(float(d->getAccelerometerInterval()), 0.1f);
    Device::setAccelerometerEnabled(false);
    Device::setAccelerometerInterval(0.02f);
}

TEST(Device, SamplesReachAccelerationListeners) {
    Director* director = Director::getInstance();
    ASSERT_NE(director, nullptr);
    EventDispatcher* events = director->getEventDispatcher();
    events->setEnabled(true);
    std::vector<Acceleration> received;
    // Copies the sample, because the pointer is only known to be good during the callback.
    auto* listener = EventListenerAcceleration::create([&](Acceleration* acc, Event*) { received.push_back(*acc); });
    events->addEventListenerWithFixedPriority(listener, 1);

    auto* d = QLAccelerometerDispatcher::sharedAccelerometerDispatcher();
    d->setInterfaceOrientation(QLAccelerometerDispatcher::LANDSCAPE_LEFT);
    Device::setAccelerometerEnabled(true);
    d->injectSample(0.1, 0.5, 0.25, 3.0);
    Device::setAccelerometerEnabled(false);
    // Sent after updates were turned off, so it must not reach the listener; the size check below
    // would see it as a second entry.
    d->injectSample(0.9, 0.9, 0.9, 4.0);
    d->setInterfaceOrientation(QLAccelerometerDispatcher::PORTRAIT);
    // The listener refers to a local vector, so it is removed before the first ASSERT, which can
    // leave the function early.
    events->removeEventListener(listener);

    ASSERT_EQ(received.size(), 1u);
    EXPECT_DOUBLE_EQ(received[0].x, 0.5);
    EXPECT_DOUBLE_EQ(received[0].y, -0.1);
    EXPECT_DOUBLE_EQ(received[0].z, 0.25);
    EXPECT_DOUBLE_EQ(received[0].timestamp, 3.0);
}

namespace {

// One rendered text with its size. Pixels are four bytes each in rows without padding, red first
// and alpha last.
struct Bitmap {
    int width = 0, height = 0;
    bool premultiplied = false;
    Data data;

    // For a width of 10, the alpha of pixel (2, 1) is at byte (1 * 10 + 2) * 4 + 3 = 51.
    // Coordinates are not checked against the size.
    uint8_t at(int x, int y, int c) const { return data.getBytes()[(size_t(y) * width + x) * 4 + c]; }
    // The inked box: first and last rows and columns with any alpha.
    void ink(int& top, int& bottom, int& left, int& right) const {
        // The limits start inside out, so the first inked pixel sets all four. A blank bitmap
        // leaves bottom and right at -1, below top and left.
        top = height, bottom = -1, left = width, right = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (at(x, y, 3)) {
                    top = std::min(top, y), bottom = std::max(bottom, y);
                    left = std::min(left, x), right = std::max(right, x);
                }
    }
};

// The call fills in the size and the premultiplied flag through its reference parameters. Callers
// check the data for null before reading pixels.
Bitmap render(const std::string& text, FontDefinition def, Texture2D::TextAlign align) {
    Bitmap b;
    b.data = Device::renderTextToBitmap(text.c_str(), def, align, b.width, b.height, b.premultiplied);
    return b;
}

// A width or height of 0 leaves that side unconstrained. The fill is opaque pure red, so the tests
// can compare red with alpha and tell a blue stroke from the text.
FontDefinition font(int size, float w = 0, float h = 0) {
    FontDefinition def;
    def._fontSize = size;
    def._dimensions = Size(w, h);
    def._fontFillColor = Color3B(255, 0, 0);
    def._fontAlpha = 255;
    return def;
}

}  // namespace

using TextBitmaps = PlatformTest;

TEST_F(TextBitmaps, UnconstrainedBitmapIsTheMeasuredText) {
    const Bitmap a = render("Hello", font(20), Texture2D::TextAlign::TOP_LEFT);
    // Without a box there is no spare room to align in, so the opposite alignment must give the
    // very same bytes.
    const Bitmap b = render("Hello", font(20), Texture2D::TextAlign::BOTTOM_RIGHT);
    ASSERT_FALSE(a.data.isNull());
    EXPECT_EQ(a.data.getSize(), ssize_t(a.width) * a.height * 4);
    EXPECT_GT(a.width, 30);
    EXPECT_GE(a.height, 20);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(std::memcmp(a.data.getBytes(), b.data.getBytes(), size_t(a.data.getSize())), 0);
    // Premultiplied pure red: red equals alpha everywhere.
    EXPECT_TRUE(a.premultiplied);
    int inked = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            EXPECT_EQ(a.at(x, y, 0), a.at(x, y, 3));
            EXPECT_EQ(a.at(x, y, 1), 0);
            if (a.at(x, y, 3)) ++inked;
        }
    // Guards against a blank bitmap, which would pass every colour check above.
    EXPECT_GT(inked, 50);
}

TEST_F(TextBitmaps, AlignmentInsideTheBox) {
    const Bitmap natural = render("Box", font(20), Texture2D::TextAlign::TOP_LEFT);
    // The rows left over in a box 100 high. If the text were 24 high this would be 76, and the
    // three cases would move it down by 0, 38 and 76.
    const int free = 100 - natural.height;
    struct Case {
        Texture2D::TextAlign align;
        int offsetY;
        int side;  // -1 left, 0 centre, 1 right
    } cases[] = {{Texture2D::TextAlign::TOP_LEFT, 0, -1},
                 {Texture2D::TextAlign::CENTER, free / 2, 0},
                 {Texture2D::TextAlign::BOTTOM_RIGHT, free, 1}};
    int nt, nb, nl, nr;
    natural.ink(nt, nb, nl, nr);
    for (const auto& c : cases) {
        const Bitmap b = render("Box", font(20, 200, 100), c.align);
        ASSERT_EQ(b.width, 200);
        ASSERT_EQ(b.height, 100);
        int t, bo, l, r;
        b.ink(t, bo, l, r);
        // The glyphs do not start at the bitmap's first row, so the expected top is their own
        // offset in the natural bitmap plus the shift from the alignment.
        EXPECT_EQ(t, nt + c.offsetY) << int(c.align);
        if (c.side < 0) {
            EXPECT_LE(l, 3);
        } else if (c.side > 0) {
            EXPECT_GE(r, 195);
        } else {
            // Compares the left margin with the right one, 199 being the last column. Ink from 80
            // to 118 has margins of 80 and 81; a few pixels are allowed because glyphs carry
            // uneven space at their sides.
            EXPECT_LE(std::abs(l - (199 - r)), 3);
        }
    }
}

TEST_F(TextBitmaps, WrappingStrokeAndFonts) {
    const Bitmap line = render("one two three four five six", font(16), Texture2D::TextAlign::TOP_LEFT);
    // The width is fixed at 80 and the height left open, so the bitmap has to grow downwards as
    // the words wrap.
    const Bitmap wrapped = render("one two three four five six", font(16, 80, 0), Texture2D::TextAlign::TOP_LEFT);
    EXPECT_EQ(wrapped.width, 80);
    EXPECT_GE(wrapped.height, 3 * line.height);

    FontDefinition stroked = font(20);
    stroked._stroke._strokeEnabled = true;
    stroked._stroke._strokeSize = 1.5f;
    stroked._stroke._strokeColor = Color3B(0, 0, 255);
    const Bitmap plain = render("Ag", font(20), Texture2D::TextAlign::TOP_LEFT);
    const Bitmap outline = render("Ag", stroked, Texture2D::TextAlign::TOP_LEFT);
    // A stroke of 1.5 adds 4 to each dimension, two whole pixels a side, and not 2 * 1.5 = 3.
    EXPECT_EQ(outline.width, plain.width + 4);
    EXPECT_EQ(outline.height, plain.height + 4);
    bool blue = false;
    // The fill has no blue at all, so a strong blue value can only come from the stroke.
    for (int y = 0; y < outline.height && !blue; ++y)
        for (int x = 0; x < outline.width; ++x) blue = blue || outline.at(x, y, 2) > 100;
    EXPECT_TRUE(blue);

    // A bundled font file by path is used itself; an unknown name falls back to the system font.
    writeFile(bundle + "/fonts/Title.ttf", readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    FontDefinition bundled = font(20);
    // Relative to the bundle directory, where the file was just written.
    bundled._fontName = "fonts/Title.ttf";
    FontDefinition unknown = font(20);
    unknown._fontName = "NoSuchFontAnywhere";
    const Bitmap withFile = render("Hello", bundled, Texture2D::TextAlign::TOP_LEFT);
    const Bitmap system = render("Hello", font(20), Texture2D::TextAlign::TOP_LEFT);
    const Bitmap fallback = render("Hello", unknown, Texture2D::TextAlign::TOP_LEFT);
    ASSERT_FALSE(withFile.data.isNull());
    // The bytes are compared only if both sizes agree, so the length taken from one bitmap also
    // fits the other.
    EXPECT_TRUE(withFile.width != system.width || withFile.height != system.height ||
                std::memcmp(withFile.data.getBytes(), system.data.getBytes(), size_t(system.data.getSize())) != 0);
    // These must stop the test on a mismatch, because the comparison below reads the system
    // bitmap's length from both buffers.
    ASSERT_EQ(fallback.width, system.width);
    ASSERT_EQ(fallback.height, system.height);
    EXPECT_EQ(std::memcmp(fallback.data.getBytes(), system.data.getBytes(), size_t(system.data.getSize())), 0);
}

TEST_F(TextBitmaps, ChineseTextWithTheSystemFont) {
    // Twelve bytes of UTF-8, three to a character.
    const Bitmap b = render("\xe8\xb7\x91\xe6\xad\xa5\xe6\x89\x93\xe5\x8d\xa1", font(24), Texture2D::TextAlign::TOP_LEFT);
    ASSERT_FALSE(b.data.isNull());
    // Four full-width glyphs.
    EXPECT_GE(b.width, 4 * 24 - 2);
    EXPECT_LE(b.width, 4 * 24 + 4);
    int t, bo, l, r;
    b.ink(t, bo, l, r);
    EXPECT_GT(bo - t, 15);

    // No text gives null data and leaves the output parameters alone; -1 is no possible width, so
    // a write to it would show.
    int w = -1, h = -1;
    bool pm = false;
    EXPECT_TRUE(Device::renderTextToBitmap(nullptr, font(10), Texture2D::TextAlign::CENTER, w, h, pm).isNull());
    EXPECT_EQ(w, -1);
    EXPECT_FALSE(pm);
}

// The mappings of a file in this process.
int mappingsOf(const std::string& path) {
    std::ifstream maps("/proc/self/maps");
    int count = 0;
    for (std::string line; std::getline(maps, line);) {
        // The path is the last column of a line in maps, so it is matched as a suffix. One file
        // can take several lines, so callers compare counts before and after and don't expect 1.
        if (line.size() > path.size() && line.compare(line.size() - path.size(), path.size(), path) == 0) ++count;
    }
    return count;
}

TEST_F(TextBitmaps, FontFileSharedWithTheTextLayerIsItsOwnMapping) {
    const std::string cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    // Drawing these characters first makes the text layer open the system font; the sharing checks
    // below depend on it being mapped already.
    ASSERT_FALSE(render("\xe8\xb7\x91\xe6\xad\xa5", font(24), Texture2D::TextAlign::TOP_LEFT).data.isNull());
    const int mapped = mappingsOf(cjk);
    ASSERT_GT(mapped, 0);

    Device::SharedFontFile a = Device::shareFontFile(cjk);
    Device::SharedFontFile b = Device::shareFontFile(cjk);
    ASSERT_NE(a.bytes, nullptr);
    EXPECT_EQ(a.bytes, b.bytes);
    // Opened at the end, so tellg() gives the file's size. Nothing is read from it, so the second
    // tellg() below gives the same number.
    std::ifstream file(cjk, std::ios::binary | std::ios::ate);
    EXPECT_EQ(a.size, static_cast<size_t>(file.tellg()));
    // A font collection file begins with this tag, so the shared bytes start at the beginning of
    // the file.
    EXPECT_EQ(std::memcmp(a.bytes, "ttcf", 4), 0);
    EXPECT_EQ(mappingsOf(cjk), mapped);  // the shaper's mapping of the system font, no new one
    // Releasing clears the holder that is passed in. The two holders share one address, so the
    // first release must not take the bytes from the second.
    Device::releaseFontFile(a);
    EXPECT_EQ(a.bytes, nullptr);
    EXPECT_EQ(b.size, static_cast<size_t>(file.tellg()));  // the other holder's bytes stay
    Device::releaseFontFile(b);

    // A file the text layer does not know is the caller's to map.
    EXPECT_EQ(Device::shareFontFile("/nonexistent/font.ttf").bytes, nullptr);
    EXPECT_EQ(Device::shareFontFile("").bytes, nullptr);
}

// A box past any label a screen shows (a scene file's text area can say anything) is cut to the
// bitmap's bounds with a line, not reserved in full; the text still draws in what is left.
TEST_F(TextBitmaps, BoxesPastTheBoundAreCut) {
    struct Case {
        float w, h;
        int width, height;
    };
    // Far beyond the range of int, so the side has to be cut while it is still a float; converting
    // it first would be undefined.
    const float huge = 4.0e12f;
    // Sides past 8192 are cut to it, and a bitmap past 4096 x 4096 pixels loses rows.
    const Case cases[] = {{huge, 30, 8192, 30}, {40, huge, 40, 8192}, {20000, 30, 8192, 30}, {5000, 5000, 5000, 3355}};
    // The last case passes the side limit but has 25,000,000 pixels. 4096 * 4096 is 16,777,216,
    // and divided by the width of 5000 that leaves 3355 whole rows.
    for (const Case& c : cases) {
        // A new log for each case, so that a line from an earlier case cannot satisfy the check.
        quillon::testing::LogLines log;
        const Bitmap b = render("Hello", font(20, c.w, c.h), Texture2D::TextAlign::TOP_LEFT);
        ASSERT_FALSE(b.data.isNull()) << c.w << "x" << c.h;
        EXPECT_EQ(b.width, c.width);
        EXPECT_EQ(b.height, c.height);
        int t, bo, l, r;
        b.ink(t, bo, l, r);
        // A blank bitmap would give r = -1 and l = width, so this shows that the text was still
        // drawn in the cut box.
        EXPECT_GT(r, l) << c.w << "x" << c.h;
        EXPECT_TRUE(log.has("is cut to")) << log.text();
    }
    // A box within the bounds must render without the message, or the check above would prove
    // nothing about cutting.
    quillon::testing::LogLines quiet;
    EXPECT_FALSE(render("Hello", font(20, 100, 30), Texture2D::TextAlign::TOP_LEFT).data.isNull());
    EXPECT_FALSE(quiet.has("is cut")) << quiet.text();
}
