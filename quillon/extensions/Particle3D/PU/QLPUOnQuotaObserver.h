#pragma once
// quillon::PUOnQuotaObserver: after a frame in which the pools were full, fires for the
// particles of the next frame.
#include "quillon/extensions/Particle3D/PU/QLPUObserver.h"

NS_QL_BEGIN

class PUOnQuotaObserver : public PUObserver {
public:
    static PUOnQuotaObserver* create();

    bool observe(PUParticle3D* particle, float timeElapsed) override;
    void postUpdateObserver(float deltaTime) override;

    PUOnQuotaObserver() = default;

protected:
    bool _result = false;
};

NS_QL_END
