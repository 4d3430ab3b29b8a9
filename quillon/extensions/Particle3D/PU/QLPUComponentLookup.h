/*
 * One template holds the search order, and three inline wrappers supply the component type and a
 * lambda that asks one system for that kind by name. The result is null when no system asked has
 * the component.
 */
#pragma once
// Finding a named component for the event handlers: in the given technique first, then among
// the techniques of its parent system, in child order.
#include <string>

#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"

NS_QL_BEGIN

template <typename Component, typename Getter>
Component* puFindComponent(PUParticleSystem3D* system, const std::string& name, Getter get) {
    if (!system) return nullptr;
    // The getter must return null for an unknown name, since that alone lets the search go on to
    // the siblings.
    if (Component* found = get(system, name)) return found;
    PUParticleSystem3D* parent = system->getParentParticleSystem();
    if (!parent) return nullptr;
    for (Node* child : parent->getChildren()) {
        // A parent may have children that are not particle systems; the cast gives null for them
        // and they are passed over.
        auto* technique = dynamic_cast<PUParticleSystem3D*>(child);
        if (!technique) continue;
        if (Component* found = get(technique, name)) return found;
    }
    return nullptr;
}

inline PUEmitter* puFindEmitter(PUParticleSystem3D* system, const std::string& name) {
    return puFindComponent<PUEmitter>(system, name,
                                      [](PUParticleSystem3D* s, const std::string& n) { return s->getEmitter(n); });
}

inline PUAffector* puFindAffector(PUParticleSystem3D* system, const std::string& name) {
    return puFindComponent<PUAffector>(system, name,
                                       [](PUParticleSystem3D* s, const std::string& n) { return s->getAffector(n); });
}

inline PUObserver* puFindObserver(PUParticleSystem3D* system, const std::string& name) {
    return puFindComponent<PUObserver>(system, name,
                                       [](PUParticleSystem3D* s, const std::string& n) { return s->getObserver(n); });
}

NS_QL_END
