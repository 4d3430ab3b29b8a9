/*
 * Changes particle directions by the inherited force vector. preUpdateAffector multiplies the
 * vector by the frame time once for all particles, so it must run before updatePUAffector, whose
 * add mode uses the product.
 */
#include "quillon/extensions/Particle3D/PU/QLPULinearForceAffector.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

PULinearForceAffector* PULinearForceAffector::create() {
    auto* affector = createAutoreleased<PULinearForceAffector>([](PULinearForceAffector*) { return true; });
    if (affector) affector->setAffectorType("LinearForce");
    return affector;
}

void PULinearForceAffector::preUpdateAffector(float deltaTime) { _scaledVector = _forceVector * deltaTime; }

void PULinearForceAffector::updatePUAffector(PUParticle3D* particle, float /*deltaTime*/) {
    if (_forceApplication == FA_ADD) {
        particle->direction += _scaledVector * calculateAffectSpecialisationFactor(particle);
    } else {
        // The average uses the unscaled force: direction (0, 4, 0) and force (0, -2, 0) give (0,
        // 1, 0).
        particle->direction = (particle->direction + _forceVector) / 2;
    }
}

void PULinearForceAffector::copyAttributesTo(PUAffector* affector) { PUBaseForceAffector::copyAttributesTo(affector); }

NS_QL_END
