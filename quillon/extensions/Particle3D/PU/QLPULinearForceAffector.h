/*
 * Steers particles by a force vector held in the base class, either adding it in proportion to
 * frame time or averaging it with their direction.
 */
#pragma once
// quillon::PULinearForceAffector: a constant force.
#include "quillon/extensions/Particle3D/PU/QLPUBaseForceAffector.h"

NS_QL_BEGIN

class PULinearForceAffector : public PUBaseForceAffector {
public:
    static PULinearForceAffector* create();

    void preUpdateAffector(float deltaTime) override;
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    PULinearForceAffector() = default;
};

NS_QL_END
