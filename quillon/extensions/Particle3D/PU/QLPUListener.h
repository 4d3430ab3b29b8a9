#pragma once
// quillon::PUListener: hears of every particle a system emits and every particle that expires.
// A system holds its listeners without retaining them: a listener removes itself before it dies.
#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

class PUParticleSystem3D;
struct PUParticle3D;

class PUListener {
public:
    virtual ~PUListener() = default;
    virtual void particleEmitted(PUParticleSystem3D* particleSystem, PUParticle3D* particle) = 0;
    virtual void particleExpired(PUParticleSystem3D* particleSystem, PUParticle3D* particle) = 0;
};

NS_QL_END
