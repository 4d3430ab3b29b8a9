// The modal progress HUD: look, masks, fading, self-dismissing messages.
#include <gtest/gtest.h>

#include "Look.h"
#include "phone/ui/Button.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/ScenarioRunner.h"
#include "tests/phone/graphics/PixelAssertions.h"
#include "UIFixture.h"

using namespace phone;
using phone::test::pixelIs;
using phone::testing::keepLook;

namespace {

// Puts a white window with one button under the HUD. White makes the darkening of a mask
// measurable in pixels, and the button's tap count tells whether touches get through.
class ProgressHUDTest : public phone::testing::UiScreensTest {
protected:
    // The HUD's settings are static and shared between tests, so they are set again for each one;
    // a test may then leave another mask type behind. The base SetUp has to run first, as it
    // provides the window.
    void SetUp() override {
        UiScreensTest::SetUp();
        // The look the app sets at launch.
        ProgressHUD::setFont(Font::systemFont(18));
        ProgressHUD::setDefaultMaskType(ProgressHUDMaskType::Black);
        ProgressHUD::setRingThickness(4);
        ProgressHUD::setMinimumDismissTimeInterval(1);
        window->setBackgroundColor(Color::white());
        button = std::make_shared<Button>(Rect(20, 600, 100, 40));
        button->addAction(ControlEventTouchUpInside, [this](Control&) { ++taps; });
        window->addSubview(button);
    }
    // Lets go of the fixture's own reference to the button before the base takes its part down, so
    // it does not keep the button alive past that.
    void TearDown() override {
        button.reset();
        UiScreensTest::TearDown();
    }
    // Reads the opacity as animated at this moment, not the value the layer is heading for. The
    // overlay must exist, so call it while the HUD is up or still fading.
    double shownAlpha() {
        return std::get<double>(ProgressHUD::overlayView()->layer()->presentationValueForKeyPath("opacity"));
    }
    std::shared_ptr<Button> button;
    int taps = 0;
};

TEST_F(ProgressHUDTest, FadesInOverTheWindowHoldsTouchesAndFadesOutOnDismiss) {
    ProgressHUD::showWithStatus("加载中");
    ASSERT_TRUE(ProgressHUD::overlayView());
    EXPECT_EQ(ProgressHUD::overlayView()->superview(), window.get());
    EXPECT_EQ(window->subviews().back().get(), ProgressHUD::overlayView()) << "above the window's views";
    EXPECT_TRUE(ProgressHUD::isVisible());
    // Halfway through the fade the opacity must be well away from both ends. The wide bounds prove
    // that it is animated without fixing the timing curve.
    advance(ProgressHUD::kFadeDuration / 2);
    EXPECT_GT(shownAlpha(), 0.05);
    EXPECT_LT(shownAlpha(), 0.95);
    advance(ProgressHUD::kFadeDuration);
    EXPECT_TRUE(ScenarioRunner(window).isTextOnScreen("加载中"));

    ImagePtr img = window->renderImage(2);
    keepLook(img, "hud-spinner-status");
    // The image is drawn at scale 2, so pixel (40, 40) is the point (20, 20), outside the panel.
    // White under a half-opaque black mask comes out as 0.5 grey.
    EXPECT_TRUE(pixelIs(*img, 40, 40, Color(0.5, 0.5, 0.5, 1), 3)) << "the black mask darkens the screen";
    // Samples 8 pixels, which is 4 points, inside the panel's left edge at half its height, to hit
    // the panel's own colour and not its content.
    Rect panel = ProgressHUD::panelView()->frame();
    EXPECT_TRUE(pixelIs(*img, int(panel.minX() * 2 + 8), int(panel.midY() * 2), Color(0.98, 0.98, 0.98, 1), 6))
        << "a light panel";

    // The centre of the button at (20, 600) with size 100 by 40. The same tap is repeated after
    // the dismissal and then counts, so it is the mask that stopped it here.
    tap(Point(70, 620));
    EXPECT_EQ(taps, 0) << "the modal mask holds touches";

    bool done = false;
    // isVisible() turns false at once, while the overlay stays until the fade ends. The completion
    // comes with the removal and not with the call.
    ProgressHUD::dismiss([&] { done = true; });
    EXPECT_FALSE(ProgressHUD::isVisible()) << "going counts as gone";
    advance(ProgressHUD::kFadeDuration / 2);
    EXPECT_FALSE(done);
    ASSERT_TRUE(ProgressHUD::overlayView()) << "still fading out";
    advance(ProgressHUD::kFadeDuration);
    EXPECT_TRUE(done);
    EXPECT_EQ(ProgressHUD::overlayView(), nullptr);
    tap(Point(70, 620));
    EXPECT_EQ(taps, 1);
}

// Touches and darkening are separate properties: Clear holds touches without darkening, None does
// neither. The colour is taken at the corner, where the gradient mask leaves a quarter of the
// white.
TEST_F(ProgressHUDTest, MaskTypesChooseWhatTouchesReachAndHowTheScreenDarkens) {
    struct Case {
        ProgressHUDMaskType type;
        bool touchesPass;
        double cornerGrey;  // the screen's white at the top left under the mask
    } cases[] = {
        {ProgressHUDMaskType::None, true, 1},
        {ProgressHUDMaskType::Clear, false, 1},
        {ProgressHUDMaskType::Black, false, 0.5},
        {ProgressHUDMaskType::Gradient, false, 0.25},
    };
    for (const Case& c : cases) {
        // Set before show(), and the HUD is dismissed and faded out at the end of each round, so a
        // mask does not carry over into the next case.
        ProgressHUD::setDefaultMaskType(c.type);
        taps = 0;
        ProgressHUD::show();
        advance(ProgressHUD::kFadeDuration + 0.01);
        tap(Point(70, 620));
        EXPECT_EQ(taps, c.touchesPass ? 1 : 0) << int(c.type);
        ImagePtr img = window->renderImage(1);
        EXPECT_TRUE(pixelIs(*img, 0, 0, Color::white(c.cornerGrey), 12)) << int(c.type);
        ProgressHUD::dismiss();
        advance(ProgressHUD::kFadeDuration + 0.01);
    }
}

// The display time is 0.5 s plus 0.06 s a character, raised to the set minimum. It counts
// characters, not UTF-8 bytes: the six-character text gives 0.86 s and so the minimum of 1, where
// its 18 bytes would give 1.58 s.
TEST_F(ProgressHUDTest, MessagesGoByThemselvesAfterTheirDisplayTime) {
    struct Case {
        const char* text;
        double seconds;
    } cases[] = {
        {"", 1.0},                                       // the minimum
        {"退出登录失败", 1.0},                           // 0.86 s is under the minimum
        {"这是一条二十个字的很长很长的提示文字哦哦", 1.7},  // 0.5 + 20 × 0.06
    };
    for (const Case& c : cases) EXPECT_NEAR(ProgressHUD::displayDurationForStatus(c.text), c.seconds, 1e-9) << c.text;
    ProgressHUD::setMinimumDismissTimeInterval(0);
    EXPECT_NEAR(ProgressHUD::displayDurationForStatus(""), 0.5, 1e-9);
    // The setting is static, and the waits below count on a minimum of 1 s, so it is put back
    // before the first message is shown.
    ProgressHUD::setMinimumDismissTimeInterval(1);

    ProgressHUD::showInfoWithStatus("退出登录失败");
    EXPECT_EQ(ProgressHUD::kind(), ProgressHUD::Kind::Info);
    // The message stays for 1 s. At 0.9 s it is still up; the next step covers the last 0.1 s, the
    // fade and a small margin.
    advance(0.9);
    EXPECT_TRUE(ProgressHUD::isVisible());
    advance(0.1 + ProgressHUD::kFadeDuration + 0.01);
    EXPECT_FALSE(ProgressHUD::isVisible());
    EXPECT_EQ(ProgressHUD::overlayView(), nullptr);

    // A new show while a message waits keeps the HUD up.
    ProgressHUD::showSuccessWithStatus();
    advance(0.5);
    ProgressHUD::show();
    // Waits well beyond the message's own time. If its pending dismissal were still active, it
    // would take the spinner down here.
    advance(2);
    EXPECT_TRUE(ProgressHUD::isVisible());
    EXPECT_EQ(ProgressHUD::kind(), ProgressHUD::Kind::Spinner);

    // As does a show during the fade-out of a delayed dismissal.
    bool done = false;
    ProgressHUD::dismissWithDelay(0.3, [&] { done = true; });
    // Stops in the middle of the fade, after the 0.3 s delay. The new message must bring the
    // overlay back up, yet the completion of the interrupted dismissal is still called.
    advance(0.3 + ProgressHUD::kFadeDuration / 2);
    ProgressHUD::showErrorWithStatus("设备不支持拍照功能");
    advance(ProgressHUD::kFadeDuration);
    EXPECT_TRUE(done);
    EXPECT_TRUE(ProgressHUD::isVisible());
    EXPECT_EQ(ProgressHUD::status(), "设备不支持拍照功能");
    ASSERT_TRUE(ProgressHUD::overlayView());
}

TEST_F(ProgressHUDTest, PanelFitsItsTextAndDismissingWhenDownStillCompletes) {
    struct Case {
        std::string text;
        double minWidth, maxWidth;
    } cases[] = {
        {"", ProgressHUD::kMinimumPanelSize, ProgressHUD::kMinimumPanelSize},
        {"好", ProgressHUD::kMinimumPanelSize, ProgressHUD::kMinimumPanelSize},
        {"一段会折成几行的比较长的提示文字，看看面板有多宽", 150,
         ProgressHUD::kMaximumTextWidth + 2 * ProgressHUD::kPadding},
    };
    for (const Case& c : cases) {
        // Called again without a dismissal in between, so the panel that is up must refit itself
        // to each new text.
        ProgressHUD::showWithStatus(c.text);
        Rect panel = ProgressHUD::panelView()->frame();
        EXPECT_GE(panel.width(), c.minWidth) << c.text;
        EXPECT_LE(panel.width(), c.maxWidth) << c.text;
        EXPECT_GE(panel.height(), ProgressHUD::kMinimumPanelSize);
        // The panel stays centred whatever its size: 187.5 and 333.5 are the middle of a 375 by
        // 667 window.
        EXPECT_NEAR(panel.midX(), 187.5, 0.5);
        EXPECT_NEAR(panel.midY(), 333.5, 0.5);
    }
    keepLook(window->renderImage(2), "hud-long-status");

    ProgressHUD::reset();
    bool done = false;
    ProgressHUD::dismiss([&] { done = true; });
    // The completion is given the run loop to arrive on, so it need not have run when dismiss()
    // returns.
    RunLoop::main().runPending();
    EXPECT_TRUE(done) << "the completion comes even when nothing was up";
}

TEST_F(ProgressHUDTest, GlyphsOfTheMessageKindsAreDrawn) {
    struct Case {
        // The three static methods share one signature, so a plain function pointer is enough to
        // run them through the same checks.
        void (*show)(const std::string&);
        const char* name;
    } cases[] = {
        {&ProgressHUD::showSuccessWithStatus, "hud-success"},
        {&ProgressHUD::showErrorWithStatus, "hud-error"},
        {&ProgressHUD::showInfoWithStatus, "hud-info"},
    };
    for (const Case& c : cases) {
        c.show("");
        // No dismissal comes between the cases, so each message replaces the one before it. The
        // wait lets the fade finish before the panel is drawn.
        advance(ProgressHUD::kFadeDuration + 0.01);
        ImagePtr img = ProgressHUD::panelView()->snapshotImage(2);
        keepLook(img, c.name);
        EXPECT_GT(phone::test::inkPixels(*img, 70, 70, 130, 130, 0.2), 60) << c.name;
        int dark = 0;
        // Scans the same 60 by 60 pixel square as the ink check, which is 30 by 30 points at scale
        // 2. That check asks for any visible mark; this one wants more than 40 pixels with a red
        // value under 0.3, so a pale glyph would fail.
        for (int y = 70; y < 130; ++y)
            for (int x = 70; x < 130; ++x)
                if (img->pixelColor(x, y).red < 0.3) ++dark;
        EXPECT_GT(dark, 40) << c.name << ": the glyph is drawn in dark ink";
    }
}

}  // namespace
