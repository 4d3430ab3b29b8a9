// View animations, keyed layer animations and springs stepped on the virtual clock.
#include <cmath>

#include <gmock/gmock.h>

#include "phone/foundation/Error.h"
#include "phone/ui/BasicAnimation.h"
#include "phone/ui/LayerValueMath.h"
#include "phone/ui/ShapeLayer.h"
#include "phone/ui/SpringAnimation.h"
#include "phone/ui/Transaction.h"
#include "UIErrorAssertions.h"
#include "UIFixture.h"

using namespace phone;

namespace {

class AnimationTest : public phone::testing::UiScreensTest {
protected:
    // std::get throws when the value is not a double, so this works for number key paths such as
    // opacity. Tests read a position or a colour with std::get of its own type.
    double shown(const std::shared_ptr<Layer>& l, const char* key) {
        return std::get<double>(l->presentationValueForKeyPath(key));
    }
};

TEST_F(AnimationTest, ViewAnimationJumpsTheModelAndInterpolatesWhatIsShown) {
    auto v = addView({0, 0, 100, 100});
    std::vector<bool> completions;
    animateWithDuration(1, 0, AnimationOptionCurveLinear,
                        [&] {
                            v->setAlpha(0);
                            v->setFrame({100, 0, 100, 100});
                        },
                        [&](bool f) { completions.push_back(f); });
    EXPECT_EQ(v->alpha(), 0);  // the model is at the end at once
    EXPECT_EQ(v->frame().x(), 100);
    // Steps the driver with no time passed: what is shown is still the start, 1, although the
    // model already says 0.
    AnimationDriver::shared().update();
    EXPECT_DOUBLE_EQ(shown(v->layer(), "opacity"), 1);
    advance(0.5);
    EXPECT_NEAR(shown(v->layer(), "opacity"), 0.5, 1e-9);
    // The position is the centre of the view. It goes from x 50 to x 150, so half way it is at
    // 100, while the left edge is at 50.
    EXPECT_NEAR(std::get<Point>(v->layer()->presentationValueForKeyPath("position")).x, 100, 1e-9);
    advance(0.5);
    // Runs what the last step posted, so the completion has been delivered before it is checked.
    RunLoop::main().runPending();
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_FALSE(v->layer()->hasPresentationValues());
    advance(2);
    EXPECT_EQ(completions.size(), 1u);  // once
}

TEST_F(AnimationTest, DelayCurveAndReplacementAndBeginFromCurrentState) {
    auto v = addView({0, 0, 100, 100});
    std::vector<bool> first, second;
    // The delay of 0.5 s comes before the 1 s of movement. At 0.4 s nothing has moved, and at 1.0
    // s the movement is 0.5 s old.
    animateWithDuration(1, 0.5, AnimationOptionCurveEaseIn, [&] { v->setAlpha(0); }, [&](bool f) { first.push_back(f); });
    advance(0.4);
    EXPECT_DOUBLE_EQ(shown(v->layer(), "opacity"), 1);  // still waiting
    advance(0.6);  // half way in time, less than half by an ease-in
    double mid = shown(v->layer(), "opacity");
    EXPECT_GT(mid, 0.5);
    EXPECT_LT(mid, 1);

    // The model already holds 0 from the first animation. Beginning from the current state makes
    // the new one start at the opacity on screen, mid, which the check after the update confirms.
    animateWithDuration(1, 0, AnimationOptionBeginFromCurrentState | AnimationOptionCurveLinear,
                        [&] { v->setAlpha(1); }, [&](bool f) { second.push_back(f); });
    RunLoop::main().runPending();
    EXPECT_EQ(first, std::vector<bool>{false});  // replaced before its end
    AnimationDriver::shared().update();
    EXPECT_NEAR(shown(v->layer(), "opacity"), mid, 1e-9);  // no jump
    // The extra 0.01 s carries the clock past the end even if the added steps round slightly low.
    advance(1.01);
    EXPECT_EQ(second, std::vector<bool>{true});
}

// Within a block, what performWithoutAnimation sets is the new start of that property only: the
// frame set there jumps, the opacity set there and again after animates from the middle value,
// and the background set by the block alone animates from its value before the block.
TEST_F(AnimationTest, ChangesWithoutAnimationInABlockMoveOnlyTheirOwnStart) {
    auto v = addView({0, 0, 100, 100});
    v->setBackgroundColor(Color(0, 0, 0, 1));
    animateWithDuration(1, 0, AnimationOptionCurveLinear, [&] {
        performWithoutAnimation([&] {
            v->setAlpha(0.5);
            v->setFrame({50, 0, 100, 100});
        });
        v->setAlpha(0);
        v->setBackgroundColor(Color(1, 1, 1, 1));
    });
    advance(0.5);
    // A frame change shows up as the keys position and bounds. With neither animated, the frame
    // has jumped, and its centre is 50 + 50 = 100 from the start.
    EXPECT_FALSE(v->layer()->animationForKey("position"));
    EXPECT_FALSE(v->layer()->animationForKey("bounds"));
    EXPECT_NEAR(std::get<Point>(v->layer()->presentationValueForKeyPath("position")).x, 100, 1e-9);
    // The opacity runs from the 0.5 set without animation down to 0, so half way it is 0.25.
    // Starting from the 1 before the block would give 0.5 instead.
    EXPECT_NEAR(shown(v->layer(), "opacity"), 0.25, 1e-9);
    EXPECT_NEAR(std::get<Color>(v->layer()->presentationValueForKeyPath("backgroundColor")).red, 0.5, 1e-6);
}

TEST_F(AnimationTest, NothingToAnimateStillCompletesOnTimeAndDisabledActionsJump) {
    auto v = addView({0, 0, 10, 10});
    int done = 0;
    // Adding the flag counts only completions that report true. The end is due at 0.2 + 0.3 = 0.5
    // s, so 0.49 is too early and 0.51 is late enough.
    animateWithDuration(0.3, 0.2, 0, [] {}, [&](bool f) { done += f; });
    advance(0.49);
    EXPECT_EQ(done, 0);
    advance(0.02);
    EXPECT_EQ(done, 1);

    Transaction::begin();
    // With actions disabled the opacity takes its value at once. The completion needs only the run
    // loop and no step of the clock, though the duration is 1 s.
    Transaction::setDisableActions(true);
    animateWithDuration(1, [&] { v->setAlpha(0.2); }, [&](bool) { ++done; });
    Transaction::commit();
    EXPECT_FALSE(v->layer()->hasPresentationValues());
    RunLoop::main().runPending();
    EXPECT_EQ(done, 2);

    // A view in no window takes its values and completes.
    auto loose = std::make_shared<View>(Rect{0, 0, 10, 10});
    animateWithDuration(1, [&] { loose->setAlpha(0); }, [&](bool) { ++done; });
    EXPECT_FALSE(loose->layer()->hasPresentationValues());
    advance(1.01);
    EXPECT_EQ(done, 3);
}

TEST_F(AnimationTest, KeyedLayerAnimationValuesAtStartHalfAndEnd) {
    // Each case holds a key path, both ends and the value expected half way under linear timing.
    // New cases must keep from, to and half of the same type.
    struct Case { const char* key; LayerValue from, to, half; };
    const Case cases[] = {
        {"opacity", 1.0, 0.0, 0.5},
        {"position", Point{0, 0}, Point{100, 50}, Point{50, 25}},
        {"transform.rotation", 0.0, M_PI, M_PI / 2},
        {"transform.scale", 1.0, 2.0, 1.5},
    };
    for (const auto& c : cases) {
        auto layer = std::make_shared<Layer>();
        layer->setBounds({0, 0, 10, 10});
        auto a = BasicAnimation::create(c.key);
        a->fromValue = c.from;
        a->toValue = c.to;
        a->duration = 2;
        a->timingFunction = TimingFunction::linear();
        std::vector<bool> stops;
        int starts = 0;
        a->onStart = [&] { ++starts; };
        a->onStop = [&](bool f) { stops.push_back(f); };
        // Read before the animation is added, because the layer has to fall back to this value at
        // the end and not to toValue: the rotation ends its run at pi, yet the model was never
        // changed.
        LayerValue model = layer->valueForKeyPath(c.key);
        layer->addAnimation(a, "k");
        EXPECT_EQ(starts, 0);  // posted, never inside addAnimation
        RunLoop::main().runPending();
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(layer->presentationValueForKeyPath(c.key), c.from) << c.key;
        advance(1);
        auto h = layer->presentationValueForKeyPath(c.key);
        // Splitting a value into its components lets one loop compare plain numbers and points
        // alike.
        auto hc = phone::layerValueComponents(h), ec = phone::layerValueComponents(c.half);
        for (size_t i = 0; i < hc.size(); ++i) EXPECT_NEAR(hc[i], ec[i], 1e-9) << c.key;
        advance(1);
        RunLoop::main().runPending();
        EXPECT_EQ(stops, std::vector<bool>{true}) << c.key;
        EXPECT_EQ(layer->presentationValueForKeyPath(c.key), model) << c.key;  // removed on completion
        EXPECT_TRUE(layer->animationKeys().empty());
    }
}

// The run takes 2 s, one out and one back. At 1 s it shows 0.2 + 0.6 = 0.8, at 1.5 s it has come
// back half way to 0.5, and at 2 s it is at 0.2 again.
TEST_F(AnimationTest, StrokeEndByValueAutoreversesAndHoldsWhenNotRemoved) {
    auto shape = std::make_shared<ShapeLayer>();
    shape->setStrokeEnd(0.2);
    auto a = BasicAnimation::create("strokeEnd");
    a->byValue = 0.6;  // from what is shown (0.2) to 0.8
    a->duration = 1;
    a->timingFunction = TimingFunction::linear();
    a->autoreverses = true;
    // Keeping the animation and filling forwards holds its last value on screen. onStop is still
    // called at the end, while the key "draw" stays on the layer.
    a->removedOnCompletion = false;
    a->fillMode = FillMode::Forwards;
    bool stopped = false;
    a->onStop = [&](bool f) { stopped = f; };
    shape->addAnimation(a, "draw");
    advance(1);
    EXPECT_NEAR(shown(shape, "strokeEnd"), 0.8, 1e-9);
    advance(0.5);
    EXPECT_NEAR(shown(shape, "strokeEnd"), 0.5, 1e-9);
    advance(0.5);
    RunLoop::main().runPending();
    EXPECT_TRUE(stopped);
    EXPECT_NEAR(shown(shape, "strokeEnd"), 0.2, 1e-9);  // back where it began, and held
    EXPECT_EQ(shape->animationKeys(), std::vector<std::string>{"draw"});
}

TEST_F(AnimationTest, RepeatForeverUntilRemovedByKey) {
    auto layer = std::make_shared<Layer>();
    auto spin = BasicAnimation::create("transform.rotation");
    spin->fromValue = 0.0;
    spin->toValue = 2 * M_PI;
    spin->duration = 1;
    spin->timingFunction = TimingFunction::linear();
    spin->repeatCount = BasicAnimation::kRepeatForever;
    spin->removedOnCompletion = false;
    std::vector<bool> stops;
    spin->onStop = [&](bool f) { stops.push_back(f); };
    layer->addAnimation(spin, "rotate");
    // After 100 full turns a quarter of a turn remains, which is pi / 2. Each round starts again
    // from 0, so the shown angle does not grow with the number of rounds.
    advance(100.25);
    EXPECT_NEAR(shown(layer, "transform.rotation"), M_PI / 2, 1e-6);
    EXPECT_TRUE(stops.empty());
    // An endless animation has no end of its own, so removal stops it and onStop reports false.
    // The shown rotation then falls back to the model, 0.
    layer->removeAnimationForKey("rotate");
    EXPECT_TRUE(stops.empty());  // posted
    RunLoop::main().runPending();
    EXPECT_EQ(stops, std::vector<bool>{false});
    EXPECT_NEAR(shown(layer, "transform.rotation"), 0, 1e-12);
    // The driver is shared, so this also requires that no other layer still has a run in progress.
    EXPECT_EQ(AnimationDriver::shared().runCount(), 0u);

    // The unknown key path is accepted by create and rejected by addAnimation, which must leave
    // nothing behind under the key.
    auto bad = BasicAnimation::create("no.such.key");
    bad->toValue = 1.0;
    EXPECT_UI_ERROR(layer->addAnimation(bad, "bad"), UiError::UnknownKeyPath);
    EXPECT_EQ(layer->animationForKey("bad"), nullptr);
}

TEST_F(AnimationTest, SpringOvershootsThenSettlesAtTheTarget) {
    auto layer = std::make_shared<Layer>();
    auto s = SpringAnimation::create("transform.scale");
    s->fromValue = 0.5;
    s->toValue = 1.0;
    s->springBounciness = 20;
    s->springSpeed = 15;
    s->friction = 12;
    bool finished = false;
    s->onStop = [&](bool f) { finished = f; };
    layer->addAnimation(s, "spring");
    // The animation leaves the model alone: it reads 1 while the spring starts from 0.5 on screen.
    EXPECT_DOUBLE_EQ(std::get<double>(layer->valueForKeyPath("transform.scale")), 1.0);
    double peak = 0;
    // No duration is set, so the loop steps frame by frame until onStop reports the end, for at
    // most 120 frames or 2 s. The peak has to be sampled on the way, since the overshoot is gone
    // once the spring has settled.
    for (int i = 0; i < 120 && !finished; ++i) {
        advance(1.0 / 60);
        peak = std::max(peak, shown(layer, "transform.scale"));
        RunLoop::main().runPending();
    }
    EXPECT_GT(peak, 1.01);  // bouncy: it went past the target
    EXPECT_TRUE(finished);
    EXPECT_DOUBLE_EQ(shown(layer, "transform.scale"), 1.0);

    auto calm = SpringAnimation::create("opacity");
    calm->fromValue = 0.0;
    calm->toValue = 1.0;
    calm->springBounciness = 0;
    layer->addAnimation(calm, "calm");
    double most = 0;
    // These 300 frames make 5 s and the loop has no early exit. The spring must therefore also
    // have settled and been removed by then, as the last check requires.
    for (int i = 0; i < 300; ++i) {
        advance(1.0 / 60);
        most = std::max(most, shown(layer, "opacity"));
    }
    EXPECT_LE(most, 1.0);  // critically damped: no overshoot
    EXPECT_TRUE(layer->animationKeys().empty());
}

TEST_F(AnimationTest, AScreenshotShowsTheValuesOnScreenMidAnimation) {
    // White on black makes the red channel alone tell whether the view covers a pixel.
    window->setBackgroundColor(Color::black());
    auto v = addView({0, 0, 100, 100});
    v->setBackgroundColor(Color::white());
    animateWithDuration(1, 0, AnimationOptionCurveLinear, [&] { v->setFrame({200, 0, 100, 100}); });
    advance(0.5);
    // At one pixel per point the coordinates match the window. The model frame already spans x 200
    // to 300, so the dark pixel at 250 proves that the picture uses the values on screen.
    auto img = window->renderImage(1);
    EXPECT_GT(img->pixelColor(150, 50).red, 0.9);  // the view is half way, at x 100..200
    EXPECT_LT(img->pixelColor(50, 50).red, 0.1);
    EXPECT_LT(img->pixelColor(250, 50).red, 0.1);
}

}  // namespace

// A view freed while its animation still blocks touches must not hand that block on to whatever
// comes next: views made afterwards in the same place (the allocator tends to give their layers
// the freed addresses) take touches once the animation's time is up.
TEST_F(AnimationTest, AViewFreedMidAnimationLeavesNoBlockBehind) {
    // Which address the allocator returns is not fixed, so several rounds with eight new views
    // each give the reuse more chances to happen.
    for (int round = 0; round < 4; ++round) {
        {
            auto doomed = addView({0, 0, 100, 100});
            // No options are given, and the two checks below make sure that touches really are
            // blocked. Without that the rest of the test would pass without proving anything.
            animateWithDuration(1, [&] { doomed->setAlpha(0.5); }, nullptr);
            ASSERT_TRUE(isUserInteractionBlockedByAnimation(*doomed));
            ASSERT_EQ(window->viewForTouchAt({50, 50}), nullptr);
            // Takes the view out of the window, and the end of this scope drops the local pointer,
            // both before the clock moves on. The animation's time therefore runs out after the
            // view has left.
            doomed->removeFromSuperview();
        }
        // Goes past the 1 s of the animation, so a block still found below could only be a
        // leftover.
        advance(1.5);
        for (int i = 0; i < 8; ++i) {
            auto next = addView({0, 0, 100, 100});
            EXPECT_FALSE(isUserInteractionBlockedByAnimation(*next)) << "round " << round << " view " << i;
            EXPECT_EQ(window->viewForTouchAt({50, 50}), next.get());
            // Removed again so that the next view is the only one under the touch point.
            next->removeFromSuperview();
        }
    }
}
