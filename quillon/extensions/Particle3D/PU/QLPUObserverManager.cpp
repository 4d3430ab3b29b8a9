#include "quillon/extensions/Particle3D/PU/QLPUObserverManager.h"

#include <cstring>

#include "quillon/extensions/Particle3D/PU/QLPUObserver.h"
// KINDS-INCLUDES

NS_QL_BEGIN

namespace {

struct ObserverKind {
    const char* type;
    PUObserver* (*create)();
};

const ObserverKind kObserverKinds[] = {
    // KINDS-TABLE
    {nullptr, nullptr},
};

}  // namespace

PUObserverManager* PUObserverManager::getInstance() {
    static PUObserverManager manager;
    return &manager;
}

PUObserver* PUObserverManager::createObserver(const std::string& type) {
    for (const ObserverKind& kind : kObserverKinds) {
        if (kind.type && type == kind.type) return kind.create();
    }
    return nullptr;
}

NS_QL_END
