#pragma once
// quillon::PUBaseCollider: what the colliders share: friction, bounciness, the intersection and
// collision types, how far ahead a particle is predicted, and the spin change after a hit.
#include "quillon/3d/QLAABB.h"
#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"

NS_QL_BEGIN

class PUBaseCollider : public PUAffector {
public:
    enum IntersectionType { IT_POINT = 0, IT_BOX = 1 };
    enum CollisionType { CT_NONE = 0, CT_BOUNCE = 1, CT_FLOW = 2 };

    static const float DEFAULT_BOUNCYNESS;
    static const float DEFAULT_FRICTION;
    static const IntersectionType DEFAULT_INTERSECTION_TYPE;
    static const CollisionType DEFAULT_COLLISION_TYPE;

    void preUpdateAffector(float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    IntersectionType getIntersectionType() const { return _intersectionType; }
    void setIntersectionType(const IntersectionType& intersectionType) { _intersectionType = intersectionType; }
    CollisionType getCollisionType() const { return _collisionType; }
    void setCollisionType(const CollisionType& collisionType) { _collisionType = collisionType; }
    float getFriction() const { return _friction; }
    void setFriction(float friction) { _friction = friction; }
    float getBouncyness() const { return _bouncyness; }
    void setBouncyness(float bouncyness) { _bouncyness = bouncyness; }

    void populateAlignedBox(AABB& box, const Vec3& position, float width, float height, float depth);
    // Visual particles only: the spin keeps or reverses its sign at random, scaled by friction - 1.
    void calculateRotationSpeedAfterCollision(PUParticle3D* particle);

protected:
    PUBaseCollider() = default;

    float _friction = 0.0f;
    float _bouncyness = 1.0f;
    IntersectionType _intersectionType = IT_POINT;
    CollisionType _collisionType = CT_BOUNCE;
    float _velocityScale = 1.0f;
};

NS_QL_END
