#include "quillon/extensions/Particle3D/PU/QLPUEventHandlerManager.h"

#include <cstring>

#include "quillon/extensions/Particle3D/PU/QLPUEventHandler.h"
// KINDS-INCLUDES

NS_QL_BEGIN

namespace {

struct EventHandlerKind {
    const char* type;
    PUEventHandler* (*create)();
};

const EventHandlerKind kEventHandlerKinds[] = {
    // KINDS-TABLE
    {nullptr, nullptr},
};

}  // namespace

PUEventHandlerManager* PUEventHandlerManager::getInstance() {
    static PUEventHandlerManager manager;
    return &manager;
}

PUEventHandler* PUEventHandlerManager::createEventHandler(const std::string& type) {
    for (const EventHandlerKind& kind : kEventHandlerKinds) {
        if (kind.type && type == kind.type) return kind.create();
    }
    return nullptr;
}

NS_QL_END
