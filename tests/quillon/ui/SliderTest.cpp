// Check boxes, sliders and loading bars driven by touches in real frames: toggling and its
// report, the value from the finger with its events, a maximum of 0, the progress image cut or
// stretched, the loading bar's directions, and clones.
#include <gtest/gtest.h>

#include <vector>

#include "UIFixture.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/ui/UICheckBox.h"
#include "quillon/ui/UILoadingBar.h"
#include "quillon/ui/UIScale9Sprite.h"
#include "quillon/ui/UISlider.h"

using namespace quillon;
using namespace quillon::ui;
using quillon::testing::kBlack;
using quillon::testing::kBlue;
using quillon::testing::kGreen;
using quillon::testing::kRed;
using quillon::testing::sizeIs;
using quillon::testing::UITest;

namespace {

// Touches are given in scene points and widgets sit at (60, 60), so a 100-point track runs from x
// = 10 to x = 110 and local x is the touch's x minus 10. Values and events are checked right after
// a touch; pixels are read after a further step().
class ControlsTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        image("box.png", 50, 25, "-fill '#ff0000' -draw 'rectangle 0,0 49,24'");
        // The stripe covers the middle of the box, so the pixel at the widget's centre tells
        // whether the cross is shown.
        image("cross.png", 50, 25, "-fill '#00ff00' -draw 'rectangle 20,0 29,24'");
        image("bar.png", 100, 10, "-fill '#0000ff' -draw 'rectangle 0,0 99,9'");
        // Twice as wide as the track and in two colours, so that the cut can be measured in image
        // pixels and seen on screen.
        image("progress.png", 200, 10, "-fill '#ff0000' -draw 'rectangle 0,0 99,9' -fill '#00ff00' -draw 'rectangle 100,0 199,9'");
        image("ball.png", 10, 10, "-fill white -draw 'rectangle 0,0 9,9'");
    }
    // A slider 100 points wide with its left end at x = 10, centred on y = 60.
    Slider* slider() {
        Slider* s = Slider::create();
        s->loadBarTexture(path("bar.png"));
        s->loadProgressBarTexture(path("progress.png"));
        s->loadSlidBallTextureNormal(path("ball.png"));
        s->setPosition(Vec2(60, 60));
        scene->addChild(s);
        step();
        return s;
    }
    // Found by position among the protected children: 1 is the progress image and 2 the ball. The
    // cast below is unchecked, so a change in that order breaks these helpers.
    static Node* ball(Slider* s) { return s->getProtectedChildren().at(2); }
    static Sprite* progressSprite(Slider* s) { return static_cast<Scale9Sprite*>(s->getProtectedChildren().at(1))->getSprite(); }
};

// Collects what a slider reports.
struct SliderLog : Ref {
    // One list for each way of listening, so that the values the three listeners receive for the
    // same touch can be compared.
    std::vector<int> selector, callback, generic;
    void onSelector(Ref*, int e) { selector.push_back(e); }
    void attach(Slider* s) {
        // The cast turns a pointer to a SliderLog method into the listener's member pointer type,
        // which is why the log derives from Ref. The log must outlive its use as the target.
        s->addEventListenerSlider(this, static_cast<Slider::SEL_SlidPercentChangedEvent>(&SliderLog::onSelector));
        s->addEventListener([this](Ref*, Slider::EventType e) { callback.push_back(static_cast<int>(e)); });
        s->addGenericEventListener([this](Ref*, int e) { generic.push_back(e); });
    }
};

}  // namespace

TEST_F(ControlsTest, ACheckBoxTogglesOnEveryClaimedTouchAndReportsAfterTheClick) {
    CheckBox* box = CheckBox::create(path("box.png"), "", path("cross.png"), "", "");
    box->setPosition(Vec2(60, 60));
    scene->addChild(box);
    std::vector<std::string> order;
    box->addClickEventListener([&](Ref*) { order.push_back("click"); });
    box->addGenericEventListener([&](Ref*, int e) { order.push_back("event " + std::to_string(e)); });
    step();
    EXPECT_TRUE(pixelIs(60, 60, kRed));
    // The state is right as soon as the tap ends, but the cross needs another frame before its
    // pixel can be read.
    tap(60, 60);
    EXPECT_TRUE(box->isSelected());
    step();
    EXPECT_TRUE(pixelIs(60, 60, kGreen));
    tap(60, 60);
    EXPECT_FALSE(box->isSelected());
    // Event 0 reports a selected box and 1 an unselected one, each after its click.
    EXPECT_EQ(order, (std::vector<std::string>{"click", "event 0", "click", "event 1"}));

    // Lifted outside: toggled, cancelled, no click.
    order.clear();
    press(60, 60);
    // The box spans x 35 to 85, so this point is outside. Lifting there still toggles and reports,
    // but raises no click; a cancelled touch, tested next, does neither.
    move(110, 110);
    release(110, 110);
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(order, (std::vector<std::string>{"event 0"}));
    order.clear();
    // The list is cleared before this call and must still be empty at the end, so setting the
    // state from code reports nothing.
    box->setSelected(false);
    press(60, 60);
    cancel(60, 60);
    EXPECT_FALSE(box->isSelected());
    EXPECT_TRUE(order.empty());
}

TEST_F(ControlsTest, ACheckBoxScalesItsImagesToItsSizeAndGraysWhenDisabled) {
    CheckBox* box = CheckBox::create(path("box.png"), "", path("cross.png"), "", "");
    box->ignoreContentAdaptWithSize(false);
    box->setContentSize(Size(100, 100));
    box->setSelected(true);
    box->setPosition(Vec2(60, 60));
    scene->addChild(box);
    step();
    Node* background = box->getProtectedChildren().at(0);
    Node* cross = box->getProtectedChildren().at(2);
    // Each axis is scaled by itself: 100 / 50 = 2 across and 100 / 25 = 4 up, so the image's
    // proportions are not kept.
    EXPECT_FLOAT_EQ(background->getScaleX(), 2);
    EXPECT_FLOAT_EQ(background->getScaleY(), 4);
    EXPECT_FLOAT_EQ(cross->getScaleY(), 4);

    box->setEnabled(false);
    step();
    auto* gray = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_UI_GRAY_SCALE);
    EXPECT_EQ(background->getGLProgramState(), gray);
    // Disabling swaps the cross for its disabled counterpart, while the background stays and gets
    // the shared gray program state.
    EXPECT_FALSE(cross->isVisible());
    EXPECT_TRUE(box->getProtectedChildren().at(4)->isVisible());  // the disabled cross
    // The box now spans 10 to 110 and the cross's stripe 50 to 70, so x = 20 shows the background
    // alone: red as gray, 54 or 0x36.
    EXPECT_TRUE(quillon::testing::near(pixel(20, 60), 0x363636FF, 3));
}

TEST_F(ControlsTest, ThePercentIsClampedAndFollowsTheFinger) {
    Slider* s = slider();
    s->setPercent(150);
    EXPECT_EQ(s->getPercent(), 100);
    s->setPercent(-5);
    EXPECT_EQ(s->getPercent(), 0);

    SliderLog log;
    log.attach(s);
    press(35.9f, 60);  // local x 25.9
    // 25.9 of 100 is cut to a whole number, not rounded to 26, and the ball is placed from that
    // number rather than under the finger.
    EXPECT_EQ(s->getPercent(), 25);
    EXPECT_FLOAT_EQ(ball(s)->getPositionX(), 25);
    // Local x is -30 here and 130 in the next move. The slider keeps following a touch it claimed
    // beyond both ends, and the value is clamped.
    move(-20, 60);
    EXPECT_EQ(s->getPercent(), 0);
    move(140, 60);
    EXPECT_EQ(s->getPercent(), 100);
    release(140, 60);
    // The press gives 1 and the lift closes with 2; the 0s between are value changes. The other
    // two listeners get 0 for all five events, so they cannot tell a press from a change.
    EXPECT_EQ(log.callback, (std::vector<int>{1, 0, 0, 0, 2}));
    EXPECT_EQ(log.selector, (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(log.generic, (std::vector<int>{0, 0, 0, 0, 0}));

    log.callback.clear();
    press(60, 60);
    cancel(60, 60);
    // The press moves the value from 100 to 50, yet no 0 is logged: a press is reported as 1
    // alone, and a cancel as 3 instead of 2.
    EXPECT_EQ(log.callback, (std::vector<int>{1, 3}));
    s->addEventListenerSlider(nullptr, nullptr);
}

TEST_F(ControlsTest, AMaximumOfZeroDividesNothing) {
    Slider* s = slider();
    s->setMaxPercent(0);
    s->setPercent(30);
    // The value is clamped to 0..0. The ball's place would be 0 / 0 of the track, so a maximum of
    // 0 has to be caught before the division.
    EXPECT_EQ(s->getPercent(), 0);
    EXPECT_FLOAT_EQ(ball(s)->getPositionX(), 0);
    press(80, 60);
    EXPECT_EQ(s->getPercent(), 0);
    release(80, 60);
    s->setMaxPercent(-10);
    s->setPercent(5);
    // With a negative maximum the lower bound wins: 5 becomes 0, not -10.
    EXPECT_EQ(s->getPercent(), 0);
    step();
    EXPECT_FLOAT_EQ(ball(s)->getPositionX(), 0);
    EXPECT_FLOAT_EQ(progressSprite(s)->getTextureRect().size.width, 0);
}

TEST_F(ControlsTest, TheProgressImageIsCutOrStretched) {
    Slider* s = slider();
    s->setPercent(50);
    step();
    // Half of the image's 200 pixels, not half of the 100-point track.
    EXPECT_FLOAT_EQ(progressSprite(s)->getTextureRect().size.width, 100);
    look("slider-half");
    // Cut, not squeezed: the left (red) half of the image over the left half of the track.
    EXPECT_TRUE(pixelIs(30, 60, kRed));
    EXPECT_TRUE(pixelIs(85, 60, kBlue));

    s->setScale9Enabled(true);
    s->setContentSize(Size(300, 10));
    s->setPercent(30);
    step();
    auto* progress = static_cast<Scale9Sprite*>(s->getProtectedChildren().at(1));
    // When sliced, the progress is resized instead of cut: 30% of 300 is 90, at the full height of
    // 10.
    EXPECT_TRUE(sizeIs(progress->getPreferredSize(), 90, 10));
}

TEST_F(ControlsTest, TheBallGrowsWhilePressedAndASliderCloneKeepsItsMaximumAfterThePercent) {
    Slider* s = slider();
    press(60, 60);
    // The growth is applied to the image inside the ball node, not to the node that carries the
    // position.
    EXPECT_FLOAT_EQ(ball(s)->getChildren().at(0)->getScaleX(), 1.1f);
    release(60, 60);
    EXPECT_FLOAT_EQ(ball(s)->getChildren().at(0)->getScaleX(), 1.0f);

    s->setMaxPercent(200);
    s->setPercent(150);
    auto* copy = dynamic_cast<Slider*>(s->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getMaxPercent(), 200);
    // The copy takes 150 while its maximum is still 100, which clamps it to 100; the maximum of
    // 200 arrives afterwards and does not bring the lost part back.
    EXPECT_EQ(copy->getPercent(), 100);
}

TEST_F(ControlsTest, LoadingBarCutsFromEitherEndOrStretches) {
    image("load.png", 100, 10, "-fill '#ff0000' -draw 'rectangle 0,0 49,9' -fill '#00ff00' -draw 'rectangle 50,0 99,9'");
    LoadingBar* bar = LoadingBar::create();
    bar->setPercent(120);
    EXPECT_EQ(bar->getPercent(), 100);
    bar->setPercent(25);  // before any image: kept
    bar->loadTexture(path("load.png"));
    bar->setPosition(Vec2(60, 60));  // spans 10..110
    scene->addChild(bar);
    step();
    auto* renderer = static_cast<Scale9Sprite*>(bar->getVirtualRenderer());
    Sprite* sprite = renderer->getSprite();
    // The 25 set before loading is applied once the image arrives: 25 of its 100 pixels, drawn
    // from x = 10 to 35. There is no track behind, so x = 50 is black.
    EXPECT_FLOAT_EQ(sprite->getTextureRect().size.width, 25);
    EXPECT_TRUE(pixelIs(20, 60, kRed));
    EXPECT_TRUE(pixelIs(50, 60, kBlack));
    EXPECT_FALSE(bar->isTouchEnabled());

    // From the right: the same cut, mirrored, ending at the right end.
    bar->setDirection(LoadingBar::Direction::RIGHT);
    step();
    EXPECT_TRUE(sprite->isFlippedX());
    // The cut still takes the image's red left part, but mirrored and placed from x = 85 to 110.
    EXPECT_TRUE(pixelIs(100, 60, kRed));
    EXPECT_TRUE(pixelIs(20, 60, kBlack));

    bar->setScale9Enabled(true);
    bar->setContentSize(Size(300, 10));
    bar->setPercent(40);
    step();
    // 40% of 300 is 120. The direction is still RIGHT, so the bar is held at x = 300 and grows
    // towards the left.
    EXPECT_TRUE(sizeIs(renderer->getPreferredSize(), 120, 10));
    EXPECT_FLOAT_EQ(renderer->getPositionX(), 300);  // the right end stays put
    bar->setPercent(-1);
    EXPECT_EQ(bar->getPercent(), 0);
}
