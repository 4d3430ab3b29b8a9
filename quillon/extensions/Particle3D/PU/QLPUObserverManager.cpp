#include "quillon/extensions/Particle3D/PU/QLPUObserverManager.h"

#include "quillon/extensions/Particle3D/PU/QLPUObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnClearObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnCollisionObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnCountObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnEmissionObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnEventFlagObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnExpireObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnPositionObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnQuotaObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnRandomObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnTimeObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnVelocityObserver.h"

NS_QL_BEGIN

namespace {

struct ObserverKind {
    const char* type;
    PUObserver* (*create)();
};

const ObserverKind kObserverKinds[] = {
    {"OnClear", []() -> PUObserver* { return PUOnClearObserver::create(); }},
    {"OnCollision", []() -> PUObserver* { return PUOnCollisionObserver::create(); }},
    {"OnCount", []() -> PUObserver* { return PUOnCountObserver::create(); }},
    {"OnEmission", []() -> PUObserver* { return PUOnEmissionObserver::create(); }},
    {"OnEventFlag", []() -> PUObserver* { return PUOnEventFlagObserver::create(); }},
    {"OnExpire", []() -> PUObserver* { return PUOnExpireObserver::create(); }},
    {"OnPosition", []() -> PUObserver* { return PUOnPositionObserver::create(); }},
    {"OnQuota", []() -> PUObserver* { return PUOnQuotaObserver::create(); }},
    {"OnRandom", []() -> PUObserver* { return PUOnRandomObserver::create(); }},
    {"OnTime", []() -> PUObserver* { return PUOnTimeObserver::create(); }},
    {"OnVelocity", []() -> PUObserver* { return PUOnVelocityObserver::create(); }},
};

}  // namespace

PUObserverManager* PUObserverManager::getInstance() {
    static PUObserverManager manager;
    return &manager;
}

PUObserver* PUObserverManager::createObserver(const std::string& type) {
    for (const ObserverKind& kind : kObserverKinds) {
        if (type == kind.type) return kind.create();
    }
    return nullptr;
}

NS_QL_END
