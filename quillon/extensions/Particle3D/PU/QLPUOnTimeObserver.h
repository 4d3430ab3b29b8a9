#pragma once
// quillon::PUOnTimeObserver: fires for particles older or younger than a time, or once the
// system has run that long.
#include "quillon/extensions/Particle3D/PU/QLPUComparisonOperator.h"
#include "quillon/extensions/Particle3D/PU/QLPUObserver.h"

NS_QL_BEGIN

class PUOnTimeObserver : public PUObserver {
public:
    static const float DEFAULT_THRESHOLD;
    static const bool DEFAULT_SINCE_START_SYSTEM;

    static PUOnTimeObserver* create();

    // Without live particles the test runs once per frame with no particle.
    void preUpdateObserver(float deltaTime) override;
    bool observe(PUParticle3D* particle, float timeElapsed) override;
    void copyAttributesTo(PUObserver* observer) override;

    float getThreshold() const { return _threshold; }
    void setThreshold(float threshold) { _threshold = threshold; }
    PUComparisonOperator getCompare() const { return _compare; }
    void setCompare(PUComparisonOperator op) { _compare = op; }
    bool isSinceStartSystem() const { return _sinceStartSystem; }
    void setSinceStartSystem(bool sinceStartSystem) { _sinceStartSystem = sinceStartSystem; }

    PUOnTimeObserver() = default;

protected:
    float _threshold = 0.0f;
    PUComparisonOperator _compare = GREATER_THAN;
    bool _sinceStartSystem = false;
};

NS_QL_END
