#pragma once
// quillon::PUSineForceAffector: a force that swells and fades along a sine wave; the frequency
// is drawn anew from its range at every completed period.
#include "quillon/extensions/Particle3D/PU/QLPUBaseForceAffector.h"

NS_QL_BEGIN

class PUSineForceAffector : public PUBaseForceAffector {
public:
    static const float DEFAULT_FREQ_MIN;
    static const float DEFAULT_FREQ_MAX;

    static PUSineForceAffector* create();

    void preUpdateAffector(float deltaTime) override;
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    float getFrequencyMin() const { return _frequencyMin; }
    void setFrequencyMin(float frequencyMin);
    float getFrequencyMax() const { return _frequencyMax; }
    void setFrequencyMax(float frequencyMax);
    float getFrequency() const { return _frequency; }
    float getAngle() const { return _angle; }

    PUSineForceAffector() = default;

protected:
    float _angle = 361.0f;
    float _frequencyMin = 1.0f;
    float _frequencyMax = 1.0f;
    float _frequency = 1.0f;
};

NS_QL_END
