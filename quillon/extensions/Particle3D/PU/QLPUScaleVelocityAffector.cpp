/*
 * Adds to or takes from a particle's speed on each update while keeping it on its line of travel.
 * The attribute, read at the particle's time fraction or at the system's running time, gives a
 * rate that is multiplied by the time step and added along the unit heading. One attribute is
 * owned from construction on and is replaced through the setter, which copying uses too.
 */
#include "quillon/extensions/Particle3D/PU/QLPUScaleVelocityAffector.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeFixed.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"

NS_QL_BEGIN

const float PUScaleVelocityAffector::DEFAULT_VELOCITY_SCALE = 1.0f;

PUScaleVelocityAffector* PUScaleVelocityAffector::create() {
    auto* affector = createAutoreleased<PUScaleVelocityAffector>([](PUScaleVelocityAffector*) { return true; });
    if (affector) affector->setAffectorType("ScaleVelocity");
    return affector;
}

PUScaleVelocityAffector::PUScaleVelocityAffector() {
    auto* fixed = new PUDynamicAttributeFixed();
    fixed->setValue(DEFAULT_VELOCITY_SCALE);
    _dynScaleVelocity = fixed;
}

PUScaleVelocityAffector::~PUScaleVelocityAffector() {
    if (_dynScaleVelocity) _dynScaleVelocity->release();
}

void PUScaleVelocityAffector::setDynScaleVelocity(PUDynamicAttribute* dynScaleVelocity) {
    // Without this test, setting the attribute already held could release it and then keep a dead
    // pointer.
    if (dynScaleVelocity == _dynScaleVelocity) return;
    if (_dynScaleVelocity) _dynScaleVelocity->release();
    _dynScaleVelocity = dynScaleVelocity;
}

void PUScaleVelocityAffector::updatePUAffector(PUParticle3D* particle, float deltaTime) {
    float x = particle->timeFraction;
    PUParticleSystem3D* system = getOwnerSystem();
    if (_sinceStartSystem && system) x = system->getTimeElapsedSinceStart();
    const float ds = deltaTime * _dynamicAttributeHelper.calculate(_dynScaleVelocity, x, 0.0f);
    const float length = particle->direction.length();
    // A particle at rest has no heading to speed up along.
    if (length == 0.0f) return;
    // direction holds speed and heading together, so ds is added to its length: (3, 4, 0) has
    // length 5, and ds = 1 gives (3.6, 4.8, 0) with length 6.
    const Vec3 velocity = particle->direction + ds * (particle->direction / length);
    const Vec3& direction = particle->direction;
    if (_stopAtFlip) {
        // A flip is a strict change of sign on an axis. The particle then keeps its old velocity:
        // ds = -6 leaves (3, 4, 0) as it was instead of giving (-0.6, -0.8, 0).
        if ((velocity.x > 0 && direction.x < 0) || (velocity.y > 0 && direction.y < 0) ||
            (velocity.z > 0 && direction.z < 0) || (velocity.x < 0 && direction.x > 0) ||
            (velocity.y < 0 && direction.y > 0) || (velocity.z < 0 && direction.z > 0)) {
            return;
        }
    }
    particle->direction = velocity;
}

void PUScaleVelocityAffector::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    // The cast is unchecked, so the target must be of this class.
    auto* scale = static_cast<PUScaleVelocityAffector*>(affector);
    scale->setDynScaleVelocity(_dynScaleVelocity ? _dynScaleVelocity->clone() : nullptr);
    scale->_sinceStartSystem = _sinceStartSystem;
    scale->_stopAtFlip = _stopAtFlip;
}

NS_QL_END
