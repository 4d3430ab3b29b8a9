/*
 * Adds random offsets to particles at intervals. For each frame preUpdateAffector counts the time
 * and raises _update, updatePUAffector acts on each particle it is given while the flag is up, and
 * postUpdateAffector lowers it, so the three must run in that order.
 */
#include "quillon/extensions/Particle3D/PU/QLPURandomiser.h"

#include "quillon/base/QLCreate.h"
#include "quillon/base/QLRandom.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"

NS_QL_BEGIN

const Vec3 PURandomiser::DEFAULT_MAX_DEVIATION(0, 0, 0);
const float PURandomiser::DEFAULT_TIME_STEP = 0.0f;
const bool PURandomiser::DEFAULT_RANDOM_DIRECTION = true;

PURandomiser* PURandomiser::create() {
    auto* affector = createAutoreleased<PURandomiser>([](PURandomiser*) { return true; });
    if (affector) affector->setAffectorType("Randomiser");
    return affector;
}

void PURandomiser::setTimeStep(float timeStep) {
    _timeStep = timeStep;
    // Starting the count at a full step makes the next positive delta trigger an update instead of
    // waiting one step.
    _timeSinceLastUpdate = timeStep;
}

void PURandomiser::preUpdateAffector(float deltaTime) {
    PUParticleSystem3D* system = getOwnerSystem();
    if (!system || system->getAliveParticleCount() <= 0) return;
    _timeSinceLastUpdate += deltaTime;
    if (_timeSinceLastUpdate > _timeStep) {
        // The surplus is carried over: with a step of 0.5, a count of 0.6 leaves 0.1. One step is
        // taken off per call, so a long frame can also trigger the calls after it.
        _timeSinceLastUpdate -= _timeStep;
        _update = true;
    }
}

void PURandomiser::updatePUAffector(PUParticle3D* particle, float /*deltaTime*/) {
    if (!_update) return;
    if (_randomDirection) {
        // Separate statements fix the order of the random draws; C++ leaves the order of
        // evaluating function arguments open.
        const float a = randomSignedUnitFloat();
        const float b = randomSignedUnitFloat();
        const float c = randomSignedUnitFloat();
        particle->direction += Vec3(a * _maxDeviationX, b * _maxDeviationY, c * _maxDeviationZ);
    } else if (!particle->isFrozen()) {
        const float a = randomSignedUnitFloat();
        const float b = randomSignedUnitFloat();
        const float c = randomSignedUnitFloat();
        particle->position += Vec3(a * _maxDeviationX * _affectorScale.x, b * _maxDeviationY * _affectorScale.y,
                                   c * _maxDeviationZ * _affectorScale.z);
    }
}

void PURandomiser::postUpdateAffector(float /*deltaTime*/) { _update = false; }

void PURandomiser::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* randomiser = static_cast<PURandomiser*>(affector);
    randomiser->_maxDeviationX = _maxDeviationX;
    randomiser->_maxDeviationY = _maxDeviationY;
    randomiser->_maxDeviationZ = _maxDeviationZ;
    randomiser->setTimeStep(_timeStep);
    randomiser->_randomDirection = _randomDirection;
}

NS_QL_END
