/*
 * Changes a particle's speed by a share of itself on each update, the share being acceleration
 * times elapsed time. The acceleration comes from an owned attribute read at the particle's
 * timeFraction; the constructor installs a fixed 1, which setDynAcceleration() can replace.
 */
#include "quillon/extensions/Particle3D/PU/QLPUJetAffector.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeFixed.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

const float PUJetAffector::DEFAULT_ACCELERATION = 1.0f;

PUJetAffector* PUJetAffector::create() {
    auto* affector = createAutoreleased<PUJetAffector>([](PUJetAffector*) { return true; });
    if (affector) affector->setAffectorType("Jet");
    return affector;
}

PUJetAffector::PUJetAffector() {
    auto* fixed = new PUDynamicAttributeFixed();
    fixed->setValue(DEFAULT_ACCELERATION);
    _dynAcceleration = fixed;
}

PUJetAffector::~PUJetAffector() {
    if (_dynAcceleration) _dynAcceleration->release();
}

void PUJetAffector::setDynAcceleration(PUDynamicAttribute* dynAcceleration) {
    // Setting the same attribute again must not release it, since the pointer stays in use.
    if (dynAcceleration == _dynAcceleration) return;
    if (_dynAcceleration) _dynAcceleration->release();
    _dynAcceleration = dynAcceleration;
}

void PUJetAffector::updatePUAffector(PUParticle3D* particle, float deltaTime) {
    _scaled = deltaTime * (_dynAcceleration ? _dynAcceleration->getValue(particle->timeFraction) : 0.0f);
    // A zero direction times any factor stays zero, so a resting particle needs emissionDirection
    // to start.
    if (particle->direction == Vec3::ZERO) {
        particle->direction += particle->emissionDirection * _scaled;
    } else {
        // Over a deltaTime of 0.1, acceleration 1 turns speed 10 into 11 and acceleration -2 turns
        // it into 8.
        particle->direction += particle->direction * _scaled;
    }
}

void PUJetAffector::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* jet = static_cast<PUJetAffector*>(affector);
    jet->setDynAcceleration(_dynAcceleration ? _dynAcceleration->clone() : nullptr);
}

NS_QL_END
