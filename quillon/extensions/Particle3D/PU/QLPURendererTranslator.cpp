#include "quillon/extensions/Particle3D/PU/QLPURendererTranslator.h"

#include "quillon/extensions/Particle3D/PU/QLPUBeamRender.h"
#include "quillon/extensions/Particle3D/PU/QLPUMaterialCache.h"
#include "quillon/extensions/Particle3D/PU/QLPUObjectAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3DBoxRender.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3DModelRender.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3DQuadRender.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUPropertyAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPURibbonTrailRender.h"
#include "quillon/extensions/Particle3D/PU/QLPUSphereRender.h"
#include "quillon/platform/QLFileUtils.h"

NS_QL_BEGIN

using namespace std::string_view_literals;

namespace {

// The index of `word` among `words`, or -1.
int rendererWordIndex(const std::string& word, std::initializer_list<const char*> words) {
    int i = 0;
    for (const char* w : words) {
        if (word == w) return i;
        ++i;
    }
    return -1;
}

struct RendererPropertyReader {
    PUScriptTranslator& translator;
    PUScriptCompiler* compiler;
    PUPropertyAbstractNode* prop;

    bool valid(unsigned kind) const { return translator.passValidateProperty(compiler, prop, prop->name, kind); }
    bool real(float* v) const { return valid(PUScriptTranslator::VK_REAL) && PUScriptTranslator::getFloat(prop->values.front(), v); }
    bool uint(unsigned* v) const { return valid(PUScriptTranslator::VK_UINT) && PUScriptTranslator::getUInt(prop->values.front(), v); }
    bool flag(bool* v) const { return valid(PUScriptTranslator::VK_BOOL) && PUScriptTranslator::getBoolean(prop->values.front(), v); }
    bool word(std::string* v) const {
        return valid(PUScriptTranslator::VK_STRING) && PUScriptTranslator::getString(prop->values.front(), v);
    }
    bool vector3(Vec3* v) const {
        return valid(PUScriptTranslator::VK_VECTOR3) && translator.getVector3(prop->values.begin(), prop->values.end(), v, 3);
    }
    // Passes with three numbers too, but only four are applied.
    bool colour(Vec4* v) const {
        return valid(PUScriptTranslator::VK_COLOUR) && translator.getVector4(prop->values.begin(), prop->values.end(), v, 4);
    }
};

void readBillboard(PUParticle3DQuadRender* render, const RendererPropertyReader& r) {
    const std::string& name = r.prop->name;
    std::string word;
    Vec3 vector;
    unsigned count = 0;
    if (name == "billboard_type"sv) {
        if (!r.word(&word)) return;
        const int type = rendererWordIndex(word, {"point", "oriented_common", "oriented_self", "oriented_shape",
                                                   "perpendicular_common", "perpendicular_self"});
        if (type >= 0) render->setType(static_cast<PUParticle3DQuadRender::Type>(type));
    } else if (name == "billboard_origin"sv) {
        if (!r.word(&word)) return;
        const int origin = rendererWordIndex(word, {"top_left", "top_center", "top_right", "center_left", "center",
                                                     "center_right", "bottom_left", "bottom_center", "bottom_right"});
        if (origin >= 0) render->setOrigin(static_cast<PUParticle3DQuadRender::Origin>(origin));
    } else if (name == "common_direction"sv) {
        if (r.vector3(&vector)) render->setCommonDirection(vector);
    } else if (name == "common_up_vector"sv) {
        if (r.vector3(&vector)) render->setCommonUpVector(vector);
    } else if (name == "texture_coords_rows"sv) {
        if (r.uint(&count)) render->setTextureCoordsRows(static_cast<unsigned short>(count));
    } else if (name == "texture_coords_columns"sv) {
        if (r.uint(&count)) render->setTextureCoordsColumns(static_cast<unsigned short>(count));
    } else if (name == "billboard_rotation_type"sv) {
        if (!r.word(&word)) return;
        const int type = rendererWordIndex(word, {"texcoord", "vertex"});
        if (type >= 0) render->setRotationType(static_cast<PUParticle3DQuadRender::RotationType>(type));
    }
}

void readBeam(PUBeamRender* render, const RendererPropertyReader& r) {
    const std::string& name = r.prop->name;
    float real = 0;
    unsigned count = 0;
    bool flag = false;
    std::string word;
    if (name == "update_interval"sv || name == "beam_update_interval"sv) {
        if (r.real(&real)) render->setUpdateInterval(real);
    } else if (name == "beam_deviation"sv) {
        if (r.real(&real)) render->setDeviation(real);
    } else if (name == "number_of_segments"sv || name == "beam_number_segments"sv) {
        if (r.uint(&count)) render->setNumberOfSegments(count);
    } else if (name == "beam_jump_segments"sv) {
        if (r.flag(&flag)) render->setJump(flag);
    } else if (name == "beam_texcoord_direction"sv) {
        if (!r.word(&word)) return;
        if (word == "tcd_u"sv) render->setTexCoordDirection(PUBillboardChain::DIRECTION_U);
        else if (word == "tcd_v"sv) render->setTexCoordDirection(PUBillboardChain::DIRECTION_V);
    } else if (name == "use_vertex_colours"sv || name == "beam_vertex_colours"sv) {
        if (r.flag(&flag)) render->setUseVertexColours(flag);
    } else if (name == "max_elements"sv || name == "beam_max_elements"sv) {
        if (r.uint(&count)) render->setMaxChainElements(count);
    }
}

void readRibbonTrail(PURibbonTrailRender* render, const RendererPropertyReader& r) {
    const std::string& name = r.prop->name;
    float real = 0;
    unsigned count = 0;
    bool flag = false;
    Vec4 colour(0, 0, 0, 0);
    if (name == "use_vertex_colours"sv || name == "ribbontrail_vertex_colours"sv) {
        if (r.flag(&flag)) render->setUseVertexColours(flag);
    } else if (name == "max_elements"sv || name == "ribbontrail_max_elements"sv) {
        if (r.uint(&count)) render->setMaxChainElements(count);
    } else if (name == "ribbontrail_length"sv) {
        if (r.real(&real)) render->setTrailLength(real);
    } else if (name == "ribbontrail_width"sv) {
        if (r.real(&real)) render->setTrailWidth(real);
    } else if (name == "random_initial_colour"sv || name == "ribbontrail_random_initial_colour"sv) {
        if (r.flag(&flag)) render->setRandomInitialColour(flag);
    } else if (name == "initial_colour"sv || name == "ribbontrail_initial_colour"sv) {
        if (r.colour(&colour)) render->setInitialColour(colour);
    } else if (name == "colour_change"sv || name == "ribbontrail_colour_change"sv) {
        if (r.colour(&colour)) render->setColourChange(colour);
    }
}

// A model the model node reads (".obj", ".q3b", ".q3t") keeps its name; any other mesh name is
// read as its ".d3o" file (flame.mesh as flame.d3o, a name without a dot gets the extension).
std::string modelFileFor(const std::string& meshName) {
    const size_t dot = meshName.find_last_of('.');
    const size_t slash = meshName.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return meshName + ".d3o";
    const std::string ext = meshName.substr(dot);
    if (ext == ".obj" || ext == ".q3b" || ext == ".q3t") return meshName;
    return meshName.substr(0, dot + 1) + "d3o";
}

}  // namespace

std::string PURendererTranslator::textureFolderFor(const std::string& scriptPath) {
    const std::string fallback = "textures/";
    const size_t slash = scriptPath.find_last_of('/');
    if (slash == std::string::npos) return fallback;
    const size_t parentSlash = scriptPath.substr(0, slash).find_last_of('/');
    if (parentSlash == std::string::npos) return fallback;
    return scriptPath.substr(0, parentSlash + 1) + fallback;
}

void PURendererTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    _renderer = nullptr;
    const std::string type = object->name;
    PUAbstractNode* parent = object->parent;
    if (!parent || !parent->context) {
        object->context = nullptr;
        return;
    }
    auto* system = static_cast<PUParticleSystem3D*>(parent->context);
    PUMaterial* material = PUMaterialCache::getInstance()->getMaterial(system->getMaterialName());
    // The material's texture names a file in the textures folder beside the script's folder; a
    // name that leaves the resource folders, or a material without a texture, gives none.
    const std::string texture =
        material ? FileUtils::getInstance()->fullPathForDataName(
                       material->texture, material->fileName.empty() ? object->file : material->fileName,
                       textureFolderFor(object->file))
                 : std::string();

    bool readsProperties = true;
    if (type == "Billboard"sv) {
        _renderer = PUParticle3DQuadRender::create(texture);
    } else if (type == "Box"sv) {
        _renderer = PUParticle3DBoxRender::create(texture);
        readsProperties = false;
    } else if (type == "Sphere"sv) {
        _renderer = PUSphereRender::create(texture);
        readsProperties = false;
    } else if (type == "Beam"sv) {
        _renderer = PUBeamRender::create(texture);
    } else if (type == "RibbonTrail"sv) {
        _renderer = PURibbonTrailRender::create(texture);
    } else if (type != "Entity"sv) {
        readsProperties = false;
    }
    const bool entity = type == "Entity"sv;
    if (readsProperties && (_renderer || entity)) {
        for (PUAbstractNode* child : object->children) {
            if (child->type != PUAbstractNodeType::Property) continue;
            auto* prop = static_cast<PUPropertyAbstractNode*>(child);
            RendererPropertyReader reader{*this, compiler, prop};
            if (entity) {
                std::string mesh;
                if (prop->name == "mesh_name"sv && reader.word(&mesh)) {
                    // Looked up over the resource folders like any model; a name that is no file
                    // there makes no renderer (the lookup says why, once).
                    const std::string model =
                        FileUtils::getInstance()->fullPathForDataName(modelFileFor(mesh), object->file);
                    if (!model.empty()) _renderer = PUParticle3DModelRender::create(model, texture);
                }
            } else if (type == "Billboard"sv) {
                readBillboard(static_cast<PUParticle3DQuadRender*>(_renderer), reader);
            } else if (type == "Beam"sv) {
                readBeam(static_cast<PUBeamRender*>(_renderer), reader);
            } else {
                readRibbonTrail(static_cast<PURibbonTrailRender*>(_renderer), reader);
            }
        }
    }
    if (_renderer) {
        if (material) {
            _renderer->setDepthTest(material->depthCheck);
            _renderer->setDepthWrite(material->depthWrite);
            _renderer->setBlendFunc(material->sceneBlend);
            _renderer->setRenderType(type);
        }
        system->setRender(_renderer);
    }
    object->context = _renderer;
}

NS_QL_END
