/*
 * Turns a running phase angle into one force step per frame and applies it to particle directions.
 * preUpdateAffector must run first, because the additive mode of updatePUAffector reads the
 * _scaledVector it leaves. The other mode averages the direction with the unscaled force vector.
 */
#include "quillon/extensions/Particle3D/PU/QLPUSineForceAffector.h"

#include <cmath>

#include "quillon/base/QLCreate.h"
#include "quillon/base/QLRandom.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

const float PUSineForceAffector::DEFAULT_FREQ_MIN = 1.0f;
const float PUSineForceAffector::DEFAULT_FREQ_MAX = 1.0f;

PUSineForceAffector* PUSineForceAffector::create() {
    auto* affector = createAutoreleased<PUSineForceAffector>([](PUSineForceAffector*) { return true; });
    if (affector) affector->setAffectorType("SineForce");
    return affector;
}

void PUSineForceAffector::preUpdateAffector(float deltaTime) {
    // The frequency works as radians per second: at 2, a frame of 0.5 seconds advances the angle
    // by 1.
    _angle += _frequency * deltaTime;
    const float sine = static_cast<float>(std::sin(static_cast<double>(_angle)));
    _scaledVector = _forceVector * deltaTime * sine;
    if (static_cast<double>(_angle) > 6.283185307179586) {
        // Any overshoot past the full turn is dropped. A newly drawn frequency counts from the
        // next frame, as this frame's vector is already computed.
        _angle = 0.0f;
        if (_frequencyMin != _frequencyMax) _frequency = random(_frequencyMin, _frequencyMax);
    }
}

void PUSineForceAffector::updatePUAffector(PUParticle3D* particle, float /*deltaTime*/) {
    if (_forceApplication == FA_ADD) {
        particle->direction += _scaledVector;
    } else {
        particle->direction = (particle->direction + _forceVector) / 2;
    }
}

void PUSineForceAffector::setFrequencyMin(float frequencyMin) {
    _frequencyMin = frequencyMin;
    if (frequencyMin > _frequencyMax) _frequency = frequencyMin;
}

void PUSineForceAffector::setFrequencyMax(float frequencyMax) {
    _frequencyMax = frequencyMax;
    _frequency = frequencyMax;
}

void PUSineForceAffector::copyAttributesTo(PUAffector* affector) {
    PUBaseForceAffector::copyAttributesTo(affector);
    auto* sine = static_cast<PUSineForceAffector*>(affector);
    sine->_frequencyMin = _frequencyMin;
    sine->_frequencyMax = _frequencyMax;
    sine->_frequency = _frequency;
    // With the angle copied too, the copy continues at the same point of the wave.
    sine->_angle = _angle;
}

NS_QL_END
