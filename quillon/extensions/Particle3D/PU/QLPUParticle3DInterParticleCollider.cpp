/*
 * Builds the collider, tags it with its affector type name, and copies its two settings on top of
 * those of the base collider.
 */
#include "quillon/extensions/Particle3D/PU/QLPUParticle3DInterParticleCollider.h"

#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

const float PUParticle3DInterParticleCollider::DEFAULT_ADJUSTMENT = 1.0f;
const PUParticle3DInterParticleCollider::CollisionResponse
    PUParticle3DInterParticleCollider::DEFAULT_COLLISION_RESPONSE = PUParticle3DInterParticleCollider::AVERAGE_VELOCITY;

PUParticle3DInterParticleCollider* PUParticle3DInterParticleCollider::create() {
    auto* collider = createAutoreleased<PUParticle3DInterParticleCollider>(
        [](PUParticle3DInterParticleCollider*) { return true; });
    if (collider) collider->setAffectorType("InterParticleCollider");
    return collider;
}

// The cast is unchecked, so the target must be a PUParticle3DInterParticleCollider. The base copy
// runs first to carry over the inherited settings.
void PUParticle3DInterParticleCollider::copyAttributesTo(PUAffector* affector) {
    PUBaseCollider::copyAttributesTo(affector);
    auto* collider = static_cast<PUParticle3DInterParticleCollider*>(affector);
    collider->_adjustment = _adjustment;
    collider->_interaction = _interaction;
}

NS_QL_END
