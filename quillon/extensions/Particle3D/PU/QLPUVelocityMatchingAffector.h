#pragma once
// quillon::PUVelocityMatchingAffector: carries a matching radius; matching velocities between
// neighbours is not done per particle.
#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"

NS_QL_BEGIN

class PUVelocityMatchingAffector : public PUAffector {
public:
    static const float DEFAULT_RADIUS;

    static PUVelocityMatchingAffector* create();

    void updatePUAffector(PUParticle3D* /*particle*/, float /*deltaTime*/) override {}
    void copyAttributesTo(PUAffector* affector) override;

    float getRadius() const { return _radius; }
    void setRadius(float radius) { _radius = radius; }

    PUVelocityMatchingAffector() = default;

protected:
    float _radius = 100.0f;
};

NS_QL_END
