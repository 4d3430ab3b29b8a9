/*
 * Passes a particle while the collided bit is set in its event flags; a null particle never
 * passes, and the bit is only read here, not cleared.
 */
#include "quillon/extensions/Particle3D/PU/QLPUOnCollisionObserver.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

PUOnCollisionObserver* PUOnCollisionObserver::create() {
    auto* observer = createAutoreleased<PUOnCollisionObserver>([](PUOnCollisionObserver*) { return true; });
    if (observer) observer->setObserverType("OnCollision");
    return observer;
}

bool PUOnCollisionObserver::observe(PUParticle3D* particle, float /*timeElapsed*/) {
    return particle && particle->hasEventFlags(PUParticle3D::PEF_COLLIDED);
}

NS_QL_END
