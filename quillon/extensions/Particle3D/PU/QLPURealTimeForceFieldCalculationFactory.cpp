/*
 * Computes a force from the noise around a position on demand. generate must run first: it sets up
 * the noise and the scale that maps the world size onto a unit cube, and determineForce maps each
 * position through that scale before sampling.
 */
#include "quillon/extensions/Particle3D/PU/QLPURealTimeForceFieldCalculationFactory.h"

NS_QL_BEGIN

void PURealTimeForceFieldCalculationFactory::generate(unsigned int /*forceFieldSize*/, unsigned short octaves,
                                                      const Vec3& worldSize, double frequency, double amplitude,
                                                      double persistence) {
    _octaves = octaves;
    _frequency = frequency;
    _amplitude = amplitude;
    _persistence = persistence;
    _worldSize = worldSize;
    _noise3D.initialise(octaves, frequency, amplitude, persistence);
    // A zero component would make an infinite scale: such an axis keeps its previous scale.
    if (worldSize.x != 0) _mapScale.x = 1.0f / worldSize.x;
    if (worldSize.y != 0) _mapScale.y = 1.0f / worldSize.y;
    if (worldSize.z != 0) _mapScale.z = 1.0f / worldSize.z;
}

void PURealTimeForceFieldCalculationFactory::determineForce(const Vec3& position, Vec3& force, float delta) {
    // With a world size of 100 on an axis, 25 maps to 0.25 and is sampled, while -5 maps to -0.05
    // and is outside. _mappedPosition is a member overwritten by each call.
    _mappedPosition.x = _mapScale.x * position.x;
    _mappedPosition.y = _mapScale.y * position.y;
    _mappedPosition.z = _mapScale.z * position.z;
    if (_mappedPosition.x < 0.0f || _mappedPosition.x > 1.0f || _mappedPosition.y < 0.0f ||
        _mappedPosition.y > 1.0f || _mappedPosition.z < 0.0f || _mappedPosition.z > 1.0f) {
        return;  // outside the cube: the force stays as it came in
    }
    const float mx = _mappedPosition.x, my = _mappedPosition.y, mz = _mappedPosition.z;
    // delta is in mapped units, so 0.01 means one world unit in a world of 100. The difference is
    // not divided by the distance between the samples.
    force.x = static_cast<float>(_noise3D.noise(mx + delta, my, mz) - _noise3D.noise(mx - delta, my, mz));
    force.y = static_cast<float>(_noise3D.noise(mx, my + delta, mz) - _noise3D.noise(mx, my - delta, mz));
    force.z = static_cast<float>(_noise3D.noise(mx, my, mz + delta) - _noise3D.noise(mx, my, mz - delta));
}

NS_QL_END
