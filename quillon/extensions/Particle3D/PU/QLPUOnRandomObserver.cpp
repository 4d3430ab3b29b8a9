/*
 * Draws one random number per observe call and passes when it exceeds the threshold. The test is
 * started from preUpdateObserver rather than for each particle, which is why handleObserve is
 * given a null particle.
 */
#include "quillon/extensions/Particle3D/PU/QLPUOnRandomObserver.h"

#include "quillon/base/QLCreate.h"
#include "quillon/base/QLRandom.h"

NS_QL_BEGIN

const float PUOnRandomObserver::DEFAULT_THRESHOLD = 0.5f;

PUOnRandomObserver* PUOnRandomObserver::create() {
    auto* observer = createAutoreleased<PUOnRandomObserver>([](PUOnRandomObserver*) { return true; });
    if (observer) observer->setObserverType("OnRandom");
    return observer;
}

void PUOnRandomObserver::preUpdateObserver(float deltaTime) {
    PUObserver::preUpdateObserver(deltaTime);
    handleObserve(nullptr, deltaTime);
}

bool PUOnRandomObserver::observe(PUParticle3D* /*particle*/, float /*timeElapsed*/) {
    // Strictly greater: against 0.5 a draw of 0.7 passes and 0.5 itself does not.
    return randomUnitFloat() > _threshold;
}

void PUOnRandomObserver::copyAttributesTo(PUObserver* observer) {
    PUObserver::copyAttributesTo(observer);
    static_cast<PUOnRandomObserver*>(observer)->_threshold = _threshold;
}

NS_QL_END
