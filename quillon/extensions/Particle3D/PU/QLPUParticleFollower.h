#pragma once
// quillon::PUParticleFollower: pulls each particle to the minimum distance from the particle
// processed before it, when it is between the minimum and the maximum distance.
#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"

NS_QL_BEGIN

class PUParticleFollower : public PUAffector {
public:
    static const float DEFAULT_MAX_DISTANCE;
    static const float DEFAULT_MIN_DISTANCE;

    static PUParticleFollower* create();

    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void firstParticleUpdate(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    float getMaxDistance() const { return _maxDistance; }
    void setMaxDistance(float maxDistance) { _maxDistance = maxDistance; }
    float getMinDistance() const { return _minDistance; }
    void setMinDistance(float minDistance) { _minDistance = minDistance; }

    PUParticleFollower() = default;

protected:
    float _minDistance = 10.0f;
    float _maxDistance = 3.40282e38f;
    Vec3 _positionPreviousParticle;
    bool _first = false;
};

NS_QL_END
