/*
 * Ends a particle's life by setting its remaining time to zero, leaving the particle system and
 * the particle's total lifetime untouched.
 */
#include "quillon/extensions/Particle3D/PU/QLPUDoExpireEventHandler.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

PUDoExpireEventHandler* PUDoExpireEventHandler::create() {
    auto* handler = createAutoreleased<PUDoExpireEventHandler>([](PUDoExpireEventHandler*) { return true; });
    if (handler) handler->setEventHandlerType("DoExpire");
    return handler;
}

void PUDoExpireEventHandler::handle(PUParticleSystem3D* /*particleSystem*/, PUParticle3D* particle, float /*timeElapsed*/) {
    // An event may come without a particle, and then nothing happens.
    if (particle) particle->timeToLive = 0.0f;
}

NS_QL_END
