/*
 * Holds the settings and helpers that colliders share. preUpdateAffector refreshes the velocity
 * scale for the frame, so it has to run before code that reads _velocityScale; the box and spin
 * helpers keep no state of their own.
 */
#include "quillon/extensions/Particle3D/PU/QLPUBaseCollider.h"

#include "quillon/base/QLRandom.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"

NS_QL_BEGIN

const float PUBaseCollider::DEFAULT_BOUNCYNESS = 1.0f;
const float PUBaseCollider::DEFAULT_FRICTION = 0.0f;
const PUBaseCollider::IntersectionType PUBaseCollider::DEFAULT_INTERSECTION_TYPE = PUBaseCollider::IT_POINT;
const PUBaseCollider::CollisionType PUBaseCollider::DEFAULT_COLLISION_TYPE = PUBaseCollider::CT_BOUNCE;

void PUBaseCollider::preUpdateAffector(float deltaTime) {
    PUParticleSystem3D* system = getOwnerSystem();
    // With a deltaTime of 0.02 and a system scale of 2 this gives 0.04. Without a system the last
    // value stays, which is 1 at the start.
    if (system) _velocityScale = deltaTime * system->getParticleSystemScaleVelocity();
}

void PUBaseCollider::populateAlignedBox(AABB& box, const Vec3& position, float width, float height, float depth) {
    // The position is the centre of the box: width 4 at x = 10 spans 8 to 12.
    const float halfWidth = 0.5f * width;
    const float halfHeight = 0.5f * height;
    const float halfDepth = 0.5f * depth;
    box.set(Vec3(position.x - halfWidth, position.y - halfHeight, position.z - halfDepth),
            Vec3(position.x + halfWidth, position.y + halfHeight, position.z + halfDepth));
}

void PUBaseCollider::calculateRotationSpeedAfterCollision(PUParticle3D* particle) {
    if (particle->particleType != PUParticle3D::VISUAL_PARTICLE) return;
    // A friction of 0.25 gives 0.75 or -0.75, and a friction of 1 stops the spin. Both speeds
    // share one draw, so they keep or flip their signs together.
    const float factor = static_cast<double>(randomUnitFloat()) > 0.5 ? -(_friction - 1) : (_friction - 1);
    particle->rotationSpeed *= factor;
    particle->zRotationSpeed *= factor;
}

void PUBaseCollider::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* collider = static_cast<PUBaseCollider*>(affector);
    collider->_bouncyness = _bouncyness;
    collider->_friction = _friction;
    collider->_intersectionType = _intersectionType;
    collider->_collisionType = _collisionType;
}

NS_QL_END
