#pragma once
// quillon::PUOnEmissionObserver: fires for particles that carry the emitted event flag.
#include "quillon/extensions/Particle3D/PU/QLPUObserver.h"

NS_QL_BEGIN

class PUOnEmissionObserver : public PUObserver {
public:
    static PUOnEmissionObserver* create();

    bool observe(PUParticle3D* particle, float timeElapsed) override;

    PUOnEmissionObserver() = default;
};

NS_QL_END
