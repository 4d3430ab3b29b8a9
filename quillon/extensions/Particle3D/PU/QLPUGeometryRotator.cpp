/*
 * Turns each particle's orientation a little on every update, by an angle of speed times elapsed
 * time. Emission prepares what the update reads: without a set axis the particle gets a random
 * orientation and axis, and with own speed enabled it gets a speed that later updates reuse.
 * Otherwise the speed is worked out afresh from the particle's timeFraction at each update. The
 * speed attribute belongs to the rotator, which releases it on replacement and destruction.
 */
#include "quillon/extensions/Particle3D/PU/QLPUGeometryRotator.h"

#include "quillon/base/QLCreate.h"
#include "quillon/base/QLRandom.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeFixed.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

const bool PUGeometryRotator::DEFAULT_USE_OWN = false;
const float PUGeometryRotator::DEFAULT_ROTATION_SPEED = 10.0f;
const Vec3 PUGeometryRotator::DEFAULT_ROTATION_AXIS(0, 0, 0);

PUGeometryRotator* PUGeometryRotator::create() {
    auto* affector = createAutoreleased<PUGeometryRotator>([](PUGeometryRotator*) { return true; });
    if (affector) affector->setAffectorType("GeometryRotator");
    return affector;
}

PUGeometryRotator::PUGeometryRotator() {
    auto* fixed = new PUDynamicAttributeFixed();
    fixed->setValue(DEFAULT_ROTATION_SPEED);
    _dynRotationSpeed = fixed;
}

PUGeometryRotator::~PUGeometryRotator() {
    if (_dynRotationSpeed) _dynRotationSpeed->release();
}

void PUGeometryRotator::setRotationAxis(const Vec3& rotationAxis) {
    _rotationAxis = rotationAxis;
    _rotationAxisSet = true;
}

void PUGeometryRotator::setRotationSpeed(PUDynamicAttribute* dynRotationSpeed) {
    // Without this test, setting the attribute already held would release it and then keep the
    // released pointer.
    if (dynRotationSpeed == _dynRotationSpeed) return;
    if (_dynRotationSpeed) _dynRotationSpeed->release();
    _dynRotationSpeed = dynRotationSpeed;
}

float PUGeometryRotator::calculateRotationSpeed(PUParticle3D* particle) {
    return _dynamicAttributeHelper.calculate(_dynRotationSpeed, particle->timeFraction, 0.0f);
}

void PUGeometryRotator::initParticleForEmission(PUParticle3D* particle) {
    if (!_rotationAxisSet) {
        // Separate statements fix the order of the draws; C++ leaves the evaluation order of
        // function arguments open.
        const float x = randomSignedUnitFloat();
        const float y = randomSignedUnitFloat();
        const float z = randomSignedUnitFloat();
        const float w = randomSignedUnitFloat();
        particle->orientation.set(x, y, z, w);
        particle->orientation.normalize();
        const float ax = randomUnitFloat();
        const float ay = randomUnitFloat();
        const float az = randomUnitFloat();
        particle->rotationAxis.set(ax, ay, az);
        particle->rotationAxis.normalize();
    }
    if (_useOwnRotationSpeed) particle->rotationSpeed = calculateRotationSpeed(particle);
}

void PUGeometryRotator::updatePUAffector(PUParticle3D* particle, float deltaTime) {
    const float speed = _useOwnRotationSpeed ? particle->rotationSpeed : calculateRotationSpeed(particle);
    // Speed 10 and deltaTime 0.1 give an angle of 1.
    _scaledRotationSpeed = speed * deltaTime;
    _q.set(_rotationAxisSet ? _rotationAxis : particle->rotationAxis, _scaledRotationSpeed);
    // The new turn must stay on the left: a quaternion product depends on the order of its
    // factors.
    particle->orientation = _q * particle->orientation;
}

void PUGeometryRotator::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* rotator = static_cast<PUGeometryRotator*>(affector);
    // A clone, because each rotator releases its own attribute.
    rotator->setRotationSpeed(_dynRotationSpeed ? _dynRotationSpeed->clone() : nullptr);
    rotator->_useOwnRotationSpeed = _useOwnRotationSpeed;
    // Axis and flag are copied as they are; setRotationAxis() would mark the axis as set even when
    // this rotator has none.
    rotator->_rotationAxis = _rotationAxis;
    rotator->_rotationAxisSet = _rotationAxisSet;
}

NS_QL_END
