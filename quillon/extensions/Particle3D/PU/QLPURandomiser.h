/*
 * Declares the affector that jitters particles, with its settings and the two values,
 * _timeSinceLastUpdate and _update, that carry the timing from the hook before the particles to
 * the hook after them.
 */
#pragma once
// quillon::PURandomiser: jitters the particles' direction (or, for unfrozen particles, their
// position) once per time step.
#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"

NS_QL_BEGIN

class PURandomiser : public PUAffector {
public:
    // The member initialisers below repeat these default values instead of using them, so a change
    // must be made in both places.
    static const Vec3 DEFAULT_MAX_DEVIATION;
    static const float DEFAULT_TIME_STEP;
    static const bool DEFAULT_RANDOM_DIRECTION;

    static PURandomiser* create();

    void preUpdateAffector(float deltaTime) override;
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void postUpdateAffector(float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    float getMaxDeviationX() const { return _maxDeviationX; }
    void setMaxDeviationX(float value) { _maxDeviationX = value; }
    float getMaxDeviationY() const { return _maxDeviationY; }
    void setMaxDeviationY(float value) { _maxDeviationY = value; }
    float getMaxDeviationZ() const { return _maxDeviationZ; }
    void setMaxDeviationZ(float value) { _maxDeviationZ = value; }
    float getTimeStep() const { return _timeStep; }
    // Also restarts the count at the step.
    void setTimeStep(float timeStep);
    bool isRandomDirection() const { return _randomDirection; }
    void setRandomDirection(bool randomDirection) { _randomDirection = randomDirection; }

    PURandomiser() = default;

protected:
    // Largest offset per axis: the random factor is signed, so 2 is meant to spread over both
    // sides of zero.
    float _maxDeviationX = 0.0f;
    float _maxDeviationY = 0.0f;
    float _maxDeviationZ = 0.0f;
    float _timeSinceLastUpdate = 0.0f;
    float _timeStep = 0.0f;
    bool _randomDirection = true;
    // Starts raised, so the first pass changes particles even before any step has elapsed.
    bool _update = true;
};

NS_QL_END
