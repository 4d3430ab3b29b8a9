/*
 * Turns a script object into an observer, in a fixed order: look up its type, create it, attach it
 * to the system, name it, publish it as the node's context, then walk the children. Shared
 * properties are read here and the others go to the type's translator, whose refusal is reported
 * as an unexpected property.
 */
#include "quillon/extensions/Particle3D/PU/QLPUObserverTranslator.h"

#include "quillon/extensions/Particle3D/PU/QLPUKeywordTable.h"
#include "quillon/extensions/Particle3D/PU/QLPUObjectAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUObserverManager.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUPropertyAbstractNode.h"

NS_QL_BEGIN

using namespace std::string_view_literals;

// translate() takes a negative result as an unknown word and then leaves the type filter
// unchanged.
int puParticleTypeCodeOf(const std::string& word);

void PUObserverTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    PUAbstractNode* parent = object->parent;
    const std::string type = object->name;
    if (type.empty()) return;
    PUObserverManager* manager = PUObserverManager::getInstance();
    // Looked up before anything is created, so an unknown type leaves no observer behind and its
    // children are not visited.
    PUScriptTranslator* typeTranslator = manager->getTranslator(type);
    if (!typeTranslator) return;
    _observer = manager->createObserver(type);
    if (!_observer) return;
    _observer->setObserverType(type);
    // The cast is unchecked: the parent's context, if set, has to be a PUParticleSystem3D.
    if (parent && parent->context) static_cast<PUParticleSystem3D*>(parent->context)->addObserver(_observer);
    // The type word is already in object->name, so the first value is the observer's own name: for
    // "observer OnTime timer" it is "timer".
    if (!object->values.empty()) {
        std::string name;
        getString(object->values.front(), &name);
        _observer->setName(name);
    }
    // Must be set before the children are walked, because nested translators find their owner
    // through a parent's context, as this method found the system.
    object->context = _observer;

    for (PUAbstractNode* child : object->children) {
        if (child->type == PUAbstractNodeType::Property) {
            auto* prop = static_cast<PUPropertyAbstractNode*>(child);
            const std::string& name = prop->name;
            bool flag = false;
            // Once a shared keyword matches, the chain ends even if its value fails to parse: the
            // observer keeps its former setting and the type's translator is not asked.
            if (puKeywordIs(name, KW_ENABLED)) {
                if (passValidateProperty(compiler, prop, name, VK_BOOL) && getBoolean(prop->values.front(), &flag))
                    _observer->setEnabled(flag);
            } else if (puKeywordIs(name, KW_OBSERVE_PARTICLE_TYPE)) {
                std::string word;
                if (passValidateProperty(compiler, prop, name, VK_STRING) && getString(prop->values.front(), &word)) {
                    const int code = puParticleTypeCodeOf(word);
                    if (code >= 0) _observer->setParticleTypeToObserve(code);
                }
            } else if (puKeywordIs(name, KW_OBSERVE_INTERVAL)) {
                float interval = 0;
                if (passValidateProperty(compiler, prop, name, VK_REAL) && getFloat(prop->values.front(), &interval))
                    _observer->setObserveInterval(interval);
            } else if (puKeywordIs(name, KW_OBSERVE_UNTIL_EVENT)) {
                if (passValidateProperty(compiler, prop, name, VK_BOOL) && getBoolean(prop->values.front(), &flag))
                    _observer->setObserveUntilEvent(flag);
            } else if (!typeTranslator->translateChildProperty(compiler, prop)) {
                reportUnexpectedProperty(compiler, prop);
            }
        } else if (child->type == PUAbstractNodeType::Object) {
            // The type's translator has first claim on nested objects; those it refuses, such as
            // handlers, go through the general dispatch.
            if (!typeTranslator->translateChildObject(compiler, child)) processNode(compiler, child);
        } else {
            reportUnexpectedNode(compiler, child);
        }
    }
}

NS_QL_END
