#pragma once
// quillon::PUJetAffector: accelerates (or brakes) particles along their own heading; a particle
// at rest restarts along the direction it was emitted with.
#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttribute.h"

NS_QL_BEGIN

class PUJetAffector : public PUAffector {
public:
    static const float DEFAULT_ACCELERATION;

    static PUJetAffector* create();

    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    PUDynamicAttribute* getDynAcceleration() const { return _dynAcceleration; }
    // Takes ownership; the attribute held so far is released.
    void setDynAcceleration(PUDynamicAttribute* dynAcceleration);

    PUJetAffector();
    ~PUJetAffector() override;

protected:
    float _scaled = 0.0f;
    PUDynamicAttribute* _dynAcceleration = nullptr;
};

NS_QL_END
