/*
 * Compares either the system's running time or a particle's age with a threshold. While no
 * particle is alive, preUpdateObserver starts a test with a null particle, so that the system's
 * time can still trigger the handlers.
 */
#include "quillon/extensions/Particle3D/PU/QLPUOnTimeObserver.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"

NS_QL_BEGIN

const float PUOnTimeObserver::DEFAULT_THRESHOLD = 0.0f;
const bool PUOnTimeObserver::DEFAULT_SINCE_START_SYSTEM = false;

PUOnTimeObserver* PUOnTimeObserver::create() {
    auto* observer = createAutoreleased<PUOnTimeObserver>([](PUOnTimeObserver*) { return true; });
    if (observer) observer->setObserverType("OnTime");
    return observer;
}

void PUOnTimeObserver::preUpdateObserver(float deltaTime) {
    PUObserver::preUpdateObserver(deltaTime);
    // Only the system-time mode can pass on this path, as the age mode rejects a null particle.
    if (_particleSystem && _particleSystem->getAliveParticleCount() <= 0) handleObserve(nullptr, deltaTime);
}

bool PUOnTimeObserver::observe(PUParticle3D* particle, float /*timeElapsed*/) {
    float value;
    if (_sinceStartSystem) {
        if (!_particleSystem) return false;
        value = _particleSystem->getTimeElapsedSinceStart();
    } else {
        if (!particle) return false;
        // Age is the part of the life already used: 10 in total with 7 left gives 3.
        value = particle->totalTimeToLive - particle->timeToLive;
    }
    if (_compare == GREATER_THAN) return value > _threshold;
    if (_compare == LESS_THAN) return value < _threshold;
    // Any other operator means equality, taken with a tolerance because float times seldom match
    // exactly.
    return puAlmostEquals(value, _threshold);
}

void PUOnTimeObserver::copyAttributesTo(PUObserver* observer) {
    PUObserver::copyAttributesTo(observer);
    auto* time = static_cast<PUOnTimeObserver*>(observer);
    time->_threshold = _threshold;
    time->_compare = _compare;
    time->_sinceStartSystem = _sinceStartSystem;
}

NS_QL_END
