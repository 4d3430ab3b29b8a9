/*
 * Tests particles against a sphere and, on a hit, bounces them off or moves them onto its surface.
 * updatePUAffector decides whether there is a collision and passes the offset from the centre on
 * to calculateDirectionAfterCollision. The rotation speed update and the collided flag follow for
 * any hit, whatever the collision type.
 */
#include "quillon/extensions/Particle3D/PU/QLPUSphereCollider.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

const float PUSphereCollider::DEFAULT_RADIUS = 100.0f;

PUSphereCollider* PUSphereCollider::create() {
    PUSphereCollider* collider = createAutoreleased<PUSphereCollider>([](PUSphereCollider*) { return true; });
    if (collider) collider->setAffectorType("SphereCollider");
    return collider;
}

void PUSphereCollider::preUpdateAffector(float /*deltaTime*/) {
    // Kept as the format defines it: the velocity scale is not refreshed here, so the sphere
    // predicts one whole second ahead where the plane and the box predict one frame.
    getDerivedPosition();
}

void PUSphereCollider::updatePUAffector(PUParticle3D* particle, float /*deltaTime*/) {
    _predictedPosition = particle->position + _velocityScale * particle->direction;
    bool collision = false;
    Vec3 distance = particle->position - _derivedPosition;
    float distanceLength = distance.length();
    // The three scale axes are averaged, so the shape stays a sphere: scale (1, 2, 3) with radius
    // 100 gives about 199.98.
    const float scaledRadius = 0.3333f * (_affectorScale.x + _affectorScale.y + _affectorScale.z) * _radius;
    switch (_intersectionType) {
    case IT_POINT:
        // True while the particle is on its permitted side: outside normally, inside with
        // _innerCollision. Then the predicted position decides: with radius 99.99, a particle 120
        // from the centre and predicted at 90 collides. A particle already on the wrong side is
        // stepped back and always counts as a hit.
        if (_innerCollision != (distanceLength > scaledRadius)) {
            distance = _predictedPosition - _derivedPosition;
            distanceLength = distance.length();
            collision = _innerCollision == (distanceLength > scaledRadius);
        } else {
            particle->position -= _velocityScale * particle->direction;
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
        calculateDirectionAfterCollision(particle, distance, distanceLength);
        calculateRotationSpeedAfterCollision(particle);
        particle->addEventFlags(PUParticle3D::PEF_COLLIDED);
    }
}

void PUSphereCollider::calculateDirectionAfterCollision(PUParticle3D* particle, Vec3 distance, float distanceLength) {
    switch (_collisionType) {
    case CT_BOUNCE: {
        // The speed is saved before normalizing and restored scaled by _bouncyness. Direction (3,
        // -4, 0) against normal (0, 1, 0) with bouncyness 0.5 becomes (0.6, 0.8, 0), then (1.5, 2,
        // 0).
        const float directionLength = particle->direction.length();
        particle->direction.normalize();
        distance.normalize();
        particle->direction = particle->direction - 2 * particle->direction.dot(distance) * distance;
        particle->direction *= directionLength * _bouncyness;
        break;
    }
    case CT_FLOW: {
        // A particle at the very centre has no way out: it stays where it is.
        if (distanceLength == 0.0f) break;
        const float scaledRadius = 0.3333f * (_affectorScale.x + _affectorScale.y + _affectorScale.z) * _radius;
        // The offset is rescaled to the radius, which puts the particle on the surface; its
        // direction is left unchanged.
        particle->position = _derivedPosition + distance * (scaledRadius / distanceLength);
        break;
    }
    default:
        break;
    }
}

void PUSphereCollider::copyAttributesTo(PUAffector* affector) {
    PUBaseCollider::copyAttributesTo(affector);
    auto* collider = static_cast<PUSphereCollider*>(affector);
    collider->_radius = _radius;
    collider->_innerCollision = _innerCollision;
}

NS_QL_END
