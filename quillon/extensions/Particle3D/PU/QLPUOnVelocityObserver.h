/*
 * Declares an observer that keeps just a threshold and an operator, and no state from one test to
 * the next.
 */
#pragma once
// quillon::PUOnVelocityObserver: fires for particles faster, slower or as fast as a threshold.
#include "quillon/extensions/Particle3D/PU/QLPUComparisonOperator.h"
#include "quillon/extensions/Particle3D/PU/QLPUObserver.h"

NS_QL_BEGIN

class PUOnVelocityObserver : public PUObserver {
public:
    static const float DEFAULT_VELOCITY_THRESHOLD;
    static const PUComparisonOperator DEFAULT_COMPARE;

    static PUOnVelocityObserver* create();

    bool observe(PUParticle3D* particle, float timeElapsed) override;
    // Needs a PUOnVelocityObserver as its target, because the downcast is unchecked.
    void copyAttributesTo(PUObserver* observer) override;

    float getThreshold() const { return _threshold; }
    void setThreshold(float threshold) { _threshold = threshold; }
    PUComparisonOperator getCompare() const { return _compare; }
    void setCompare(PUComparisonOperator op) { _compare = op; }

    PUOnVelocityObserver() = default;

protected:
    // Stored unscaled; observe applies the system's velocity scale on each test, so a later change
    // of that scale takes effect.
    float _threshold = 0.0f;
    PUComparisonOperator _compare = LESS_THAN;
};

NS_QL_END
