/*
 * Maps the type names of event handlers to new handlers and to their property translators.
 * Creation walks a table of names and functions, while the translator lookup is a chain of
 * comparisons over shared instances. The two lists are separate and have to name the same types,
 * or a handler could be created whose translator comes back as null.
 */
#include "quillon/extensions/Particle3D/PU/QLPUEventHandlerManager.h"

#include "quillon/extensions/Particle3D/PU/QLPUObserverTypeTranslators.h"
#include "quillon/extensions/Particle3D/PU/QLPUEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUDoAffectorEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUDoEnableComponentEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUDoExpireEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUDoFreezeEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUDoPlacementParticleEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUDoScaleEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUDoStopSystemEventHandler.h"

NS_QL_BEGIN

using namespace std::string_view_literals;

namespace {

// Pairs a type name with the function that makes the handler. The view does not own its text, so
// it must point at something lasting, as the string literals in the table do.
struct EventHandlerKind {
    std::string_view type;
    PUEventHandler* (*create)();
};

// Each lambda states the base class as its return type, because the create functions return
// different classes and the table needs one function type. The lambdas capture nothing, which lets
// them convert to plain function pointers.
const EventHandlerKind kEventHandlerKinds[] = {
    {"DoAffector", []() -> PUEventHandler* { return PUDoAffectorEventHandler::create(); }},
    {"DoEnableComponent", []() -> PUEventHandler* { return PUDoEnableComponentEventHandler::create(); }},
    {"DoExpire", []() -> PUEventHandler* { return PUDoExpireEventHandler::create(); }},
    {"DoFreeze", []() -> PUEventHandler* { return PUDoFreezeEventHandler::create(); }},
    {"DoPlacementParticle", []() -> PUEventHandler* { return PUDoPlacementParticleEventHandler::create(); }},
    {"DoScale", []() -> PUEventHandler* { return PUDoScaleEventHandler::create(); }},
    {"DoStopSystem", []() -> PUEventHandler* { return PUDoStopSystemEventHandler::create(); }},
};

}  // namespace

// Created on first use inside the member function, which may use the private constructor.
PUEventHandlerManager* PUEventHandlerManager::getInstance() {
    static PUEventHandlerManager manager;
    return &manager;
}

PUEventHandler* PUEventHandlerManager::createEventHandler(const std::string& type) {
    for (const EventHandlerKind& kind : kEventHandlerKinds) {
        // The whole name must match, including case, and the search stops at the first hit.
        // "DoScale" is found at the sixth entry, whereas "Scale" runs through the table and yields
        // null.
        if (type == kind.type) return kind.create();
    }
    return nullptr;
}

PUScriptTranslator* PUEventHandlerManager::getTranslator(const std::string& type) {
    // One instance of each, made with the first lookup, in the order of comparison.
    struct Translators {
    PUDoAffectorEventHandlerTranslator t0;
    PUDoEnableComponentEventHandlerTranslator t1;
    PUDoExpireEventHandlerTranslator t2;
    PUDoFreezeEventHandlerTranslator t3;
    PUDoPlacementParticleEventHandlerTranslator t4;
    PUDoScaleEventHandlerTranslator t5;
    PUDoStopSystemEventHandlerTranslator t6;
    };
    // One static object holds the seven translators, so repeated lookups of a name return the same
    // address, which the caller must not delete.
    static Translators translators;
    if (type == "DoAffector"sv) return &translators.t0;
    if (type == "DoEnableComponent"sv) return &translators.t1;
    if (type == "DoExpire"sv) return &translators.t2;
    if (type == "DoFreeze"sv) return &translators.t3;
    if (type == "DoPlacementParticle"sv) return &translators.t4;
    if (type == "DoScale"sv) return &translators.t5;
    if (type == "DoStopSystem"sv) return &translators.t6;
    return nullptr;
}

NS_QL_END
