/*
 * Tests a particle's event flags against a configurable mask instead of one fixed bit; a null
 * particle never passes.
 */
#include "quillon/extensions/Particle3D/PU/QLPUOnEventFlagObserver.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

const uint32_t PUOnEventFlagObserver::DEFAULT_EVENT_FLAG = 0;

PUOnEventFlagObserver* PUOnEventFlagObserver::create() {
    auto* observer = createAutoreleased<PUOnEventFlagObserver>([](PUOnEventFlagObserver*) { return true; });
    if (observer) observer->setObserverType("OnEventFlag");
    return observer;
}

bool PUOnEventFlagObserver::observe(PUParticle3D* particle, float /*timeElapsed*/) {
    // One shared bit is enough: mask 5 (expired or collided) passes a particle whose flags are 4.
    // Mask 0, the default, matches nothing.
    return particle && particle->hasEventFlags(_eventFlag);
}

void PUOnEventFlagObserver::copyAttributesTo(PUObserver* observer) {
    PUObserver::copyAttributesTo(observer);
    static_cast<PUOnEventFlagObserver*>(observer)->_eventFlag = _eventFlag;
}

NS_QL_END
