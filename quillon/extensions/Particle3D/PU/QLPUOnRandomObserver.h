#pragma once
// quillon::PUOnRandomObserver: once per tested frame, fires when a random draw beats the
// threshold; its handlers get no particle.
#include "quillon/extensions/Particle3D/PU/QLPUObserver.h"

NS_QL_BEGIN

class PUOnRandomObserver : public PUObserver {
public:
    static const float DEFAULT_THRESHOLD;

    static PUOnRandomObserver* create();

    void preUpdateObserver(float deltaTime) override;
    void updateObserver(PUParticle3D* /*particle*/, float /*timeElapsed*/, bool /*firstParticle*/) override {}
    bool observe(PUParticle3D* particle, float timeElapsed) override;
    void copyAttributesTo(PUObserver* observer) override;

    float getThreshold() const { return _threshold; }
    void setThreshold(float threshold) { _threshold = threshold; }

    PUOnRandomObserver() = default;

protected:
    float _threshold = 0.5f;
};

NS_QL_END
