/*
 * Creates the affector and copies its radius between instances; the value is only carried, as the
 * class's per-particle update is empty.
 */
#include "quillon/extensions/Particle3D/PU/QLPUVelocityMatchingAffector.h"

#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

const float PUVelocityMatchingAffector::DEFAULT_RADIUS = 100.0f;

PUVelocityMatchingAffector* PUVelocityMatchingAffector::create() {
    auto* affector = createAutoreleased<PUVelocityMatchingAffector>([](PUVelocityMatchingAffector*) { return true; });
    if (affector) affector->setAffectorType("VelocityMatching");
    return affector;
}

void PUVelocityMatchingAffector::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    // The cast is unchecked, so the target must itself be a PUVelocityMatchingAffector.
    static_cast<PUVelocityMatchingAffector*>(affector)->_radius = _radius;
}

NS_QL_END
