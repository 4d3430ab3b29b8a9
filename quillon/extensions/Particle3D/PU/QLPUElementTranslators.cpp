/*
 * Builds emitters, affectors, event handlers and behaviours from script nodes. Each translate
 * looks up a type translator by the node's name, has the matching manager create the element,
 * attaches it to what the parent's context holds, stores it in the node's own context and then
 * walks the children. Settings common to a kind are read here, and what is left goes to the type
 * translator. Contexts are the only link between levels, so a parent has to be translated before
 * its children.
 */
#include "quillon/extensions/Particle3D/PU/QLPUElementTranslators.h"

#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUAffectorManager.h"
#include "quillon/extensions/Particle3D/PU/QLPUBehaviour.h"
#include "quillon/extensions/Particle3D/PU/QLPUBehaviourManager.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeFixed.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeTranslator.h"
#include "quillon/extensions/Particle3D/PU/QLPUEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUEmitterManager.h"
#include "quillon/extensions/Particle3D/PU/QLPUEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUEventHandlerManager.h"
#include "quillon/extensions/Particle3D/PU/QLPUKeywordTable.h"
#include "quillon/extensions/Particle3D/PU/QLPUObjectAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUPropertyAbstractNode.h"

NS_QL_BEGIN

using namespace std::string_view_literals;

namespace {

// The element's name: the header's first value, read as text (empty when it is no word).
std::string elementNameOf(const PUObjectAbstractNode* object) {
    std::string name;
    // The value list must not be empty; the callers check that first.
    PUScriptTranslator::getString(object->values.front(), &name);
    return name;
}

// Wraps a plain number so that it fits the same setters as a scripted block. The attribute starts
// with one reference, which passes to the element that receives it.
PUDynamicAttributeFixed* newFixedAttribute(float value) {
    auto* attribute = new PUDynamicAttributeFixed();
    attribute->setValue(value);
    return attribute;
}

// The word of a particle type ("visual_particle" 0 ...), or -1.
int particleTypeCodeOf(const std::string& word) {
    if (puKeywordIs(word, KW_VISUAL_PARTICLE)) return PUParticle3D::VISUAL_PARTICLE;
    if (puKeywordIs(word, KW_EMITTER_PARTICLE)) return PUParticle3D::EMITTER_PARTICLE;
    if (puKeywordIs(word, KW_AFFECTOR_PARTICLE)) return PUParticle3D::AFFECTOR_PARTICLE;
    if (puKeywordIs(word, KW_TECHNIQUE_PARTICLE)) return PUParticle3D::TECHNIQUE_PARTICLE;
    if (puKeywordIs(word, KW_SYSTEM_PARTICLE)) return PUParticle3D::SYSTEM_PARTICLE;
    // Kept apart from the real codes so that a caller can tell an unknown word and leave its
    // setting alone.
    return -1;
}

// Hands the children a generic translator does not take to the type translator, then to the
// do-nothing hooks or the translate manager.
void offerToTypeTranslator(const PUScriptTranslator& self, PUScriptTranslator* type, PUScriptCompiler* compiler,
                           PUAbstractNode* child) {
    if (child->type == PUAbstractNodeType::Property) {
        // The two kinds of refusal differ: a property that the type translator declines is
        // reported, while a declined object gets another chance through processNode.
        if (!type->translateChildProperty(compiler, child)) self.reportUnexpectedProperty(compiler, child);
    } else if (child->type == PUAbstractNodeType::Object) {
        if (!type->translateChildObject(compiler, child)) self.processNode(compiler, child);
    } else {
        self.reportUnexpectedNode(compiler, child);
    }
}

}  // namespace

// Makes the file-local lookup available to other translators, with the same -1 for an unknown
// word.
int puParticleTypeCodeOf(const std::string& word) { return particleTypeCodeOf(word); }

// Reads plain properties and nested blocks into one emitter. A quantity such as velocity can come
// either way: "velocity 5" is handled as a property, "velocity dyn_random { ... }" as an object,
// and both end in the same setter.
void PUEmitterTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    PUAbstractNode* parent = object->parent;
    const std::string type = object->name;
    PUEmitterManager* manager = PUEmitterManager::getInstance();
    PUScriptTranslator* typeTranslator = manager->getTranslator(type);
    // The translator is looked up before anything is created, so an unknown type leaves no emitter
    // behind and the node's context untouched.
    if (!typeTranslator) return;
    _emitter = manager->createEmitter(type);
    if (!_emitter) return;
    _emitter->setEmitterType(type);
    // The parent's context is taken to be a particle system without a check, so this translator
    // must only run under nodes that hold one. Without a parent context the emitter is still built
    // and filled, but not attached.
    if (parent && parent->context) static_cast<PUParticleSystem3D*>(parent->context)->addEmitter(_emitter);
    if (!object->values.empty()) _emitter->setName(elementNameOf(object));
    // Set before the loop because the type translator and processNode are handed only the compiler
    // and the child; they can reach the emitter through the parent node.
    object->context = _emitter;

    for (PUAbstractNode* child : object->children) {
        if (child->type == PUAbstractNodeType::Property) {
            auto* prop = static_cast<PUPropertyAbstractNode*>(child);
            const std::string& name = prop->name;
            // Null when the property has no values. The readers below validate before they use it,
            // and the emits branch tests it directly.
            const PUAbstractNode* first = prop->values.empty() ? nullptr : prop->values.front();
            auto valid = [&](unsigned kind) { return passValidateProperty(compiler, prop, name, kind); };
            // These are fresh for each property, so a value read for one cannot leak into the
            // next.
            float real = 0;
            bool flag = false;
            unsigned index = 0;
            Vec3 vector;
            Quaternion rotation;
            Vec4 colour(0, 0, 0, 0);
            // Each reader validates first and converts second, and gives true only when both
            // succeed. On failure the setter is not called, so the emitter keeps the value it had.
            auto readReal = [&] { return valid(VK_REAL) && getFloat(first, &real); };
            auto readBool = [&] { return valid(VK_BOOL) && getBoolean(first, &flag); };
            auto readIndex = [&] { return valid(VK_UINT) && getUInt(first, &index); };
            auto readVector = [&] {
                return valid(VK_VECTOR3) && getVector3(prop->values.begin(), prop->values.end(), &vector, 3);
            };
            auto readRotation = [&] {
                return valid(VK_QUATERNION) && getQuaternion(prop->values.begin(), prop->values.end(), &rotation, 4);
            };
            auto readColour = [&] {
                return valid(VK_COLOUR) && getVector4(prop->values.begin(), prop->values.end(), &colour, 4);
            };
            // Only the low 16 bits are kept: 65535 stays as it is, 65537 becomes 1.
            const auto index16 = [&] { return static_cast<unsigned short>(index & 0xFFFF); };
            // The names in this chain come before the type translator, which therefore never sees
            // a property called, say, "position" or "angle". A new common name takes that name
            // away from all emitter types.
            if (puKeywordIs(name, KW_ENABLED)) {
                if (readBool()) _emitter->setEnabled(flag);
            } else if (puKeywordIs(name, KW_POSITION)) {
                if (readVector()) _emitter->setPosition(vector);
            } else if (puKeywordIs(name, KW_DIRECTION)) {
                if (readVector()) _emitter->setParticleDirection(vector);
            } else if (puKeywordIs(name, KW_ORIENTATION)) {
                if (readRotation()) _emitter->setParticleOrientation(rotation);
            } else if (puKeywordIs(name, KW_START_ORIENTATION_RANGE) || puKeywordIs(name, KW_RANGE_START_ORIENTATION)) {
                // Two spellings lead to the same setting here, as they do for the range end and
                // the texture coordinate range; when a script uses both, the later one wins.
                if (readRotation()) _emitter->setParticleOrientationRangeStart(rotation);
            } else if (puKeywordIs(name, KW_END_ORIENTATION_RANGE) || puKeywordIs(name, KW_RANGE_END_ORIENTATION)) {
                if (readRotation()) _emitter->setParticleOrientationRangeEnd(rotation);
            } else if (puKeywordIs(name, KW_EMISSION_RATE)) {
                // A plain number becomes an attribute that gives this value for every input.
                if (readReal()) _emitter->setDynEmissionRate(newFixedAttribute(real));
            } else if (puKeywordIs(name, KW_TIME_TO_LIVE)) {
                if (readReal()) _emitter->setDynTotalTimeToLive(newFixedAttribute(real));
            } else if (puKeywordIs(name, KW_MASS)) {
                if (readReal()) _emitter->setDynParticleMass(newFixedAttribute(real));
            } else if (puKeywordIs(name, KW_START_TEXTURE_COORDS_RANGE) || puKeywordIs(name, KW_START_TEXTURE_COORDS)) {
                if (readIndex()) _emitter->setParticleTextureCoordsRangeStart(index16());
            } else if (puKeywordIs(name, KW_END_TEXTURE_COORDS_RANGE) || puKeywordIs(name, KW_END_TEXTURE_COORDS)) {
                if (readIndex()) _emitter->setParticleTextureCoordsRangeEnd(index16());
            } else if (puKeywordIs(name, KW_TEXTURE_COORDS)) {
                if (readIndex()) _emitter->setParticleTextureCoords(index16());
            } else if (puKeywordIs(name, KW_START_COLOUR_RANGE)) {
                if (readColour()) _emitter->setParticleColorRangeStart(colour);
            } else if (puKeywordIs(name, KW_END_COLOUR_RANGE)) {
                if (readColour()) _emitter->setParticleColorRangeEnd(colour);
            } else if (puKeywordIs(name, KW_COLOUR)) {
                if (readColour()) _emitter->setParticleColor(colour);
            } else if (puKeywordIs(name, KW_VELOCITY)) {
                if (readReal()) _emitter->setDynVelocity(newFixedAttribute(real));
            } else if (puKeywordIs(name, KW_DURATION)) {
                if (readReal()) _emitter->setDynDuration(newFixedAttribute(real));
            } else if (puKeywordIs(name, KW_REPEAT_DELAY)) {
                if (readReal()) _emitter->setDynRepeatDelay(newFixedAttribute(real));
            } else if (puKeywordIs(name, KW_EMITS)) {
                std::string word;
                // The continue skips just this property; the remaining children are still read.
                if (!passValidatePropertyNumberOfValues(compiler, prop, name, 2) || !first || !getString(first, &word))
                    continue;
                const int code = particleTypeCodeOf(word);
                // An unknown word leaves the emitted type unchanged, but the name that follows it
                // is still applied.
                if (code >= 0) _emitter->setEmitsType(code);
                std::string emitsName;
                // The second value is optional; with one value the emits name stays as it was.
                if (prop->values.size() > 1 && getString(prop->values[1], &emitsName)) _emitter->setEmitsName(emitsName);
            } else if (puKeywordIs(name, KW_ANGLE)) {
                if (readReal()) _emitter->setDynAngle(newFixedAttribute(real));
            } else if (puKeywordIs(name, KW_ALL_PARTICLE_DIMENSIONS)) {
                if (readReal()) _emitter->setDynParticleAllDimensions(newFixedAttribute(real));
            } else if (puKeywordIs(name, KW_PARTICLE_WIDTH)) {
                if (readReal()) _emitter->setDynParticleWidth(newFixedAttribute(real));
            } else if (puKeywordIs(name, KW_PARTICLE_HEIGHT)) {
                if (readReal()) _emitter->setDynParticleHeight(newFixedAttribute(real));
            } else if (puKeywordIs(name, KW_PARTICLE_DEPTH)) {
                if (readReal()) _emitter->setDynParticleDepth(newFixedAttribute(real));
            } else if (puKeywordIs(name, KW_AUTO_DIRECTION)) {
                if (readBool()) _emitter->setAutoDirection(flag);
            } else if (puKeywordIs(name, KW_KEEP_LOCAL)) {
                if (readBool()) _emitter->setKeepLocal(flag);
            } else if (puKeywordIs(name, KW_FORCE_EMISSION)) {
                if (readBool()) _emitter->setForceEmission(flag);
            } else if (!typeTranslator->translateChildProperty(compiler, prop)) {
                // Reached only when neither the chain above nor the type translator took the
                // property.
                reportUnexpectedProperty(compiler, prop);
            }
        } else if (child->type == PUAbstractNodeType::Object) {
            auto* block = static_cast<PUObjectAbstractNode*>(child);
            // In "velocity dyn_random { min 2 max 5 }" the class is "velocity" and picks the
            // setter, while the name "dyn_random" picks the kind of attribute.
            const std::string& cls = block->objectClass;
            using Setter = void (PUEmitter::*)(PUDynamicAttribute*);
            // Stays null when the class names no dynamic quantity, which sends the block on to the
            // other branches. A new dynamic quantity needs an entry here and one in the property
            // chain, or only one of its two forms will be read.
            Setter setter = nullptr;
            if (puKeywordIs(cls, KW_EMISSION_RATE)) setter = &PUEmitter::setDynEmissionRate;
            else if (puKeywordIs(cls, KW_TIME_TO_LIVE)) setter = &PUEmitter::setDynTotalTimeToLive;
            else if (puKeywordIs(cls, KW_MASS)) setter = &PUEmitter::setDynParticleMass;
            else if (puKeywordIs(cls, KW_VELOCITY)) setter = &PUEmitter::setDynVelocity;
            else if (puKeywordIs(cls, KW_DURATION)) setter = &PUEmitter::setDynDuration;
            else if (puKeywordIs(cls, KW_REPEAT_DELAY)) setter = &PUEmitter::setDynRepeatDelay;
            else if (puKeywordIs(cls, KW_ANGLE)) setter = &PUEmitter::setDynAngle;
            else if (puKeywordIs(cls, KW_ALL_PARTICLE_DIMENSIONS)) setter = &PUEmitter::setDynParticleAllDimensions;
            else if (puKeywordIs(cls, KW_PARTICLE_WIDTH)) setter = &PUEmitter::setDynParticleWidth;
            else if (puKeywordIs(cls, KW_PARTICLE_HEIGHT)) setter = &PUEmitter::setDynParticleHeight;
            else if (puKeywordIs(cls, KW_PARTICLE_DEPTH)) setter = &PUEmitter::setDynParticleDepth;
            if (setter) {
                PUDynamicAttributeTranslator attributeTranslator;
                // Called directly rather than through processNode, because the result is needed at
                // once: translate leaves a new attribute in the block's context, and the setter
                // picks it up from there.
                attributeTranslator.translate(compiler, block);
                (_emitter->*setter)(static_cast<PUDynamicAttribute*>(block->context));
            } else if (puKeywordIs(cls, KW_CAMERA_DEPENDENCY)) {
                // consumed: no camera dependency here
            } else if (!typeTranslator->translateChildObject(compiler, block)) {
                // Last resort for a block that neither this translator nor the type translator
                // knows.
                processNode(compiler, block);
            }
        } else {
            reportUnexpectedNode(compiler, child);
        }
    }
}

// Follows the same order as the emitter translator, but has no dynamic quantities of its own:
// nested objects all go to the type translator first.
void PUAffectorTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    PUAbstractNode* parent = object->parent;
    const std::string type = object->name;
    PUAffectorManager* manager = PUAffectorManager::getInstance();
    PUScriptTranslator* typeTranslator = manager->getTranslator(type);
    // Leaves before creation, as an unknown type has nothing that could read its settings.
    if (!typeTranslator) return;
    _affector = manager->createAffector(type);
    if (!_affector) return;
    _affector->setAffectorType(type);
    // Needs a particle system in the parent's context, as the cast does not check. The affector
    // joins it before its settings are read, so addAffector sees it with neither its name nor its
    // properties.
    if (parent && parent->context) static_cast<PUParticleSystem3D*>(parent->context)->addAffector(_affector);
    if (!object->values.empty()) _affector->setName(elementNameOf(object));
    // Has to come before the loop, since child translators are given the child node and not the
    // affector.
    object->context = _affector;

    for (PUAbstractNode* child : object->children) {
        if (child->type != PUAbstractNodeType::Property) {
            // Handles objects and unexpected nodes alike; the rest of the loop can then rely on
            // having a property.
            offerToTypeTranslator(*this, typeTranslator, compiler, child);
            continue;
        }
        auto* prop = static_cast<PUPropertyAbstractNode*>(child);
        const std::string& name = prop->name;
        auto valid = [&](unsigned kind) { return passValidateProperty(compiler, prop, name, kind); };
        if (puKeywordIs(name, KW_ENABLED)) {
            bool flag = false;
            // The value is read only after validation, and a failed read leaves the affector's
            // setting as it was.
            if (valid(VK_BOOL) && getBoolean(prop->values.front(), &flag)) _affector->setEnabled(flag);
        } else if (puKeywordIs(name, KW_POSITION)) {
            Vec3 position;
            if (valid(VK_VECTOR3) && getVector3(prop->values.begin(), prop->values.end(), &position, 3))
                _affector->setPosition(position);
        } else if (puKeywordIs(name, KW_MASS_AFFECTOR)) {
            float mass = 0;
            if (valid(VK_REAL) && getFloat(prop->values.front(), &mass)) _affector->setMass(mass);
        } else if (puKeywordIs(name, KW_AFFECT_SPECIALISATION)) {
            std::string word;
            // A value that cannot be read as a word ends this property; a word that matches none
            // of the three below changes nothing.
            if (!valid(VK_STRING) || !getString(prop->values.front(), &word)) continue;
            if (puKeywordIs(word, KW_SPECIAL_DEFAULT)) _affector->setAffectSpecialisation(SPECIAL_DEFAULT);
            else if (puKeywordIs(word, KW_SPECIAL_TTL_INCREASE)) _affector->setAffectSpecialisation(SPECIAL_TTL_INCREASE);
            else if (puKeywordIs(word, KW_SPECIAL_TTL_DECREASE)) _affector->setAffectSpecialisation(SPECIAL_TTL_DECREASE);
        } else if (puKeywordIs(name, KW_EXCLUDE_EMITTER)) {
            if (!passValidatePropertyNoValues(compiler, prop, name)) continue;
            // One property can list several emitters. Each value that reads as text is added, and
            // one that does not is passed over without stopping the rest.
            for (PUAbstractNode* value : prop->values) {
                std::string emitter;
                if (getString(value, &emitter)) _affector->addEmitterToExclude(emitter);
            }
        } else if (!typeTranslator->translateChildProperty(compiler, prop)) {
            reportUnexpectedProperty(compiler, prop);
        }
    }
}

// Handlers have no common properties here beyond the name in the header, so every child goes to
// the type translator.
void PUEventHandlerTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    PUAbstractNode* parent = object->parent;
    const std::string type = object->name;
    // A block without a type word is dropped before the manager is asked.
    if (type.empty()) return;
    PUEventHandlerManager* manager = PUEventHandlerManager::getInstance();
    PUScriptTranslator* typeTranslator = manager->getTranslator(type);
    if (!typeTranslator) return;
    _handler = manager->createEventHandler(type);
    if (!_handler) return;
    _handler->setEventHandlerType(type);
    // Only an observer element takes handlers: a named top-level "observer" or "alias" object
    // holds the loaded system instead, and its handlers stay unattached.
    if (parent && parent->context && parent->parent) static_cast<PUObserver*>(parent->context)->addEventHandler(_handler);
    if (!object->values.empty()) _handler->setName(elementNameOf(object));
    // Set even when the handler was not attached, so its children can still be translated.
    object->context = _handler;
    for (PUAbstractNode* child : object->children) offerToTypeTranslator(*this, typeTranslator, compiler, child);
}

// Works like the handler translator, except that the header's values are not read, so a behaviour
// gets no name from the script.
void PUBehaviourTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    PUAbstractNode* parent = object->parent;
    const std::string type = object->name;
    if (type.empty()) return;
    PUBehaviourManager* manager = PUBehaviourManager::getInstance();
    PUScriptTranslator* typeTranslator = manager->getTranslator(type);
    if (!typeTranslator) return;
    _behaviour = manager->createBehaviour(type);
    if (!_behaviour) return;
    _behaviour->setBehaviourType(type);
    // The behaviour is handed over as a template, and the parent's context must hold a particle
    // system for the cast to be valid.
    if (parent && parent->context)
        static_cast<PUParticleSystem3D*>(parent->context)->addBehaviourTemplate(_behaviour);
    object->context = _behaviour;
    // The context is already set at this point, which the type translator needs to find the
    // behaviour from a child.
    for (PUAbstractNode* child : object->children) offerToTypeTranslator(*this, typeTranslator, compiler, child);
}

NS_QL_END
