#pragma once
// quillon::PUDoExpireEventHandler: ends the observed particle's life (the system expires it on its next pass).
#include "quillon/extensions/Particle3D/PU/QLPUEventHandler.h"

NS_QL_BEGIN

class PUDoExpireEventHandler : public PUEventHandler {
public:
    static PUDoExpireEventHandler* create();

    void handle(PUParticleSystem3D* particleSystem, PUParticle3D* particle, float timeElapsed) override;

    PUDoExpireEventHandler() = default;
};

NS_QL_END
