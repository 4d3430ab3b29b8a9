/*
 * Marks the particle of an event as frozen and changes nothing else about it; this handler never
 * unfreezes one.
 */
#include "quillon/extensions/Particle3D/PU/QLPUDoFreezeEventHandler.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

PUDoFreezeEventHandler* PUDoFreezeEventHandler::create() {
    auto* handler = createAutoreleased<PUDoFreezeEventHandler>([](PUDoFreezeEventHandler*) { return true; });
    if (handler) handler->setEventHandlerType("DoFreeze");
    return handler;
}

void PUDoFreezeEventHandler::handle(PUParticleSystem3D* /*particleSystem*/, PUParticle3D* particle, float /*timeElapsed*/) {
    // Events without a particle are ignored. Handling the same particle again just sets the flag
    // again.
    if (particle) particle->setFrozen(true);
}

NS_QL_END
