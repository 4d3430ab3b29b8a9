/*
 * Turns particles about an axis through the affector's derived position. Once per step
 * preUpdateAffector folds the axis, the speed attribute and the elapsed time into _rotation, and
 * updatePUAffector then applies that one rotation to each particle, so the first has to run before
 * the second. The speed attribute is owned by the affector and released on replacement and
 * destruction.
 */
#include "quillon/extensions/Particle3D/PU/QLPUVortexAffector.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeFixed.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "quillon/math/QLMat4.h"

NS_QL_BEGIN

const Vec3 PUVortexAffector::DEFAULT_ROTATION_VECTOR(0, 0, 0);
const float PUVortexAffector::DEFAULT_ROTATION_SPEED = 1.0f;

PUVortexAffector* PUVortexAffector::create() {
    auto* affector = createAutoreleased<PUVortexAffector>([](PUVortexAffector*) { return true; });
    if (affector) affector->setAffectorType("Vortex");
    return affector;
}

PUVortexAffector::PUVortexAffector() {
    auto* fixed = new PUDynamicAttributeFixed();
    fixed->setValue(DEFAULT_ROTATION_SPEED);
    _dynRotationSpeed = fixed;
}

PUVortexAffector::~PUVortexAffector() {
    if (_dynRotationSpeed) _dynRotationSpeed->release();
}

void PUVortexAffector::setRotationSpeed(PUDynamicAttribute* dynRotationSpeed) {
    // Setting the attribute already held must do nothing: releasing it first would leave the
    // member pointing at a released object.
    if (dynRotationSpeed == _dynRotationSpeed) return;
    if (_dynRotationSpeed) _dynRotationSpeed->release();
    _dynRotationSpeed = dynRotationSpeed;
}

float PUVortexAffector::calculateRotationSpeed() {
    // Without a system there is no time since start: the attribute is read at 0.
    PUParticleSystem3D* system = getOwnerSystem();
    const float x = system ? system->getTimeElapsedSinceStart() : 0.0f;
    return _dynamicAttributeHelper.calculate(_dynRotationSpeed, x, 0.0f);
}

void PUVortexAffector::preUpdateAffector(float deltaTime) {
    PUParticleSystem3D* system = getOwnerSystem();
    Vec3 axis = _rotationVector;
    if (system) {
        Mat4 rotation;
        Mat4::createRotation(system->getDerivedOrientation(), &rotation);
        rotation.transformVector(_rotationVector, &axis);
    }
    // Kept as the format defines it: a zero axis gives (0, 0, 0, cos(a/2)), which leaves
    // positions alone but shrinks every orientation each frame.
    _rotation.set(axis, calculateRotationSpeed() * deltaTime);
    // The result is dropped; the call matters for _derivedPosition, which updatePUAffector reads
    // as the centre of the turn.
    getDerivedPosition();
}

void PUVortexAffector::updatePUAffector(PUParticle3D* particle, float /*deltaTime*/) {
    if (particle->isFrozen()) return;
    Mat4 rotation;
    Mat4::createRotation(_rotation, &rotation);
    Vec3 offset;
    // Only the offset from the centre is turned. With the centre at (10, 0, 0), a particle at (12,
    // 0, 0) and a quarter turn about z, the offset (2, 0, 0) becomes (0, 2, 0) and the particle
    // lands at (10, 2, 0).
    rotation.transformVector(particle->position - _derivedPosition, &offset);
    particle->position = _derivedPosition + offset;
    Vec3 direction;
    rotation.transformVector(particle->direction, &direction);
    particle->direction = direction;
    particle->orientation = _rotation * particle->orientation;
}

void PUVortexAffector::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* vortex = static_cast<PUVortexAffector*>(affector);
    vortex->_rotation = _rotation;
    vortex->_rotationVector = _rotationVector;
    // The target gets its own clone, since both affectors release their attribute; sharing one
    // pointer would release it twice.
    vortex->setRotationSpeed(_dynRotationSpeed ? _dynRotationSpeed->clone() : nullptr);
}

NS_QL_END
