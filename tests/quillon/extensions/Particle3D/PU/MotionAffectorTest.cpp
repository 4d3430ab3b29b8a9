// Motion-shaping affectors: align, flock centering, line, particle and path followers,
// randomiser and velocity matching.
#include <gtest/gtest.h>

#include "quillon/extensions/Particle3D/PU/QLPUAlignAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUFlockCenteringAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPULineAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleFollower.h"
#include "quillon/extensions/Particle3D/PU/QLPUPathFollower.h"
#include "quillon/extensions/Particle3D/PU/QLPURandomiser.h"
#include "quillon/extensions/Particle3D/PU/QLPUVelocityMatchingAffector.h"
#include "tests/quillon/extensions/Particle3D/PU/AffectorTestSupport.h"

using namespace quillon;
using namespace quillon::testing;

using PUMotion = ComponentTest;

TEST_F(PUMotion, AlignPointsEachParticleAtThePreviousOneAndStretchesIt) {
    PUAlignAffector* align = PUAlignAffector::create();
    align->setResize(true);
    PUParticle3D first = particleAt(Vec3(0, 0, 0));
    PUParticle3D second = particleAt(Vec3(0, 3, 0));
    align->process(&first, 0.1f, true);
    align->process(&second, 0.1f, false);
    EXPECT_EQ(first.height, 1.0f);  // compared with itself: the height stays
    EXPECT_EQ(first.orientation.x, 0.0f);
    EXPECT_EQ(second.height, 3.0f);
    expectNear(Vec3(second.orientation.x, second.orientation.y, second.orientation.z), Vec3(0, -1, 0));

    // Run by a handler before any frame: the particle is its own previous one.
    PUAlignAffector* fresh = PUAlignAffector::create();
    PUParticle3D alone = particleAt(Vec3(4, 4, 4));
    fresh->updatePUAffector(&alone, 0.1f);
    EXPECT_EQ(alone.orientation.x, 0.0f);
}

TEST_F(PUMotion, FlockCenteringSteersToLastFramesCentreOrTheAffector) {
    PUFlockCenteringAffector* flock = PUFlockCenteringAffector::create();
    flock->setPosition(Vec3(10, 0, 0));
    flock->preUpdateAffector(1);  // no particles last frame: the affector's position
    PUParticle3D a = particleAt(Vec3(0, 0, 0)), b = particleAt(Vec3(4, 0, 0));
    flock->updatePUAffector(&a, 0.5f);
    flock->updatePUAffector(&b, 0.5f);
    expectNear(a.direction, Vec3(5, 0, 0));
    flock->preUpdateAffector(1);  // centre (2, 0, 0)
    PUParticle3D c = particleAt(Vec3(0, 0, 0));
    flock->updatePUAffector(&c, 1);
    expectNear(c.direction, Vec3(2, 0, 0));
}

TEST_F(PUMotion, LineAffectorStepsItsTimeRefusesBadStepsAndDriftsToTheTarget) {
    PUParticleSystem3D* system = technique();
    PULineAffector* line = PULineAffector::create();
    system->addAffector(line);
    line->setMaxDeviation(1.0f);  // scaled by |(1, 1, 1)| = 1.7320508
    EXPECT_EQ(line->getMaxDeviation(), 1.0f);
    line->setTimeStep(0);  // would never catch up: refused
    line->setTimeStep(-1);
    EXPECT_FLOAT_EQ(line->getTimeStep(), 0.1f);
    line->setEnd(Vec3(0, 0, 10));

    // Drift 0: the deviation leaves the particle where it was; the first particle never moves.
    PUParticle3D first = particleAt(Vec3(1, 1, 1)), second = particleAt(Vec3(2, 2, 2));
    for (int frame = 0; frame < 20; ++frame) {
        line->process(&first, 0.1f, true);
        line->process(&second, 0.1f, false);
        line->postUpdateAffector(0.1f);
    }
    expectNear(first.position, Vec3(1, 1, 1));
    expectNear(second.position, Vec3(2, 2, 2));

    // Drift 1: a deviated particle jumps to a point beside its emission position, across the
    // end vector (z stays). A new affector has its update flag set for its first frame.
    int moved = 0;
    for (int frame = 0; frame < 40; ++frame) {
        PULineAffector* fresh = PULineAffector::create();
        fresh->setMaxDeviation(1.0f);
        fresh->setEnd(Vec3(0, 0, 10));
        fresh->setDrift(1);
        PUParticle3D lead = particleAt(Vec3(0, 0, 0)), p = particleAt(Vec3(5, 5, 5));
        p.emissionPosition = Vec3(0, 0, 3);
        fresh->process(&lead, 0.1f, true);
        fresh->process(&p, 0.1f, false);
        EXPECT_EQ(lead.position, Vec3(0, 0, 0));
        if (p.position != Vec3(5, 5, 5)) {
            ++moved;
            EXPECT_NEAR(p.position.z, 3.0f, 1e-5);
            EXPECT_LE(Vec3(p.position.x, p.position.y, 0).length(), 1.7320508f + 1e-5f);
        }
    }
    EXPECT_GT(moved, 5);  // about half of the draws pass
    EXPECT_LT(moved, 35);
    system->removeAllAffectors();
}

TEST_F(PUMotion, ParticleFollowerPullsToTheMinimumDistanceOnlyBetweenTheLimits) {
    PUParticleFollower* follower = PUParticleFollower::create();
    follower->setMinDistance(1);
    follower->setMaxDistance(10);
    // Scale (1, 1, 1) x 0.3333 x 3 = 0.9999: the scaled limits are a little under 1 and 10.
    PUParticle3D lead = particleAt(Vec3(0, 0, 0));
    PUParticle3D between = particleAt(Vec3(5, 0, 0));
    PUParticle3D far = particleAt(Vec3(25, 0, 0));
    follower->process(&lead, 0.1f, true);
    follower->process(&between, 0.1f, false);
    expectNear(between.position, Vec3(0.9999f, 0, 0));
    follower->process(&far, 0.1f, false);
    expectNear(far.position, Vec3(25, 0, 0));
}

TEST_F(PUMotion, PathFollowerTracesTheWholeSplineOverALife) {
    PUPathFollower* path = PUPathFollower::create();
    PUParticle3D idle = particleAt(Vec3(1, 1, 1));
    path->updatePUAffector(&idle, 0.1f);
    EXPECT_EQ(idle.position, Vec3(1, 1, 1));

    path->addPoint(Vec3(0, 0, 0));
    path->addPoint(Vec3(10, 0, 0));
    path->addPoint(Vec3(10, 10, 0));
    PUParticle3D p = particleAt(Vec3(100, 0, 0));
    p.totalTimeToLive = p.timeToLive = 2;
    for (int i = 0; i < 25; ++i) {  // past the end of its life: sampled at 1, so it stops there
        path->updatePUAffector(&p, 0.1f);
        p.timeToLive -= 0.1f;
    }
    expectNear(p.position, Vec3(110, 10, 0), 1e-3f);

    PUParticle3D noLife = particleAt(Vec3(1, 1, 1));
    noLife.totalTimeToLive = noLife.timeToLive = 0;
    path->updatePUAffector(&noLife, 0.1f);
    EXPECT_EQ(noLife.position, Vec3(1, 1, 1));

    PUPathFollower* copy = PUPathFollower::create();
    path->copyAttributesTo(copy);
    EXPECT_EQ(copy->getNumPoints(), 3);
}

TEST_F(PUMotion, RandomiserJittersOncePerStepAndSparesFrozenPositions) {
    PUParticleSystem3D* system = technique();
    PURandomiser* randomiser = PURandomiser::create();
    system->addAffector(randomiser);
    randomiser->setMaxDeviationX(1);
    randomiser->setMaxDeviationY(1);
    randomiser->setMaxDeviationZ(1);
    randomiser->setTimeStep(0.1f);
    PUParticle3D p;
    randomiser->updatePUAffector(&p, 0.1f);  // the update flag starts set
    EXPECT_NE(p.direction, Vec3::ZERO);
    randomiser->postUpdateAffector(0.1f);
    const Vec3 after = p.direction;
    randomiser->updatePUAffector(&p, 0.1f);
    EXPECT_EQ(p.direction, after);

    randomiser->setRandomDirection(false);
    randomiser->preUpdateAffector(0.35f);  // no live particle: no update
    PUParticle3D frozen = particleAt(Vec3(1, 2, 3));
    frozen.setFrozen(true);
    randomiser->setTimeStep(0);
    PURandomiser* copy = PURandomiser::create();
    randomiser->copyAttributesTo(copy);  // a fresh copy starts with its update flag set
    copy->updatePUAffector(&frozen, 0.1f);
    EXPECT_EQ(frozen.position, Vec3(1, 2, 3));
    PUParticle3D loose = particleAt(Vec3(1, 2, 3));
    copy->updatePUAffector(&loose, 0.1f);
    EXPECT_NE(loose.position, Vec3(1, 2, 3));
    system->removeAllAffectors();
}

TEST_F(PUMotion, VelocityMatchingChangesNothing) {
    PUVelocityMatchingAffector* matching = PUVelocityMatchingAffector::create();
    matching->setRadius(5);
    PUParticle3D p = particleAt(Vec3(1, 2, 3), Vec3(4, 5, 6));
    matching->updatePUAffector(&p, 1);
    EXPECT_EQ(p.position, Vec3(1, 2, 3));
    EXPECT_EQ(p.direction, Vec3(4, 5, 6));
    PUVelocityMatchingAffector* copy = PUVelocityMatchingAffector::create();
    matching->copyAttributesTo(copy);
    EXPECT_EQ(copy->getRadius(), 5.0f);
}
