/*
 * Maps the type names of the particle scripts to observer factories and to the translators of
 * their own properties. PUObserverTranslator uses both lookups with the same name and gives up if
 * either returns null, so a kind has to be known to both. Names are compared exactly, including
 * upper and lower case: "OnTime" is found, "ontime" is not.
 */
#include "quillon/extensions/Particle3D/PU/QLPUObserverManager.h"

#include "quillon/extensions/Particle3D/PU/QLPUObserverTypeTranslators.h"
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

using namespace std::string_view_literals;

namespace {

// One row of the factory table. The lambdas capture nothing and so convert to plain function
// pointers; each returns the base type, which lets the different kinds share one signature.
struct ObserverKind {
    std::string_view type;
    PUObserver* (*create)();
};

// A new kind needs a row here, a member in Translators and a comparison in getTranslator(). With a
// row alone it could be created from code or by a system copy, but a script block naming it would
// be dropped.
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
    // Built on the first call; the language guarantees that this happens once, even with
    // concurrent first calls.
    static PUObserverManager manager;
    return &manager;
}

PUObserver* PUObserverManager::createObserver(const std::string& type) {
    // A linear search that ends at the first match. For "OnCount" the third row matches and its
    // lambda makes the observer; for an empty or unknown name the loop runs out and null is
    // returned.
    for (const ObserverKind& kind : kObserverKinds) {
        if (type == kind.type) return kind.create();
    }
    return nullptr;
}

PUScriptTranslator* PUObserverManager::getTranslator(const std::string& type) {
    // One instance of each, made with the first lookup, in the order of comparison.
    struct Translators {
    PUOnClearObserverTranslator t0;
    PUOnCollisionObserverTranslator t1;
    PUOnCountObserverTranslator t2;
    PUOnEmissionObserverTranslator t3;
    PUOnEventFlagObserverTranslator t4;
    PUOnExpireObserverTranslator t5;
    PUOnPositionObserverTranslator t6;
    PUOnQuotaObserverTranslator t7;
    PUOnRandomObserverTranslator t8;
    PUOnTimeObserverTranslator t9;
    PUOnVelocityObserverTranslator t10;
    };
    // All translators are constructed together on the first call, whatever name is asked for.
    // Their addresses then stay fixed, so a caller may hold the pointer but must not delete it.
    // Since one instance serves every observer of its kind, state kept in a translator would carry
    // over from one script block to the next.
    static Translators translators;
    if (type == "OnClear"sv) return &translators.t0;
    if (type == "OnCollision"sv) return &translators.t1;
    if (type == "OnCount"sv) return &translators.t2;
    if (type == "OnEmission"sv) return &translators.t3;
    if (type == "OnEventFlag"sv) return &translators.t4;
    if (type == "OnExpire"sv) return &translators.t5;
    if (type == "OnPosition"sv) return &translators.t6;
    if (type == "OnQuota"sv) return &translators.t7;
    if (type == "OnRandom"sv) return &translators.t8;
    if (type == "OnTime"sv) return &translators.t9;
    if (type == "OnVelocity"sv) return &translators.t10;
    return nullptr;
}

NS_QL_END
