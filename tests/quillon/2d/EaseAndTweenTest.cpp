/*
 * Checks the easing curves first as plain functions of progress, then through the actions that
 * wrap them. The curve tests compare results with fixed numbers, and the dispatcher tests reach
 * the curves through a type number and an optional array of parameters. The action tests feed an
 * ease its progress by hand and read the position or opacity that the inner action sets, so no
 * clock is involved. Where the inner action works on a node, the ease is started on that node
 * before its first update.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "ActionFixture.h"
#include "quillon/2d/QLActionEase.h"
#include "quillon/2d/QLTweenFunction.h"

using namespace quillon;
using quillon::testing::ActionTest;

namespace tf = quillon::tweenfunc;

TEST(TweenFunctions, ValuesAtQuarterHalfAndThreeQuarters) {
    struct Case {
        const char* name;
        std::function<float(float)> curve;
        float at25, at50, at75;
    };
    // In and Out rows of one family mirror each other, Out(t) = 1 - In(1 - t): backEaseIn is
    // 0.18259 at 0.75, so backEaseOut is 0.81741 at 0.25. The back curves leave the range 0 to 1,
    // so negative values and values above 1 belong here.
    const Case cases[] = {
        {"backEaseIn", tf::backEaseIn, -0.064136565f, -0.087697506f, 0.18259031f},
        {"backEaseOut", tf::backEaseOut, 0.8174097f, 1.0876975f, 1.0641365f},
        {"backEaseInOut", tf::backEaseInOut, -0.09968184f, 0.5f, 1.0996819f},
        {"bounceEaseOut", tf::bounceEaseOut, 0.47265625f, 0.765625f, 0.97265625f},
        {"bounceEaseIn", tf::bounceEaseIn, 0.02734375f, 0.234375f, 0.52734375f},
        {"bounceEaseInOut", tf::bounceEaseInOut, 0.1171875f, 0.5f, 0.8828125f},
        {"circEaseInOut", tf::circEaseInOut, 0.0669873f, 0.5f, 0.9330127f},
        {"quintEaseOut", tf::quintEaseOut, 0.7626953f, 0.96875f, 0.99902344f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.curve(0.25f), c.at25, 1e-6) << c.name;
        EXPECT_NEAR(c.curve(0.5f), c.at50, 1e-6) << c.name;
        EXPECT_NEAR(c.curve(0.75f), c.at75, 1e-6) << c.name;
    }
}

TEST(TweenFunctions, EndPointsOfTheExponentialAndElasticCurves) {
    EXPECT_EQ(tf::expoEaseIn(0), 0);
    // The end value is 2^0 - 0.001, so this curve stops just short of 1.
    EXPECT_FLOAT_EQ(tf::expoEaseIn(1), 0.999f);
    EXPECT_EQ(tf::expoEaseOut(0), 0);
    EXPECT_EQ(tf::expoEaseOut(1), 1);
    // The curve starts at half of 2^-10 and ends the same amount below 1, so neither end is exact.
    EXPECT_FLOAT_EQ(tf::expoEaseInOut(0), 0.00048828125f);
    EXPECT_FLOAT_EQ(tf::expoEaseInOut(1), 0.99951172f);
    for (float period : {0.0f, 0.3f, 0.45f}) {
        for (auto curve : {tf::elasticEaseIn, tf::elasticEaseOut, tf::elasticEaseInOut}) {
            EXPECT_EQ(curve(0, period), 0);
            EXPECT_EQ(curve(1, period), 1);
        }
    }
    // At half time the exponential factor is 2^-5 = 0.03125 and the sine is 0.5, which puts the
    // curve 0.015625 below 0 going in and as much above 1 going out.
    EXPECT_NEAR(tf::elasticEaseIn(0.5f, 0.3f), -0.015625013f, 1e-7);
    EXPECT_NEAR(tf::elasticEaseOut(0.5f, 0.3f), 1.015625f, 1e-6);
    EXPECT_NEAR(tf::elasticEaseInOut(0.25f, 0.3f), -0.0078125065f, 1e-7);
    // The in-out curve has a default period of its own. The literal equals 0.3f * 1.5f, one float
    // step above 0.45f, and EXPECT_EQ forgives no such step.
    EXPECT_EQ(tf::elasticEaseInOut(0.3f, 0), tf::elasticEaseInOut(0.3f, 0.45000002f));
}

TEST(TweenFunctions, ElasticWithAPeriodOfZeroStaysFinite) {
    // A zero period would divide by zero; the in and out curves take the default period instead.
    for (float t : {0.1f, 0.5f, 0.9f}) {
        EXPECT_TRUE(std::isfinite(tf::elasticEaseIn(t, 0))) << t;
        EXPECT_TRUE(std::isfinite(tf::elasticEaseOut(t, 0))) << t;
        EXPECT_EQ(tf::elasticEaseOut(t, 0), tf::elasticEaseOut(t, 0.3f));
        // The braces make a vector of one element, a period of 0, and the temporary lives until
        // the call has returned.
        EXPECT_EQ(tf::tweenTo(t, tf::Elastic_EaseIn, std::vector<float>{0}.data()), tf::elasticEaseIn(t, 0.3f));
    }
}

TEST(TweenFunctions, DispatcherFallsBackAndReadsItsParameters) {
    // Types 31 and -2 both give the curve of type 3, while -1 without parameters returns the time
    // unchanged.
    EXPECT_NEAR(tf::tweenTo(0.25f, 31, nullptr), 0.14644662f, 1e-7);
    EXPECT_EQ(tf::tweenTo(0.25f, -2, nullptr), tf::tweenTo(0.25f, 3, nullptr));
    EXPECT_EQ(tf::tweenTo(0.37f, -1, nullptr), 0.37f);
    // The control values 0, 0, 1, 1 sit at the odd indices; reading a 9 would push the result far
    // from the expected 0.352.
    const float custom[8] = {9, 0, 9, 0, 9, 1, 9, 1};
    const float t = 0.4f;
    EXPECT_NEAR(tf::tweenTo(t, -1, custom), 3 * t * t * (1 - t) + t * t * t, 1e-6);
    EXPECT_EQ(tf::tweenTo(0.5f, 22, nullptr), tf::elasticEaseIn(0.5f, 0.3f));
    const float period[1] = {0.5f};
    EXPECT_EQ(tf::tweenTo(0.5f, 22, period), tf::elasticEaseIn(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(tf::bounceProfile(1), 1);
    EXPECT_FLOAT_EQ(tf::easeOut(0.25f, 2), 0.5f);
    EXPECT_FLOAT_EQ(tf::cubicBezier(0, 0, 1, 1, 0.5f), 0.5f);
}

TEST_F(ActionTest, EaseActionsReshapeTheInnerProgress) {
    node->setPosition(0, 0);
    auto* move = MoveBy::create(2, Vec2(100, 0));
    auto* ease = EaseOut::create(move, 2);
    EXPECT_EQ(ease->getInnerAction(), move);
    EXPECT_FLOAT_EQ(ease->getDuration(), 2);
    ease->startWithTarget(node);
    // Rate 2 turns 0.25 into 0.25^(1/2) = 0.5, half of the 100 points; reverse() inverts the rate
    // to 1/2.
    ease->update(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
    auto* reversed = static_cast<EaseOut*>(ease->reverse());
    EXPECT_FLOAT_EQ(reversed->getRate(), 0.5f);
    EXPECT_NE(ease->clone()->getInnerAction(), move);

    node->setPosition(0, 0);
    auto* expo = EaseExponentialIn::create(MoveBy::create(1, Vec2(100, 0)));
    expo->startWithTarget(node);
    expo->update(1);
    EXPECT_NEAR(node->getPositionX(), 99.9f, 1e-3);

    node->setPosition(0, 0);
    auto* back = EaseBackOut::create(MoveBy::create(1, Vec2(100, 0)));
    back->startWithTarget(node);
    back->update(0.5f);
    // The curve is 1.0877 at half time, so the move overshoots its 100 points.
    EXPECT_NEAR(node->getPositionX(), 108.8f, 0.05f);
    back->stop();
    EXPECT_EQ(back->getTarget(), nullptr);
    EXPECT_EQ(back->getInnerAction()->getTarget(), nullptr);
}

// Sine, elastic and bounce eases reverse into the opposite direction, while the quadratic and
// cubic ones keep theirs. A wrong type makes the dynamic_cast null.
TEST_F(ActionTest, EaseReversesFollowTheirFamilies) {
    auto* inner = MoveBy::create(1, Vec2(1, 0));
    EXPECT_NE(dynamic_cast<EaseSineOut*>(EaseSineIn::create(inner)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseQuadraticActionIn*>(EaseQuadraticActionIn::create(inner)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseCubicActionOut*>(EaseCubicActionOut::create(inner)->reverse()), nullptr);
    auto* elastic = dynamic_cast<EaseElasticIn*>(EaseElasticOut::create(inner)->reverse());
    ASSERT_NE(elastic, nullptr);
    EXPECT_FLOAT_EQ(elastic->getPeriod(), 0.3f);
    EXPECT_NE(dynamic_cast<EaseBounceOut*>(EaseBounceIn::create(inner)->reverse()), nullptr);

    // Bezier values reverse in order; watched through the curve's value at a quarter.
    std::vector<float> seen;
    // Records the progress it is given. Copies share the vector, and reverse() is a plain copy, so
    // a reversed ease shows its own curve with no change from the inner action.
    struct Probe : ActionInterval {
        std::vector<float>* seen;
        void update(float t) override { seen->push_back(t); }
        Probe* clone() const override { auto* p = new Probe(); p->initWithDuration(1); p->seen = seen; p->autorelease(); return p; }
        Probe* reverse() const override { return clone(); }
    };
    auto* probe = new Probe();
    probe->initWithDuration(1);
    probe->seen = &seen;
    probe->autorelease();
    auto* bezier = EaseBezierAction::create(probe);
    bezier->setBezierParams(0, 0.2f, 0.8f, 1);
    bezier->update(0.25f);
    bezier->reverse()->update(0.25f);
    bezier->clone()->update(0.25f);
    ASSERT_EQ(seen.size(), 3u);
    // The forward curve gives 0.2125 at a quarter and the reversed one 0.7875.
    EXPECT_FLOAT_EQ(seen[0], tf::cubicBezier(0, 0.2f, 0.8f, 1, 0.25f));
    EXPECT_FLOAT_EQ(seen[1], tf::cubicBezier(1, 0.8f, 0.2f, 0, 0.25f));
    EXPECT_FLOAT_EQ(seen[2], seen[0]);
}

// At half time the fade asks for about 1.0877 * 255 = 277, which would wrap to 21 in a byte; it
// has to stop at 255.
TEST_F(ActionTest, AnOvershootingEaseNeverWrapsTheOpacity) {
    node->setOpacity(0);
    auto* fade = EaseBackOut::create(FadeTo::create(1, 255));
    fade->startWithTarget(node);
    fade->update(0.5f);  // the curve is about 1.09 here
    EXPECT_EQ(node->getOpacity(), 255);
}
