// Gesture recognisers driven by synthetic touches through the window.
#include <cmath>

#include <gmock/gmock.h>

#include "phone/ui/Button.h"
#include "phone/ui/LongPressGestureRecognizer.h"
#include "phone/ui/PanGestureRecognizer.h"
#include "phone/ui/PinchGestureRecognizer.h"
#include "phone/ui/RotationGestureRecognizer.h"
#include "phone/ui/SwipeGestureRecognizer.h"
#include "phone/ui/TapGestureRecognizer.h"
#include "UIFixture.h"

using namespace phone;
using S = GestureRecognizerState;

namespace {

// A view that logs the touch phases it receives.
class TouchLog : public View {
public:
    using View::View;
    // Gets one entry per call, not per touch, so two touches delivered together would add a single
    // name.
    std::vector<std::string> phases;
    void touchesBegan(const TouchSet&, const Event*) override { phases.push_back("began"); }
    void touchesMoved(const TouchSet&, const Event*) override { phases.push_back("moved"); }
    void touchesEnded(const TouchSet&, const Event*) override { phases.push_back("ended"); }
    void touchesCancelled(const TouchSet&, const Event*) override { phases.push_back("cancelled"); }
};

class GestureTest : public phone::testing::UiScreensTest {
protected:
    // The view starts at (50, 50), so the window point (100, 100) is (50, 50) inside it. The base
    // set-up has to run first because it provides the window.
    void SetUp() override {
        UiScreensTest::SetUp();
        target = std::make_shared<TouchLog>(Rect{50, 50, 200, 200});
        window->addSubview(target);
    }
    // Makes a recogniser whose first callback records its state on each report, and adds it to the
    // target view. With a null vector nothing is recorded; a given vector must outlive the
    // reports. Callbacks added later through addTarget run after this one.
    template <class G>
    std::shared_ptr<G> attach(std::vector<S>* states = nullptr) {
        auto g = std::make_shared<G>([states](GestureRecognizer& r) {
            if (states) states->push_back(r.state());
        });
        addGestureRecognizer(*target, g);
        return g;
    }
    // Moves on a straight line in even steps, advancing the clock before each one so that
    // velocities come out right. The lift is at the last point with no time added. The step count
    // must be above zero.
    void drag(Point from, Point to, double seconds, int steps = 10) {
        window->touchDown(0, from);
        for (int i = 1; i <= steps; ++i) {
            advance(seconds / steps);
            // The conversion to double keeps i / steps from becoming an integer division, which
            // would give 0 until the last step.
            window->touchMove(0, from + (to - from) * (double(i) / steps));
        }
        window->touchUp(0, to);
    }
    std::shared_ptr<TouchLog> target;
};

TEST_F(GestureTest, TapCountsAndTakesTheTouchFromTheView) {
    int single = 0, dbl = 0;
    auto one = attach<TapGestureRecognizer>();
    one->addTarget([&](GestureRecognizer&) { ++single; });
    auto two = attach<TapGestureRecognizer>();
    two->setNumberOfTapsRequired(2);
    two->addTarget([&](GestureRecognizer&) { ++dbl; });
    // Without this the single tap would fire on the first lift, before it is known whether a
    // second tap follows.
    one->requireGestureRecognizerToFail(two);

    tap({100, 100});
    EXPECT_EQ(single, 0);  // waits for the double tap to fail
    advance(TapGestureRecognizer::kMaximumTapInterval + 0.01);
    EXPECT_EQ(single, 1);
    EXPECT_EQ(one->state(), S::Possible);  // reset after recognising
    // The single tap recognised only after the finger had been lifted, so the view saw a complete
    // touch and nothing was left to cancel.
    EXPECT_THAT(target->phases, ::testing::ElementsAre("began", "ended"));

    advance(1);
    tap({100, 100});
    advance(0.1);
    // A second tap 0.1 s later and a few points away still belongs to the first.
    tap({104, 102});
    EXPECT_EQ(dbl, 1);
    advance(1);
    EXPECT_EQ(single, 1);  // the double tap won: the single one failed
    // The second tap's touch was taken when the double tap recognised.
    EXPECT_EQ(target->phases.back(), "cancelled");
}

TEST_F(GestureTest, TapFailsOnMovementOrSlowSecondTap) {
    int count = 0;
    auto g = attach<TapGestureRecognizer>();
    g->addTarget([&](GestureRecognizer&) { ++count; });
    // The finger is lifted after 0.2 s but 30 points from where it went down, which is too far for
    // a tap.
    drag({100, 100}, {130, 100}, 0.2);
    EXPECT_EQ(count, 0);

    g->setNumberOfTapsRequired(2);
    // The pause separates the failed drag from the taps that follow.
    advance(1);
    tap({100, 100});
    // Half a second is too long between two taps. The late tap does not complete a pair but starts
    // a new one, which the third tap, 0.1 s later, completes.
    advance(0.5);
    tap({100, 100});
    EXPECT_EQ(count, 0);
    g->setCancelsTouchesInView(false);
    advance(0.1);
    tap({100, 100});
    EXPECT_EQ(count, 1);
    EXPECT_EQ(target->phases.back(), "ended");  // not taken
}

TEST_F(GestureTest, LongPressBeginsAfterTheMinimumDurationOnTheClock) {
    std::vector<S> states;
    auto g = attach<LongPressGestureRecognizer>(&states);
    window->touchDown(0, {100, 100});
    advance(0.49);
    EXPECT_TRUE(states.empty());
    // The total is now 0.51 s, past the half second that 0.49 s fell short of. No touch event
    // arrives here, so the clock alone begins the press.
    advance(0.02);
    EXPECT_EQ(states, std::vector<S>{S::Began});
    // Once the press has begun, movement is reported as a change and no longer makes it fail.
    window->touchMove(0, {120, 100});
    window->touchUp(0, {120, 100});
    EXPECT_EQ(states, (std::vector<S>{S::Began, S::Changed, S::Ended}));
    EXPECT_EQ(target->phases.back(), "cancelled");

    states.clear();
    window->touchDown(0, {100, 100});
    advance(0.3);
    window->touchUp(0, {100, 100});
    advance(1);
    EXPECT_TRUE(states.empty());  // lifted too early
    window->touchDown(0, {100, 100});
    advance(0.1);
    // The same kind of movement before the minimum duration ends the attempt, so the second that
    // follows brings no press.
    window->touchMove(0, {100, 130});  // moved too far
    advance(1);
    window->touchUp(0, {100, 130});
    EXPECT_TRUE(states.empty());
}

TEST_F(GestureTest, PanReportsTranslationVelocityAndRebases) {
    std::vector<S> states;
    std::vector<Point> translations;
    auto g = attach<PanGestureRecognizer>(&states);
    g->addTarget([&](GestureRecognizer& r) {
        auto& p = static_cast<PanGestureRecognizer&>(r);
        translations.push_back(p.translationInView(target.get()));
    });
    Point velocity;
    g->addTarget([&](GestureRecognizer& r) {
        // Read only at the end, so the value is the one at the lift and not one from the middle of
        // the drag.
        if (r.state() == S::Ended) velocity = static_cast<PanGestureRecognizer&>(r).velocityInView(nullptr);
    });
    drag({60, 60}, {160, 110}, 0.5);
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states.front(), S::Began);
    EXPECT_EQ(states.back(), S::Ended);
    // The translation counts from the touch down: the full 100 points are there, including those
    // that were needed before the pan began.
    EXPECT_NEAR(translations.back().x, 100, 1e-9);
    EXPECT_NEAR(translations.back().y, 50, 1e-9);
    EXPECT_NEAR(velocity.x, 200, 1);  // 100 points in 0.5 s
    EXPECT_NEAR(velocity.y, 100, 1);
    // The finger lifts at (160, 110) in the window, which is (110, 60) in the view at (50, 50).
    EXPECT_EQ(g->locationInView(target.get()), (Point{110, 60}));

    // Resetting the translation in every callback reports each step on its own.
    translations.clear();
    // Added last, so the callback above stores the translation before this one sets it back to
    // zero. In the other order only zeros would be stored.
    g->addTarget([&](GestureRecognizer& r) { static_cast<PanGestureRecognizer&>(r).setTranslation({}, nullptr); });
    drag({60, 60}, {160, 60}, 0.5);
    ASSERT_GE(translations.size(), 3u);
    // Ten steps cover 100 points, so each report is 10. The first one is 10 as well, so the pan
    // begins with the very first step. The last entry is the lift and is checked separately.
    for (size_t i = 0; i + 1 < translations.size(); ++i) EXPECT_NEAR(translations[i].x, 10, 1e-9);
    EXPECT_EQ(translations.back().x, 0);  // the lift itself does not move

    // No movement is no pan.
    states.clear();
    tap({100, 100});
    EXPECT_TRUE(states.empty());
}

TEST_F(GestureTest, PinchAndRotationFromTwoTouches) {
    // By default the view takes only its first touch, and both recognisers need two.
    target->setMultipleTouchEnabled(true);
    std::vector<double> scales, rotations;
    auto pinch = attach<PinchGestureRecognizer>();
    pinch->addTarget([&](GestureRecognizer& r) { scales.push_back(static_cast<PinchGestureRecognizer&>(r).scale()); });
    auto rot = attach<RotationGestureRecognizer>();
    rot->addTarget([&](GestureRecognizer& r) { rotations.push_back(static_cast<RotationGestureRecognizer&>(r).rotation()); });
    // Two recognisers on one view normally exclude each other. Allowing exactly the pinch lets
    // both report from the same pair of fingers.
    rot->setShouldRecognizeSimultaneously([&](GestureRecognizer& o) { return &o == pinch.get(); });

    // Two fingers 40 points apart move to 80 apart while turning a quarter turn clockwise.
    Point c{150, 150};
    window->sendTouches({{0, c + Point{-20, 0}, TouchPhase::Began}, {1, c + Point{20, 0}, TouchPhase::Began}});
    for (int i = 1; i <= 10; ++i) {
        advance(0.02);
        // The angle goes to a quarter turn while the radius grows from 20 to 40. At i = 10 the
        // fingers are at (150, 110) and (150, 190), 80 points apart. The y axis points down, so a
        // growing angle turns clockwise.
        double a = M_PI / 2 * i / 10, r = 20 + 20.0 * i / 10;
        Point d{r * std::cos(a), r * std::sin(a)};
        window->sendTouches({{0, c - d, TouchPhase::Moved}, {1, c + d, TouchPhase::Moved}});
    }
    EXPECT_EQ(pinch->state(), S::Changed);
    EXPECT_EQ(rot->state(), S::Changed);
    EXPECT_GT(pinch->velocity(), 0);
    // Both fingers lift where they last were, so the final scale and rotation are those of the
    // last move.
    window->sendTouches({{0, window->touchForFinger(0)->location, TouchPhase::Ended},
                         {1, window->touchForFinger(1)->location, TouchPhase::Ended}});
    ASSERT_FALSE(scales.empty());
    ASSERT_FALSE(rotations.empty());
    EXPECT_NEAR(scales.back(), 2.0, 1e-9);
    EXPECT_NEAR(rotations.back(), M_PI / 2, 1e-9);

    // setScale(1) after each callback makes the scales multiply up to the whole.
    scales.clear();
    // Runs after the callback that stores the scale, so each stored value is relative to the
    // previous report.
    pinch->addTarget([](GestureRecognizer& r) { static_cast<PinchGestureRecognizer&>(r).setScale(1); });
    window->sendTouches({{0, {130, 150}, TouchPhase::Began}, {1, {170, 150}, TouchPhase::Began}});
    for (int i = 1; i <= 4; ++i) {
        advance(0.02);
        // The distance grows from 40 to 50, 60, 70 and 80, so reports on every move give 1.25,
        // 1.2, 1.167 and 1.143, whose product is 2.
        window->sendTouches({{0, {130.0 - 5 * i, 150}, TouchPhase::Moved}, {1, {170.0 + 5 * i, 150}, TouchPhase::Moved}});
    }
    double product = 1;
    for (double s : scales) product *= s;
    EXPECT_NEAR(product, 80.0 / 40.0, 1e-9);
}

TEST_F(GestureTest, SwipeDirectionsAndTheDelegateHooks) {
    // The direction is a bit mask, so one row can allow both up and down.
    struct Table { unsigned direction; Point to; bool recognised; };
    const Table cases[] = {
        {SwipeDirectionLeft, {40, 150}, true},
        {SwipeDirectionLeft, {240, 150}, false},
        {SwipeDirectionUp | SwipeDirectionDown, {140, 240}, true},
        {SwipeDirectionRight, {200, 230}, false},  // too far off the axis
    };
    for (const auto& c : cases) {
        int n = 0;
        auto g = attach<SwipeGestureRecognizer>();
        g->setDirection(c.direction);
        g->addTarget([&](GestureRecognizer&) { ++n; });
        drag({140, 150}, c.to, 0.2);
        // Comparing with exactly 1 also catches a swipe that is reported twice.
        EXPECT_EQ(n == 1, c.recognised) << c.direction;
        // The callback refers to n, which ends with this round, and a recogniser left behind would
        // also take part in the next drag.
        removeGestureRecognizer(*target, g.get());
        advance(1);
    }

    // shouldReceiveTouch keeps a sub-rectangle out; shouldBegin refuses.
    struct Hooks : GestureRecognizerDelegate {
        bool begin = true;
        bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return begin; }
        bool gestureRecognizerShouldReceiveTouch(GestureRecognizer& r, const Touch& t) override {
            // The limit is in the view's own coordinates: window y 70 is 20 there and refused, 150
            // is 100 and accepted.
            return t.locationInView(r.view()).y > 50;
        }
    } hooks;
    int taps = 0;
    auto g = attach<TapGestureRecognizer>();
    g->setDelegate(&hooks);
    g->addTarget([&](GestureRecognizer&) { ++taps; });
    tap({100, 70});  // y 20 in the view: ignored
    advance(1);
    tap({100, 150});
    advance(1);
    hooks.begin = false;
    tap({100, 150});
    // Of three taps the first was kept out by its position and the third was refused at the start.
    EXPECT_EQ(taps, 1);
    // The hooks are a local object, while the recogniser stays on the fixture's view after this
    // function, so the link is cut first.
    g->setDelegate(nullptr);
}

TEST_F(GestureTest, AViewUnderAnAnimationWithoutInteractionIsNotHit) {
    int taps = 0;
    auto g = attach<TapGestureRecognizer>();
    g->addTarget([&](GestureRecognizer&) { ++taps; });
    // The target's alpha is not zero, so it is the running animation that keeps the touch away.
    animateWithDuration(1, [&] { target->setAlpha(0.5); });
    tap({100, 100});
    EXPECT_EQ(taps, 0);
    advance(1);
    // With this option the view can be touched while it is still animating, so the tap right after
    // it counts.
    animateWithDuration(1, 0, AnimationOptionAllowUserInteraction, [&] { target->setAlpha(1); });
    tap({100, 100});
    EXPECT_EQ(taps, 1);
}

TEST_F(GestureTest, AControlsTapWinsOverASingleTapAboveItButNotOverOthers) {
    int taps = 0, doubles = 0, presses = 0;
    auto single = attach<TapGestureRecognizer>();
    single->addTarget([&](GestureRecognizer&) { ++taps; });
    auto dbl = attach<TapGestureRecognizer>();
    dbl->setNumberOfTapsRequired(2);
    dbl->addTarget([&](GestureRecognizer&) { ++doubles; });
    // Lies at (60, 60) to (140, 100) in the window, so (70, 80) is on the button and also within
    // the view that carries the recognisers.
    auto button = std::make_shared<Button>(Rect{10, 10, 80, 40});
    button->addAction(ControlEventTouchUpInside, [&](Control&) { ++presses; });
    target->addSubview(button);

    tap({70, 80});  // on the button
    advance(1);
    EXPECT_EQ(presses, 1);
    // The full second that passed rules out a single tap that is merely late.
    EXPECT_EQ(taps, 0);
    tap({70, 80});
    advance(0.1);
    tap({70, 80});
    EXPECT_EQ(doubles, 1);  // a double tap above the control still recognises
    advance(1);
    button->setEnabled(false);
    tap({70, 80});  // a disabled control is not hit: the view's tap gets it
    advance(1);
    EXPECT_EQ(taps, 1);
}

TEST_F(GestureTest, ViewsAndRecognisersChooseThroughTheirHooksWhoYieldsToWhom) {
    // A view that is no control keeps its taps; a long press that yields like a single tap.
    class Keeper : public View {
    public:
        using View::View;
        // Gives a plain view the protection that controls have against taps recognised further up.
        bool keepsTapsFromAncestorRecognizers() const override { return true; }
    };
    class YieldingPress : public LongPressGestureRecognizer {
    public:
        using LongPressGestureRecognizer::LongPressGestureRecognizer;
        // Makes a long press step back below such views, although it is not a tap.
        bool yieldsToControls() const override { return true; }
    };
    std::vector<S> yielding, plain;
    auto press = std::make_shared<YieldingPress>([&](GestureRecognizer& r) { yielding.push_back(r.state()); });
    addGestureRecognizer(*target, press);
    // The comparison case: an ordinary long press on the same view without the hook.
    attach<LongPressGestureRecognizer>(&plain);
    auto keeper = std::make_shared<Keeper>(Rect{10, 10, 80, 40});
    target->addSubview(keeper);
    bool keeperOwnPress = false;
    auto own = std::make_shared<YieldingPress>([&](GestureRecognizer&) { keeperOwnPress = true; });
    // The keeper's press and the plain one above it recognise during the same touch, so one of
    // them has to allow the other.
    own->setShouldRecognizeSimultaneously([](GestureRecognizer&) { return true; });
    addGestureRecognizer(*keeper, own);

    window->touchDown(0, {70, 80});  // in the keeper
    // One second is well past the half second a long press needs, so every press that received the
    // touch has begun.
    advance(1);
    window->touchUp(0, {70, 80});
    EXPECT_TRUE(yielding.empty()) << "the yielding recogniser above the keeper gets no touch";
    EXPECT_TRUE(keeperOwnPress) << "the keeper's own recognisers still do";
    EXPECT_FALSE(plain.empty()) << "a recogniser that does not yield still recognises";
}

TEST_F(GestureTest, AViewWithoutMultipleTouchGetsOnlyTheFirstTouch) {
    // Both fingers arrive in one batch. The second is left out for its whole life, so its end is
    // not delivered either.
    window->sendTouches({{0, {100, 100}, TouchPhase::Began}, {1, {150, 150}, TouchPhase::Began}});
    window->sendTouches({{0, {100, 100}, TouchPhase::Ended}, {1, {150, 150}, TouchPhase::Ended}});
    EXPECT_EQ(target->phases, (std::vector<std::string>{"began", "ended"}));
    target->phases.clear();
    target->setMultipleTouchEnabled(true);
    // Sent as two separate touch downs, so each reaches the view in its own call and the log shows
    // two entries.
    window->touchDown(0, {100, 100});
    window->touchDown(1, {150, 150});
    EXPECT_EQ(target->phases, (std::vector<std::string>{"began", "began"}));
}

}  // namespace
