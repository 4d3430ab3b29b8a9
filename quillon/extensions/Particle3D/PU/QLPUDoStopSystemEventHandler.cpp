/*
 * Stops the parent of the system that the event came from, not that system itself, and uses
 * neither the particle nor the elapsed time.
 */
#include "quillon/extensions/Particle3D/PU/QLPUDoStopSystemEventHandler.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"

NS_QL_BEGIN

PUDoStopSystemEventHandler* PUDoStopSystemEventHandler::create() {
    auto* handler = createAutoreleased<PUDoStopSystemEventHandler>([](PUDoStopSystemEventHandler*) { return true; });
    if (handler) handler->setEventHandlerType("DoStopSystem");
    return handler;
}

void PUDoStopSystemEventHandler::handle(PUParticleSystem3D* particleSystem, PUParticle3D* /*particle*/,
                                        float /*timeElapsed*/) {
    if (!particleSystem) return;
    // A system without a parent stops nothing, just as a null system does.
    if (PUParticleSystem3D* parent = particleSystem->getParentParticleSystem()) parent->stopParticleSystem();
}

NS_QL_END
