#pragma once
// quillon::PUOnClearObserver: runs its handlers once in the frame in which the last particle of
// the system has gone.
#include "quillon/extensions/Particle3D/PU/QLPUObserver.h"

NS_QL_BEGIN

class PUOnClearObserver : public PUObserver {
public:
    static PUOnClearObserver* create();

    void notifyStart() override;
    void updateObserver(PUParticle3D* particle, float timeElapsed, bool firstParticle) override;
    bool observe(PUParticle3D* /*particle*/, float /*timeElapsed*/) override { return false; }
    void postUpdateObserver(float deltaTime) override;

    PUOnClearObserver() = default;

protected:
    bool _continue = false;
};

NS_QL_END
