/*
 * Picks the translator for a script object and starts the translation of whole node lists. One
 * shared manager owns one translator of each kind, so a target or other state set in a translator
 * stays there until it is set again. getTranslator chooses by the object's class and that of its
 * parent, while the two translate methods skip this choice and run a fixed translator on each
 * top-level node.
 */
#include "quillon/extensions/Particle3D/PU/QLPUTranslateManager.h"

#include "quillon/extensions/Particle3D/PU/QLPUElementTranslators.h"
#include "quillon/extensions/Particle3D/PU/QLPUKeywordTable.h"
#include "quillon/extensions/Particle3D/PU/QLPUMaterialTranslator.h"
#include "quillon/extensions/Particle3D/PU/QLPUObjectAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUObserverTranslator.h"
#include "quillon/extensions/Particle3D/PU/QLPURendererTranslator.h"
#include "quillon/extensions/Particle3D/PU/QLPUScriptCompiler.h"
#include "quillon/extensions/Particle3D/PU/QLPUSystemTranslators.h"

NS_QL_BEGIN

using namespace std::string_view_literals;

// Constructed in this order, destroyed in the reverse.
struct PUTranslateManager::Translators {
    PUParticleSystem3DTranslator system;
    PUTechniqueTranslator technique;
    PURendererTranslator renderer;
    PUEmitterTranslator emitter;
    PUAffectorTranslator affector;
    QLPUMaterialTranslator material;
    PUEventHandlerTranslator eventHandler;
    PUObserverTranslator observer;
    PUBehaviourTranslator behaviour;
};

PUTranslateManager::PUTranslateManager() : _translators(std::make_unique<Translators>()) {}

// Defaulted here, where Translators is a complete type, as deleting it through a unique_ptr
// requires.
PUTranslateManager::~PUTranslateManager() = default;

PUTranslateManager* PUTranslateManager::getInstance() {
    // Built on the first call and destroyed at program exit.
    static PUTranslateManager manager;
    return &manager;
}

PUScriptTranslator* PUTranslateManager::getTranslator(PUAbstractNode* node) {
    // This test is what makes the unchecked cast below valid.
    if (!node || node->type != PUAbstractNodeType::Object) return nullptr;
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    const std::string& cls = object->objectClass;
    auto* parent = object->parent && object->parent->type == PUAbstractNodeType::Object
                       ? static_cast<PUObjectAbstractNode*>(object->parent)
                       : nullptr;
    // False for a node without an object as parent, so the classes tested with it never match at
    // the top level.
    auto parentIs = [parent](PUKeyword a, PUKeyword b) {
        return parent && (puKeywordIs(parent->objectClass, a) || puKeywordIs(parent->objectClass, b));
    };
    Translators& t = *_translators;
    // Systems and materials match under any parent; the classes after them also depend on where
    // they stand.
    if (puKeywordIs(cls, KW_SYSTEM)) return &t.system;
    if (puKeywordIs(cls, KW_MATERIAL)) return &t.material;
    if (puKeywordIs(cls, KW_TECHNIQUE) && parentIs(KW_SYSTEM, KW_ALIAS)) return &t.technique;
    const bool inTechnique = parentIs(KW_TECHNIQUE, KW_ALIAS);
    if (puKeywordIs(cls, KW_RENDERER) && inTechnique) return &t.renderer;
    if (puKeywordIs(cls, KW_EMITTER) && inTechnique) return &t.emitter;
    if (puKeywordIs(cls, KW_AFFECTOR) && inTechnique) return &t.affector;
    if (puKeywordIs(cls, KW_BEHAVIOUR) && inTechnique) return &t.behaviour;
    if (puKeywordIs(cls, KW_OBSERVER) && inTechnique) return &t.observer;
    if (puKeywordIs(cls, KW_HANDLER) && parentIs(KW_OBSERVER, KW_ALIAS)) return &t.eventHandler;
    // Also reached by a known class in the wrong place: an emitter directly under a system gets no
    // translator.
    return nullptr;
}

void PUTranslateManager::translateParticleSystem(PUParticleSystem3D* system, const PUAbstractNodeList* nodes) {
    if (!nodes) return;
    for (PUAbstractNode* node : *nodes) {
        // The target must be set before translate(), which returns at once without one; a null
        // system therefore leaves the nodes untouched.
        _translators->system.setParticleSystem3D(system);
        _translators->system.translate(PUScriptCompiler::getInstance(), node);
    }
}

void PUTranslateManager::translateMaterialSystem(PUMaterialCache* cache, const PUAbstractNodeList* nodes) {
    if (!nodes) return;
    for (PUAbstractNode* node : *nodes) {
        _translators->material.setMaterialCache(cache);
        _translators->material.translate(PUScriptCompiler::getInstance(), node);
    }
}

NS_QL_END
