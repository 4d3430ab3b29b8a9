/*
 * Stores an adjustment factor and a response mode that can be set, read and copied to another
 * collider, while its per-particle and preparation hooks have empty bodies.
 */
#pragma once
// quillon::PUParticle3DInterParticleCollider: carries the settings of particle-to-particle
// collisions (adjustment, interaction); it collides nothing itself.
#include "quillon/extensions/Particle3D/PU/QLPUBaseCollider.h"

NS_QL_BEGIN

class PUParticle3DInterParticleCollider : public PUBaseCollider {
public:
    enum CollisionResponse { AVERAGE_VELOCITY = 0, ANGLE_BASED_VELOCITY = 1 };

    static const float DEFAULT_ADJUSTMENT;
    static const CollisionResponse DEFAULT_COLLISION_RESPONSE;

    static PUParticle3DInterParticleCollider* create();

    // These overrides are empty, so any work the base class does in them is not run for this
    // collider.
    void prepare() override {}
    void unPrepare() override {}
    void updatePUAffector(PUParticle3D* /*particle*/, float /*deltaTime*/) override {}
    void copyAttributesTo(PUAffector* affector) override;

    float getAdjustment() const { return _adjustment; }
    void setAdjustment(float adjustment) { _adjustment = adjustment; }
    CollisionResponse getInteraction() const { return _interaction; }
    void setInteraction(CollisionResponse interaction) { _interaction = interaction; }

    PUParticle3DInterParticleCollider() = default;

protected:
    // Both initial values repeat the DEFAULT_ constants by hand, so a change to one has to be made
    // in the other.
    float _adjustment = 1.0f;
    CollisionResponse _interaction = AVERAGE_VELOCITY;
};

NS_QL_END
