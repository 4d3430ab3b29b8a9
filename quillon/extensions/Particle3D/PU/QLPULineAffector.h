#pragma once
// quillon::PULineAffector: keeps particles jittering about the line from their emission point
// along the end vector.
#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"

NS_QL_BEGIN

class PULineAffector : public PUAffector {
public:
    static const float DEFAULT_MAX_DEVIATION;
    static const float DEFAULT_TIME_STEP;
    static const Vec3 DEFAULT_END;
    static const float DEFAULT_DRIFT;

    static PULineAffector* create();

    // Scales the deviation; the affector scale itself is not stored.
    void notifyRescaled(const Vec3& scale) override;
    void preUpdateAffector(float deltaTime) override;
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void postUpdateAffector(float deltaTime) override;
    void firstParticleUpdate(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    float getMaxDeviation() const { return _maxDeviation; }
    void setMaxDeviation(float maxDeviation);
    const Vec3& getEnd() const { return _end; }
    void setEnd(const Vec3& end) { _end = end; }
    float getTimeStep() const { return _timeStep; }
    // A step of 0 or less would never be caught up with: it is refused (the step stays).
    void setTimeStep(float timeStep);
    float getDrift() const { return _drift; }
    void setDrift(float drift);

    PULineAffector() = default;

protected:
    float _maxDeviation = 1.0f;
    float _scaledMaxDeviation = 1.0f;
    Vec3 _end;
    float _timeSinceLastUpdate = 0.0f;
    float _timeStep = 0.1f;
    float _drift = 0.0f;
    float _oneMinusDrift = 1.0f;
    bool _update = true;
    bool _first = true;
};

NS_QL_END
