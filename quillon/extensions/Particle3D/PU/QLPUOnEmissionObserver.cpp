/*
 * Passes a particle whose event flags hold the emitted bit, which PUParticle3D::initForEmission
 * sets; a null particle never passes, and no state is kept between calls.
 */
#include "quillon/extensions/Particle3D/PU/QLPUOnEmissionObserver.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

PUOnEmissionObserver* PUOnEmissionObserver::create() {
    auto* observer = createAutoreleased<PUOnEmissionObserver>([](PUOnEmissionObserver*) { return true; });
    if (observer) observer->setObserverType("OnEmission");
    return observer;
}

bool PUOnEmissionObserver::observe(PUParticle3D* particle, float /*timeElapsed*/) {
    return particle && particle->hasEventFlags(PUParticle3D::PEF_EMITTED);
}

NS_QL_END
