// The noise, the real-time force-field calculation, the force field and its affector.
#include <gtest/gtest.h>

#include <cmath>

#include "quillon/extensions/Particle3D/PU/QLPUForceFieldAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUNoise3D.h"
#include "quillon/extensions/Particle3D/PU/QLPURealTimeForceFieldCalculationFactory.h"
#include "tests/quillon/extensions/Particle3D/PU/AffectorTestSupport.h"

using namespace quillon;
using namespace quillon::testing;

using PUForceFields = ComponentTest;

// Checks the force field from the bottom up: the noise, the calculation that samples it, and the
// affector that places the cube and pushes particles. The calculation is compared with a separate
// noise object set up with the same numbers, which works because equal settings give equal noise.
// An affector has no calculation until prepare() has run, so the tests prepare it before relying
// on the field. After that its setters pass new values on to the field, unless generation is
// suppressed.
TEST_F(PUForceFields, NoiseVanishesOnTheLatticeIsNeverNegativeAndSumsItsOctaves) {
    PUNoise3D noise;
    noise.initialise(2, 1.0, 1.0, 1.0);
    for (int x = -2; x <= 2; ++x) EXPECT_EQ(noise.genNoise(x, x + 1, 3 - x), 0.0);
    bool nonZero = false;
    // The steps differ per axis to keep the samples off the lattice. At i = 0 the point is the
    // origin, where the noise is zero, so a non-zero value is asked of the run as a whole and not
    // of each sample.
    for (int i = 0; i < 50; ++i) {
        const double x = i * 0.173, y = i * 0.311, z = i * 0.057;
        const double n = noise.genNoise(x, y, z);
        EXPECT_GE(n, 0.0);
        nonZero = nonZero || n > 0;
        // With two octaves and the other settings at 1, the second octave is the same noise at
        // doubled coordinates and equal weight.
        EXPECT_DOUBLE_EQ(noise.noise(x, y, z), n + noise.genNoise(2 * x, 2 * y, 2 * z));
    }
    EXPECT_TRUE(nonZero);
    // Without octaves the sum is empty, hence exactly zero.
    noise.initialise(0);
    EXPECT_EQ(noise.noise(0.3, 0.4, 0.5), 0.0);
}

TEST_F(PUForceFields, CalculationGivesCentralDifferencesInsideTheCubeOnly) {
    PURealTimeForceFieldCalculationFactory calc;
    calc.generate(64, 2, Vec3(500, 500, 500), 1.0, 1.0, 3.0);
    PUNoise3D reference;
    reference.initialise(2, 1.0, 1.0, 3.0);
    // The preset 7s tell the outcomes apart: inside the cube the force is overwritten, not added
    // to, and outside it is not touched.
    Vec3 force(7, 7, 7);
    calc.determineForce(Vec3(250, 250, 250), force, 1.0f);  // the centre maps to (0.5, 0.5, 0.5)
    // With a delta of 1 the samples lie at 0.5 + 1 = 1.5 and 0.5 - 1 = -0.5 on the axis in
    // question, and their difference is used as it is.
    EXPECT_FLOAT_EQ(force.x, static_cast<float>(reference.noise(1.5, 0.5, 0.5) - reference.noise(-0.5, 0.5, 0.5)));
    EXPECT_FLOAT_EQ(force.z, static_cast<float>(reference.noise(0.5, 0.5, 1.5) - reference.noise(0.5, 0.5, -0.5)));
    Vec3 outside(7, 7, 7);
    calc.determineForce(Vec3(-1, 250, 250), outside, 1.0f);
    EXPECT_EQ(outside, Vec3(7, 7, 7));

    // A world size with a zero component keeps that axis's previous scale instead of dividing.
    calc.generate(64, 2, Vec3(0, 500, 500), 1.0, 1.0, 3.0);
    Vec3 mapped;
    calc.determineForce(Vec3(250, 250, 250), mapped, 1.0f);
    EXPECT_FALSE(std::isnan(mapped.x) || std::isnan(mapped.y));
}

TEST_F(PUForceFields, AffectorBuildsItsCubeAtPrepareAndPushesBySeparateAxes) {
    PUParticleSystem3D* system = technique();
    PUForceFieldAffector* field = PUForceFieldAffector::create();
    system->addAffector(field);
    EXPECT_EQ(field->getScaleForce(), 400.0f);
    EXPECT_EQ(field->getPersistence(), 3.0);
    PUParticle3D before = particleAt(Vec3(10, 20, 30));
    field->updatePUAffector(&before, 0.1f);  // not prepared: no calculation, no force
    EXPECT_EQ(before.direction, Vec3::ZERO);

    system->setPosition3D(Vec3(100, 0, 0));
    // Centres the cube on the system: half the size of 500 is taken off each axis, so x starts at
    // 100 - 250 = -150.
    field->prepare();
    expectNear(field->getForceField().getForceFieldPositionBase(), Vec3(-150, -250, -250));
    PUParticle3D p = particleAt(Vec3(110, 20, 30));
    field->updatePUAffector(&p, 0.1f);
    EXPECT_NE(p.direction, Vec3::ZERO);

    field->setIgnoreNegativeY(true);
    // Same place as p, hence the same force from the noise; only the y part is dropped, and x must
    // not change with it.
    PUParticle3D q = particleAt(Vec3(110, 20, 30));
    field->updatePUAffector(&q, 0.1f);
    EXPECT_EQ(q.direction.y, 0.0f);
    EXPECT_FLOAT_EQ(q.direction.x, p.direction.x);
    system->removeAllAffectors();
}

TEST_F(PUForceFields, MovementSwingsTheCubeAlongItsVector) {
    PUForceFieldAffector* field = PUForceFieldAffector::create();
    field->prepare();
    const Vec3 base = field->getForceField().getForceFieldPositionBase();
    // The value acts as a period in seconds. No vector is set here, so the default one is in use.
    field->setMovementFrequency(5);
    EXPECT_TRUE(field->isMovementSet());
    // 5 * 0.25 = 1.25 seconds is a quarter of the period, where the sine is 1 and the cube stands
    // the full 500 from its base. Another 1.25 seconds reach half the period, where the sine is 0
    // again.
    for (int i = 0; i < 5; ++i) field->preUpdateAffector(0.25f);
    expectNear(field->getForceField().getForceFieldPositionBase(), base + Vec3(500, 0, 0), 1e-2f);
    for (int i = 0; i < 5; ++i) field->preUpdateAffector(0.25f);
    expectNear(field->getForceField().getForceFieldPositionBase(), base, 1e-2f);
    field->preUpdateAffector(6);  // a frame longer than the period moves nothing
    expectNear(field->getForceField().getForceFieldPositionBase(), base, 1e-2f);
    // Movement needs both a vector and a frequency, so a zero vector alone switches it off.
    field->setMovement(Vec3::ZERO);
    EXPECT_FALSE(field->isMovementSet());
    field->setMovementFrequency(0);
    EXPECT_FALSE(field->isMovementSet());
}

TEST_F(PUForceFields, SuppressedSettersReachOnlyTheAffector) {
    PUForceFieldAffector* field = PUForceFieldAffector::create();
    field->prepare();
    // While suppressed, a setter stores its value in the affector only. Lifting the suppression
    // does not pass the value on afterwards, so the field still has 2 octaves.
    field->suppressGeneration(true);
    field->setOctaves(5);
    field->suppressGeneration(false);
    EXPECT_EQ(field->getOctaves(), 5);
    EXPECT_EQ(field->getForceField().getOctaves(), 2);
    // Unsuppressed, the value goes through both lower levels, the field and its calculation.
    field->setFrequency(4);
    EXPECT_EQ(field->getForceField().getFrequency(), 4.0);
    EXPECT_EQ(field->getForceField().getForceFieldCalculationFactory()->getFrequency(), 4.0);
    field->setForceFieldSize(0);  // refused by the calculation, kept by the field
    EXPECT_EQ(field->getForceField().getForceFieldSize(), 0u);

    PUForceFieldAffector* copy = PUForceFieldAffector::create();
    field->setDelta(0.25f);
    // The copy takes the affector's own 5 octaves, not the 2 its field was left with.
    field->copyAttributesTo(copy);
    EXPECT_EQ(copy->getOctaves(), 5);
    EXPECT_EQ(copy->getDelta(), 0.25f);
    EXPECT_EQ(copy->getForceField().getForceFieldCalculationFactory(), nullptr);  // built at its own prepare
}
