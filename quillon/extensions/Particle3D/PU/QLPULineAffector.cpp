/*
 * Throws particles sideways from their emission point whenever a time step has passed.
 * preUpdateAffector adds up frame time and raises _update, updatePUAffector then moves about half
 * of the particles it is given, and postUpdateAffector lowers the flag again, so the three must
 * run in that order. firstParticleUpdate has to come before the first particle's update, which it
 * exempts from the move.
 */
#include "quillon/extensions/Particle3D/PU/QLPULineAffector.h"

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLRandom.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"

NS_QL_BEGIN

const float PULineAffector::DEFAULT_MAX_DEVIATION = 1.0f;
const float PULineAffector::DEFAULT_TIME_STEP = 0.1f;
const Vec3 PULineAffector::DEFAULT_END(0, 0, 0);
const float PULineAffector::DEFAULT_DRIFT = 0.0f;

PULineAffector* PULineAffector::create() {
    auto* affector = createAutoreleased<PULineAffector>([](PULineAffector*) { return true; });
    if (affector) affector->setAffectorType("Line");
    return affector;
}

void PULineAffector::setMaxDeviation(float maxDeviation) {
    _maxDeviation = maxDeviation;
    _scaledMaxDeviation = _maxDeviation * _affectorScale.length();
}

void PULineAffector::setTimeStep(float timeStep) {
    // The negated test also refuses NaN, which `timeStep <= 0` would let through.
    if (!(timeStep > 0.0f)) {
        log("PULineAffector: time step %f refused, it must be greater than 0", static_cast<double>(timeStep));
        return;
    }
    _timeStep = timeStep;
}

void PULineAffector::setDrift(float drift) {
    _drift = drift;
    _oneMinusDrift = 1.0f - drift;
}

// The factor is the length of the scale vector: a scale of (1, 2, 2) triples the deviation.
void PULineAffector::notifyRescaled(const Vec3& scale) { _scaledMaxDeviation = _maxDeviation * scale.length(); }

void PULineAffector::preUpdateAffector(float deltaTime) {
    PUParticleSystem3D* system = getOwnerSystem();
    if (!system) return;
    if (system->getAliveParticleCount() > 0) {
        _timeSinceLastUpdate += deltaTime;
        // Time left over is carried on: with a step of 0.1, a frame of 0.25 goes round twice and
        // keeps 0.05, yet raises just one update.
        while (_timeSinceLastUpdate > _timeStep) {
            _timeSinceLastUpdate -= _timeStep;
            _update = true;
        }
    }
    system->applyRotationOffset(_end);
}

void PULineAffector::firstParticleUpdate(PUParticle3D* /*particle*/, float /*deltaTime*/) { _first = true; }

void PULineAffector::updatePUAffector(PUParticle3D* particle, float /*deltaTime*/) {
    PUParticleSystem3D* system = getOwnerSystem();
    if (system) system->applyRotationOffset(particle->emissionPosition);
    // The draw is taken whenever an update is due, also for the first particle.
    if (_update && static_cast<double>(randomUnitFloat()) > 0.5 && !_first) {
        const float rx = randomSignedUnitFloat();
        const float ry = randomSignedUnitFloat();
        const float rz = randomSignedUnitFloat();
        Vec3 perpendicular;
        // The cross product with a random vector is at right angles to _end, so the push leaves
        // the line in a random direction around it.
        Vec3::cross(_end, Vec3(rx, ry, rz), &perpendicular);
        perpendicular.normalize();
        const Vec3 targetPosition = particle->emissionPosition + _scaledMaxDeviation * randomUnitFloat() * perpendicular;
        // Drift is the share of the way to the target: from x = 4 with the target at 8, a drift of
        // 0.25 gives 5, and 0 leaves the particle in place.
        particle->position = targetPosition * _drift + particle->position * _oneMinusDrift;
        if (system) system->applyRotationOffset(particle->position);
    }
    _first = false;
}

void PULineAffector::postUpdateAffector(float /*deltaTime*/) { _update = false; }

void PULineAffector::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* line = static_cast<PULineAffector*>(affector);
    // Goes through the setter so that the scaled deviation is worked out from the target's own
    // scale.
    line->setMaxDeviation(_maxDeviation);
    line->_end = _end;
    line->_timeStep = _timeStep;
    line->_drift = _drift;
    line->_oneMinusDrift = _oneMinusDrift;
}

NS_QL_END
