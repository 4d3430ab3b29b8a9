/*
 * Tests particles against a box and turns back those that cross its surface. preUpdateAffector
 * prepares the box and the positions of its six faces, which updatePUAffector then relies on for
 * every particle. The box decides whether there is a collision; the face positions decide which
 * axis the collision acts on.
 */
#include "quillon/extensions/Particle3D/PU/QLPUBoxCollider.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

const float PUBoxCollider::DEFAULT_WIDTH = 100.0f;
const float PUBoxCollider::DEFAULT_HEIGHT = 100.0f;
const float PUBoxCollider::DEFAULT_DEPTH = 100.0f;

PUBoxCollider* PUBoxCollider::create() {
    PUBoxCollider* collider = createAutoreleased<PUBoxCollider>([](PUBoxCollider*) { return true; });
    if (collider) collider->setAffectorType("BoxCollider");
    return collider;
}

void PUBoxCollider::preUpdateAffector(float deltaTime) {
    PUBaseCollider::preUpdateAffector(deltaTime);
    const Vec3 position = getDerivedPosition();
    populateAlignedBox(_box, position, _affectorScale.x * _width, _affectorScale.y * _height,
                       _affectorScale.z * _depth);
    // The limits come from the same scaled sizes as the box, so both must be refreshed together,
    // or a hit could be assigned to the wrong face.
    calculateBounds();
}

// With width 100, scale 1 and the centre at x = 10, the x limits are -40 and 60.
void PUBoxCollider::calculateBounds() {
    const float scaledWidth = _affectorScale.x * _width;
    const float scaledHeight = _affectorScale.y * _height;
    const float scaledDepth = _affectorScale.z * _depth;
    _xmin = _derivedPosition.x - 0.5f * scaledWidth;
    _xmax = _derivedPosition.x + 0.5f * scaledWidth;
    _ymin = _derivedPosition.y - 0.5f * scaledHeight;
    _ymax = _derivedPosition.y + 0.5f * scaledHeight;
    _zmin = _derivedPosition.z - 0.5f * scaledDepth;
    _zmax = _derivedPosition.z + 0.5f * scaledDepth;
}

// True when no face is nearer than the given distance. Equal distances pass too. A particle beyond
// a face has a negative distance to it, which counts as nearer than any positive one.
bool PUBoxCollider::isSmallestValue(float value, const Vec3& particlePosition) {
    const float value1 = particlePosition.x - _xmin;
    const float value2 = _xmax - particlePosition.x;
    const float value3 = particlePosition.y - _ymin;
    const float value4 = _ymax - particlePosition.y;
    const float value5 = particlePosition.z - _zmin;
    const float value6 = _zmax - particlePosition.z;
    return value <= value1 && value <= value2 && value <= value3 && value <= value4 && value <= value5 &&
           value <= value6;
}

// _innerCollision doubles as the expected test result: true means the particle belongs inside. A
// particle on its proper side collides when its predicted position is on the other side; one
// already on the wrong side is moved back a step and collides at once.
void PUBoxCollider::updatePUAffector(PUParticle3D* particle, float /*deltaTime*/) {
    _predictedPosition = particle->position + _velocityScale * particle->direction;
    bool collision = false;
    switch (_intersectionType) {
    case IT_POINT:
        if (_box.containsPoint(particle->position) == _innerCollision) {
            collision = _box.containsPoint(_predictedPosition) != _innerCollision;
        } else {
            particle->position -= _velocityScale * particle->direction;
            collision = true;
        }
        break;
    case IT_BOX: {
        AABB box;
        populateAlignedBox(box, particle->position, particle->width, particle->height, particle->depth);
        // For an inner collider, overlapping the box is enough to count as inside; the particle's
        // own box may stick out.
        if (box.intersects(_box) == _innerCollision) {
            populateAlignedBox(box, _predictedPosition, particle->width, particle->height, particle->depth);
            collision = box.intersects(_box) != _innerCollision;
        } else {
            particle->position -= _velocityScale * particle->direction;
            collision = true;
        }
        break;
    }
    }
    if (collision) {
        calculateDirectionAfterCollision(particle);
        calculateRotationSpeedAfterCollision(particle);
        particle->addEventFlags(PUParticle3D::PEF_COLLIDED);
    }
}

void PUBoxCollider::calculateDirectionAfterCollision(PUParticle3D* particle) {
    enum { AXIS_NONE, AXIS_X, AXIS_Y, AXIS_Z } axis = AXIS_NONE;
    const Vec3& p = particle->position;
    // The nearest face, in the order x-min, x-max, y-min, y-max, z-min, z-max; the first wins.
    if (isSmallestValue(p.x - _xmin, p) || isSmallestValue(_xmax - p.x, p)) {
        axis = AXIS_X;
    } else if (isSmallestValue(p.y - _ymin, p) || isSmallestValue(_ymax - p.y, p)) {
        axis = AXIS_Y;
    } else if (isSmallestValue(p.z - _zmin, p) || isSmallestValue(_zmax - p.z, p)) {
        axis = AXIS_Z;
    }
    Vec3& direction = particle->direction;
    switch (_collisionType) {
    // Mirrors the motion at the nearest face. With x limits of -50 and 50, a particle at (48, 0,
    // 0) is 2 from x-max, so direction (3, 1, 0) with bouncyness 0.5 becomes (-1.5, 0.5, 0).
    case CT_BOUNCE:
        if (axis == AXIS_X) direction.x = -direction.x;
        if (axis == AXIS_Y) direction.y = -direction.y;
        if (axis == AXIS_Z) direction.z = -direction.z;
        direction *= _bouncyness;
        break;
    case CT_FLOW:
        if (axis == AXIS_X) direction.x = 0;
        if (axis == AXIS_Y) direction.y = 0;
        if (axis == AXIS_Z) direction.z = 0;
        direction *= -_friction;
        break;
    default:
        break;
    }
}

// The target must be a PUBoxCollider, as the cast is unchecked. The box and limits aren't copied;
// preUpdateAffector computes them for the copy.
void PUBoxCollider::copyAttributesTo(PUAffector* affector) {
    PUBaseCollider::copyAttributesTo(affector);
    auto* collider = static_cast<PUBoxCollider*>(affector);
    collider->_width = _width;
    collider->_height = _height;
    collider->_depth = _depth;
    collider->_innerCollision = _innerCollision;
}

NS_QL_END
