/*
 * Turns a renderer object of a script into a render and installs it on the technique's particle
 * system. translate creates the render from the type word, with a texture found through the
 * system's material, then wraps each property child in a RendererPropertyReader and hands it to
 * the reading function for that type. The material's depth and blend settings are applied after
 * the properties. The system must already be in the parent node's context when translate runs.
 */
#include "quillon/extensions/Particle3D/PU/QLPURendererTranslator.h"

#include "quillon/extensions/Particle3D/PU/QLPUBeamRender.h"
#include "quillon/extensions/Particle3D/PU/QLPUKeywordTable.h"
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
int rendererWordIndex(const std::string& word, std::initializer_list<PUKeyword> words) {
    // Callers cast the index straight to an enum, so the order of each word list must follow the
    // order of that enum's values. In the origin list, for instance, KW_TOP_LEFT gives 0 and
    // KW_CENTER gives 4; reordering either side would silently pick another value.
    int i = 0;
    for (PUKeyword w : words) {
        if (puKeywordIs(word, w)) return i;
        ++i;
    }
    return -1;
}

// One property with what is needed to read it, made anew for each child and owning nothing. Each
// method first validates the property for the wanted kind and converts its values only if that
// passes, so the front value is not touched for a rejected property. On false the caller skips its
// setter and the render keeps its setting.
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

// Matches the property name against one keyword after another and applies the first that fits. A
// name that fits none is ignored without a report, as is a word that is in none of the lists.
void readBillboard(PUParticle3DQuadRender* render, const RendererPropertyReader& r) {
    const std::string& name = r.prop->name;
    std::string word;
    Vec3 vector;
    unsigned count = 0;
    if (puKeywordIs(name, KW_BILLBOARD_TYPE)) {
        if (!r.word(&word)) return;
        const int type = rendererWordIndex(word, {KW_POINT, KW_ORIENTED_COMMON, KW_ORIENTED_SELF, KW_ORIENTED_SHAPE,
                                                   KW_PERPENDICULAR_COMMON, KW_PERPENDICULAR_SELF});
        // -1 stands for an unknown word and must not reach the cast.
        if (type >= 0) render->setType(static_cast<PUParticle3DQuadRender::Type>(type));
    } else if (puKeywordIs(name, KW_BILLBOARD_ORIGIN)) {
        if (!r.word(&word)) return;
        const int origin = rendererWordIndex(word, {KW_TOP_LEFT, KW_TOP_CENTER, KW_TOP_RIGHT, KW_CENTER_LEFT, KW_CENTER,
                                                     KW_CENTER_RIGHT, KW_BOTTOM_LEFT, KW_BOTTOM_CENTER, KW_BOTTOM_RIGHT});
        if (origin >= 0) render->setOrigin(static_cast<PUParticle3DQuadRender::Origin>(origin));
    } else if (puKeywordIs(name, KW_COMMON_DIRECTION)) {
        if (r.vector3(&vector)) render->setCommonDirection(vector);
    } else if (puKeywordIs(name, KW_COMMON_UP_VECTOR)) {
        if (r.vector3(&vector)) render->setCommonUpVector(vector);
    } else if (puKeywordIs(name, KW_TEXTURE_COORDS_ROWS)) {
        if (r.uint(&count)) render->setTextureCoordsRows(static_cast<unsigned short>(count));
    } else if (puKeywordIs(name, KW_TEXTURE_COORDS_COLUMNS)) {
        if (r.uint(&count)) render->setTextureCoordsColumns(static_cast<unsigned short>(count));
    } else if (puKeywordIs(name, KW_BILLBOARD_ROTATION_TYPE)) {
        if (!r.word(&word)) return;
        const int type = rendererWordIndex(word, {KW_TEXCOORD, KW_VERTEX});
        if (type >= 0) render->setRotationType(static_cast<PUParticle3DQuadRender::RotationType>(type));
    }
}

// Several settings answer to two keywords, a general one and one with a beam prefix. If a script
// gives both, both are applied in script order, so the later one has the last say.
void readBeam(PUBeamRender* render, const RendererPropertyReader& r) {
    const std::string& name = r.prop->name;
    float real = 0;
    unsigned count = 0;
    bool flag = false;
    std::string word;
    if (puKeywordIs(name, KW_UPDATE_INTERVAL) || puKeywordIs(name, KW_BEAM_UPDATE_INTERVAL)) {
        if (r.real(&real)) render->setUpdateInterval(real);
    } else if (puKeywordIs(name, KW_BEAM_DEVIATION)) {
        if (r.real(&real)) render->setDeviation(real);
    } else if (puKeywordIs(name, KW_NUMBER_OF_SEGMENTS) || puKeywordIs(name, KW_BEAM_NUMBER_SEGMENTS)) {
        if (r.uint(&count)) render->setNumberOfSegments(count);
    } else if (puKeywordIs(name, KW_BEAM_JUMP_SEGMENTS)) {
        if (r.flag(&flag)) render->setJump(flag);
    } else if (puKeywordIs(name, KW_BEAM_TEXCOORD_DIRECTION)) {
        if (!r.word(&word)) return;
        // Any word other than these two leaves the direction as it was.
        if (puKeywordIs(word, KW_TCD_U)) render->setTexCoordDirection(PUBillboardChain::DIRECTION_U);
        else if (puKeywordIs(word, KW_TCD_V)) render->setTexCoordDirection(PUBillboardChain::DIRECTION_V);
    } else if (puKeywordIs(name, KW_USE_VERTEX_COLOURS) || puKeywordIs(name, KW_BEAM_VERTEX_COLOURS)) {
        if (r.flag(&flag)) render->setUseVertexColours(flag);
    } else if (puKeywordIs(name, KW_MAX_ELEMENTS) || puKeywordIs(name, KW_BEAM_MAX_ELEMENTS)) {
        if (r.uint(&count)) render->setMaxChainElements(count);
    }
}

// Follows the same pattern as readBeam, with its own prefixed keywords beside the general ones.
// The colours take four numbers and the render is left unchanged if the read fails.
void readRibbonTrail(PURibbonTrailRender* render, const RendererPropertyReader& r) {
    const std::string& name = r.prop->name;
    float real = 0;
    unsigned count = 0;
    bool flag = false;
    Vec4 colour(0, 0, 0, 0);
    if (puKeywordIs(name, KW_USE_VERTEX_COLOURS) || puKeywordIs(name, KW_RIBBONTRAIL_VERTEX_COLOURS)) {
        if (r.flag(&flag)) render->setUseVertexColours(flag);
    } else if (puKeywordIs(name, KW_MAX_ELEMENTS) || puKeywordIs(name, KW_RIBBONTRAIL_MAX_ELEMENTS)) {
        if (r.uint(&count)) render->setMaxChainElements(count);
    } else if (puKeywordIs(name, KW_RIBBONTRAIL_LENGTH)) {
        if (r.real(&real)) render->setTrailLength(real);
    } else if (puKeywordIs(name, KW_RIBBONTRAIL_WIDTH)) {
        if (r.real(&real)) render->setTrailWidth(real);
    } else if (puKeywordIs(name, KW_RANDOM_INITIAL_COLOUR) || puKeywordIs(name, KW_RIBBONTRAIL_RANDOM_INITIAL_COLOUR)) {
        if (r.flag(&flag)) render->setRandomInitialColour(flag);
    } else if (puKeywordIs(name, KW_INITIAL_COLOUR) || puKeywordIs(name, KW_RIBBONTRAIL_INITIAL_COLOUR)) {
        if (r.colour(&colour)) render->setInitialColour(colour);
    } else if (puKeywordIs(name, KW_COLOUR_CHANGE) || puKeywordIs(name, KW_RIBBONTRAIL_COLOUR_CHANGE)) {
        if (r.colour(&colour)) render->setColourChange(colour);
    }
}

// A model the model node reads (".obj", ".q3b", ".q3t") keeps its name; any other mesh name is
// read as its ".d3o" file (flame.mesh as flame.d3o, a name without a dot gets the extension).
std::string modelFileFor(const std::string& meshName) {
    const size_t dot = meshName.find_last_of('.');
    const size_t slash = meshName.find_last_of('/');
    // A dot counts as the start of an extension only after the last slash. In "fx.v2/flame" the
    // dot belongs to the folder, so the result is "fx.v2/flame.d3o" and not a name cut off inside
    // the folder.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return meshName + ".d3o";
    const std::string ext = meshName.substr(dot);
    // The comparison is case-sensitive: "rock.obj" is kept, but "rock.OBJ" becomes "rock.d3o".
    if (ext == ".obj" || ext == ".q3b" || ext == ".q3t") return meshName;
    return meshName.substr(0, dot + 1) + "d3o";
}

}  // namespace

// Replaces the script's file name and its folder by the textures folder: "media/scripts/fire.pu"
// gives "media/textures/". Without a second slash there is no parent to keep, so both
// "scripts/fire.pu" and "fire.pu" give plain "textures/". Only forward slashes are recognised.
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
    // The member outlives the call, so a render left from the previous object must not be taken
    // for this one's.
    _renderer = nullptr;
    const std::string type = object->name;
    PUAbstractNode* parent = object->parent;
    // Without a system to install on, nothing is created, and the cleared context tells later
    // readers of the node that there is no render.
    if (!parent || !parent->context) {
        object->context = nullptr;
        return;
    }
    auto* system = static_cast<PUParticleSystem3D*>(parent->context);
    // May be null. The render is then still made, with an empty texture name, and its depth and
    // blend settings are not touched here.
    PUMaterial* material = PUMaterialCache::getInstance()->getMaterial(system->getMaterialName());
    // The material's texture names a file in the textures folder beside the script's folder; a
    // name that leaves the resource folders, or a material without a texture, gives none.
    const std::string texture =
        material ? FileUtils::getInstance()->fullPathForDataName(
                       material->texture, material->fileName.empty() ? object->file : material->fileName,
                       textureFolderFor(object->file))
                 : std::string();

    // Stays true for the types whose properties are read below. Box and Sphere have none to read,
    // and an unknown type makes no render, so for these the children are skipped.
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
    // An Entity has no render yet at this point, because its model name is itself a property; for
    // the other types a null render means creation failed and there is nothing to set.
    if (readsProperties && (_renderer || entity)) {
        for (PUAbstractNode* child : object->children) {
            if (child->type != PUAbstractNodeType::Property) continue;
            auto* prop = static_cast<PUPropertyAbstractNode*>(child);
            RendererPropertyReader reader{*this, compiler, prop};
            if (entity) {
                std::string mesh;
                if (puKeywordIs(prop->name, KW_MESH_NAME) && reader.word(&mesh)) {
                    // Looked up over the resource folders like any model; a name that is no file
                    // there makes no renderer (the lookup says why, once).
                    const std::string model =
                        FileUtils::getInstance()->fullPathForDataName(modelFileFor(mesh), object->file);
                    // Each mesh name that resolves creates a new render, so with several of them
                    // the last one is installed.
                    if (!model.empty()) _renderer = PUParticle3DModelRender::create(model, texture);
                }
            } else if (type == "Billboard"sv) {
                // The casts here are unchecked and rely on the type word having chosen the same
                // class in the creation chain above; a new type needs a branch in both places.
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
    // Null for an unknown type, a failed creation or an Entity without a usable mesh name; in
    // those cases the system keeps the render it had.
    object->context = _renderer;
}

NS_QL_END
