/*
 * Holds the settings and the running count of an observer whose verdict depends on how many
 * emitted particles it has tested since notifyStart.
 */
#pragma once
// quillon::PUOnCountObserver: counts emitted particles and fires below, at or above a threshold.
#include "quillon/extensions/Particle3D/PU/QLPUComparisonOperator.h"
#include "quillon/extensions/Particle3D/PU/QLPUObserver.h"

NS_QL_BEGIN

class PUOnCountObserver : public PUObserver {
public:
    static const unsigned int DEFAULT_THRESHOLD;
    static const PUComparisonOperator DEFAULT_COMPARE;

    static PUOnCountObserver* create();

    void notifyStart() override;
    bool observe(PUParticle3D* particle, float timeElapsed) override;
    // Expects a target of this same class, since it is downcast unchecked; the running count is
    // copied along with the settings.
    void copyAttributesTo(PUObserver* observer) override;

    unsigned int getThreshold() const { return _threshold; }
    void setThreshold(unsigned int threshold) { _threshold = threshold; }
    PUComparisonOperator getCompare() const { return _compare; }
    void setCompare(PUComparisonOperator op) { _compare = op; }

    PUOnCountObserver() = default;

protected:
    // Starts at 1, the number of the first emitted particle tested.
    unsigned int _count = 1;
    unsigned int _threshold = 0;
    PUComparisonOperator _compare = LESS_THAN;
};

NS_QL_END
