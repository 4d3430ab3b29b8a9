/*
 * Places particles on a line in one of two ways, chosen by _scaledStepRange. At 0 or less each
 * particle gets a random point; above 0 the particles walk along the line in random steps until
 * _incrementTotal reaches _scaledLength, after which no more are requested. notifyStart begins the
 * walk anew. initParticlePosition must run before initParticleDirection, which reuses the
 * perpendicular drawn there.
 */
#include "quillon/extensions/Particle3D/PU/QLPULineEmitter.h"

#include "quillon/base/QLCreate.h"
#include "quillon/base/QLRandom.h"

NS_QL_BEGIN

PULineEmitter* PULineEmitter::create() {
    return createAutoreleased<PULineEmitter>([](PULineEmitter* e) {
        e->setEmitterType("Line");
        return true;
    });
}

PULineEmitter* PULineEmitter::clone() {
    PULineEmitter* copy = create();
    copyAttributesTo(copy);
    return copy;
}

void PULineEmitter::copyAttributesTo(PUEmitter* emitter) {
    PUEmitter::copyAttributesTo(emitter);
    auto* line = static_cast<PULineEmitter*>(emitter);
    line->setEnd(_end);
    line->_length = _length;
    // The minimum goes before the maximum, because setMaxIncrement works out the step range from
    // both.
    line->setMinIncrement(_minIncrement);
    line->setMaxIncrement(_maxIncrement);
    line->setMaxDeviation(_maxDeviation);
}

void PULineEmitter::setEnd(const Vec3& end) {
    _end = end;
    _scaledEnd = Vec3(_end.x * _emitterScale.x, _end.y * _emitterScale.y, _end.z * _emitterScale.z);
    _length = _end.length();
}

void PULineEmitter::setMinIncrement(float minIncrement) {
    _minIncrement = minIncrement;
    _scaledMinIncrement = minIncrement * _emitterScale.length();
}

void PULineEmitter::setMaxIncrement(float maxIncrement) {
    _maxIncrement = maxIncrement;
    _scaledStepRange = (_maxIncrement - _minIncrement) * _emitterScale.length();
}

void PULineEmitter::setMaxDeviation(float maxDeviation) {
    _maxDeviation = maxDeviation;
    _scaledMaxDeviation = maxDeviation * _emitterScale.length();
}

// Every scaled value is derived again from its unscaled one, so repeated rescaling does not pile
// up. _scaledLength, the limit of the walk, is computed here alone.
void PULineEmitter::notifyRescaled(const Vec3& scale) {
    PUEmitter::notifyRescaled(scale);
    const float scaleLength = scale.length();
    _scaledEnd = Vec3(_end.x * scale.x, _end.y * scale.y, _end.z * scale.z);
    _scaledMaxDeviation = _maxDeviation * scaleLength;
    _scaledMinIncrement = _minIncrement * scaleLength;
    _scaledStepRange = (_maxIncrement - _minIncrement) * scaleLength;
    _scaledLength = _scaledEnd.length();
}

void PULineEmitter::notifyStart() {
    PUEmitter::notifyStart();
    _incrementTotal = 0;
    _incrementsLeft = true;
    _first = true;
}

unsigned short PULineEmitter::calculateRequestedParticles(float timeElapsed) {
    const unsigned short requested = PUEmitter::calculateRequestedParticles(timeElapsed);
    // The end of the walk stops emission in step mode only; random placement has no end and keeps
    // the base class's count.
    if (!(_scaledStepRange > 0) || _incrementsLeft) return requested;
    return 0;
}

void PULineEmitter::initParticlePosition(PUParticle3D* particle) {
    // With auto direction the perpendicular is needed even for the first particle and without any
    // deviation, since it becomes the particle's direction.
    if (_autoDirection || (_scaledMaxDeviation > 0 && !_first)) {
        const float rx = randomSignedUnitFloat();
        const float ry = randomSignedUnitFloat();
        const float rz = randomSignedUnitFloat();
        Vec3::cross(_end, Vec3(rx, ry, rz), &_perpendicular);
        _perpendicular.normalize();
    }
    const Vec3 derived = getDerivedPosition();
    float fraction = 0;
    if (!(_scaledStepRange > 0)) {
        fraction = randomUnitFloat();
    } else if (!_first) {
        // With a minimum of 2, a range of 3 and draws of 0.5, each step is 3.5. On a line of
        // length 10 the fractions are 0.35, 0.7 and 1.05, and the third step ends the walk.
        _incrementTotal += _scaledMinIncrement + randomUnitFloat() * _scaledStepRange;
        if (_incrementTotal >= _scaledLength) _incrementsLeft = false;
        // A line of no length has nowhere to step to: its particles stay at its start.
        fraction = _scaledLength > 0 ? _incrementTotal / _scaledLength : 0;
    }
    const Vec3 onLine = derived + _scaledEnd * fraction;
    if (!(_scaledMaxDeviation > 0) || !_incrementsLeft) {
        particle->position = onLine;
        particle->emissionPosition = particle->position;
    } else if (_first) {
        // The first particle of a walk sits exactly at the start of the line, without a sideways
        // throw.
        particle->position = derived;
        particle->emissionPosition = particle->position;
    } else {
        particle->position = onLine + _perpendicular * (_scaledMaxDeviation * randomUnitFloat());
        // The emission point stays on the line while the position is thrown off it, so code that
        // measures from emissionPosition, as PULineAffector does, starts from the line.
        particle->emissionPosition = onLine;
    }
    _first = false;
}

void PULineEmitter::initParticleDirection(PUParticle3D* particle) {
    if (!_autoDirection) {
        PUEmitter::initParticleDirection(particle);
        return;
    }
    const float angle = drawEmissionAngle();
    // An angle of 0 takes the perpendicular as it is; any other angle scatters the direction
    // around it.
    particle->direction = angle != 0 ? randomDeviant(_perpendicular, angle, _upVector) : _perpendicular;
    particle->emissionDirection = particle->direction;
}

NS_QL_END
