#include "quillon/extensions/Particle3D/PU/QLPUBehaviourManager.h"

#include "quillon/extensions/Particle3D/PU/QLPUObserverTypeTranslators.h"
#include "quillon/extensions/Particle3D/PU/QLPUSlaveBehaviour.h"

NS_QL_BEGIN

PUBehaviourManager* PUBehaviourManager::getInstance() {
    static PUBehaviourManager manager;
    return &manager;
}

PUBehaviour* PUBehaviourManager::createBehaviour(const std::string& type) {
    if (type == "Slave") return PUSlaveBehaviour::create();
    return nullptr;
}

PUScriptTranslator* PUBehaviourManager::getTranslator(const std::string& type) {
    static PUSlaveBehaviourTranslator slave;
    if (type == "Slave") return &slave;
    return nullptr;
}

NS_QL_END
