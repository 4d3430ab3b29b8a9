/*
 * Passes a particle whose event flags hold the expired bit; a null particle never passes, and the
 * flag is only read here, not cleared.
 */
#include "quillon/extensions/Particle3D/PU/QLPUOnExpireObserver.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

PUOnExpireObserver* PUOnExpireObserver::create() {
    auto* observer = createAutoreleased<PUOnExpireObserver>([](PUOnExpireObserver*) { return true; });
    if (observer) observer->setObserverType("OnExpire");
    return observer;
}

bool PUOnExpireObserver::observe(PUParticle3D* particle, float /*timeElapsed*/) {
    return particle && particle->hasEventFlags(PUParticle3D::PEF_EXPIRED);
}

NS_QL_END
