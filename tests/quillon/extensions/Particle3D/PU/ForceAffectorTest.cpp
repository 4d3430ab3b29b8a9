// Force affectors: linear and sine forces, gravity, jet and vortex, and their copies.
#include <gtest/gtest.h>

#include <cmath>

#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeFixed.h"
#include "quillon/extensions/Particle3D/PU/QLPUGravityAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUJetAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPULinearForceAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUSineForceAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUVortexAffector.h"
#include "tests/quillon/extensions/Particle3D/PU/AffectorTestSupport.h"

using namespace quillon;
using namespace quillon::testing;

namespace {
// Drives each force affector by hand and compares the particle's direction or position with values
// worked out on paper. Where an affector has a per-frame step, preUpdateAffector must come before
// updatePUAffector, because it prepares the scaled force, angle, position or rotation that the
// particle call then applies. Gravity and vortex are added to a technique first, as their
// positions are taken relative to one. The helper here wraps a constant for settings that take a
// dynamic attribute, such as acceleration and rotation speed.
PUDynamicAttributeFixed* forceTestFixed(float value) {
    auto* fixed = new PUDynamicAttributeFixed();
    fixed->setValue(value);
    return fixed;
}
}  // namespace

using PUForces = ComponentTest;

TEST_F(PUForces, LinearForceAddsPerSecondWithTheSpecialisationOrAverages) {
    PULinearForceAffector* force = PULinearForceAffector::create();
    force->setForceVector(Vec3(0, -9.8f, 0));
    // Stores the force for this frame: -9.8 * 0.1 = -0.98. The particle call below adds the stored
    // vector.
    force->preUpdateAffector(0.1f);
    PUParticle3D p;
    force->updatePUAffector(&p, 0.1f);
    expectNear(p.direction, Vec3(0, -0.98f, 0));
    force->setAffectSpecialisation(SPECIAL_TTL_DECREASE);
    PUParticle3D old;
    // Halfway through its life the particle gets a factor of 0.5, so the stored -0.98 becomes
    // -0.49.
    old.timeFraction = 0.5f;
    force->updatePUAffector(&old, 0.1f);
    expectNear(old.direction, Vec3(0, -0.49f, 0));

    force->setForceApplication(PUBaseForceAffector::FA_AVERAGE);
    force->setForceVector(Vec3(0, 4, 0));
    PUParticle3D moving = particleAt(Vec3::ZERO, Vec3(2, 0, 0));
    // Averaging takes the midpoint of direction and force vector, ((2, 0, 0) + (0, 4, 0)) / 2 =
    // (1, 2, 0). The elapsed time plays no part, which the odd 123 shows, and no new per-frame
    // step is needed.
    force->updatePUAffector(&moving, 123.0f);
    expectNear(moving.direction, Vec3(1, 2, 0));
}

TEST_F(PUForces, SineForceWrapsItsAngleToZeroAndKeepsAFixedFrequency) {
    PUSineForceAffector* sine = PUSineForceAffector::create();
    sine->setForceVector(Vec3(1, 0, 0));
    sine->preUpdateAffector(0.5f);  // 361.5 > 2 pi: wraps to 0 in the first frame
    EXPECT_EQ(sine->getAngle(), 0.0f);
    EXPECT_EQ(sine->getFrequency(), 1.0f);
    float angle = 0;
    // Twelve steps of 0.5 reach 6.0, still below 2 pi; the thirteenth gives 6.5 and wraps.
    // Subtracting 2 pi would leave about 0.22.
    for (int i = 0; i < 13; ++i) {
        sine->preUpdateAffector(0.5f);
        angle += 0.5f;
        if (angle > 6.2831853f) angle = 0;
        EXPECT_FLOAT_EQ(sine->getAngle(), angle) << i;
    }
    EXPECT_EQ(sine->getAngle(), 0.0f);  // wrapped to 0 past 2 pi, not by subtracting it
    // Moves the angle on from 0 to 0.5, so that the sine checked below is not zero: 0.5 * sin(0.5)
    // is about 0.24.
    sine->preUpdateAffector(0.5f);
    PUParticle3D p;
    sine->updatePUAffector(&p, 0.5f);
    EXPECT_NEAR(p.direction.x, 0.5f * std::sin(sine->getAngle()), 1e-6);

    sine->setFrequencyMax(1);
    // A minimum above the maximum takes over as the frequency, 3 over 1. Setting the maximum
    // afterwards makes that the frequency, even at 2, below the minimum.
    sine->setFrequencyMin(3);
    EXPECT_EQ(sine->getFrequency(), 3.0f);
    sine->setFrequencyMax(2);
    EXPECT_EQ(sine->getFrequency(), 2.0f);
}

TEST_F(PUForces, GravityPullsWithTheFirstPowerOfTheDistanceAndSkipsTheCentre) {
    PUParticleSystem3D* system = technique();
    PUGravityAffector* gravity = PUGravityAffector::create();
    system->addAffector(gravity);
    gravity->setPosition(Vec3(5, 0, 0));
    gravity->preUpdateAffector(1);
    PUParticle3D p = particleAt(Vec3(3, 0, 0));
    // At a distance of 2 with gravity and masses of 1 the pull is 1 / 2 = 0.5. An inverse square
    // law would give 0.25.
    gravity->updatePUAffector(&p, 1);
    expectNear(p.direction, Vec3(0.5f, 0, 0));
    // At the centre the distance is zero; dividing by it would turn the direction into NaN, so the
    // particle is left as it was.
    PUParticle3D centre = particleAt(Vec3(5, 0, 0), Vec3(1, 1, 1));
    gravity->updatePUAffector(&centre, 1);
    EXPECT_EQ(centre.direction, Vec3(1, 1, 1));

    gravity->setGravity(3);
    gravity->setMass(4);
    PUGravityAffector* copy = PUGravityAffector::create();
    gravity->copyAttributesTo(copy);
    EXPECT_EQ(copy->getGravity(), 3.0f);
    EXPECT_EQ(copy->getMass(), 1.0f);  // the format's copy leaves the mass behind
    system->removeAllAffectors();
}

TEST_F(PUForces, JetBrakesToRestThenRestartsAlongTheEmissionDirection) {
    PUJetAffector* jet = PUJetAffector::create();
    jet->setDynAcceleration(forceTestFixed(-1));
    PUParticle3D p = particleAt(Vec3::ZERO, Vec3(3, 0, 0));
    p.emissionDirection = Vec3(0, 2, 0);
    // The velocity changes by itself times acceleration and time: 3 + 3 * -1 * 1 = 0.
    jet->updatePUAffector(&p, 1);
    EXPECT_EQ(p.direction, Vec3(0, 0, 0));
    // At rest there is no velocity left to scale, so the emission direction is used: (0, 2, 0) *
    // -1 gives (0, -2, 0), backwards because the acceleration is negative.
    jet->updatePUAffector(&p, 1);
    EXPECT_EQ(p.direction, Vec3(0, -2, 0));

    PUJetAffector* copy = PUJetAffector::create();
    jet->copyAttributesTo(copy);
    // The copy must hold an attribute of its own with the same value, not share the pointer.
    ASSERT_NE(copy->getDynAcceleration(), jet->getDynAcceleration());
    EXPECT_EQ(copy->getDynAcceleration()->getValue(), -1.0f);
}

TEST_F(PUForces, VortexTurnsPositionsAndDirectionsAboutItsAxisButNotFrozenParticles) {
    PUParticleSystem3D* system = technique();
    PUVortexAffector* vortex = PUVortexAffector::create();
    system->addAffector(vortex);
    vortex->setPosition(Vec3(2, 0, 0));
    vortex->setRotationVector(Vec3(0, 1, 0));
    vortex->setRotationSpeed(forceTestFixed(static_cast<float>(M_PI / 2)));
    vortex->preUpdateAffector(1);
    PUParticle3D p = particleAt(Vec3(3, 0, 0), Vec3(1, 0, 0));
    // A quarter turn about the y axis through (2, 0, 0): the offset (1, 0, 0) becomes (0, 0, -1),
    // so the position is (2, 0, -1). The direction turns by the same rotation, without the offset.
    vortex->updatePUAffector(&p, 1);
    expectNear(p.position, Vec3(2, 0, -1));
    expectNear(p.direction, Vec3(0, 0, -1));
    PUParticle3D frozen = particleAt(Vec3(3, 0, 0), Vec3(1, 0, 0));
    frozen.setFrozen(true);
    vortex->updatePUAffector(&frozen, 1);
    EXPECT_EQ(frozen.position, Vec3(3, 0, 0));
    EXPECT_EQ(frozen.orientation.w, 1.0f);

    // A zero axis moves nothing but scales orientations by cos(a/2) each frame.
    vortex->setRotationVector(Vec3(0, 0, 0));
    // The rotation is built once per frame, so a changed axis has no effect until this call.
    vortex->preUpdateAffector(1);
    PUParticle3D still = particleAt(Vec3(3, 0, 0), Vec3(1, 0, 0));
    vortex->updatePUAffector(&still, 1);
    expectNear(still.position, Vec3(3, 0, 0));
    EXPECT_NEAR(still.orientation.w, std::cos(M_PI / 4), 1e-6);
    system->removeAllAffectors();
}
