#pragma once
// quillon::PUDoEnableComponentEventHandler: enables or disables a named emitter, affector,
// observer or technique.
#include <string>

#include "quillon/extensions/Particle3D/PU/QLPUEventHandler.h"

NS_QL_BEGIN

// The kinds of component the handler enables: the codes of the script words
// "technique_component" ... "observer_component".
enum PUComponentType { CT_TECHNIQUE = 2, CT_EMITTER = 3, CT_AFFECTOR = 4, CT_OBSERVER = 5 };

class PUDoEnableComponentEventHandler : public PUEventHandler {
public:

    static PUDoEnableComponentEventHandler* create();

    void handle(PUParticleSystem3D* particleSystem, PUParticle3D* particle, float timeElapsed) override;
    void copyAttributesTo(PUEventHandler* eventHandler) override;

    const std::string& getComponentName() const { return _componentName; }
    void setComponentName(const std::string& componentName) { _componentName = componentName; }
    bool isComponentEnabled() const { return _enableComponent; }
    void setEnableComponent(bool enableComponent) { _enableComponent = enableComponent; }
    int getComponentType() const { return _componentType; }
    void setComponentType(int componentType) { _componentType = componentType; }

    PUDoEnableComponentEventHandler() = default;

protected:
    std::string _componentName;
    int _componentType = CT_EMITTER;
    bool _enableComponent = true;
};

NS_QL_END
