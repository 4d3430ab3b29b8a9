#pragma once
// quillon::PUOnExpireObserver: fires for particles that carry the expired event flag.
#include "quillon/extensions/Particle3D/PU/QLPUObserver.h"

NS_QL_BEGIN

class PUOnExpireObserver : public PUObserver {
public:
    static PUOnExpireObserver* create();

    bool observe(PUParticle3D* particle, float timeElapsed) override;

    PUOnExpireObserver() = default;
};

NS_QL_END
