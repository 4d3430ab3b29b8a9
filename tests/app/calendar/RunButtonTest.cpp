// The reusable run button: its pictures per state, the playing arrow, its place, and taps.
#include <gtest/gtest.h>

#include "app/calendar/ZRCalendarRunButton.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Screen.h"
#include "tests/app/Foundation/ShellFixture.h"

namespace {

// Counts touch-up-inside events in taps, so a test can tell whether a touch really reached the
// button's action.
class RunButtonTest : public zestrel::testing::ShellTest {
protected:
    // The button is put on the window and laid out at once, because the tests read the arrow's
    // frame and send touches to the views straight away.
    std::shared_ptr<ZRCalendarRunButton> showButton(const phone::Rect& frame = phone::Rect(87.5, 300, 200, 50)) {
        auto b = std::make_shared<ZRCalendarRunButton>(frame);
        b->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { ++taps; });
        window->addSubview(b);
        window->layoutIfNeeded();
        return b;
    }
    static phone::ImagePtr picture(const char* name) { return phone::imageNamed(name); }
    int taps = 0;
};

TEST_F(RunButtonTest, EachStateHasItsPicturesAndTheArrowOnlyWhileEnabled) {
    auto b = showButton();
    // Lambdas, so that each check reads the button's present picture and not one saved before
    // setEnabled.
    const auto normal = [&] { return b->backgroundImageForState(phone::ControlStateNormal); };
    const auto pressed = [&] { return b->backgroundImageForState(phone::ControlStateHighlighted); };
    // As made, the pressed picture rests and the plain one shows while pressed.
    ASSERT_TRUE(picture("btn_run"));
    EXPECT_EQ(normal(), picture("btn_run_click"));
    EXPECT_EQ(pressed(), picture("btn_run"));
    EXPECT_FALSE(b->arrowView()->isHidden());

    // Enabling sets the pictures even though the button already was enabled.
    b->setEnabled(true);
    EXPECT_EQ(normal(), picture("btn_run"));
    EXPECT_EQ(pressed(), picture("btn_run_click"));

    b->setEnabled(false);
    // Both states share the gray picture, so pressing a disabled button cannot change its look.
    EXPECT_EQ(normal(), picture("btn_run_gray"));
    EXPECT_EQ(pressed(), picture("btn_run_gray"));
    EXPECT_TRUE(b->arrowView()->isHidden());
    EXPECT_EQ(b->currentBackgroundImage(), picture("btn_run_gray"));
    // The tap must not run the action. The count stays 0, so the 1 at the end stands for the tap
    // after enabling alone.
    tapView(*b);
    EXPECT_EQ(taps, 0);

    // Through the base class too, as any holder of a control would call it.
    static_cast<phone::Control&>(*b).setEnabled(true);
    // This holds only if setEnabled is virtual; otherwise the base call would leave the gray
    // pictures and the hidden arrow.
    EXPECT_EQ(normal(), picture("btn_run"));
    EXPECT_FALSE(b->arrowView()->isHidden());
    tapView(*b);
    EXPECT_EQ(taps, 1);
}

TEST_F(RunButtonTest, TheArrowPlaysItsThreeFramesEverySecondAndATapOnItPressesTheButton) {
    auto b = showButton();
    auto* arrow = b->arrowView();
    EXPECT_TRUE(arrow->isUserInteractionEnabled());
    EXPECT_TRUE(arrow->isAnimating());
    EXPECT_EQ(arrow->animationImages(), (std::vector<phone::ImagePtr>{picture("ic_btn_run_arrow01"),
                                                                     picture("ic_btn_run_arrow02"),
                                                                     picture("ic_btn_run_arrow03")}));
    EXPECT_EQ(arrow->displayedImage(), picture("ic_btn_run_arrow01"));
    advance(0.4);
    EXPECT_EQ(arrow->displayedImage(), picture("ic_btn_run_arrow02"));
    advance(0.33);
    EXPECT_EQ(arrow->displayedImage(), picture("ic_btn_run_arrow03"));
    advance(0.33);
    EXPECT_EQ(arrow->displayedImage(), picture("ic_btn_run_arrow01"));

    // The arrow takes touches, and they reach the button it lies on.
    tapView(*arrow);
    EXPECT_EQ(taps, 1);
}

// The expected frames follow from the button's size. Horizontally the arrow starts 24 points right
// of the middle: 100 + 24 = 124, or 60 + 24 = 84. Vertically it is centred and moved down 5: (50 -
// 14) / 2 + 5 = 23, or 13 + 5 = 18. On the 480-point screen 23 becomes 20.
TEST_F(RunButtonTest, TheArrowSitsRightOfTheMiddleAndThreePointsHigherOnTheSmallestPhone) {
    const struct {
        phone::Size screen;
        phone::Rect button;
        phone::Rect arrow;
    } cases[] = {
        {{375, 667}, {87.5, 300, 200, 50}, {124, 23, 30, 14}},
        {{375, 667}, {0, 0, 120, 40}, {84, 18, 30, 14}},
        {{320, 480}, {60, 300, 200, 50}, {124, 20, 30, 14}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.height) + " / " + std::to_string(c.button.width()));
        // The screen is set before the button is made, since the arrow's place depends on the
        // screen size.
        phone::Screen::main().configure(c.screen, 2);
        auto b = showButton(c.button);
        EXPECT_EQ(b->arrowView()->frame(), c.arrow);
        b->removeFromSuperview();
    }
    // The main screen is shared, so the small size must not carry over into other tests.
    phone::Screen::main().reset();
}

}  // namespace
