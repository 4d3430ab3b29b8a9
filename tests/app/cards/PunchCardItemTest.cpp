// The punch card item (layout by height, statuses, frame animation) and the keypad's hit area.
#include <gtest/gtest.h>

#include "app/Foundation/ZRExpandButton.h"
#include "app/cards/ZRAnimateLabel.h"
#include "app/cards/ZRPunchCardItemView.h"
#include "app/cards/ZRPunchCardKeyboardView.h"
#include "phone/ui/ImageView.h"
#include "tests/app/cards/CardScreenFixture.h"

using namespace zestrel::testing;

namespace {

// Items are placed in the home screen's view, so touches sent to the window reach them by normal
// hit testing and time moves only through `advance`.
class PunchCardItemTest : public CardScreenTest {
protected:
    struct Recorder : ZRPunchCardItemViewDelegate {
        int taps = 0;
        void punchCardDidSelect(ZRPunchCardItemView&) override { ++taps; }
    };

    // The final layout call makes the subviews' frames and the picture readable at once, without
    // waiting for a refresh.
    std::shared_ptr<ZRPunchCardItemView> item(const phone::Rect& frame, uint64_t status) {
        auto v = std::make_shared<ZRPunchCardItemView>(frame);
        v->setStatus(status);
        v->setCard(ZRCardService::sharedService().getCardWithId("100"));
        home->view()->addSubview(v);
        v->layoutIfNeeded();
        return v;
    }
};

TEST_F(PunchCardItemTest, ContentScalesWithTheHeightAndTheFontStopsAt18) {
    // Sizes follow height / 120. At 240 the factor is 2: the picture grows from 87 x 102 to 174 x
    // 204 and the strip from 16 to 32, while the font would reach 22 and is held at 18.
    struct Case {
        double height;
        phone::Rect picture;
        double strip;
        double font;
    } cases[] = {
        {120, {1, 2, 87, 102}, 16, 11},
        {240, {3, 4, 174, 204}, 32, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        auto v = item({0, 0, c.height * 89 / 120, c.height}, ZRPunchCardItemView::kNormal);
        EXPECT_DOUBLE_EQ(v->cardView()->frame().width(), c.picture.width());
        EXPECT_DOUBLE_EQ(v->cardView()->frame().height(), c.picture.height());
        // The picture ends where the title strip begins: 2 + 102 = 104 = 120 - 16, and at double
        // size 4 + 204 = 208 = 240 - 32.
        EXPECT_DOUBLE_EQ(v->cardView()->frame().maxY(), c.height - c.strip);
        EXPECT_DOUBLE_EQ(v->titleLabel()->frame().height(), c.strip);
        EXPECT_DOUBLE_EQ(v->titleLabel()->font().pointSize(), c.font);
        EXPECT_EQ(v->titleLabel()->text(), "健身");
        // The picture is drawn anew at twice its size.
        ASSERT_TRUE(v->cardView()->image());
        EXPECT_EQ(v->cardView()->image()->pixelWidth(), int(std::round(2 * c.picture.width())));
    }
}

TEST_F(PunchCardItemTest, OnlyNormalAndCustomItemsTellTheDelegateAndOnlyPunchedOnesAreMarked) {
    struct Case {
        uint64_t status;
        int taps;
        bool marked;
    } cases[] = {{0, 1, false}, {1, 1, false}, {2, 0, true}, {3, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        Recorder recorder;
        auto v = item({100, 100, 89, 120}, c.status);
        v->delegate = &recorder;
        window->touchDown(0, {140, 150});
        advance(0.05);
        window->touchUp(0, {140, 150});
        advance(0.5);
        EXPECT_EQ(recorder.taps, c.taps);
        EXPECT_EQ(!v->maskView()->isHidden(), c.marked);
        EXPECT_EQ(!v->punchView()->isHidden(), c.marked);
        EXPECT_TRUE(v->deleteButton()->isHidden());
        // The recorder lives for one round only and the item holds a plain pointer to it, so the
        // link is cut before the recorder goes. Removing the item frees the spot for the next one.
        v->delegate = nullptr;
        v->removeFromSuperview();
    }
}

TEST_F(PunchCardItemTest, FrameAnimationIsLinearAndAZeroDurationJumpsOnTheNextRefresh) {
    auto v = item({0, 0, 89, 120}, ZRPunchCardItemView::kPlain);
    v->setAnimatedFrame({100, 200, 178, 240}, 1.0);
    advance(0.5);
    // Halfway through, x is half of 100 and the height is (120 + 240) / 2 = 180. The tolerances
    // allow for time advancing in refresh steps.
    EXPECT_NEAR(v->frame().x(), 50, 1.5);
    EXPECT_NEAR(v->frame().height(), 180, 2);
    advance(0.6);
    EXPECT_EQ(v->frame(), phone::Rect(100, 200, 178, 240));
    EXPECT_FALSE(v->isAnimating());
    ASSERT_TRUE(v->cardView()->image());
    // The picture is drawn for the final size: 174 points wide at scale 2, times two pixels per
    // point.
    EXPECT_EQ(v->cardView()->image()->pixelWidth(), 2 * 174);

    v->setAnimatedFrame({0, 0, 89, 120}, 0);
    // A little more than one refresh at 60 per second; even a zero duration needs that one step to
    // take effect.
    advance(1.0 / 60 + 0.001);
    EXPECT_EQ(v->frame(), phone::Rect(0, 0, 89, 120));
}

TEST_F(PunchCardItemTest, AClosedItemIsFreedWhileItsFrameStillAnimates) {
    // Only a weak reference outlives the block, so an animation of the item or of its label that
    // kept its view alive would show here. Both still have almost five seconds to run.
    std::weak_ptr<ZRPunchCardItemView> weak;
    {
        auto v = item({0, 0, 89, 120}, ZRPunchCardItemView::kPlain);
        v->setAnimatedFrame({0, 0, 178, 240}, 5);
        v->titleLabel()->setAnimatedFrame({0, 0, 10, 10}, 5);
        advance(0.1);
        weak = v;
        v->removeFromSuperview();
    }
    phone::UiState::shared().reset();
    EXPECT_TRUE(weak.expired());
    advance(1);  // the links were invalidated: nothing runs into the freed item
}

TEST_F(PunchCardItemTest, KeypadTakesTouchesOnThePunchButtonAboveItsTopEdge) {
    auto keyboard = std::make_shared<ZRPunchCardKeyboardView>(phone::Rect(0, 400, 375, 267));
    // In the keypad's coordinates the button reaches from y -32 to 32, so half of it lies outside
    // the keypad's bounds.
    auto button = std::make_shared<phone::Button>(phone::Rect(291, -32, 64, 64));
    int pressed = 0;
    button->addAction(phone::ControlEventTouchUpInside, [&](phone::Control&) { ++pressed; });
    keyboard->addSubview(button);
    keyboard->punchButton = button.get();
    home->view()->addSubview(keyboard);
    EXPECT_TRUE(keyboard->pointInside({320, -20}));   // the button's upper half
    EXPECT_FALSE(keyboard->pointInside({100, -20}));  // beside it: outside, as any view
    EXPECT_TRUE(keyboard->pointInside({100, 20}));
    // With the keypad's top at 400, this point is (320, -15) in its coordinates: above the edge,
    // yet on the button.
    window->touchDown(0, {320, 385});
    advance(0.05);
    window->touchUp(0, {320, 385});
    advance(0);
    EXPECT_EQ(pressed, 1);
}

}  // namespace
