/*
 * Pulls each particle towards the average position of the flock, using totals gathered one frame
 * earlier. preUpdateAffector turns the totals into the average and clears them; updatePUAffector
 * then adds each particle to the new totals while steering by the finished average. The pre-update
 * must therefore come before the particles of a frame.
 */
#include "quillon/extensions/Particle3D/PU/QLPUFlockCenteringAffector.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

PUFlockCenteringAffector* PUFlockCenteringAffector::create() {
    auto* affector = createAutoreleased<PUFlockCenteringAffector>([](PUFlockCenteringAffector*) { return true; });
    if (affector) affector->setAffectorType("FlockCentering");
    return affector;
}

void PUFlockCenteringAffector::preUpdateAffector(float /*deltaTime*/) {
    // With no particles counted, as in the first frame, the affector's own position serves as the
    // centre, which also avoids dividing by zero.
    if (_count != 0) {
        _average = Vec3(_sum.x / _count, _sum.y / _count, _sum.z / _count);
    } else {
        _average = getDerivedPosition();
    }
    _sum = Vec3::ZERO;
    _count = 0;
}

void PUFlockCenteringAffector::updatePUAffector(PUParticle3D* particle, float deltaTime) {
    _sum += particle->position;
    _count += 1;
    // With particles at x = 0 and x = 4 the average is 2; over 0.5 seconds the first gains +1 in
    // direction and the second -1.
    particle->direction += (_average - particle->position) * deltaTime;
}

void PUFlockCenteringAffector::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    // The cast is unchecked, so the target must be of this class.
    auto* flock = static_cast<PUFlockCenteringAffector*>(affector);
    flock->_sum = _sum;
    flock->_average = _average;
    flock->_count = _count;
}

NS_QL_END
