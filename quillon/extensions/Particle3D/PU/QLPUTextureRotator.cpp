/*
 * Sets a particle's zRotation and its speed at emission, then turns it further on each update.
 * Both values come from dynamic attributes: the start angle is evaluated at the system's elapsed
 * time, the speed at the particle's timeFraction. The rotator owns one reference to each
 * attribute, made in the constructor, exchanged by the setters and released in the destructor.
 */
#include "quillon/extensions/Particle3D/PU/QLPUTextureRotator.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeFixed.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"

NS_QL_BEGIN

const bool PUTextureRotator::DEFAULT_USE_OWN_SPEED = false;
const float PUTextureRotator::DEFAULT_ROTATION_SPEED = 10.0f;
const float PUTextureRotator::DEFAULT_ROTATION = 0.0f;

PUTextureRotator* PUTextureRotator::create() {
    auto* affector = createAutoreleased<PUTextureRotator>([](PUTextureRotator*) { return true; });
    if (affector) affector->setAffectorType("TextureRotator");
    return affector;
}

PUTextureRotator::PUTextureRotator() {
    auto* rotation = new PUDynamicAttributeFixed();
    rotation->setValue(DEFAULT_ROTATION);
    _dynRotation = rotation;
    auto* speed = new PUDynamicAttributeFixed();
    speed->setValue(DEFAULT_ROTATION_SPEED);
    _dynRotationSpeed = speed;
}

PUTextureRotator::~PUTextureRotator() {
    if (_dynRotation) _dynRotation->release();
    if (_dynRotationSpeed) _dynRotationSpeed->release();
}

void PUTextureRotator::setRotationSpeed(PUDynamicAttribute* dynRotationSpeed) {
    // Without this test, passing the attribute already held would release it and then keep the
    // pointer.
    if (dynRotationSpeed == _dynRotationSpeed) return;
    if (_dynRotationSpeed) _dynRotationSpeed->release();
    _dynRotationSpeed = dynRotationSpeed;
}

void PUTextureRotator::setRotation(PUDynamicAttribute* dynRotation) {
    if (dynRotation == _dynRotation) return;
    if (_dynRotation) _dynRotation->release();
    _dynRotation = dynRotation;
}

float PUTextureRotator::calculateRotation() {
    PUParticleSystem3D* system = getOwnerSystem();
    // Without an owner system the attribute is evaluated at time 0.
    const float x = system ? system->getTimeElapsedSinceStart() : 0.0f;
    return _dynamicAttributeHelper.calculate(_dynRotation, x, 0.0f);
}

float PUTextureRotator::calculateRotationSpeed(PUParticle3D* particle) {
    return _dynamicAttributeHelper.calculate(_dynRotationSpeed, particle->timeFraction, 0.0f);
}

void PUTextureRotator::initParticleForEmission(PUParticle3D* particle) {
    particle->zRotation = calculateRotation();
    particle->zRotationSpeed = calculateRotationSpeed(particle);
}

void PUTextureRotator::updatePUAffector(PUParticle3D* particle, float deltaTime) {
    // The own speed stays as it was at emission; the other is evaluated again on each update and
    // so can change with timeFraction.
    const float speed = _useOwnRotationSpeed ? particle->zRotationSpeed : calculateRotationSpeed(particle);
    _scaledRotationSpeed = speed * deltaTime;
    particle->zRotation += _scaledRotationSpeed;
    // Takes off one full turn past 2 pi: 6.2 plus 0.2 gives 6.4, which becomes about 0.117.
    if (particle->zRotation > _twoPiRad) particle->zRotation -= _twoPiRad;
}

void PUTextureRotator::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* rotator = static_cast<PUTextureRotator*>(affector);
    // Cloned because both rotators release their attributes; a shared pointer would be released
    // twice. The setter also drops the default the target was built with.
    rotator->setRotation(_dynRotation ? _dynRotation->clone() : nullptr);
    rotator->setRotationSpeed(_dynRotationSpeed ? _dynRotationSpeed->clone() : nullptr);
    rotator->_useOwnRotationSpeed = _useOwnRotationSpeed;
}

NS_QL_END
