// Blur, shimmer and the web page's progress bar, rendered and animated on the virtual clock.
#include <gtest/gtest.h>

#include "Look.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Label.h"
#include "phone/ui/ShimmeringView.h"
#include "phone/ui/VisualEffectView.h"
#include "phone/ui/WebProgressView.h"
#include "tests/phone/graphics/PixelAssertions.h"
#include "UIFixture.h"

using namespace phone;
using phone::test::pixelIs;
using phone::testing::keepLook;

namespace {

class EffectsTest : public phone::testing::UiScreensTest {
protected:
    // The white background is what shows through wherever a test leaves the window uncovered or
    // fades something out, so the grey levels below are measured against it.
    void SetUp() override {
        UiScreensTest::SetUp();
        window->setBackgroundColor(Color::white());
    }
    // Reads the red channel alone, which stands for the brightness as long as the content is
    // black, white or a grey between them.
    double grey(const Image& img, int x, int y) { return img.pixelColor(x, y).red; }
};

TEST_F(EffectsTest, BlurSoftensWhatLiesBehindAndItsEffectAnimatesIn) {
    // Black on the left half, white on the right; the blur view straddles the edge.
    addView(Rect(0, 0, 187, 667))->setBackgroundColor(Color::black());
    // Covers x from 87 to 287 and starts without an effect. The edge is at x = 187, so the samples
    // at 180 and 194 lie seven points to either side of it, well inside the view.
    auto blur = std::make_shared<VisualEffectView>(Rect(87, 250, 200, 200));
    window->addSubview(blur);
    auto label = std::make_shared<Label>(Rect(20, 90, 160, 20));
    label->setText("更多");
    blur->contentView()->addSubview(label);

    ImagePtr sharp = window->renderImage(1);
    EXPECT_TRUE(pixelIs(*sharp, 180, 350, Color::black())) << "no effect: nothing changes";
    EXPECT_TRUE(pixelIs(*sharp, 194, 350, Color::white()));

    bool done = false;
    // Setting the effect inside the block makes it animate; the completion reports through the
    // captured flag.
    animateWithDuration(0.5, [&] { blur->setEffect(BlurEffect{BlurEffectStyle::Light}); },
                        [&](bool finished) { done = finished; });
    // The effect itself is in place at once, while its progress still has to run from 0 to 1.
    EXPECT_TRUE(blur->effect().has_value());
    // Half of the 0.5 s has passed. The wide limits hold for any ordinary timing curve and only
    // rule out a jump to either end.
    advance(0.25);
    EXPECT_GT(blur->effectProgress(), 0.1);
    EXPECT_LT(blur->effectProgress(), 0.9);
    EXPECT_FALSE(done) << "the block's completion waits for the blur";
    // 0.25 + 0.3 = 0.55 s, just past the end of the animation.
    advance(0.3);
    EXPECT_TRUE(done);
    EXPECT_EQ(blur->effectProgress(), 1);

    ImagePtr soft = window->renderImage(1);
    keepLook(window->renderImage(2), "blur-light");
    // At scale 1 pixels and points agree, so these are the two places that were pure black and
    // pure white before the effect.
    double nearEdgeDark = grey(*soft, 180, 350), nearEdgeLight = grey(*soft, 194, 350);
    EXPECT_GT(nearEdgeDark, 0.25) << "the black spreads into grey";
    EXPECT_LT(nearEdgeLight, 0.9);
    EXPECT_LT(grey(*soft, 100, 350), nearEdgeDark) << "darker farther into the black";
    // x = 60 is left of the view's edge at 87.
    EXPECT_TRUE(pixelIs(*soft, 60, 350, Color::black())) << "outside the view nothing is blurred";

    // Taking the effect away in a block fades it out.
    animateWithDuration(0.5, [&] { blur->setEffect(std::nullopt); });
    advance(0.25);
    EXPECT_GT(blur->effectProgress(), 0.1);
    advance(0.3);
    EXPECT_EQ(blur->effectProgress(), 0);
    // At progress 0 the view must draw as it did before it had any effect.
    EXPECT_TRUE(pixelIs(*window->renderImage(1), 180, 350, Color::black()));
}

TEST_F(EffectsTest, ABlurKeptFromTheLastFrameFollowsAChangeBehindIt) {
    auto behind = addView(Rect(0, 0, 187, 667));
    behind->setBackgroundColor(Color::black());
    auto blur = std::make_shared<VisualEffectView>(Rect(87, 250, 200, 200), BlurEffect{BlurEffectStyle::Dark});
    window->addSubview(blur);
    // Renders the same scene twice to get a blur kept, then changes only what lies behind the
    // view. A blur reused without a look at its backdrop would still show the black.
    ImagePtr first = window->renderImage(2);
    ImagePtr again = window->renderImage(2);  // the same backdrop: the kept blur
    EXPECT_EQ(first->rgbaPixels(), again->rgbaPixels());
    behind->setBackgroundColor(Color::white());
    ImagePtr changed = window->renderImage(2);
    // The image has scale 2, so the point (150, 350) is at twice its coordinates. It lies in the
    // blurred part of the left half, which went from black to white.
    EXPECT_GT(grey(*changed, 2 * 150, 2 * 350), grey(*first, 2 * 150, 2 * 350) + 0.2) << "blurs the new backdrop";
    auto fresh = std::make_shared<VisualEffectView>(Rect(87, 250, 200, 200), BlurEffect{BlurEffectStyle::Dark});
    // Taken out before the new view goes in, so that one blur doesn't lie on top of the other and
    // the pixels can be compared exactly.
    blur->removeFromSuperview();
    window->addSubview(fresh);
    EXPECT_EQ(window->renderImage(2)->rgbaPixels(), changed->rgbaPixels()) << "as a view that never blurred before";
}

TEST_F(EffectsTest, ShimmerSweepsABandAcrossTheContentAtItsSpeed) {
    auto shimmer = std::make_shared<ShimmeringView>(Rect(50, 100, 200, 20));
    window->addSubview(shimmer);
    auto bar = std::make_shared<View>(Rect(0, 0, 200, 20));
    bar->setBackgroundColor(Color::black());
    shimmer->setContentView(bar);
    shimmer->setShimmeringSpeed(75);
    shimmer->setShimmeringPauseDuration(0.2);
    // Full transparency in the band lets the white window show through the black bar, which makes
    // the band easy to measure.
    shimmer->setShimmeringAnimationOpacity(0);
    // The sweep travels 400 points, twice the content's width, at 75 points a second, and then
    // pauses: 5.333 + 0.2 = 5.533 s.
    EXPECT_NEAR(shimmer->sweepDuration(), (200 + 200) / 75.0 + 0.2, 1e-9);
    EXPECT_TRUE(pixelIs(*window->renderImage(1), 150, 110, Color::black())) << "off: the content as it is";

    shimmer->setShimmering(true);
    // 200 points are half of the 400-point travel, about 2.667 s.
    advance(200 / 75.0);  // the band's middle has reached the content's middle
    ImagePtr img = window->renderImage(1);
    keepLook(window->renderImage(2), "shimmer-band-middle");
    EXPECT_GT(grey(*img, 150, 110), 0.9) << "the band shows the content at opacity 0";
    // One point inside the bar's left edge and far from the band's middle. Black at half opacity
    // over white gives 0.5.
    EXPECT_NEAR(grey(*img, 51, 110), 0.5, 0.06) << "the rest at the shimmering opacity";
    // The period includes the pause; leaving out the 0.2 s would put the band 15 points behind.
    advance(shimmer->sweepDuration());  // one sweep later: the same place
    EXPECT_GT(grey(*window->renderImage(1), 150, 110), 0.9);

    shimmer->setShimmering(false);
    // No time is advanced here, so switching off has to take effect at once.
    EXPECT_TRUE(pixelIs(*window->renderImage(1), 150, 110, Color::black()));
}

TEST_F(EffectsTest, WebProgressBarGrowsAndFadesOutAtTheEnd) {
    auto progress = std::make_shared<WebProgressView>(Rect(0, 60, 375, 2));
    progress->progressBarView()->setBackgroundColor(Color::fromRGB255(255, 223, 72));
    window->addSubview(progress);
    View& bar = *progress->progressBarView();

    progress->setProgress(0.1);
    // A tenth of the 375-point view.
    EXPECT_DOUBLE_EQ(bar.frame().width(), 37.5);
    progress->setProgress(0.5, true);
    advance(WebProgressView::kBarAnimationDuration / 2);
    // Halfway through, the presentation value tells the width on screen, between the old 37.5 and
    // the new 375 * 0.5 = 187.5.
    double shown = std::get<Rect>(bar.layer()->presentationValueForKeyPath("bounds")).width();
    EXPECT_GT(shown, 37.5);
    EXPECT_LT(shown, 187.5);
    // One and a half durations have passed in all, so the growth is over.
    advance(WebProgressView::kBarAnimationDuration);
    EXPECT_DOUBLE_EQ(bar.frame().width(), 187.5);
    // At scale 2 this pixel is the point (100, 60.5), inside the bar's two points of height and
    // left of its end at 187.5.
    EXPECT_TRUE(pixelIs(*window->renderImage(2), 200, 121, Color::fromRGB255(255, 223, 72)));

    progress->setProgress(1.5, true);
    // Progress above 1 is clamped.
    EXPECT_EQ(progress->progress(), 1);
    // The fade begins after the growth and the delay, so at this moment it has hardly started. The
    // next advance covers all of it and a little more.
    advance(WebProgressView::kBarAnimationDuration + WebProgressView::kFadeOutDelay);
    EXPECT_GT(std::get<double>(bar.layer()->presentationValueForKeyPath("opacity")), 0.5) << "still fading";
    advance(WebProgressView::kFadeDuration + 0.01);
    EXPECT_EQ(bar.alpha(), 0);

    progress->setProgress(0.1);  // the next page starts: the bar is back at once
    EXPECT_EQ(bar.alpha(), 1);
    EXPECT_DOUBLE_EQ(bar.frame().width(), 37.5);
}

}  // namespace
