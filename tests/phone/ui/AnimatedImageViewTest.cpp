// Image views playing animated images with their own frame delays, and stretchable images.
#include <gtest/gtest.h>

#include "Look.h"
#include "phone/graphics/AnimatedImage.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/ImageView.h"
#include "tests/phone/graphics/GifWriter.h"
#include "tests/phone/graphics/PixelAssertions.h"
#include "UIFixture.h"

using namespace phone;
using phone::test::GifFrameSpec;
using phone::test::pixelIs;
using phone::testing::keepLook;

namespace {

// Builds a 4 by 4 frame with a single palette index in all 16 pixels; the pixel count has to
// follow if the size changes. The delay is in hundredths of a second, so 10 means 0.1 s.
GifFrameSpec solid(uint8_t index, int delayCentiseconds) {
    GifFrameSpec f;
    f.width = f.height = 4;
    f.pixels.assign(16, index);
    f.delayCentiseconds = delayCentiseconds;
    return f;
}

class AnimatedImageViewTest : public phone::testing::UiScreensTest {};

TEST_F(AnimatedImageViewTest, PlaysEachFrameForItsDelayForItsLoopsThenRestsOnTheLast) {
    // Red 0.1 s, green 0.5 s, blue 0.1 s, twice.
    auto gif = AnimatedImage::fromData(
        phone::test::makeGif(4, 4, phone::test::testPalette(), {solid(1, 10), solid(2, 50), solid(3, 10)}, 2));
    ASSERT_TRUE(gif);
    auto view = std::make_shared<ImageView>(Rect(0, 0, 4, 4));
    window->addSubview(view);
    view->setAnimatedImage(gif);
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(view->image(), gif->posterImage());
    // One round lasts 0.1 + 0.5 + 0.1 = 0.7 s, with changes at 0.1, 0.6 and 0.7. The time 0.75 is
    // thus 0.05 s into the second round and shows frame 0, and 1.35 is 0.65 s into it and shows
    // frame 2. Apart from the start, the times stay at least 0.05 s away from a change, so
    // rounding cannot pick the neighbouring frame.
    struct Step {
        double at;  // seconds since the start
        size_t frame;
    } steps[] = {{0.0, 0}, {0.05, 0}, {0.15, 1}, {0.55, 1}, {0.65, 2}, {0.75, 0}, {0.9, 1}, {1.35, 2}};
    double now = 0;
    for (const Step& s : steps) {
        // The clock takes a step and not a point in time, so the time already passed is
        // subtracted.
        advance(s.at - now);
        now = s.at;
        EXPECT_EQ(view->displayedImage(), gif->frameAt(s.frame)) << "at " << s.at;
        EXPECT_EQ(view->layer()->contents(), gif->frameAt(s.frame)) << "at " << s.at;
    }
    // The loop ended at 1.35, so this step of 0.1 s lands just past the end of the second round at
    // 1.4.
    advance(1.45 - now);
    EXPECT_FALSE(view->isAnimating()) << "two rounds of 0.7 s";
    EXPECT_EQ(view->displayedImage(), gif->frameAt(2)) << "rests on the last frame";

    view->setAnimatedImage(nullptr);
    EXPECT_EQ(view->displayedImage(), nullptr);
}

TEST_F(AnimatedImageViewTest, StretchableImagesKeepTheirCapsInImageViews) {
    // A 30-point picture: a red 15-point frame (the caps) round a green middle.
    GraphicsContext src(Size(30, 30), 2);
    src.setFillColor(Color(1, 0, 0, 1));
    src.fillRect(Rect(0, 0, 30, 30));
    // The green square is painted after the red and covers only the points from 14 to 16 both
    // ways.
    src.setFillColor(Color(0, 1, 0, 1));
    src.fillRect(Rect(14, 14, 2, 2));
    auto panel = std::make_shared<ImageView>(Rect(0, 0, 200, 100));
    // Caps of 14 leave 30 - 28 = 2 points to stretch, exactly the green square. In a panel of 200
    // by 100 that middle grows to 172 by 72 and spans (14, 14) to (186, 86).
    panel->setImage(src.makeImage()->resizable(EdgeInsets::all(14)));
    window->addSubview(panel);
    ImagePtr img = panel->snapshotImage(2);
    keepLook(img, "stretchable-panel");
    // The snapshot has two pixels per point, hence the factor 2. Point (7, 7) lies inside the top
    // left cap, and (193, 93) below is its mirror in the bottom right one.
    EXPECT_TRUE(pixelIs(*img, 2 * 7, 2 * 7, Color(1, 0, 0, 1))) << "a corner keeps its size";
    EXPECT_TRUE(pixelIs(*img, 2 * 100, 2 * 7, Color(1, 0, 0, 1))) << "the top edge stretches sideways only";
    EXPECT_TRUE(pixelIs(*img, 2 * 100, 2 * 50, Color(0, 1, 0, 1))) << "the middle fills the rest";
    EXPECT_TRUE(pixelIs(*img, 2 * 193, 2 * 93, Color(1, 0, 0, 1)));
}

}  // namespace
