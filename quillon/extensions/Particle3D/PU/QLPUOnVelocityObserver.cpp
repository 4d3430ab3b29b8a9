/*
 * Compares the velocity from the particle's calculateVelocity with a threshold scaled by the
 * system, using the chosen operator. A null particle never passes.
 */
#include "quillon/extensions/Particle3D/PU/QLPUOnVelocityObserver.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"

NS_QL_BEGIN

const float PUOnVelocityObserver::DEFAULT_VELOCITY_THRESHOLD = 0.0f;
const PUComparisonOperator PUOnVelocityObserver::DEFAULT_COMPARE = LESS_THAN;

PUOnVelocityObserver* PUOnVelocityObserver::create() {
    auto* observer = createAutoreleased<PUOnVelocityObserver>([](PUOnVelocityObserver*) { return true; });
    if (observer) observer->setObserverType("OnVelocity");
    return observer;
}

bool PUOnVelocityObserver::observe(PUParticle3D* particle, float /*timeElapsed*/) {
    if (!particle) return false;
    // Without a system the threshold counts as given; with a scale of 2, a threshold of 50 becomes
    // a limit of 100.
    const float scaleVelocity = _particleSystem ? _particleSystem->getParticleSystemScaleVelocity() : 1.0f;
    const float limit = scaleVelocity * _threshold;
    const float velocity = particle->calculateVelocity();
    if (_compare == GREATER_THAN) return velocity > limit;
    if (_compare == LESS_THAN) return velocity < limit;
    // Reached for equality, which needs a tolerance because both sides are computed floats.
    return puAlmostEquals(velocity, limit);
}

void PUOnVelocityObserver::copyAttributesTo(PUObserver* observer) {
    PUObserver::copyAttributesTo(observer);
    auto* velocity = static_cast<PUOnVelocityObserver*>(observer);
    velocity->_threshold = _threshold;
    velocity->_compare = _compare;
}

NS_QL_END
