/*
 * Applies an affector, looked up by name at each event, to the one particle that the event
 * concerns. Since no pointer to the affector is kept between events, a changed name or a removed
 * affector needs no upkeep here.
 */
#include "quillon/extensions/Particle3D/PU/QLPUDoAffectorEventHandler.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUComponentLookup.h"

NS_QL_BEGIN

const bool PUDoAffectorEventHandler::DEFAULT_PRE_POST = false;

PUDoAffectorEventHandler* PUDoAffectorEventHandler::create() {
    auto* handler = createAutoreleased<PUDoAffectorEventHandler>([](PUDoAffectorEventHandler*) { return true; });
    if (handler) handler->setEventHandlerType("DoAffector");
    return handler;
}

void PUDoAffectorEventHandler::handle(PUParticleSystem3D* particleSystem, PUParticle3D* particle, float timeElapsed) {
    if (!particle) return;
    PUAffector* affector = puFindAffector(particleSystem, _affectorName);
    if (!affector) return;
    // Straight to the affector's work: neither its enabled flag nor its exclusions apply.
    if (_prePost) affector->preUpdateAffector(timeElapsed);
    // The pre and post steps bracket this call only when _prePost is set, and both run once for
    // each handled event, so several events in a frame repeat them.
    affector->updatePUAffector(particle, timeElapsed);
    if (_prePost) affector->postUpdateAffector(timeElapsed);
}

void PUDoAffectorEventHandler::copyAttributesTo(PUEventHandler* eventHandler) {
    PUEventHandler::copyAttributesTo(eventHandler);
    auto* handler = static_cast<PUDoAffectorEventHandler*>(eventHandler);
    handler->_affectorName = _affectorName;
    handler->_prePost = _prePost;
}

NS_QL_END
