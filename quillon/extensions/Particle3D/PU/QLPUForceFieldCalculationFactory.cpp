/*
 * Stores a changed noise setting and at once has the subclass rebuild the field through
 * generate(), so several changes in a row cost a generation each.
 */
#include "quillon/extensions/Particle3D/PU/QLPUForceFieldCalculationFactory.h"

NS_QL_BEGIN

void PUForceFieldCalculationFactory::setOctaves(unsigned short octaves) {
    _octaves = octaves;
    // getForceFieldSize() is virtual and returns 1 in this class; a subclass with a larger field
    // has to override it, or this rebuild would ask for size 1.
    generate(getForceFieldSize(), _octaves, _worldSize, _frequency, _amplitude, _persistence);
}

void PUForceFieldCalculationFactory::setFrequency(double frequency) {
    _frequency = frequency;
    generate(getForceFieldSize(), _octaves, _worldSize, _frequency, _amplitude, _persistence);
}

void PUForceFieldCalculationFactory::setAmplitude(double amplitude) {
    _amplitude = amplitude;
    generate(getForceFieldSize(), _octaves, _worldSize, _frequency, _amplitude, _persistence);
}

void PUForceFieldCalculationFactory::setPersistence(double persistence) {
    _persistence = persistence;
    generate(getForceFieldSize(), _octaves, _worldSize, _frequency, _amplitude, _persistence);
}

void PUForceFieldCalculationFactory::setForceFieldSize(unsigned int forceFieldSize) {
    if (forceFieldSize == 0) return;
    generate(forceFieldSize, _octaves, _worldSize, _frequency, _amplitude, _persistence);
}

void PUForceFieldCalculationFactory::setWorldSize(const Vec3& worldSize) {
    // Returning before the store keeps the last non-zero size in _worldSize.
    if (worldSize == Vec3::ZERO) return;
    _worldSize = worldSize;
    generate(getForceFieldSize(), _octaves, _worldSize, _frequency, _amplitude, _persistence);
}

NS_QL_END
