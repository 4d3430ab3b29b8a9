// The affector base: the per-particle entry with its exclusions, the specialisation factor, the
// derived position and the copy of the base settings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUPointEmitter.h"
#include "tests/quillon/extensions/Particle3D/PU/AffectorTestSupport.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// This affector notes which particles reach its two hooks, and so shows what the base's process
// lets through. Having no effect of its own, it also serves to check the specialisation factor,
// the derived position and the copying of the base settings. Affectors and particles are stack
// objects compared by address, so whatever holds a pointer to them must let go before the test
// ends.
class RecordingAffector : public PUAffector {
public:
    void updatePUAffector(PUParticle3D* particle, float) override { updated.push_back(particle); }
    void firstParticleUpdate(PUParticle3D* particle, float) override { firsts.push_back(particle); }
    std::vector<PUParticle3D*> updated, firsts;
};

}  // namespace

using PUAffectorBase = ComponentTest;

TEST_F(PUAffectorBase, ProcessSkipsExcludedEmittersExactlyButAlwaysRunsTheFirstParticleHook) {
    RecordingAffector affector;
    PUPointEmitter* flames = PUPointEmitter::create();
    flames->setName("Flames");
    PUParticle3D fromFlames, orphan, fromSparks;
    fromFlames.parentEmitter = flames;
    PUPointEmitter* sparks = PUPointEmitter::create();
    sparks->setName("sparks");
    fromSparks.parentEmitter = sparks;

    affector.process(&fromFlames, 0.1f, false);  // empty list: everything is processed
    // Added twice, yet the list below holds the name once.
    affector.addEmitterToExclude("Flames");
    affector.addEmitterToExclude("Flames");
    affector.addEmitterToExclude("Sparks");  // differs in case from "sparks"
    EXPECT_EQ(affector.getEmittersToExclude(), (std::vector<std::string>{"Flames", "Sparks"}));

    // The emitter is excluded by now: the set flag brings the particle into firsts, but it does
    // not reach updated a second time.
    affector.process(&fromFlames, 0.1f, true);
    // A particle with no emitter has no name to compare, so the exclusion list cannot stop it.
    affector.process(&orphan, 0.1f, false);
    affector.process(&fromSparks, 0.1f, false);
    EXPECT_EQ(affector.firsts, (std::vector<PUParticle3D*>{&fromFlames}));
    // The entry for fromFlames comes from the call made while the list was still empty.
    EXPECT_EQ(affector.updated, (std::vector<PUParticle3D*>{&fromFlames, &orphan, &fromSparks}));
}

TEST_F(PUAffectorBase, SpecialisationFactorFollowsTheTimeFraction) {
    RecordingAffector affector;
    PUParticle3D p;
    p.timeFraction = 0.25f;
    // With a time fraction of 0.25, mode 1 gives the fraction itself, mode 2 gives 1 - 0.25 =
    // 0.75, and 0 or an unknown mode such as 7 gives 1.
    struct Case { int specialisation; float factor; } cases[] = {{0, 1}, {1, 0.25f}, {2, 0.75f}, {7, 1}};
    for (const Case& c : cases) {
        affector.setAffectSpecialisation(c.specialisation);
        EXPECT_FLOAT_EQ(affector.calculateAffectSpecialisationFactor(&p), c.factor) << c.specialisation;
        // A null particle gives the neutral factor in whichever mode is set.
        EXPECT_FLOAT_EQ(affector.calculateAffectSpecialisationFactor(nullptr), 1.0f);
    }
}

TEST_F(PUAffectorBase, DerivedPositionTurnsTheScaledLocalPositionWithTheSystem) {
    RecordingAffector affector;
    affector.setPosition(Vec3(1, 0, 0));
    expectNear(affector.getDerivedPosition(), Vec3(1, 0, 0));  // no system: the position itself

    PUParticleSystem3D* system = technique();
    system->setPosition3D(Vec3(10, 0, 0));
    Quaternion quarter;
    quarter.set(Vec3(0, 0, 1), static_cast<float>(M_PI / 2));
    system->setRotationQuat(quarter);
    system->addAffector(&affector);
    affector.notifyRescaled(Vec3(2, 2, 2));
    // Scale comes first, then rotation, then the system's position: (1, 0, 0) becomes (2, 0, 0), a
    // quarter turn about z makes it (0, 2, 0), and adding (10, 0, 0) gives (10, 2, 0).
    expectNear(affector.getDerivedPosition(), Vec3(10, 2, 0));
    // The affector is on the stack while the system lives on in the autorelease pool, so the
    // system must drop its pointer here.
    system->removeAllAffectors();
}

TEST_F(PUAffectorBase, DefaultsAndTheBaseCopyLeaveTheMassBehind) {
    RecordingAffector source;
    EXPECT_EQ(source.getMass(), 1.0f);
    EXPECT_EQ(source.getLocalScale(), Vec3(1, 1, 1));
    EXPECT_EQ(source.getAffectSpecialisation(), SPECIAL_DEFAULT);
    EXPECT_TRUE(source.isEnabled());
    EXPECT_TRUE(source.getName().empty() && source.getAffectorType().empty() && source.getEmittersToExclude().empty());

    // Each setting gets a value unlike its default, so that one left out of the copy would show.
    source.setName("push");
    source.setAffectorType("Gravity");
    source.setPosition(Vec3(1, 2, 3));
    source.setEnabled(false);
    source.setMass(5);
    source.setAffectSpecialisation(2);
    source.notifyRescaled(Vec3(3, 3, 3));
    source.addEmitterToExclude("a");
    source.addEmitterToExclude("b");
    RecordingAffector target;
    source.copyAttributesTo(&target);
    EXPECT_EQ(target.getName(), "push");
    EXPECT_EQ(target.getAffectorType(), "Gravity");
    EXPECT_EQ(target.getPosition(), Vec3(1, 2, 3));
    EXPECT_FALSE(target.isEnabled());
    EXPECT_EQ(target.getLocalScale(), Vec3(3, 3, 3));
    EXPECT_EQ(target.getAffectSpecialisation(), SPECIAL_TTL_DECREASE);
    EXPECT_EQ(target.getEmittersToExclude(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(target.getMass(), 1.0f);  // the mass is not part of the copy

    // Copying onto itself must neither empty the list nor add its names again.
    source.copyAttributesTo(&source);
    EXPECT_EQ(source.getEmittersToExclude(), (std::vector<std::string>{"a", "b"}));
}
