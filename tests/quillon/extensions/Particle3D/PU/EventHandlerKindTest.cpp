// The event-handler kinds: expire, freeze, scale, run an affector, enable a component, stop the
// system, and the placement handler's forced emission.
#include <gtest/gtest.h>

#include "quillon/extensions/Particle3D/PU/QLPUDoAffectorEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUDoEnableComponentEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUDoExpireEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUDoFreezeEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUDoPlacementParticleEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUDoScaleEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUDoStopSystemEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeFixed.h"
#include "quillon/extensions/Particle3D/PU/QLPULinearForceAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnEmissionObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUPointEmitter.h"
#include "tests/quillon/extensions/Particle3D/PU/AffectorTestSupport.h"

using namespace quillon;
using namespace quillon::testing;

namespace {
// Calls handle() on each kind of event handler directly, with no observer deciding when, and
// checks what becomes of the particle, the technique or its siblings. The fixture supplies a
// running parent with techniques A and B, because several handlers search for their target by name
// among the children of the technique's parent. The placement tests also follow lifetimes: forcing
// an emitter of a sibling registers the handler as a listener there, and that link has to vanish
// whichever side goes first. The helper here supplies emission rates of zero, so the particles
// counted come from a handler and not from the emitter's own rate.
PUDynamicAttributeFixed* handlerFixed(float value) {
    auto* fixed = new PUDynamicAttributeFixed();
    fixed->setValue(value);
    return fixed;
}
}  // namespace

// Only the parent is retained. a and b are plain pointers that stay valid because the parent holds
// them as children, so a test that detaches one must retain it first.
class PUEventHandlerKinds : public ComponentTest {
protected:
    // A scripted system of two techniques, "A" and "B", both running.
    void SetUp() override {
        ComponentTest::SetUp();
        parent = PUParticleSystem3D::create();
        a = PUParticleSystem3D::create();
        a->setName("A");
        b = PUParticleSystem3D::create();
        b->setName("B");
        parent->addChild(a);
        parent->addChild(b);
        // Comes after both addChild calls, so that the start reaches the two children and they
        // know the parent through which handlers find siblings.
        parent->startParticleSystem();
        parent->retain();  // outlives the drains of the autorelease pool within a test
    }
    void TearDown() override {
        // Balances the retain in SetUp. GoogleTest runs TearDown after a failed ASSERT too, so the
        // tree is released even when a test stops early.
        parent->release();
        ComponentTest::TearDown();
    }
    PUParticleSystem3D* parent = nullptr;
    PUParticleSystem3D* a = nullptr;
    PUParticleSystem3D* b = nullptr;
};

// Expire, freeze and scale write to the particle they are handed, so the same handlers must also
// accept a null particle.
TEST_F(PUEventHandlerKinds, ParticleActionsNeedAParticle) {
    PUParticle3D p = particleAt(Vec3::ZERO, Vec3(0, 2, 0));
    PUDoExpireEventHandler::create()->handle(a, &p, 0.1f);
    EXPECT_EQ(p.timeToLive, 0.0f);
    PUDoFreezeEventHandler::create()->handle(a, &p, 0.1f);
    EXPECT_TRUE(p.isFrozen());

    PUDoScaleEventHandler* scale = PUDoScaleEventHandler::create();
    PUParticle3D q = particleAt(Vec3::ZERO, Vec3(0, 2, 0));
    scale->handle(a, &q, 0.5f);
    EXPECT_FLOAT_EQ(q.timeToLive, 9.0f);
    // Until a type is set the handler scales the time to live, as the call above shows. For
    // velocity the change is direction * fraction * elapsed time: 2 + 2 * 1 * 0.5 = 3.
    scale->setScaleType(PUDoScaleEventHandler::ST_VELOCITY);
    scale->setScaleFraction(1);
    scale->handle(a, &q, 0.5f);
    EXPECT_EQ(q.direction, Vec3(0, 3, 0));

    // The casts give the braced list one element type; three different pointer types would not
    // deduce.
    for (PUEventHandler* handler : {static_cast<PUEventHandler*>(PUDoExpireEventHandler::create()),
                                    static_cast<PUEventHandler*>(PUDoFreezeEventHandler::create()),
                                    static_cast<PUEventHandler*>(scale)}) {
        handler->handle(a, nullptr, 0.1f);  // nothing to act on, nothing happens
    }
}

// The handler is given technique A, but the affector belongs to B, so the lookup has to go on to
// the siblings when A has no match.
TEST_F(PUEventHandlerKinds, AffectorHandlerFindsASiblingsAffectorAndRunsItDirectly) {
    PULinearForceAffector* push = PULinearForceAffector::create();
    push->setName("push");
    push->setForceVector(Vec3(10, 0, 0));
    push->setEnabled(false);  // not consulted
    b->addAffector(push);
    PUDoAffectorEventHandler* handler = PUDoAffectorEventHandler::create();
    handler->setAffectorName("push");
    PUParticle3D p;
    handler->handle(a, &p, 0.5f);
    EXPECT_EQ(p.direction, Vec3::ZERO);  // without the per-frame step the force vector is unscaled
    // Now the handler runs the affector's per-frame step as well, which scales the force by the
    // elapsed time: 10 * 0.5 = 5.
    handler->setPrePost(true);
    handler->handle(a, &p, 0.5f);
    EXPECT_EQ(p.direction, Vec3(5, 0, 0));
    // A new name must replace the affector found before. If the handler went on using "push", the
    // direction would grow to 10.
    handler->setAffectorName("nothing");
    handler->handle(a, &p, 0.5f);
    EXPECT_EQ(p.direction, Vec3(5, 0, 0));
}

// The particle is null throughout: this handler acts on components and needs none.
TEST_F(PUEventHandlerKinds, EnableComponentReachesEmittersAndSiblingTechniques) {
    PUPointEmitter* emitter = PUPointEmitter::create();
    emitter->setName("jet");
    a->addEmitter(emitter);
    PUDoEnableComponentEventHandler* handler = PUDoEnableComponentEventHandler::create();
    // No component type has been set yet, so this also shows that emitters are what the handler
    // looks for by default.
    handler->setComponentName("jet");
    handler->setEnableComponent(false);
    handler->handle(a, nullptr, 0.1f);
    EXPECT_FALSE(emitter->isEnabled());

    // A technique name is matched among the parent's children, so a handler running in A can
    // switch off B while A itself stays enabled.
    handler->setComponentType(CT_TECHNIQUE);
    handler->setComponentName("B");
    handler->handle(a, nullptr, 0.1f);
    EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(a->isEnabled());

    // The lone technique bears the searched name itself. It still stays enabled, since the search
    // goes through a parent and does not consider the technique handed in.
    PUParticleSystem3D* alone = technique();
    alone->setName("B");
    handler->setComponentName("B");
    handler->handle(alone, nullptr, 0.1f);  // no parent: nothing
    EXPECT_TRUE(alone->isEnabled());
}

TEST_F(PUEventHandlerKinds, StopSystemStopsTheParentOnly) {
    PUDoStopSystemEventHandler* stop = PUDoStopSystemEventHandler::create();
    // Without a parent there is nothing to stop: the handler does not fall back on the technique
    // it was given, which keeps running.
    PUParticleSystem3D* alone = technique();
    alone->startParticleSystem();
    stop->handle(alone, nullptr, 0.1f);
    EXPECT_EQ(alone->getState(), ParticleSystem3D::State::Running);
    EXPECT_EQ(parent->getState(), ParticleSystem3D::State::Running);
    // The stop goes to A's parent and from there down to the children, which is why B stops
    // although the handler never saw it.
    stop->handle(a, nullptr, 0.1f);
    EXPECT_EQ(parent->getState(), ParticleSystem3D::State::Stopped);
    EXPECT_EQ(b->getState(), ParticleSystem3D::State::Stopped);
}

// Follows one placement handler from its first forced emission to its destruction, watching the
// listener list of the technique whose emitter it forces.
TEST_F(PUEventHandlerKinds, PlacementEmitsAtTheObservedParticleAndLeavesTheListenerListWhenGone) {
    PUParticleSystem3D* target = b;
    target->setParticleQuota(10);
    PUPointEmitter* burst = PUPointEmitter::create();
    burst->setName("burst");
    burst->setDynEmissionRate(handlerFixed(0));
    target->addEmitter(burst);
    // Has to run before the handler does: a forced emission takes its particles from these pools,
    // here up to the quota of 10.
    target->update(0.1f);  // prepares the pools; the emitter's own rate emits nothing
    ASSERT_EQ(target->getAliveParticleCount(), 0);

    PUOnEmissionObserver* observer = PUOnEmissionObserver::create();
    a->addObserver(observer);
    PUDoPlacementParticleEventHandler* placement = PUDoPlacementParticleEventHandler::create();
    placement->setForceEmitterName("burst");
    placement->setNumberOfParticles(3);
    // Ownership runs from technique A to the observer to the handler, so removing A's observers is
    // enough to let the handler go.
    observer->addEventHandler(placement);
    PUParticle3D base = particleAt(Vec3(4, 5, 6), Vec3(1, 0, 0));
    // Red, so that an inherited colour would show against the white expected below.
    base.color = Vec4(1, 0, 0, 1);
    placement->handle(a, &base, 0.1f);
    ASSERT_EQ(target->getAliveParticleCount(), 3);
    for (Particle3D* p : target->getParticlePool().getActiveDataList()) {
        auto* particle = static_cast<PUParticle3D*>(p);
        // Both positions come from the observed particle and not from the emitter.
        // emissionPosition must match too, or code measuring from the point of emission would
        // start elsewhere.
        EXPECT_EQ(particle->position, Vec3(4, 5, 6));
        EXPECT_EQ(particle->emissionPosition, Vec3(4, 5, 6));
        EXPECT_EQ(particle->color, Vec4(1, 1, 1, 1));  // colour is not inherited by default
    }
    // One entry for three particles: the handler registers once per technique, not once per
    // emission.
    ASSERT_EQ(target->getListeners().size(), 1u);

    // The handler goes with its technique's observers; the sibling no longer lists it.
    a->removeAllObservers();
    // Objects from create() are still referenced by the autorelease pool. Only draining it
    // destroys the handler, and the destruction is what clears the list.
    drain();
    EXPECT_TRUE(target->getListeners().empty());
    // An update walks the listeners, so a stale entry would be a call into a freed handler.
    target->update(0.1f);
}

TEST_F(PUEventHandlerKinds, SiblingsForcingEachOthersEmittersAreBothFreedInEitherOrder) {
    // A's handler forces B's emitter and B's handler A's: each listens on the other technique.
    for (bool aFirst : {true, false}) {
        SCOPED_TRACE(aFirst ? "A goes first" : "B goes first");
        // A pair of its own instead of the fixture's a and b, since the techniques are destroyed
        // here, once in each order.
        PUParticleSystem3D* pair = PUParticleSystem3D::create();
        PUParticleSystem3D* techniques[2] = {PUParticleSystem3D::create(), PUParticleSystem3D::create()};
        PUDoPlacementParticleEventHandler* handlers[2];
        const char* emitters[2] = {"fromA", "fromB"};
        for (int t = 0; t < 2; ++t) {
            PUParticleSystem3D* own = techniques[t];
            own->setName(t == 0 ? "A" : "B");
            own->setParticleQuota(10);
            PUPointEmitter* emitter = PUPointEmitter::create();
            emitter->setName(emitters[t]);
            emitter->setDynEmissionRate(handlerFixed(0));
            own->addEmitter(emitter);
            PUOnEmissionObserver* observer = PUOnEmissionObserver::create();
            own->addObserver(observer);
            handlers[t] = PUDoPlacementParticleEventHandler::create();
            // Crosses the names over: with t = 0 A's handler looks for "fromB", with t = 1 B's
            // handler looks for "fromA".
            handlers[t]->setForceEmitterName(emitters[1 - t]);
            observer->addEventHandler(handlers[t]);
            pair->addChild(own);
        }
        pair->startParticleSystem();
        for (PUParticleSystem3D* t : techniques) t->update(0.1f);
        PUParticle3D base = particleAt(Vec3(1, 2, 3));
        // Each handler finds the other technique's emitter and starts listening there. No number
        // was set, so each forces the default of one particle.
        for (int t = 0; t < 2; ++t) handlers[t]->handle(techniques[t], &base, 0.1f);
        ASSERT_EQ(techniques[0]->getAliveParticleCount(), 1);
        ASSERT_EQ(techniques[1]->getAliveParticleCount(), 1);
        ASSERT_EQ(handlers[0]->getForceEmitter(), techniques[1]->getEmitter("fromB"));

        // Retained before the parent drops them, otherwise the drain would destroy both at once
        // and there would be no order to test.
        for (PUParticleSystem3D* t : techniques) t->retain();
        pair->removeAllChildren();
        drain();
        // Only this test holds them now: neither handler keeps the other technique alive.
        EXPECT_EQ(techniques[0]->getReferenceCount(), 1u);
        EXPECT_EQ(techniques[1]->getReferenceCount(), 1u);
        const int gone = aFirst ? 0 : 1, kept = 1 - gone;
        techniques[gone]->release();
        // The survivor's handler forgot the dead technique and finds nothing to force now; the
        // dead technique's handler left the survivor's listeners.
        EXPECT_TRUE(techniques[kept]->getListeners().empty());
        // The handler is used again after its cached emitter died with the other technique. It
        // must search anew and accept finding nothing, without touching the old pointer.
        handlers[kept]->handle(techniques[kept], &base, 0.1f);
        EXPECT_EQ(handlers[kept]->getForceEmitter(), nullptr);
        techniques[kept]->update(0.1f);
        techniques[kept]->release();
    }
}

TEST_F(PUEventHandlerKinds, CopiesCarrySettingsButSearchAgain) {
    // Each setting differs from its default, so a field left out of the copy would show.
    PUDoPlacementParticleEventHandler* placement = PUDoPlacementParticleEventHandler::create();
    placement->setForceEmitterName("x");
    placement->setNumberOfParticles(4);
    placement->setInheritColour(true);
    placement->setInheritPosition(false);
    PUDoPlacementParticleEventHandler* copy = PUDoPlacementParticleEventHandler::create();
    placement->copyAttributesTo(copy);
    EXPECT_EQ(copy->getForceEmitterName(), "x");
    EXPECT_EQ(copy->getNumberOfParticles(), 4u);
    EXPECT_TRUE(copy->isInheritColour());
    EXPECT_FALSE(copy->isInheritPosition());
    // The emitter found by a search is not a setting: a copy may end up under another system,
    // where it has to look up the name itself.
    EXPECT_EQ(copy->getForceEmitter(), nullptr);
    EXPECT_EQ(copy->getEventHandlerType(), "DoPlacementParticle");
}
