#include "quillon/extensions/Particle3D/PU/QLPUCollisionAvoidanceAffector.h"

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

const float PUCollisionAvoidanceAffector::DEFAULT_RADIUS = 100.0f;

PUCollisionAvoidanceAffector* PUCollisionAvoidanceAffector::create() {
    auto* affector = createAutoreleased<PUCollisionAvoidanceAffector>([](PUCollisionAvoidanceAffector*) { return true; });
    if (affector) affector->setAffectorType("CollisionAvoidance");
    return affector;
}

void PUCollisionAvoidanceAffector::updatePUAffector(PUParticle3D* /*particle*/, float /*deltaTime*/) {
    // An assertion per particle would stop the program for a setting a script may carry: say it
    // once and leave the particles alone.
    if (_reportedUnsupported) return;
    _reportedUnsupported = true;
    logError("Assert failed: nonsupport yet");
}

void PUCollisionAvoidanceAffector::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    static_cast<PUCollisionAvoidanceAffector*>(affector)->_radius = _radius;
}

NS_QL_END
