/*
 * Creates a force calculation, passes settings on to it and asks it for the force at a point. The
 * calculation is a single owned pointer that may be null, so each use checks it first. Callers
 * give positions in world space, and the calculation receives them relative to the base of the
 * cube.
 */
#include "quillon/extensions/Particle3D/PU/QLPUForceField.h"

#include "quillon/extensions/Particle3D/PU/QLPURealTimeForceFieldCalculationFactory.h"

NS_QL_BEGIN

PUForceField::~PUForceField() { delete _forceFieldCalculationFactory; }

void PUForceField::initialise(ForceFieldType type, const Vec3& position, unsigned int forceFieldSize,
                              unsigned short octaves, double frequency, double amplitude, double persistence,
                              const Vec3& worldSize) {
    initialise(type, forceFieldSize, octaves, frequency, amplitude, persistence, worldSize);
    // Half the size is taken off so that the cube surrounds the position: centre (0, 0, 0) with
    // size 500 gives the base (-250, -250, -250).
    _forceFieldPositionBase = position - 0.5f * worldSize;
}

void PUForceField::initialise(ForceFieldType type, unsigned int forceFieldSize, unsigned short octaves,
                              double frequency, double amplitude, double persistence, const Vec3& worldSize) {
    // Has to come before generate, because it may replace the calculation that is about to be
    // filled.
    createForceFieldCalculationFactory(type);
    // The matrix kind has no calculation here: a field that holds none stays without one.
    if (_forceFieldCalculationFactory) {
        _forceFieldCalculationFactory->generate(forceFieldSize, octaves, worldSize, frequency, amplitude, persistence);
    }
}

PUForceFieldCalculationFactory* PUForceField::createForceFieldCalculationFactory(ForceFieldType type) {
    _forceFieldType = type;
    if (type != FF_MATRIX_CALC) setForceFieldCalculationFactory(new PURealTimeForceFieldCalculationFactory());
    return _forceFieldCalculationFactory;
}

void PUForceField::setForceFieldCalculationFactory(PUForceFieldCalculationFactory* factory) {
    // Without this check, passing in the held calculation would delete it and then keep a dangling
    // pointer. Passing null is allowed and leaves the field without a calculation.
    if (factory == _forceFieldCalculationFactory) return;
    delete _forceFieldCalculationFactory;
    _forceFieldCalculationFactory = factory;
}

void PUForceField::setForceFieldType(const ForceFieldType& forceFieldType) {
    _forceFieldType = forceFieldType;
    if (_forceFieldCalculationFactory) {
        // Generates again from the stored settings, through the overload that leaves the base
        // alone. Without a calculation only the type is recorded.
        initialise(forceFieldType, _forceFieldSize, _octaves, _frequency, _amplitude, _persistence, _worldSize);
    }
}

void PUForceField::determineForce(const Vec3& position, Vec3& force, float delta) {
    // Cleared first, so the caller's old value never survives, even when there is nothing to
    // compute.
    force = Vec3::ZERO;
    if (_forceFieldCalculationFactory) {
        // With the base at -250 on each axis, the world origin is passed on as (250, 250, 250).
        _forceFieldCalculationFactory->determineForce(position - _forceFieldPositionBase, force, delta);
    }
}

// This setter and the five below store the value before forwarding it, so the getter answers
// correctly even while no calculation exists.
void PUForceField::setOctaves(unsigned short octaves) {
    _octaves = octaves;
    if (_forceFieldCalculationFactory) _forceFieldCalculationFactory->setOctaves(octaves);
}

void PUForceField::setFrequency(double frequency) {
    _frequency = frequency;
    if (_forceFieldCalculationFactory) _forceFieldCalculationFactory->setFrequency(frequency);
}

void PUForceField::setAmplitude(double amplitude) {
    _amplitude = amplitude;
    if (_forceFieldCalculationFactory) _forceFieldCalculationFactory->setAmplitude(amplitude);
}

void PUForceField::setPersistence(double persistence) {
    _persistence = persistence;
    if (_forceFieldCalculationFactory) _forceFieldCalculationFactory->setPersistence(persistence);
}

void PUForceField::setForceFieldSize(unsigned int forceFieldSize) {
    _forceFieldSize = forceFieldSize;
    if (_forceFieldCalculationFactory) _forceFieldCalculationFactory->setForceFieldSize(forceFieldSize);
}

void PUForceField::setWorldSize(const Vec3& worldSize) {
    _worldSize = worldSize;
    if (_forceFieldCalculationFactory) _forceFieldCalculationFactory->setWorldSize(worldSize);
}

NS_QL_END
