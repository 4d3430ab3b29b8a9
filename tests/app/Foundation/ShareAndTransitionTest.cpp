// The fade transition of presented screens and the share-target bar.
#include <gtest/gtest.h>

#include "app/Category/ColorHelper.h"
#include "app/Foundation/ZRAlphaAnimatedTransition.h"
#include "app/Foundation/ZRShareWaysView.h"
#include "tests/app/Foundation/ShellFixture.h"

using zestrel::testing::ShellTest;

namespace {

// A screen presented with the fade, as the card detail screens are.
class FadingScreen : public phone::ViewController, public phone::TransitioningDelegate {
public:
    // The screen is its own transitioning delegate, so the two methods below supply the animators,
    // and the delegate lives exactly as long as the screen.
    FadingScreen() {
        setModalPresentationStyle(phone::ModalPresentationStyle::Custom);
        setTransitioningDelegate(this);
    }
    // Leaves the dismiss flag as it was built, which gives the fade in.
    std::shared_ptr<phone::AnimatedTransitioning> animationControllerForPresented(phone::ViewController&,
                                                                                  phone::ViewController&) override {
        return std::make_shared<ZRAlphaAnimatedTransition>();
    }
    // The same class serves both directions; the flag is what turns this one into the fade out, so
    // it must be set before the animator is returned.
    std::shared_ptr<phone::AnimatedTransitioning> animationControllerForDismissed(phone::ViewController&) override {
        auto t = std::make_shared<ZRAlphaAnimatedTransition>();
        t->setDismiss(true);
        return t;
    }
};

}  // namespace

class ShareAndTransitionTest : public ShellTest {};

TEST_F(ShareAndTransitionTest, PresentedScreenFadesInAndOutOverHalfASecond) {
    auto root = std::make_shared<phone::ViewController>();
    window->setRootViewController(root);
    auto screen = std::make_shared<FadingScreen>();
    bool presented = false;
    root->presentViewController(screen, true, [&] { presented = true; });
    phone::View* v = screen->view().get();
    // The view has its full size at once, as only its opacity is animated here.
    EXPECT_EQ(v->frame(), window->bounds());
    advance(0.25);
    // Reads the opacity being drawn, not the layer's final value. The wide bounds ask that the
    // fade be under way at half time, whatever its easing.
    const double midway = std::get<double>(v->layer()->presentationValueForKeyPath("opacity"));
    EXPECT_GT(midway, 0.1);
    EXPECT_LT(midway, 0.9);
    EXPECT_FALSE(presented);
    // 0.25 + 0.26 = 0.51 seconds, just past the half second. The following advance of zero runs
    // what the end of the animation left on the main queue.
    advance(0.26);
    advance(0);
    EXPECT_TRUE(presented);
    EXPECT_EQ(root->presentedViewController(), screen.get());

    bool dismissed = false;
    screen->dismissViewControllerAnimated(true, [&] { dismissed = true; });
    advance(0.51);
    advance(0);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(v->superview(), nullptr);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(ShareAndTransitionTest, ShareBarLaysOutFourTargetsAndTellsItsDelegate) {
    struct Delegate : ZRShareWaysViewDelegate {
        std::vector<long> told;
        void shareWaysView(ZRShareWaysView&, long type) override { told.push_back(type); }
    } delegate;
    auto bar = std::make_shared<ZRShareWaysView>(phone::Rect(0, 467, 375, 200));
    window->addSubview(bar);
    bar->setDelegate(&delegate);
    // 42 is the two side margins of 21 and 51 the three gaps of 17, so each button is 282 / 4 =
    // 70.5 points square.
    const double side = (375 - 42 - 51) / 4.0;
    // The content is side + 74 = 144.5 high and centred in 200, which puts the title at 27.75 and
    // the buttons at 27.75 + 17 + 25 = 69.75.
    EXPECT_EQ(bar->titleLabel()->frame(), phone::Rect(0, (200 - (side + 74)) / 2, 375, 17));
    ASSERT_EQ(bar->buttons().size(), 4u);
    EXPECT_EQ(bar->buttons()[0]->frame(), phone::Rect(21, bar->titleLabel()->frame().maxY() + 25, side, side));
    EXPECT_DOUBLE_EQ(bar->buttons()[3]->frame().maxX(), 375 - 21);
    EXPECT_EQ(bar->captions()[2]->text(), "QQ好友");
    EXPECT_DOUBLE_EQ(bar->captions()[1]->center().y, bar->buttons()[1]->frame().maxY() + 27);
    // Tapped out of order, so the numbers told must come from the button touched and not from a
    // count of taps.
    for (int i : {3, 0, 1}) {
        const phone::Rect f = bar->buttons()[size_t(i)]->frame();
        tap(bar->convertPointToView({f.midX(), f.midY()}, nullptr));
    }
    EXPECT_EQ(delegate.told, (std::vector<long>{3, 0, 1}));
    // Pressed, a target shrinks to 0.8.
    auto& b = *bar->buttons()[2];
    b.setHighlighted(true);
    EXPECT_EQ(b.transform(), phone::AffineTransform::scale(0.8, 0.8));
    b.setHighlighted(false);
    EXPECT_TRUE(b.transform().isIdentity());
    // The window still holds the bar after this body ends, while the delegate is a local, so the
    // link is cut first.
    bar->setDelegate(nullptr);
}
