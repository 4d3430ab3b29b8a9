/*
 * Compares a particle's position with a scaled threshold on each axis that has been set, in the
 * order X, Y, Z, and passes at the first axis that matches. The axes are thus joined by OR, and
 * with none set nothing passes.
 */
#include "quillon/extensions/Particle3D/PU/QLPUOnPositionObserver.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

const Vec3 PUOnPositionObserver::DEFAULT_POSITION_THRESHOLD(0, 0, 0);

namespace {
// Equality is exact here, with no tolerance, unlike in the time and velocity observers, which use
// puAlmostEquals.
bool positionObserverPasses(PUComparisonOperator op, float value, float threshold) {
    switch (op) {
    case LESS_THAN: return value < threshold;
    case GREATER_THAN: return value > threshold;
    case EQUALS: return value == threshold;
    }
    return false;
}
}  // namespace

PUOnPositionObserver* PUOnPositionObserver::create() {
    auto* observer = createAutoreleased<PUOnPositionObserver>([](PUOnPositionObserver*) { return true; });
    if (observer) observer->setObserverType("OnPosition");
    return observer;
}

bool PUOnPositionObserver::observe(PUParticle3D* particle, float /*timeElapsed*/) {
    if (!particle) return false;
    // The threshold is multiplied by the observer's scale on the same axis: 10 at a scale of 2 is
    // compared as 20.
    if (_positionXThresholdSet &&
        positionObserverPasses(_comparePositionX, particle->position.x, _positionThreshold.x * _observerScale.x)) {
        return true;
    }
    if (_positionYThresholdSet &&
        positionObserverPasses(_comparePositionY, particle->position.y, _positionThreshold.y * _observerScale.y)) {
        return true;
    }
    if (_positionZThresholdSet &&
        positionObserverPasses(_comparePositionZ, particle->position.z, _positionThreshold.z * _observerScale.z)) {
        return true;
    }
    return false;
}

void PUOnPositionObserver::copyAttributesTo(PUObserver* observer) {
    PUObserver::copyAttributesTo(observer);
    auto* position = static_cast<PUOnPositionObserver*>(observer);
    position->_positionThreshold = _positionThreshold;
    // The set flags must travel with the thresholds, or a freshly created copy would skip every
    // axis.
    position->_positionXThresholdSet = _positionXThresholdSet;
    position->_positionYThresholdSet = _positionYThresholdSet;
    position->_positionZThresholdSet = _positionZThresholdSet;
    position->_comparePositionX = _comparePositionX;
    position->_comparePositionY = _comparePositionY;
    position->_comparePositionZ = _comparePositionZ;
}

NS_QL_END
