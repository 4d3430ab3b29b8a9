/*
 * Arms itself when an update reports a first particle and, once the live count is down to zero,
 * runs its handlers directly with a null particle, then disarms until particles are seen again.
 */
#include "quillon/extensions/Particle3D/PU/QLPUOnClearObserver.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"

NS_QL_BEGIN

PUOnClearObserver* PUOnClearObserver::create() {
    auto* observer = createAutoreleased<PUOnClearObserver>([](PUOnClearObserver*) { return true; });
    if (observer) observer->setObserverType("OnClear");
    return observer;
}

void PUOnClearObserver::notifyStart() {
    PUObserver::notifyStart();
    _continue = false;
}

void PUOnClearObserver::updateObserver(PUParticle3D* /*particle*/, float /*timeElapsed*/, bool firstParticle) {
    if (firstParticle) _continue = true;
}

void PUOnClearObserver::postUpdateObserver(float deltaTime) {
    // The flag keeps an empty system from firing before it has held particles, or again on every
    // later frame.
    if (_continue && _particleSystem && _particleSystem->getAliveParticleCount() <= 0) {
        handleEvent(nullptr, deltaTime);
        _continue = false;
    }
}

NS_QL_END
