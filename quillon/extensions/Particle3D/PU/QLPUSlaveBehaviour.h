#pragma once
// quillon::PUSlaveBehaviour: makes its particle follow a master particle of another system (the
// slave emitter pairs them at emission).
#include "quillon/extensions/Particle3D/PU/QLPUBehaviour.h"

NS_QL_BEGIN

class PUSlaveBehaviour : public PUBehaviour {
public:
    static PUSlaveBehaviour* create();

    void updateBehaviour(PUParticle3D* particle, float deltaTime) override;
    // The copy starts without a master.
    PUSlaveBehaviour* clone() override;

    // A record of the master system's pool; not owned.
    PUParticle3D* masterParticle = nullptr;
};

NS_QL_END
