/*
 * Declares the affector hooks of a sphere collider alongside its two settings, a radius and a
 * choice of side.
 */
#pragma once
// quillon::PUSphereCollider: keeps particles outside (or, with inner collision, inside) a sphere
// around the collider's derived position.
#include "quillon/extensions/Particle3D/PU/QLPUBaseCollider.h"

NS_QL_BEGIN

class PUSphereCollider : public PUBaseCollider {
public:
    static const float DEFAULT_RADIUS;

    static PUSphereCollider* create();

    void preUpdateAffector(float deltaTime) override;
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    float getRadius() const { return _radius; }
    // Stores the value as given, so zero and negative radii are kept too.
    void setRadius(float radius) { _radius = radius; }
    bool isInnerCollision() const { return _innerCollision; }
    void setInnerCollision(bool innerCollision) { _innerCollision = innerCollision; }

    // distance is a copy, so changing it in here does not reach the caller.
    void calculateDirectionAfterCollision(PUParticle3D* particle, Vec3 distance, float distanceLength);

    PUSphereCollider() = default;

protected:
    float _radius = 100.0f;
    Vec3 _predictedPosition;
    bool _innerCollision = false;
};

NS_QL_END
