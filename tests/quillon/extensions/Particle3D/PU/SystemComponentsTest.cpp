// Affectors and observers driven by a running technique: the system hands every live particle
// to its affectors (with their exclusions) and its observers run their handlers.
#include <gtest/gtest.h>

#include "quillon/extensions/Particle3D/PU/QLPUColorAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUDoFreezeEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPULinearForceAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnEmissionObserver.h"
#include "tests/quillon/extensions/Particle3D/PU/PUTestSupport.h"

using namespace quillon;
using namespace quillon::testing;

using PUSystemComponents = PUTest;

// Twenty steps of 0.1 s give 2 s of simulation, in which two emitters feed one pool. Only the
// emitter a particle came from decides whether the force reaches it, while the colour affector has
// no exclusion and acts on both groups.
TEST_F(PUSystemComponents, ForceSkipsTheExcludedEmitterAndColourFollowsTheAge) {
    PUParticleSystem3D* system = technique(100, 10);
    emitter->setName("pushed");
    PUPointEmitter* spared = PUPointEmitter::create();
    spared->setName("spared");
    spared->setDynEmissionRate(fixedValue(10));
    spared->setDynTotalTimeToLive(fixedValue(5));
    spared->setDynVelocity(fixedValue(1));
    // With no spread and a direction along x, spared particles start with a y of exactly 0, so the
    // exact comparison below notices even a tiny force.
    spared->setDynAngle(fixedValue(0));
    spared->setParticleDirection(Vec3(1, 0, 0));
    system->addEmitter(spared);
    PULinearForceAffector* gravity = PULinearForceAffector::create();
    gravity->setForceVector(Vec3(0, -10, 0));
    // The exclusion goes by emitter name, which is why both emitters are named before the system
    // starts.
    gravity->addEmitterToExclude("spared");
    system->addAffector(gravity);
    PUColorAffector* colour = PUColorAffector::create();
    colour->addColor(0, Vec4(1, 0, 0, 1));
    colour->addColor(1, Vec4(0, 0, 1, 1));
    system->addAffector(colour);
    system->startParticleSystem();
    for (int i = 0; i < 20; ++i) system->update(0.1f);

    int pushed = 0, untouched = 0;
    for (PUParticle3D* p : active(system->getParticlePool())) {
        if (p->parentEmitter == spared) {
            ++untouched;
            EXPECT_EQ(p->direction.y, 0.0f);
        } else {
            ++pushed;
            EXPECT_LT(p->direction.y, 0.0f);
        }
        // Red falls as blue rises along the age, so their sum stays 1: at 1 s of a 5 s life, x is
        // 0.8 and z is 0.2.
        EXPECT_NEAR(p->color.x + p->color.z, 1.0f, 1e-5);
        EXPECT_GE(p->color.z, 0.0f);
        EXPECT_LE(p->color.z, 0.4f + 1e-5f);  // at most 2 s of a 5 s life
    }
    // The loop would also pass with one group absent, so both counts must be above zero.
    EXPECT_GT(pushed, 0);
    EXPECT_GT(untouched, 0);
}

TEST_F(PUSystemComponents, EmissionObserverFreezesEveryNewParticleWhereItWasBorn) {
    PUParticleSystem3D* system = technique(50, 10, 5, 3);
    PUOnEmissionObserver* observer = PUOnEmissionObserver::create();
    observer->addEventHandler(PUDoFreezeEventHandler::create());
    system->addObserver(observer);
    system->startParticleSystem();
    for (int i = 0; i < 10; ++i) system->update(0.1f);
    const auto live = active(system->getParticlePool());
    ASSERT_FALSE(live.empty());
    for (PUParticle3D* p : live) {
        EXPECT_TRUE(p->isFrozen());
        // Ten steps at speed 3 would carry an unfrozen particle up to 3 units; the limit here is
        // about 0.6.
        EXPECT_LT(p->position.distance(p->emissionPosition), 2 * 3 * 0.1f + 1e-4f);  // its first frame only
    }
}
