// Dynamic attributes: the four kinds evaluated, copied and cloned, and the helper's default.
#include <gtest/gtest.h>

#include "quillon/base/QLRandom.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeCurved.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeFixed.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeHelper.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeOscillate.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeRandom.h"

using namespace quillon;

namespace {

// Attributes are born with one reference; the test owns them.
template <typename T>
struct Owned {
    T* p;
    explicit Owned(T* object) : p(object) {}
    ~Owned() { if (p) p->release(); }
    T* operator->() const { return p; }
};

}  // namespace

TEST(PUDynamicAttribute, RandomDrawsWithinTheRangeEitherWayRoundAndFromTheSeededEngine) {
    RandomHelper::getEngine().seed(7);
    Owned<PUDynamicAttributeRandom> r(new PUDynamicAttributeRandom());
    EXPECT_EQ(r->getValue(3), 0.0f);  // defaults 0..0
    r->setMin(4);
    r->setMax(4);
    EXPECT_EQ(r->getValue(), 4.0f);
    r->setMin(5);
    r->setMax(-5);  // min > max: the same formula, values between max and min
    float first = 0;
    for (int i = 0; i < 200; ++i) {
        const float v = r->getValue(0.5f);
        if (i == 0) first = v;
        EXPECT_GE(v, -5.0f);
        EXPECT_LE(v, 5.0f);
    }
    RandomHelper::getEngine().seed(7);
    r->getValue();  // the two draws above at min = max and the defaults took one draw each
    r->getValue();
    EXPECT_EQ(r->getValue(0.5f), first);
}

TEST(PUDynamicAttribute, CurvedLinearSegmentsExtrapolateBeforeAndHoldAfter) {
    Owned<PUDynamicAttributeCurved> c(new PUDynamicAttributeCurved());
    EXPECT_EQ(c->getValue(1), 0.0f);  // no points
    // Added in descending x: processing sorts them.
    c->addControlPoint(1, 10);
    c->addControlPoint(0, 0);
    c->processControlPoints();
    struct Case { float x, y; } cases[] = {{0.5f, 5}, {-1, -10}, {2, 10}, {1, 10}, {0, 0}};
    for (const Case& k : cases) EXPECT_FLOAT_EQ(c->getValue(k.x), k.y) << "x=" << k.x;

    Owned<PUDynamicAttributeCurved> single(new PUDynamicAttributeCurved());
    single->addControlPoint(3, 7);
    single->processControlPoints();
    EXPECT_EQ(single->getValue(-100), 7.0f);
    EXPECT_EQ(single->getValue(100), 7.0f);
}

TEST(PUDynamicAttribute, CurvedPointsAtOneXGiveTheStepInsteadOfNaN) {
    Owned<PUDynamicAttributeCurved> c(new PUDynamicAttributeCurved());
    c->addControlPoint(0, 1);
    c->addControlPoint(0, 3);
    c->addControlPoint(1, 5);
    c->processControlPoints();
    const float before = c->getValue(-0.5f);
    EXPECT_FALSE(std::isnan(before));
    EXPECT_FLOAT_EQ(c->getValue(0.5f), 4.0f);  // segment (0, 3)-(1, 5) whichever way the tie sorted
}

TEST(PUDynamicAttribute, CurvedSplineModeUsesTheWholeCurveAndClampsAtTheRange) {
    Owned<PUDynamicAttributeCurved> c(new PUDynamicAttributeCurved());
    c->setInterpolationType(PUDynamicAttributeCurved::IT_SPLINE);
    c->addControlPoint(0, 0);
    c->addControlPoint(2, 4);
    c->addControlPoint(4, 0);
    EXPECT_EQ(c->getValue(1), 0.0f);  // not processed yet: empty spline
    c->processControlPoints();
    EXPECT_FLOAT_EQ(c->getValue(2), 4.0f);  // t = 0.5 is the middle point exactly
    EXPECT_FLOAT_EQ(c->getValue(4), 0.0f);
    EXPECT_FLOAT_EQ(c->getValue(40), 0.0f);

    // A clone evaluates like its source and has its points once.
    Owned<PUDynamicAttributeCurved> copy(c->clone());
    EXPECT_EQ(copy->getControlPoints().size(), 3u);
    for (float x : {0.3f, 1.0f, 2.0f, 3.7f}) EXPECT_FLOAT_EQ(copy->getValue(x), c->getValue(x));

    // A range of 0 gives 0/0 at x = 0: taken as the end of the curve.
    Owned<PUDynamicAttributeCurved> flat(new PUDynamicAttributeCurved());
    flat->setInterpolationType(PUDynamicAttributeCurved::IT_SPLINE);
    flat->addControlPoint(0, 2);
    flat->addControlPoint(0, 2);
    flat->processControlPoints();
    EXPECT_FLOAT_EQ(flat->getValue(0), 2.0f);
}

TEST(PUDynamicAttribute, OscillateSineAndTheSquareThatIsASineAwayFromZero) {
    Owned<PUDynamicAttributeOscillate> o(new PUDynamicAttributeOscillate());
    EXPECT_NEAR(o->getValue(0), 0.0f, 1e-7);
    EXPECT_FLOAT_EQ(o->getValue(0.25f), 1.0f);
    o->setOscillationType(PUDynamicAttributeOscillate::OSCT_SQUARE);
    EXPECT_EQ(o->getValue(0), -1.0f);
    EXPECT_NEAR(o->getValue(0.125f), 0.70710678f, 1e-6);
    o->setBase(10);
    o->setAmplitude(2);
    o->setFrequency(0.5f);
    o->setPhase(0);
    Owned<PUDynamicAttributeOscillate> copy(o->clone());
    EXPECT_FLOAT_EQ(copy->getValue(0.5f), 12.0f);
}

TEST(PUDynamicAttribute, CopiesGoOnlyToTheSameKindAndTheHelperDefaultsOnNull) {
    Owned<PUDynamicAttributeFixed> f(new PUDynamicAttributeFixed());
    f->setValue(3);
    Owned<PUDynamicAttributeRandom> r(new PUDynamicAttributeRandom());
    f->copyAttributesTo(r.p);
    f->copyAttributesTo(nullptr);
    EXPECT_EQ(r->getValue(), 0.0f);
    Owned<PUDynamicAttributeFixed> g(f->clone());
    EXPECT_EQ(g->getValue(99), 3.0f);
    EXPECT_EQ(g->getType(), PUDynamicAttribute::DAT_FIXED);
    EXPECT_EQ(g->getReferenceCount(), 1u);

    PUDynamicAttributeHelper helper;
    EXPECT_EQ(helper.calculate(nullptr, 1, 42), 42.0f);
    EXPECT_EQ(helper.calculate(f.p, 1, 42), 3.0f);
}
