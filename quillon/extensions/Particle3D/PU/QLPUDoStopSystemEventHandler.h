#pragma once
// quillon::PUDoStopSystemEventHandler: stops the whole scripted system (the parent of a technique).
#include "quillon/extensions/Particle3D/PU/QLPUEventHandler.h"

NS_QL_BEGIN

class PUDoStopSystemEventHandler : public PUEventHandler {
public:
    static PUDoStopSystemEventHandler* create();

    void handle(PUParticleSystem3D* particleSystem, PUParticle3D* particle, float timeElapsed) override;

    PUDoStopSystemEventHandler() = default;
};

NS_QL_END
