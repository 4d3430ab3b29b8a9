/*
 * Tests each particle against a plane and turns a hit into a new motion. updatePUAffector checks
 * the current position and the predicted next one; on a hit it changes the direction or position,
 * then the rotation speed, then raises the collision flag. The plane is a cached value built from
 * _normal and the derived position by setNormal and notifyRescaled, and the update uses it as last
 * built.
 */
#include "quillon/extensions/Particle3D/PU/QLPUPlaneCollider.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

const Vec3 PUPlaneCollider::DEFAULT_NORMAL(0, 0, 0);

PUPlaneCollider* PUPlaneCollider::create() {
    PUPlaneCollider* collider = createAutoreleased<PUPlaneCollider>([](PUPlaneCollider*) { return true; });
    if (collider) collider->setAffectorType("PlaneCollider");
    return collider;
}

void PUPlaneCollider::notifyRescaled(const Vec3& /*scale*/) {
    // Kept as the format defines it: the plane follows the system, its scale is not stored.
    _plane.redefine(_normal, getDerivedPosition());
}

void PUPlaneCollider::setNormal(const Vec3& normal) {
    _normal = normal;
    _plane.redefine(_normal, getDerivedPosition());
}

void PUPlaneCollider::updatePUAffector(PUParticle3D* particle, float deltaTime) {
    _predictedPosition = particle->position + _velocityScale * particle->direction;
    bool collision = false;
    switch (_intersectionType) {
    case IT_POINT:
        if (_plane.getDistance(particle->position) <= 0.0f) {
            particle->position -= _velocityScale * particle->direction;  // back to the allowed side
            collision = true;
        } else if (_plane.getDistance(_predictedPosition) <= 0.0f) {
            // Still in front, but the next step would reach the plane: the hit is taken now and
            // the position is left as it is here.
            collision = true;
        }
        break;
    case IT_BOX: {
        AABB box;
        populateAlignedBox(box, particle->position, particle->width, particle->height, particle->depth);
        break;
    }
    }
    if (collision) {
        calculateDirectionAfterCollision(particle, deltaTime);
        calculateRotationSpeedAfterCollision(particle);
        particle->addEventFlags(PUParticle3D::PEF_COLLIDED);
    }
}

void PUPlaneCollider::calculateDirectionAfterCollision(PUParticle3D* particle, float timeElapsed) {
    const float directionLength = particle->direction.length();
    switch (_collisionType) {
    case CT_BOUNCE:
        particle->direction.normalize();
        // Mirrors the unit direction about the plane, which needs a _normal of length one.
        // Direction (3, -4, 0) with normal (0, 1, 0) becomes (0.6, 0.8, 0); the old length 5 and a
        // _bouncyness of 0.5 then make it (1.5, 2, 0).
        particle->direction = particle->direction - 2 * particle->direction.dot(_normal) * _normal;
        particle->direction *= directionLength * _bouncyness;
        break;
    case CT_FLOW:
        particle->position += timeElapsed * directionLength * _normal;
        break;
    default:
        break;
    }
}

void PUPlaneCollider::copyAttributesTo(PUAffector* affector) {
    PUBaseCollider::copyAttributesTo(affector);
    static_cast<PUPlaneCollider*>(affector)->setNormal(_normal);
}

NS_QL_END
