/*
 * Switches one component on or off when an event fires, according to the configured type, name and
 * flag. Emitters, affectors and observers are found through the shared lookup, which tries the
 * given technique before its siblings. Techniques are matched by name among the parent's children.
 * Nothing is cached, and a name that is not found leaves everything as it was.
 */
#include "quillon/extensions/Particle3D/PU/QLPUDoEnableComponentEventHandler.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUComponentLookup.h"
#include "quillon/extensions/Particle3D/PU/QLPUEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUObserver.h"

NS_QL_BEGIN

PUDoEnableComponentEventHandler* PUDoEnableComponentEventHandler::create() {
    auto* handler =
        createAutoreleased<PUDoEnableComponentEventHandler>([](PUDoEnableComponentEventHandler*) { return true; });
    if (handler) handler->setEventHandlerType("DoEnableComponent");
    return handler;
}

void PUDoEnableComponentEventHandler::handle(PUParticleSystem3D* particleSystem, PUParticle3D* /*particle*/,
                                             float /*timeElapsed*/) {
    if (!particleSystem) return;
    // The type is a plain int, so it can hold a number outside the enum; such a value reaches the
    // default case and changes nothing.
    switch (_componentType) {
    case CT_EMITTER:
        if (PUEmitter* emitter = puFindEmitter(particleSystem, _componentName)) emitter->setEnabled(_enableComponent);
        break;
    case CT_AFFECTOR:
        if (PUAffector* affector = puFindAffector(particleSystem, _componentName)) {
            affector->setEnabled(_enableComponent);
        }
        break;
    case CT_OBSERVER:
        if (PUObserver* observer = puFindObserver(particleSystem, _componentName)) {
            observer->setEnabled(_enableComponent);
        }
        break;
    case CT_TECHNIQUE: {
        PUParticleSystem3D* parent = particleSystem->getParentParticleSystem();
        // Techniques are sought only under a parent, so a system without one cannot switch even
        // itself by name.
        if (!parent) break;
        for (Node* child : parent->getChildren()) {
            auto* technique = dynamic_cast<PUParticleSystem3D*>(child);
            if (technique && technique->getName() == _componentName) {
                // The qualified name calls the base class version directly, bypassing any override
                // in a derived class.
                technique->ParticleSystem3D::setEnabled(_enableComponent);
                // Leaves only the loop, so the first technique with the name is switched and later
                // ones with the same name are not.
                break;
            }
        }
        break;
    }
    default:
        break;
    }
}

void PUDoEnableComponentEventHandler::copyAttributesTo(PUEventHandler* eventHandler) {
    PUEventHandler::copyAttributesTo(eventHandler);
    auto* handler = static_cast<PUDoEnableComponentEventHandler*>(eventHandler);
    handler->_componentType = _componentType;
    handler->_componentName = _componentName;
    handler->_enableComponent = _enableComponent;
}

NS_QL_END
