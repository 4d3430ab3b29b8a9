#pragma once
// quillon::PUCollisionAvoidanceAffector: carries an avoidance radius; steering particles around
// each other is not supported, so its per-particle step leaves them alone.
#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"

NS_QL_BEGIN

class PUCollisionAvoidanceAffector : public PUAffector {
public:
    static const float DEFAULT_RADIUS;

    static PUCollisionAvoidanceAffector* create();

    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    float getRadius() const { return _radius; }
    void setRadius(float radius) { _radius = radius; }

    PUCollisionAvoidanceAffector() = default;

protected:
    float _radius = 100.0f;
    bool _reportedUnsupported = false;
};

NS_QL_END
