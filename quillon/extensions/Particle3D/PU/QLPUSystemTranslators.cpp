/*
 * Turns the outer nodes of a parsed particle script into particle systems. The system translator
 * fills a target set beforehand and stores it as the context of its node; the technique translator
 * creates a system, adds it as a child of the one found in its parent's context, and stores its
 * own in turn. Both read their properties themselves and pass nested objects to processNode, so a
 * context has to be in place before the children are walked. A property value reaches the system
 * only after its check and its conversion have both succeeded.
 */
#include "quillon/extensions/Particle3D/PU/QLPUSystemTranslators.h"

#include "quillon/base/QLConsole.h"
#include "quillon/extensions/Particle3D/PU/QLPUKeywordTable.h"
#include "quillon/extensions/Particle3D/PU/QLPUMaterialCache.h"
#include "quillon/extensions/Particle3D/PU/QLPUObjectAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUPropertyAbstractNode.h"

NS_QL_BEGIN

using namespace std::string_view_literals;

void PUParticleSystem3DTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* object = dynamic_cast<PUObjectAbstractNode*>(node);
    // A node that is no object, has no name or comes without a target is passed over without a
    // report.
    if (!object || object->name.empty() || !_system) return;
    // Techniques below look for this through parent->context; without it they would not be added
    // to the system.
    object->context = _system;
    _system->setName(object->name);
    for (PUAbstractNode* child : object->children) {
        if (child->type == PUAbstractNodeType::Property) {
            auto* prop = static_cast<PUPropertyAbstractNode*>(child);
            if (puKeywordIs(prop->name, KW_SCALE)) {
                Vec3 scale;
                // The scale is applied only when the whole vector was read, so a bad value leaves
                // the old scale untouched.
                if (passValidateProperty(compiler, prop, prop->name, VK_VECTOR3) &&
                    getVector3(prop->values.begin(), prop->values.end(), &scale, 3)) {
                    _system->setScaleX(scale.x);
                    _system->setScaleY(scale.y);
                    _system->setScaleZ(scale.z);
                }
            } else if (puKeywordIs(prop->name, KW_SCALE_VELOCITY)) {
                float value = 0;
                if (passValidateProperty(compiler, prop, prop->name, VK_REAL) && getFloat(prop->values.front(), &value))
                    _system->setParticleSystemScaleVelocity(value);
            } else if (puKeywordIs(prop->name, KW_KEEP_LOCAL)) {
                bool value = false;
                if (passValidateProperty(compiler, prop, prop->name, VK_BOOL) &&
                    getBoolean(prop->values.front(), &value))
                    _system->setKeepLocal(value);
            }
        } else if (child->type == PUAbstractNodeType::Object) {
            processNode(compiler, child);
        } else {
            // Neither a property nor an object: it is reported, and the walk goes on.
            reportUnexpectedNode(compiler, child);
        }
    }
}

void PUTechniqueTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    // The cast is unchecked: PUTranslateManager::getTranslator hands out this translator for
    // Object nodes only.
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    PUAbstractNode* parent = object->parent;
    _system = PUParticleSystem3D::create();
    // The parent takes the new system as a child, which is what keeps it alive. Without a parent
    // context it joins no tree, though its properties are still read.
    if (parent && parent->context) static_cast<PUParticleSystem3D*>(parent->context)->addChild(_system);
    _system->setName(object->name);
    // Set before the loop, so that it is in place when the nested objects are processed.
    object->context = _system;

    for (PUAbstractNode* child : object->children) {
        if (child->type == PUAbstractNodeType::Object) {
            processNode(compiler, child);
            continue;
        }
        if (child->type != PUAbstractNodeType::Property) {
            reportUnexpectedNode(compiler, child);
            continue;
        }
        auto* prop = static_cast<PUPropertyAbstractNode*>(child);
        const std::string& name = prop->name;
        // Null for a property without values; the readers below run the check before they pass it
        // on.
        const PUAbstractNode* first = prop->values.empty() ? nullptr : prop->values.front();
        auto valid = [&](unsigned kind) { return passValidateProperty(compiler, prop, name, kind); };
        auto readBool = [&](bool* v) { return valid(VK_BOOL) && getBoolean(first, v); };
        auto readUInt = [&](unsigned* v) { return valid(VK_UINT) && getUInt(first, v); };
        auto readReal = [&](float* v) { return valid(VK_REAL) && getFloat(first, v); };
        // A quota sizes an allocation: "-1" reads as 4294967295, so each is cut at its bound.
        auto readQuota = [&](unsigned* v, unsigned bound) {
            // A failed read returns before the bound is looked at, so the system keeps the quota
            // it had.
            if (!readUInt(v)) return false;
            if (*v > bound) {
                log("%s line %u: %s %u is cut to %u", prop->file.c_str(), prop->line, name.c_str(), *v, bound);
                *v = bound;
            }
            return true;
        };
        bool flag = false;
        unsigned count = 0;
        float real = 0;
        if (puKeywordIs(name, KW_ENABLED)) {
            // The setter runs only after a good read; otherwise the initial false would switch the
            // technique off.
            if (readBool(&flag)) _system->setEnabled(flag);
        } else if (puKeywordIs(name, KW_POSITION)) {
            Vec3 position;
            if (valid(VK_VECTOR3) && getVector3(prop->values.begin(), prop->values.end(), &position, 3))
                _system->setPosition3D(position);
        } else if (puKeywordIs(name, KW_KEEP_LOCAL)) {
            if (readBool(&flag)) _system->setKeepLocal(flag);
        } else if (puKeywordIs(name, KW_VISUAL_PARTICLE_QUOTA)) {
            if (readQuota(&count, PUParticleSystem3D::kMaxParticleQuota)) _system->setParticleQuota(count);
        } else if (puKeywordIs(name, KW_EMITTED_EMITTER_QUOTA)) {
            if (readQuota(&count, PUParticleSystem3D::kMaxEmittedEmitterQuota)) _system->setEmittedEmitterQuota(count);
        } else if (puKeywordIs(name, KW_EMITTED_AFFECTOR_QUOTA)) {
            // consumed: this runtime keeps no pool of emitted affectors
        } else if (puKeywordIs(name, KW_EMITTED_TECHNIQUE_QUOTA)) {
            if (readQuota(&count, PUParticleSystem3D::kMaxEmittedSystemQuota)) _system->setEmittedSystemQuota(count);
        } else if (puKeywordIs(name, KW_EMITTED_SYSTEM_QUOTA)) {
            // consumed: the technique keyword above sets the emitted-system pools
        } else if (puKeywordIs(name, KW_MATERIAL)) {
            std::string material;
            if (valid(VK_STRING) && getString(first, &material)) {
                // The name is stored even when the cache does not know the material. The blend
                // function is taken over only when it does, so the material has to be in the cache
                // by now.
                _system->setMaterialName(material);
                if (PUMaterial* found = PUMaterialCache::getInstance()->getMaterial(material))
                    _system->setBlendFunc(found->sceneBlend);
            }
        } else if (puKeywordIs(name, KW_LOD_INDEX)) {
        } else if (puKeywordIs(name, KW_DEFAULT_PARTICLE_WIDTH)) {
            if (readReal(&real)) _system->setDefaultWidth(real);
        } else if (puKeywordIs(name, KW_DEFAULT_PARTICLE_HEIGHT)) {
            if (readReal(&real)) _system->setDefaultHeight(real);
        } else if (puKeywordIs(name, KW_DEFAULT_PARTICLE_DEPTH)) {
            if (readReal(&real)) _system->setDefaultDepth(real);
        } else if (puKeywordIs(name, KW_SPATIAL_HASHING_CELL_DIMENSION) || puKeywordIs(name, KW_SPATIAL_HASHING_CELL_OVERLAP) ||
                   puKeywordIs(name, KW_SPATIAL_HASHTABLE_SIZE) || puKeywordIs(name, KW_SPATIAL_HASHING_UPDATE_INTERVAL)) {
            // consumed: no spatial hashing here
        } else if (puKeywordIs(name, KW_MAX_VELOCITY)) {
            if (readReal(&real)) _system->setMaxVelocity(real);
        } else if (puKeywordIs(name, KW_USE_ALIAS)) {
        } else {
            // Reached when no keyword matched. The empty branches above therefore matter: they let
            // known but ignored keywords such as KW_LOD_INDEX pass without a report.
            reportUnexpectedProperty(compiler, prop);
        }
    }
}

NS_QL_END
