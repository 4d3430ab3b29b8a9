/*
 * Compares the live particle count with a quota in postUpdateObserver and keeps the verdict for
 * the tests that follow, so observe gives the same answer for every particle until the next such
 * call.
 */
#include "quillon/extensions/Particle3D/PU/QLPUOnQuotaObserver.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"

NS_QL_BEGIN

PUOnQuotaObserver* PUOnQuotaObserver::create() {
    auto* observer = createAutoreleased<PUOnQuotaObserver>([](PUOnQuotaObserver*) { return true; });
    if (observer) observer->setObserverType("OnQuota");
    return observer;
}

bool PUOnQuotaObserver::observe(PUParticle3D* /*particle*/, float /*timeElapsed*/) { return _result; }

void PUOnQuotaObserver::postUpdateObserver(float /*deltaTime*/) {
    // Cleared first, so that without a system no old verdict lives on.
    _result = false;
    if (!_particleSystem) return;
    unsigned int quota = 0;
    if (_particleTypeToObserveSet) {
        switch (_particleTypeToObserve) {
        case PUParticle3D::VISUAL_PARTICLE: quota = _particleSystem->getParticleQuota(); break;
        case PUParticle3D::TECHNIQUE_PARTICLE: quota = _particleSystem->getEmittedSystemQuota(); break;
        case PUParticle3D::EMITTER_PARTICLE: quota = _particleSystem->getEmittedEmitterQuota(); break;
        default: break;
        }
    } else {
        // With no type chosen the three quotas are summed: 100, 10 and 5 need at least 115 live
        // particles to pass.
        quota = _particleSystem->getParticleQuota() + _particleSystem->getEmittedEmitterQuota() +
                _particleSystem->getEmittedSystemQuota();
    }
    _result = static_cast<int>(_particleSystem->getAliveParticleCount()) >= static_cast<int>(quota);
}

NS_QL_END
