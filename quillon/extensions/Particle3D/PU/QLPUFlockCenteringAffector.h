/*
 * Declares an affector that carries a sum, a count and an average between frames, so one instance
 * serves one flock.
 */
#pragma once
// quillon::PUFlockCenteringAffector: steers particles towards the centre of last frame's flock.
#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"

NS_QL_BEGIN

class PUFlockCenteringAffector : public PUAffector {
public:
    static PUFlockCenteringAffector* create();

    void preUpdateAffector(float deltaTime) override;
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    PUFlockCenteringAffector() = default;

protected:
    Vec3 _sum;
    Vec3 _average;
    // A float, so that the sum can be divided by it directly; it holds whole numbers only.
    float _count = 0.0f;
};

NS_QL_END
