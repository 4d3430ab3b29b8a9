/*
 * Keeps a threshold, an operator and a set flag per axis, so that each axis can be tested or left
 * out independently. An axis joins the test when its threshold setter is called; choosing an
 * operator alone does not switch it on.
 */
#pragma once
// quillon::PUOnPositionObserver: fires for particles beyond a threshold on any of the set axes.
#include "quillon/extensions/Particle3D/PU/QLPUComparisonOperator.h"
#include "quillon/extensions/Particle3D/PU/QLPUObserver.h"

NS_QL_BEGIN

class PUOnPositionObserver : public PUObserver {
public:
    static const Vec3 DEFAULT_POSITION_THRESHOLD;

    static PUOnPositionObserver* create();

    bool observe(PUParticle3D* particle, float timeElapsed) override;
    void copyAttributesTo(PUObserver* observer) override;

    // A threshold of 0 is a valid setting, which the separate flag tells apart from an axis left
    // alone; no setter switches an axis off again.
    void setPositionXThreshold(float threshold) { _positionThreshold.x = threshold; _positionXThresholdSet = true; }
    void setPositionYThreshold(float threshold) { _positionThreshold.y = threshold; _positionYThresholdSet = true; }
    void setPositionZThreshold(float threshold) { _positionThreshold.z = threshold; _positionZThresholdSet = true; }
    // Returns the stored value without the observer's scale, whether or not the axis takes part in
    // the test.
    float getPositionXThreshold() const { return _positionThreshold.x; }
    float getPositionYThreshold() const { return _positionThreshold.y; }
    float getPositionZThreshold() const { return _positionThreshold.z; }
    void setComparePositionX(PUComparisonOperator op) { _comparePositionX = op; }
    void setComparePositionY(PUComparisonOperator op) { _comparePositionY = op; }
    void setComparePositionZ(PUComparisonOperator op) { _comparePositionZ = op; }

    PUOnPositionObserver() = default;

protected:
    Vec3 _positionThreshold;
    bool _positionXThresholdSet = false;
    bool _positionYThresholdSet = false;
    bool _positionZThresholdSet = false;
    // Has an effect only once the axis is set; by default a particle then passes below the
    // threshold.
    PUComparisonOperator _comparePositionX = LESS_THAN;
    PUComparisonOperator _comparePositionY = LESS_THAN;
    PUComparisonOperator _comparePositionZ = LESS_THAN;
};

NS_QL_END
