/*
 * Two lookups compare a type name exactly, case included, and give null when nothing matches.
 */
#include "quillon/extensions/Particle3D/PU/QLPUBehaviourManager.h"

#include "quillon/extensions/Particle3D/PU/QLPUObserverTypeTranslators.h"
#include "quillon/extensions/Particle3D/PU/QLPUSlaveBehaviour.h"

NS_QL_BEGIN

using namespace std::string_view_literals;

PUBehaviourManager* PUBehaviourManager::getInstance() {
    static PUBehaviourManager manager;
    return &manager;
}

PUBehaviour* PUBehaviourManager::createBehaviour(const std::string& type) {
    if (type == "Slave"sv) return PUSlaveBehaviour::create();
    return nullptr;
}

PUScriptTranslator* PUBehaviourManager::getTranslator(const std::string& type) {
    // Built on the first call, whatever name is asked for, and then shared, so a caller must not
    // delete it.
    static PUSlaveBehaviourTranslator slave;
    if (type == "Slave"sv) return &slave;
    return nullptr;
}

NS_QL_END
