/*
 * Turns a particle's age into a fraction of its life and adds the spline's change over this update
 * to its position. Because only differences are added, displacement from other sources is kept.
 */
#include "quillon/extensions/Particle3D/PU/QLPUPathFollower.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

PUPathFollower* PUPathFollower::create() {
    auto* affector = createAutoreleased<PUPathFollower>([](PUPathFollower*) { return true; });
    if (affector) affector->setAffectorType("PathFollower");
    return affector;
}

void PUPathFollower::updatePUAffector(PUParticle3D* particle, float deltaTime) {
    if (_spline.getNumPoints() == 0) return;
    // A particle given no life has no fraction of it to follow.
    if (!(particle->totalTimeToLive > 0.0f)) return;
    // This is the age: with a total of 4 and 3 still to live it is 1, so a deltaTime of 0.5 gives
    // fractions 0.25 and 0.375.
    const float timeLeft = particle->totalTimeToLive - particle->timeToLive;
    const float timeFractionNow = timeLeft / particle->totalTimeToLive;
    float timeFractionNext = (timeLeft + deltaTime) / particle->totalTimeToLive;
    // Stops the last step at the spline's end; the negated test also catches NaN.
    if (!(timeFractionNext < 1.0f)) timeFractionNext = 1.0f;
    const Vec3 step = _spline.interpolate(timeFractionNext) - _spline.interpolate(timeFractionNow);
    particle->position += Vec3(_affectorScale.x * step.x, _affectorScale.y * step.y, _affectorScale.z * step.z);
}

void PUPathFollower::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* follower = static_cast<PUPathFollower*>(affector);
    // Copying onto itself would clear the points before they are read.
    if (follower == this) return;
    follower->_spline.clear();
    for (unsigned short i = 0; i < _spline.getNumPoints(); ++i) follower->_spline.addPoint(_spline.getPoint(i));
}

NS_QL_END
