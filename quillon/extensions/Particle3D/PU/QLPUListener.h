#pragma once
// quillon::PUListener: hears of every particle a system emits and every particle that expires.
// A system holds its listeners without retaining them: a listener removes itself before it dies,
// and a system that dies first tells the listeners still on its list.
#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

class PUParticleSystem3D;
struct PUParticle3D;

class PUListener {
public:
    virtual ~PUListener() = default;
    virtual void particleEmitted(PUParticleSystem3D* particleSystem, PUParticle3D* particle) = 0;
    virtual void particleExpired(PUParticleSystem3D* particleSystem, PUParticle3D* particle) = 0;
    // `particleSystem` is being destroyed: forget it (it must not be called again).
    virtual void listenedSystemDestroyed(PUParticleSystem3D* /*particleSystem*/) {}
};

NS_QL_END
