#include "quillon/extensions/Particle3D/PU/QLPUSystemTranslators.h"

#include "quillon/base/QLConsole.h"
#include "quillon/extensions/Particle3D/PU/QLPUMaterialCache.h"
#include "quillon/extensions/Particle3D/PU/QLPUObjectAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUPropertyAbstractNode.h"

NS_QL_BEGIN

using namespace std::string_view_literals;

void PUParticleSystem3DTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* object = dynamic_cast<PUObjectAbstractNode*>(node);
    if (!object || object->name.empty() || !_system) return;
    object->context = _system;
    _system->setName(object->name);
    for (PUAbstractNode* child : object->children) {
        if (child->type == PUAbstractNodeType::Property) {
            auto* prop = static_cast<PUPropertyAbstractNode*>(child);
            if (prop->name == "scale"sv) {
                Vec3 scale;
                if (passValidateProperty(compiler, prop, prop->name, VK_VECTOR3) &&
                    getVector3(prop->values.begin(), prop->values.end(), &scale, 3)) {
                    _system->setScaleX(scale.x);
                    _system->setScaleY(scale.y);
                    _system->setScaleZ(scale.z);
                }
            } else if (prop->name == "scale_velocity"sv) {
                float value = 0;
                if (passValidateProperty(compiler, prop, prop->name, VK_REAL) && getFloat(prop->values.front(), &value))
                    _system->setParticleSystemScaleVelocity(value);
            } else if (prop->name == "keep_local"sv) {
                bool value = false;
                if (passValidateProperty(compiler, prop, prop->name, VK_BOOL) &&
                    getBoolean(prop->values.front(), &value))
                    _system->setKeepLocal(value);
            }
        } else if (child->type == PUAbstractNodeType::Object) {
            processNode(compiler, child);
        } else {
            reportUnexpectedNode(compiler, child);
        }
    }
}

void PUTechniqueTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    PUAbstractNode* parent = object->parent;
    _system = PUParticleSystem3D::create();
    if (parent && parent->context) static_cast<PUParticleSystem3D*>(parent->context)->addChild(_system);
    _system->setName(object->name);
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
        const PUAbstractNode* first = prop->values.empty() ? nullptr : prop->values.front();
        auto valid = [&](unsigned kind) { return passValidateProperty(compiler, prop, name, kind); };
        auto readBool = [&](bool* v) { return valid(VK_BOOL) && getBoolean(first, v); };
        auto readUInt = [&](unsigned* v) { return valid(VK_UINT) && getUInt(first, v); };
        auto readReal = [&](float* v) { return valid(VK_REAL) && getFloat(first, v); };
        // A quota sizes an allocation: "-1" reads as 4294967295, so each is cut at its bound.
        auto readQuota = [&](unsigned* v, unsigned bound) {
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
        if (name == "enabled"sv) {
            if (readBool(&flag)) _system->setEnabled(flag);
        } else if (name == "position"sv) {
            Vec3 position;
            if (valid(VK_VECTOR3) && getVector3(prop->values.begin(), prop->values.end(), &position, 3))
                _system->setPosition3D(position);
        } else if (name == "keep_local"sv) {
            if (readBool(&flag)) _system->setKeepLocal(flag);
        } else if (name == "visual_particle_quota"sv) {
            if (readQuota(&count, PUParticleSystem3D::kMaxParticleQuota)) _system->setParticleQuota(count);
        } else if (name == "emitted_emitter_quota"sv) {
            if (readQuota(&count, PUParticleSystem3D::kMaxEmittedEmitterQuota)) _system->setEmittedEmitterQuota(count);
        } else if (name == "emitted_affector_quota"sv) {
            // consumed: this runtime keeps no pool of emitted affectors
        } else if (name == "emitted_technique_quota"sv) {
            if (readQuota(&count, PUParticleSystem3D::kMaxEmittedSystemQuota)) _system->setEmittedSystemQuota(count);
        } else if (name == "emitted_system_quota"sv) {
            // consumed: the technique keyword above sets the emitted-system pools
        } else if (name == "material"sv) {
            std::string material;
            if (valid(VK_STRING) && getString(first, &material)) {
                _system->setMaterialName(material);
                if (PUMaterial* found = PUMaterialCache::getInstance()->getMaterial(material))
                    _system->setBlendFunc(found->sceneBlend);
            }
        } else if (name == "lod_index"sv) {
        } else if (name == "default_particle_width"sv) {
            if (readReal(&real)) _system->setDefaultWidth(real);
        } else if (name == "default_particle_height"sv) {
            if (readReal(&real)) _system->setDefaultHeight(real);
        } else if (name == "default_particle_depth"sv) {
            if (readReal(&real)) _system->setDefaultDepth(real);
        } else if (name == "spatial_hashing_cell_dimension"sv || name == "spatial_hashing_cell_overlap"sv ||
                   name == "spatial_hashtable_size"sv || name == "spatial_hashing_update_interval"sv) {
            // consumed: no spatial hashing here
        } else if (name == "max_velocity"sv) {
            if (readReal(&real)) _system->setMaxVelocity(real);
        } else if (name == "use_alias"sv) {
        } else {
            reportUnexpectedProperty(compiler, prop);
        }
    }
}

NS_QL_END
