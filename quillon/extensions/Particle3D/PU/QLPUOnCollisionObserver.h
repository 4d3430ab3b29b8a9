#pragma once
// quillon::PUOnCollisionObserver: fires for particles that carry the collided event flag.
#include "quillon/extensions/Particle3D/PU/QLPUObserver.h"

NS_QL_BEGIN

class PUOnCollisionObserver : public PUObserver {
public:
    static PUOnCollisionObserver* create();

    bool observe(PUParticle3D* particle, float timeElapsed) override;

    PUOnCollisionObserver() = default;
};

NS_QL_END
