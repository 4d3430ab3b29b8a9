#include "quillon/extensions/Particle3D/PU/QLPUAffectorManager.h"

#include <cstring>

#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"
// KINDS-INCLUDES

NS_QL_BEGIN

namespace {

struct AffectorKind {
    const char* type;
    PUAffector* (*create)();
};

const AffectorKind kAffectorKinds[] = {
    // KINDS-TABLE
    {nullptr, nullptr},
};

}  // namespace

PUAffectorManager* PUAffectorManager::getInstance() {
    static PUAffectorManager manager;
    return &manager;
}

PUAffector* PUAffectorManager::createAffector(const std::string& type) {
    for (const AffectorKind& kind : kAffectorKinds) {
        if (kind.type && type == kind.type) return kind.create();
    }
    return nullptr;
}

NS_QL_END
