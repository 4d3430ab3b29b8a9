/*
 * Declares an event handler with no settings of its own, so it adds no fields and does not
 * override copyAttributesTo.
 */
#pragma once
// quillon::PUDoFreezeEventHandler: freezes the observed particle in place.
#include "quillon/extensions/Particle3D/PU/QLPUEventHandler.h"

NS_QL_BEGIN

class PUDoFreezeEventHandler : public PUEventHandler {
public:
    static PUDoFreezeEventHandler* create();

    void handle(PUParticleSystem3D* particleSystem, PUParticle3D* particle, float timeElapsed) override;

    PUDoFreezeEventHandler() = default;
};

NS_QL_END
