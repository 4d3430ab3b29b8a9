/*
 * Counts emitted particles from 1 and compares the count with the threshold, so which ones pass
 * depends on the order in which they are tested. Particles without the emitted flag are neither
 * counted nor passed, and notifyStart begins the count anew.
 */
#include "quillon/extensions/Particle3D/PU/QLPUOnCountObserver.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

const unsigned int PUOnCountObserver::DEFAULT_THRESHOLD = 0;
const PUComparisonOperator PUOnCountObserver::DEFAULT_COMPARE = LESS_THAN;

PUOnCountObserver* PUOnCountObserver::create() {
    auto* observer = createAutoreleased<PUOnCountObserver>([](PUOnCountObserver*) { return true; });
    if (observer) observer->setObserverType("OnCount");
    return observer;
}

void PUOnCountObserver::notifyStart() {
    PUObserver::notifyStart();
    _count = 1;
}

bool PUOnCountObserver::observe(PUParticle3D* particle, float /*timeElapsed*/) {
    if (!particle || !particle->hasEventFlags(PUParticle3D::PEF_EMITTED)) return false;
    // With a threshold of 3 the first three particles are only counted; the fourth and later ones
    // pass while the counter stays at 4.
    if (_compare == GREATER_THAN) {
        if (_count > _threshold) return true;
        ++_count;
        return false;
    }
    // With a threshold of 3 the first two pass, then the counter rests at 3 and blocks the rest.
    if (_compare == LESS_THAN) {
        if (_count < _threshold) {
            ++_count;
            return true;
        }
        return false;
    }
    // Compared before the count moves on, so with 3 just the third particle passes.
    const bool equal = _count == _threshold;
    ++_count;
    return equal;
}

void PUOnCountObserver::copyAttributesTo(PUObserver* observer) {
    PUObserver::copyAttributesTo(observer);
    auto* count = static_cast<PUOnCountObserver*>(observer);
    count->_count = _count;
    count->_threshold = _threshold;
    count->_compare = _compare;
}

NS_QL_END
