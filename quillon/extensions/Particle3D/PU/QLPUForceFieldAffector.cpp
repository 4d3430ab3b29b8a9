/*
 * Adds a noise-based push to each particle's direction and can swing the field that supplies it.
 * prepare() must run before the first update: it builds _forceField from the stored settings and
 * records the base position the swing is measured from. After that, preUpdateAffector() moves the
 * field and updatePUAffector() samples it per particle. The setters store a value here and, unless
 * generation is suppressed, pass it on to _forceField as well; prepare() hands over whatever was
 * held back.
 */
#include "quillon/extensions/Particle3D/PU/QLPUForceFieldAffector.h"

#include <cmath>

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

const PUForceField::ForceFieldType PUForceFieldAffector::DEFAULT_FORCEFIELD_TYPE = PUForceField::FF_REALTIME_CALC;
const float PUForceFieldAffector::DEFAULT_DELTA = 1.0f;
const float PUForceFieldAffector::DEFAULT_FORCE = 400.0f;
const unsigned short PUForceFieldAffector::DEFAULT_OCTAVES = 2;
const double PUForceFieldAffector::DEFAULT_FREQUENCY = 1.0;
const double PUForceFieldAffector::DEFAULT_AMPLITUDE = 1.0;
const double PUForceFieldAffector::DEFAULT_PERSISTENCE = 3.0;
const unsigned int PUForceFieldAffector::DEFAULT_FORCEFIELDSIZE = 64;
const Vec3 PUForceFieldAffector::DEFAULT_WORLDSIZE(500, 500, 500);
const Vec3 PUForceFieldAffector::DEFAULT_MOVEMENT(500, 0, 0);
// Serves as a period, not a rate: one full swing takes 5 units of deltaTime.
const float PUForceFieldAffector::DEFAULT_MOVEMENT_FREQUENCY = 5.0f;

PUForceFieldAffector* PUForceFieldAffector::create() {
    auto* affector = createAutoreleased<PUForceFieldAffector>([](PUForceFieldAffector*) { return true; });
    if (affector) affector->setAffectorType("ForceField");
    return affector;
}

void PUForceFieldAffector::notifyStart() { _movementFrequencyCount = 0.0f; }

void PUForceFieldAffector::prepare() {
    _forceField.initialise(_forceFieldType, getDerivedPosition(), _forceFieldSize, _octaves, _frequency, _amplitude,
                           _persistence, _worldSize);
    // Read back after initialise(), because preUpdateAffector() adds each offset to this fixed
    // point; adding to the current position would make the offsets pile up.
    _basePosition = _forceField.getForceFieldPositionBase();
}

void PUForceFieldAffector::preUpdateAffector(float deltaTime) {
    // A step longer than the period is skipped, so one subtraction below is enough to wrap the
    // count. The period is tested here too, since setMovement() can turn _movementSet on while it
    // is zero, and the sine would divide by it.
    if (!_movementSet || deltaTime > _movementFrequency || _movementFrequency <= 0.0f) return;
    _movementFrequencyCount += deltaTime;
    if (_movementFrequencyCount > _movementFrequency) _movementFrequencyCount -= _movementFrequency;
    // With period 5, a count of 1.25 gives sine 1 and the full movement, 2.5 gives about 0, and
    // 3.75 gives -1, the full movement the other way.
    const float sine = static_cast<float>(
        std::sin(static_cast<double>(_movementFrequencyCount) * 6.283185307179586 / _movementFrequency));
    _displacement = _movement * sine;
    _forceField.setForceFieldPositionBase(_basePosition + _displacement);
}

void PUForceFieldAffector::updatePUAffector(PUParticle3D* particle, float deltaTime) {
    _forceField.determineForce(particle->position, _force, _delta);
    if (_ignoreNegativeX) _force.x = 0;
    if (_ignoreNegativeY) _force.y = 0;
    if (_ignoreNegativeZ) _force.z = 0;
    // With deltaTime 0.02 and _scaleForce 400 the factor is 8, so a force of 0.5 on x adds 4 to
    // direction.x.
    particle->direction += _force * (deltaTime * _scaleForce);
}

void PUForceFieldAffector::setForceFieldType(const PUForceField::ForceFieldType forceFieldType) {
    _forceFieldType = forceFieldType;
    if (!_suppressGeneration) _forceField.setForceFieldType(forceFieldType);
}

void PUForceFieldAffector::setOctaves(unsigned short octaves) {
    _octaves = octaves;
    if (!_suppressGeneration) _forceField.setOctaves(octaves);
}

void PUForceFieldAffector::setFrequency(double frequency) {
    _frequency = frequency;
    if (!_suppressGeneration) _forceField.setFrequency(frequency);
}

void PUForceFieldAffector::setAmplitude(double amplitude) {
    _amplitude = amplitude;
    if (!_suppressGeneration) _forceField.setAmplitude(amplitude);
}

void PUForceFieldAffector::setPersistence(double persistence) {
    _persistence = persistence;
    if (!_suppressGeneration) _forceField.setPersistence(persistence);
}

void PUForceFieldAffector::setForceFieldSize(unsigned int forceFieldSize) {
    _forceFieldSize = forceFieldSize;
    if (!_suppressGeneration) _forceField.setForceFieldSize(forceFieldSize);
}

void PUForceFieldAffector::setWorldSize(const Vec3& worldSize) {
    _worldSize = worldSize;
    if (!_suppressGeneration) _forceField.setWorldSize(worldSize);
}

void PUForceFieldAffector::setMovement(const Vec3& movement) {
    _movement = movement;
    _movementSet = movement != Vec3::ZERO;
}

void PUForceFieldAffector::setMovementFrequency(float movementFrequency) {
    _movementFrequency = movementFrequency;
    _movementSet = movementFrequency > 0.0f;
}

// Writes the fields directly, so this step generates nothing in the target; its field takes the
// values when its own prepare() runs. The cast is unchecked: the target must be a
// PUForceFieldAffector.
void PUForceFieldAffector::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* target = static_cast<PUForceFieldAffector*>(affector);
    target->_forceFieldType = _forceFieldType;
    target->_delta = _delta;
    target->_scaleForce = _scaleForce;
    target->_octaves = _octaves;
    target->_frequency = _frequency;
    target->_amplitude = _amplitude;
    target->_persistence = _persistence;
    target->_forceFieldSize = _forceFieldSize;
    target->_worldSize = _worldSize;
    target->_ignoreNegativeX = _ignoreNegativeX;
    target->_ignoreNegativeY = _ignoreNegativeY;
    target->_ignoreNegativeZ = _ignoreNegativeZ;
    target->_movementSet = _movementSet;
    target->_movementFrequency = _movementFrequency;
    target->_movement = _movement;
}

NS_QL_END
