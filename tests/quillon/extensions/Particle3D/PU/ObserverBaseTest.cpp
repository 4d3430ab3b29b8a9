// The observer and event-handler bases: the interval gate, until-event, the type filter, the
// enabled state restored at start, and the deep copy of an observer with its handlers.
#include <gtest/gtest.h>

#include <vector>

#include "quillon/extensions/Particle3D/PU/QLPUDoExpireEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUDoScaleEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUObserver.h"
#include "tests/quillon/extensions/Particle3D/PU/AffectorTestSupport.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// Drives the base observer by hand, calling its per-frame and per-particle entry points instead of
// running a particle system. One stub answers each test with a fixed result and counts how often
// it was asked; another records the particles passed to a handler. Comparing the two shows whether
// a call was stopped before the test or between the test and the handlers. The copying test uses
// real handler kinds, since copies are built from a handler's type.
class AlwaysObserver : public PUObserver {
public:
    bool observe(PUParticle3D*, float) override {
        ++tests;
        return result;
    }
    bool result = true;
    int tests = 0;
};

class CountingHandler : public PUEventHandler {
public:
    void handle(PUParticleSystem3D*, PUParticle3D* particle, float) override { seen.push_back(particle); }
    std::vector<PUParticle3D*> seen;
};

}  // namespace

using PUObserverBase = ComponentTest;

// Frames last 0.25 s and the interval is 0.5 s: the first frame tests at once, then frames 3 and
// 5, each two frames (0.5 s) after the last test.
TEST_F(PUObserverBase, IntervalGateTestsEveryOtherQuarterSecondFrame) {
    AlwaysObserver observer;
    observer.setObserveInterval(0.5f);
    PUParticle3D p;
    std::vector<int> testedFrames;
    for (int frame = 1; frame <= 6; ++frame) {
        const int before = observer.tests;
        observer.preUpdateObserver(0.25f);
        observer.updateObserver(&p, 0.25f, true);
        if (observer.tests > before) testedFrames.push_back(frame);
    }
    EXPECT_EQ(testedFrames, (std::vector<int>{1, 3, 5}));
}

TEST_F(PUObserverBase, UntilEventRunsHandlersOncePerStartAndTheFilterSkipsOtherTypes) {
    AlwaysObserver observer;
    auto* handler = new CountingHandler();
    observer.addEventHandler(handler);
    // Gives up the reference from new; the observer's own reference keeps the handler alive for
    // the checks below.
    handler->release();
    observer.setObserveUntilEvent(true);
    PUParticle3D visual, emitterParticle;
    emitterParticle.particleType = PUParticle3D::EMITTER_PARTICLE;

    observer.setParticleTypeToObserve(PUParticle3D::EMITTER_PARTICLE);
    observer.updateObserver(&visual, 0.1f, false);
    EXPECT_TRUE(handler->seen.empty());
    observer.updateObserver(&emitterParticle, 0.1f, false);
    // The second matching particle finds the observer already done, so the handler still holds one
    // entry.
    observer.updateObserver(&emitterParticle, 0.1f, false);
    EXPECT_EQ(handler->seen, (std::vector<PUParticle3D*>{&emitterParticle}));
    // A start clears the executed state, so the next matching particle reaches the handler again.
    observer.notifyStart();
    observer.updateObserver(&emitterParticle, 0.1f, false);
    EXPECT_EQ(handler->seen.size(), 2u);

    // Without handlers nothing counts as executed, so until-event never stops the tests.
    AlwaysObserver lonely;
    lonely.setObserveUntilEvent(true);
    lonely.handleObserve(&visual, 0.1f);
    lonely.handleObserve(&visual, 0.1f);
    EXPECT_EQ(lonely.tests, 2);
}

// The first setEnabled call fixes the state that a start returns to; later calls change only the
// current state. Here false then true starts as false, and below true then false starts as true.
TEST_F(PUObserverBase, DisabledObserversDoNothingAndStartRestoresTheFirstEnabledState) {
    AlwaysObserver observer;
    observer.setEnabled(false);
    PUParticle3D p;
    observer.updateObserver(&p, 0.1f, true);
    // Calling handleObserve directly does not get round the disabled state: the test count stays
    // 0.
    observer.handleObserve(&p, 0.1f);
    EXPECT_EQ(observer.tests, 0);
    observer.setEnabled(true);
    observer.notifyStart();
    EXPECT_FALSE(observer.isEnabled());

    AlwaysObserver other;
    other.setEnabled(true);
    other.setEnabled(false);  // as a handler would while the system runs
    other.notifyStart();
    EXPECT_TRUE(other.isEnabled());
}

TEST_F(PUObserverBase, CopiesGetTheirOwnHandlersOfTheSameKinds) {
    AlwaysObserver source;
    source.setName("watch");
    source.setObserverType("OnEmission");
    // The scale is set before any handler exists, so the handler can only get it from
    // addEventHandler.
    source.notifyRescaled(Vec3(2, 2, 2));
    PUDoScaleEventHandler* scale = PUDoScaleEventHandler::create();
    scale->setName("shrink");
    scale->setScaleFraction(0.5f);
    source.addEventHandler(scale);
    EXPECT_EQ(scale->getEventHandlerScale(), Vec3(2, 2, 2));  // handed down at once
    EXPECT_EQ(scale->getParentObserver(), &source);
    source.addEventHandler(PUDoExpireEventHandler::create());

    AlwaysObserver copy;
    source.copyAttributesTo(&copy);
    ASSERT_EQ(copy.getNumEventHandlers(), 2u);
    auto* copiedScale = dynamic_cast<PUDoScaleEventHandler*>(copy.getEventHandler(0));
    ASSERT_NE(copiedScale, nullptr);
    EXPECT_NE(copiedScale, scale);
    EXPECT_EQ(copiedScale->getName(), "shrink");
    EXPECT_EQ(copiedScale->getScaleFraction(), 0.5f);
    EXPECT_EQ(copiedScale->getParentObserver(), &copy);
    EXPECT_EQ(copy.getEventHandler(1)->getEventHandlerType(), "DoExpire");
    EXPECT_EQ(copy.getName(), "watch");

    // Copying a copy checks that the re-created handlers carry their type too; without it this
    // second copy would lose them.
    AlwaysObserver copyOfCopy;
    copy.copyAttributesTo(&copyOfCopy);
    ASSERT_EQ(copyOfCopy.getNumEventHandlers(), 2u);
    EXPECT_EQ(copyOfCopy.getEventHandler(0)->getEventHandlerType(), "DoScale");

    // Valid indexes are 0 and 1, so an index equal to the count must raise.
    EXPECT_THROW(copy.getEventHandler(2), AssertionRaised);

    // A handler made in code without a type name cannot be re-created: the copy goes without it.
    AlwaysObserver withUntyped;
    auto* untyped = new CountingHandler();
    withUntyped.addEventHandler(untyped);
    untyped->release();
    AlwaysObserver untypedCopy;
    withUntyped.copyAttributesTo(&untypedCopy);
    EXPECT_EQ(untypedCopy.getNumEventHandlers(), 0u);
}
