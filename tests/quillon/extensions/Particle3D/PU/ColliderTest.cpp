// Colliders: plane, box and sphere detection and responses, the spin change, the flags, and the
// two kinds that carry settings only.
#include <gtest/gtest.h>

#include "quillon/extensions/Particle3D/PU/QLPUBoxCollider.h"
#include "quillon/extensions/Particle3D/PU/QLPUCollisionAvoidanceAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUPlaneCollider.h"
#include "quillon/extensions/Particle3D/PU/QLPUSphereCollider.h"
#include "tests/quillon/extensions/Particle3D/PU/AffectorTestSupport.h"

using namespace quillon;
using namespace quillon::testing;

using PUColliders = ComponentTest;

// Drives single particles through the colliders by hand and compares the position, direction and
// event flags that come out. Where the velocity scale matters, the collider joins a technique,
// preUpdateAffector sets the scale and updatePUAffector follows; later sections reuse that
// collider with changed settings, so their order counts. Detection looks ahead by direction x
// velocity scale: here 0.5 - 10 x 0.1 = -0.5 is below the plane, so the bounce turns -10 into 10 x
// 0.5 = 5. The collision flag is added to flags already there, which is why cases start from a new
// particle.
TEST_F(PUColliders, PlaneBouncesFlowsAndMovesBackParticlesBelowIt) {
    PUParticleSystem3D* system = technique();
    PUPlaneCollider* plane = PUPlaneCollider::create();
    system->addAffector(plane);
    plane->setNormal(Vec3(0, 1, 0));
    plane->setBouncyness(0.5f);
    plane->preUpdateAffector(0.1f);  // velocity scale 0.1 at scale velocity 1

    PUParticle3D p = particleAt(Vec3(0, 0.5f, 0), Vec3(0, -10, 0));
    p.addEventFlags(PUParticle3D::PEF_EMITTED);
    plane->updatePUAffector(&p, 0.1f);
    expectNear(p.direction, Vec3(0, 5, 0));
    EXPECT_EQ(p.eventFlags, PUParticle3D::PEF_EMITTED | PUParticle3D::PEF_COLLIDED);

    // Flow leaves the direction at -10 and takes the step back instead: 0.5 + 10 x 0.1 = 1.5.
    plane->setCollisionType(PUBaseCollider::CT_FLOW);
    PUParticle3D flow = particleAt(Vec3(0, 0.5f, 0), Vec3(0, -10, 0));
    plane->updatePUAffector(&flow, 0.1f);
    expectNear(flow.position, Vec3(0, 1.5f, 0));
    expectNear(flow.direction, Vec3(0, -10, 0));

    plane->setCollisionType(PUBaseCollider::CT_NONE);
    PUParticle3D below = particleAt(Vec3(0, -1, 0), Vec3(0, -10, 0));
    plane->updatePUAffector(&below, 0.1f);
    expectNear(below.position, Vec3(0, 0, 0));  // moved back by direction x velocity scale
    EXPECT_TRUE(below.hasEventFlags(PUParticle3D::PEF_COLLIDED));

    // Under IT_BOX the plane does nothing, even for a particle that is already below it, so the
    // flags stay at 0.
    plane->setIntersectionType(PUBaseCollider::IT_BOX);
    PUParticle3D boxed = particleAt(Vec3(0, -1, 0), Vec3(0, -10, 0));
    plane->updatePUAffector(&boxed, 0.1f);
    EXPECT_EQ(boxed.eventFlags, 0u);
    system->removeAllAffectors();
}

// This collider has no technique and gets no preUpdateAffector call, so the way back is one whole
// direction: x goes from 3 to 3 - 1 = 2.
TEST_F(PUColliders, PlaneWithTheDefaultNormalFlagsEveryParticle) {
    PUPlaneCollider* plane = PUPlaneCollider::create();
    PUParticle3D p = particleAt(Vec3(3, 4, 5), Vec3(1, 0, 0));
    plane->updatePUAffector(&p, 1.0f);
    EXPECT_TRUE(p.hasEventFlags(PUParticle3D::PEF_COLLIDED));
    expectNear(p.position, Vec3(2, 4, 5));
}

// The particle at 49 would reach 49 + 20 x 0.1 = 51 and leave the inner box through x-max. The
// bounce reverses that axis and scales it: -20 x 0.5 = -10.
TEST_F(PUColliders, InnerBoxBouncesOrStopsOnTheNearestFaceXBeforeY) {
    PUParticleSystem3D* system = technique();
    PUBoxCollider* box = PUBoxCollider::create();
    system->addAffector(box);
    box->setInnerCollision(true);
    box->setBouncyness(0.5f);
    box->preUpdateAffector(0.1f);
    PUParticle3D p = particleAt(Vec3(49, 0, 0), Vec3(20, 0, 0));
    box->updatePUAffector(&p, 0.1f);
    expectNear(p.direction, Vec3(-10, 0, 0));

    // Box flow drops the component on the hit axis and multiplies the rest by minus the friction:
    // 3 x -0.5 = -1.5. On the plane, flow kept the direction and moved the particle.
    box->setCollisionType(PUBaseCollider::CT_FLOW);
    box->setFriction(0.5f);
    PUParticle3D flow = particleAt(Vec3(49, 0, 0), Vec3(20, 3, 0));
    box->updatePUAffector(&flow, 0.1f);
    expectNear(flow.direction, Vec3(0, -1.5f, 0));

    // Equally near the x-max and y-max faces: x is the hit axis.
    box->setCollisionType(PUBaseCollider::CT_BOUNCE);
    // Friction is still 0.5 from the flow case, yet y keeps its 20: a bounce changes the hit axis
    // only, and a bouncyness of 1 returns it at full speed.
    box->setBouncyness(1);
    PUParticle3D corner = particleAt(Vec3(49, 49, 0), Vec3(20, 20, 0));
    box->updatePUAffector(&corner, 0.1f);
    expectNear(corner.direction, Vec3(-20, 20, 0));

    // Outside an outer box nothing happens; inside it the particle is moved back and flagged.
    box->setInnerCollision(false);
    PUParticle3D outside = particleAt(Vec3(80, 0, 0), Vec3(1, 0, 0));
    box->updatePUAffector(&outside, 0.1f);
    EXPECT_EQ(outside.eventFlags, 0u);
    // The way back is direction x velocity scale again: 10 - 10 x 0.1 = 9.
    PUParticle3D inside = particleAt(Vec3(10, 0, 0), Vec3(10, 0, 0));
    box->updatePUAffector(&inside, 0.1f);
    EXPECT_TRUE(inside.hasEventFlags(PUParticle3D::PEF_COLLIDED));
    expectNear(inside.position, Vec3(9, 0, 0));
    system->removeAllAffectors();
}

// With a velocity scale of 1 the look-ahead is far longer than the 0.016 frame: 130 - 50 = 80 lies
// within the radius of 99.99, so the hit is found while the particle is still 30 units from the
// surface.
TEST_F(PUColliders, SpherePredictsAWholeSecondAheadWithItsScaledRadius) {
    PUParticleSystem3D* system = technique();
    PUSphereCollider* sphere = PUSphereCollider::create();
    system->addAffector(sphere);
    sphere->preUpdateAffector(0.016f);  // the velocity scale stays 1
    PUParticle3D far = particleAt(Vec3(0, 0, 130), Vec3(0, 0, -50));
    sphere->updatePUAffector(&far, 0.016f);
    EXPECT_TRUE(far.hasEventFlags(PUParticle3D::PEF_COLLIDED));
    expectNear(far.direction, Vec3(0, 0, 50));  // bounced off the surface normal

    // R = 0.3333 x 3 x 100 = 99.99: a particle at 99.995 is outside, on its allowed side.
    PUParticle3D edge = particleAt(Vec3(99.995f, 0, 0), Vec3(0, 0, 0));
    // The direction is zero, so the predicted place is the position itself and a gap of 0.005
    // decides the result.
    sphere->updatePUAffector(&edge, 0.016f);
    EXPECT_EQ(edge.eventFlags, 0u);

    sphere->setInnerCollision(true);
    sphere->setCollisionType(PUBaseCollider::CT_FLOW);
    // 90 + 20 = 110 would leave the inner sphere, so flow puts the particle on the surface along
    // its own direction from the centre.
    PUParticle3D leaving = particleAt(Vec3(0, 90, 0), Vec3(0, 20, 0));
    sphere->updatePUAffector(&leaving, 0.016f);
    expectNear(leaving.position, Vec3(0, 99.99f, 0), 1e-3f);  // put on the surface
    // The centre has no direction towards the surface: dividing a zero vector by its length is
    // 0/0, and that NaN must not reach the position.
    PUParticle3D centre = particleAt(Vec3(0, 0, 0), Vec3(0, 0, 0));
    sphere->setInnerCollision(false);
    sphere->updatePUAffector(&centre, 0.016f);  // inside an outer sphere at distance 0
    EXPECT_FALSE(std::isnan(centre.position.x));
    system->removeAllAffectors();
}

// The sign is drawn at random, so only the size can be predicted: 2 x (1 - 0) = 2, then 2 x (1 -
// 0.5) = 1.
TEST_F(PUColliders, SpinReversesAtRandomScaledByFrictionForVisualParticlesOnly) {
    PUSphereCollider* collider = PUSphereCollider::create();
    for (float friction : {0.0f, 0.5f}) {
        collider->setFriction(friction);
        PUParticle3D p;
        p.rotationSpeed = 2;
        p.zRotationSpeed = 4;
        collider->calculateRotationSpeedAfterCollision(&p);
        EXPECT_FLOAT_EQ(std::fabs(p.rotationSpeed), 2 * (1 - friction));
        // The speeds start at 2 and 4 and keep that ratio, sign included, so both must get the
        // same sign and the same factor.
        EXPECT_FLOAT_EQ(p.zRotationSpeed, 2 * p.rotationSpeed);
    }
    // Friction is still 0.5 from the last pass of the loop, so a changed speed would show up as 1
    // or -1.
    PUParticle3D emitterParticle;
    emitterParticle.particleType = PUParticle3D::EMITTER_PARTICLE;
    emitterParticle.rotationSpeed = 2;
    collider->calculateRotationSpeedAfterCollision(&emitterParticle);
    EXPECT_EQ(emitterParticle.rotationSpeed, 2.0f);
}

TEST_F(PUColliders, CollisionAvoidanceLeavesParticlesAloneAndSaysSoOnce) {
    PUCollisionAvoidanceAffector* avoidance = PUCollisionAvoidanceAffector::create();
    PUParticle3D p = particleAt(Vec3(1, 2, 3), Vec3(1, 0, 0));
    ::testing::internal::CaptureStdout();
    // Two updates are needed to show that the message is printed once and not per call.
    avoidance->updatePUAffector(&p, 0.1f);
    avoidance->updatePUAffector(&p, 0.1f);
    // The capture ends before the checks, so a failure report goes to the real output and not into
    // the compared text.
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Assert failed: nonsupport yet\n");
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(p.position, Vec3(1, 2, 3));
}

// The target starts with its own defaults, so a setting that copyAttributesTo leaves out shows up
// as a difference. The floats are compared exactly because a copy keeps their bits.
TEST_F(PUColliders, CopiesCarryTheResponseSettings) {
    PUSphereCollider* source = PUSphereCollider::create();
    source->setFriction(0.3f);
    source->setBouncyness(0.7f);
    source->setIntersectionType(PUBaseCollider::IT_BOX);
    source->setCollisionType(PUBaseCollider::CT_FLOW);
    source->setRadius(12);
    source->setInnerCollision(true);
    PUSphereCollider* target = PUSphereCollider::create();
    source->copyAttributesTo(target);
    EXPECT_EQ(target->getFriction(), 0.3f);
    EXPECT_EQ(target->getBouncyness(), 0.7f);
    EXPECT_EQ(target->getIntersectionType(), PUBaseCollider::IT_BOX);
    EXPECT_EQ(target->getCollisionType(), PUBaseCollider::CT_FLOW);
    EXPECT_EQ(target->getRadius(), 12.0f);
    EXPECT_TRUE(target->isInnerCollision());
    EXPECT_EQ(target->getAffectorType(), "SphereCollider");
}
