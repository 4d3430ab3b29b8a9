/*
 * Turns the node tree of a material script into PUMaterial records. The top translator creates the
 * material and stores it as the context of its node; technique and pass nodes copy that context
 * from their parent before they visit their children, and the pass and texture unit translators
 * write into the material found there. Nodes and properties with unknown names are passed over. A
 * value that cannot be read mostly leaves the material's default in place.
 */
#include "quillon/extensions/Particle3D/PU/QLPUMaterialTranslator.h"

#include "quillon/extensions/Particle3D/PU/QLPUMaterialCache.h"
#include "quillon/extensions/Particle3D/PU/QLPUObjectAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUPropertyAbstractNode.h"

NS_QL_BEGIN

namespace {

// Each enumerator is the index of its word in kMaterialWords, so both lists must change together
// and in the same order: MW_ON is 13, and entry 13 is "on".
enum MaterialWord : size_t {
    MW_TECHNIQUE, MW_PASS, MW_LIGHTING, MW_AMBIENT, MW_DIFFUSE, MW_SPECULAR, MW_EMISSIVE, MW_SCENE_BLEND,
    MW_DEPTH_CHECK, MW_DEPTH_WRITE, MW_TEXTURE_UNIT, MW_TEXTURE, MW_TEX_ADDRESS_MODE, MW_ON, MW_OFF, MW_ADD,
    MW_ALPHA_BLEND, MW_COLOUR_BLEND, MW_MODULATE, MW_REPLACE, MW_SRC_COLOUR, MW_ONE, MW_ZERO, MW_DEST_COLOUR,
    MW_REPEAT, MW_CLAMP, MW_MIRROR,
};

// The array length comes from kSize. A word added without raising kSize does not compile, while a
// kSize that is too large leaves empty entries at the end.
const std::string kMaterialWords[PUMaterialKeywordTable::kSize] = {
    "technique", "pass", "lighting", "ambient", "diffuse", "specular", "emissive", "scene_blend", "depth_check",
    "depth_write", "texture_unit", "texture", "tex_address_mode", "on", "off", "add", "alpha_blend",
    "colour_blend", "modulate", "replace", "src_colour", "one", "zero", "dest_colour", "repeat", "clamp", "mirror",
};

bool isMaterialWord(const std::string& text, MaterialWord word) { return text == PUMaterialKeywordTable::get(word); }

// OpenGL's own numbers for the blend factors. They go into BlendFunc unconverted, so they must
// keep these values.
constexpr unsigned kGlZero = 0, kGlOne = 1, kGlSrcColor = 0x0300, kGlOneMinusSrcColor = 0x0301,
                   kGlSrcAlpha = 0x0302, kGlOneMinusSrcAlpha = 0x0303, kGlDstColor = 0x0306;

// "on" / "off" into `flag`; any other word leaves it.
void readMaterialSwitch(const PUScriptTranslator& t, PUScriptCompiler* compiler, PUPropertyAbstractNode* prop,
                        bool* flag) {
    std::string word;
    if (!t.passValidateProperty(compiler, prop, prop->name, PUScriptTranslator::VK_STRING) ||
        !PUScriptTranslator::getString(prop->values.front(), &word))
        return;
    if (isMaterialWord(word, MW_ON)) *flag = true;
    else if (isMaterialWord(word, MW_OFF)) *flag = false;
}

void readMaterialColour(const PUScriptTranslator& t, PUScriptCompiler* compiler, PUPropertyAbstractNode* prop,
                        Vec4* colour) {
    // Read into a local first, so that a failed read leaves the material's colour as it was.
    Vec4 value(0, 0, 0, 0);
    if (t.passValidateProperty(compiler, prop, prop->name, PUScriptTranslator::VK_VECTOR4) &&
        t.getVector4(prop->values.begin(), prop->values.end(), &value, 4))
        *colour = value;
}

// The first word sets both factors, or the source alone for "src_colour" and "dest_colour"; a
// second word then replaces the destination. "alpha_blend" alone gives source alpha and one minus
// source alpha, while "src_colour one" gives source colour and one.
void readSceneBlend(PUPropertyAbstractNode* prop, BlendFunc* blend) {
    std::string word;
    if (prop->values.empty() || !PUScriptTranslator::getString(prop->values.front(), &word)) return;
    if (isMaterialWord(word, MW_ADD)) *blend = {kGlOne, kGlOne};
    else if (isMaterialWord(word, MW_ALPHA_BLEND)) *blend = {kGlSrcAlpha, kGlOneMinusSrcAlpha};
    else if (isMaterialWord(word, MW_COLOUR_BLEND)) *blend = {kGlSrcColor, kGlOneMinusSrcColor};
    else if (isMaterialWord(word, MW_MODULATE)) *blend = {kGlDstColor, kGlZero};
    else if (isMaterialWord(word, MW_REPLACE)) *blend = {kGlOne, kGlZero};
    else if (isMaterialWord(word, MW_SRC_COLOUR)) blend->src = kGlSrcColor;
    else if (isMaterialWord(word, MW_DEST_COLOUR)) blend->src = kGlDstColor;
    // With any count other than two, the destination set by the first word, or the earlier one,
    // stands.
    if (prop->values.size() != 2 || !PUScriptTranslator::getString(prop->values.back(), &word)) return;
    if (isMaterialWord(word, MW_ONE)) blend->dst = kGlOne;
    else if (isMaterialWord(word, MW_ZERO)) blend->dst = kGlZero;
    else if (isMaterialWord(word, MW_SRC_COLOUR)) blend->dst = kGlSrcColor;
    else if (isMaterialWord(word, MW_DEST_COLOUR)) blend->dst = kGlDstColor;
}

}  // namespace

const std::string& PUMaterialKeywordTable::get(size_t index) {
    static const std::string empty;
    return index < kSize ? kMaterialWords[index] : empty;
}

// Handles a top-level object of any class; its name becomes the material's name. Only its
// "technique" children are followed.
void QLPUMaterialTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    if (!node || node->type != PUAbstractNodeType::Object) return;
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    _material = new PUMaterial();
    _material->fileName = object->file;
    _material->name = object->name;
    _material->autorelease();
    // The cache declines a material whose name is taken. Translation still goes on into the new
    // object, which is then kept alive by its pending autorelease alone.
    if (_materialCache) {
        _materialCache->addMaterial(_material);
    }
    // Must be set before the children are translated, since they reach the material through their
    // parent's context.
    object->context = _material;
    for (PUAbstractNode* child : object->children) {
        // The type is tested before the cast, because static_cast would not notice a property
        // node.
        if (child->type != PUAbstractNodeType::Object) continue;
        if (!isMaterialWord(static_cast<PUObjectAbstractNode*>(child)->objectClass, MW_TECHNIQUE)) continue;
        PUMaterialTechniqueTranslator technique;
        technique.translate(compiler, child);
    }
}

void PUMaterialTechniqueTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    // Hands the material one level down. It has to happen before the loop, as each pass reads this
    // node's context.
    if (object->parent) object->context = object->parent->context;
    for (PUAbstractNode* child : object->children) {
        if (child->type != PUAbstractNodeType::Object) continue;
        if (!isMaterialWord(static_cast<PUObjectAbstractNode*>(child)->objectClass, MW_PASS)) continue;
        PUMaterialPassTranslator pass;
        pass.translate(compiler, child);
    }
}

void PUMaterialPassTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    if (object->parent) object->context = object->parent->context;
    // The context carries no type of its own, so this cast relies on the top translator having
    // stored a PUMaterial. Without one there is nothing to write to.
    auto* material = static_cast<PUMaterial*>(object->context);
    if (!material) return;
    for (PUAbstractNode* child : object->children) {
        if (child->type == PUAbstractNodeType::Object) {
            if (isMaterialWord(static_cast<PUObjectAbstractNode*>(child)->objectClass, MW_TEXTURE_UNIT)) {
                PUMaterialTextureUnitTranslator unit;
                unit.translate(compiler, child);
            }
            // Objects end here whatever their class, so that only properties reach the name tests
            // below.
            continue;
        }
        if (child->type != PUAbstractNodeType::Property) continue;
        auto* prop = static_cast<PUPropertyAbstractNode*>(child);
        const std::string& name = prop->name;
        if (isMaterialWord(name, MW_LIGHTING)) {
            readMaterialSwitch(*this, compiler, prop, &material->lighting);
        } else if (isMaterialWord(name, MW_AMBIENT)) {
            readMaterialColour(*this, compiler, prop, &material->ambient);
        } else if (isMaterialWord(name, MW_DIFFUSE)) {
            readMaterialColour(*this, compiler, prop, &material->diffuse);
        } else if (isMaterialWord(name, MW_SPECULAR)) {
            // Up to five numbers, one by one; a value that is no number still takes its place.
            float parts[5] = {0, 0, 0, 0, 0};
            int n = 0;
            for (PUAbstractNode* value : prop->values) {
                float number = 0;
                // The index test guards the array: a sixth or later value is counted but not
                // stored.
                if (n <= 4 && getFloat(value, &number)) parts[n] = number;
                ++n;
            }
            // Values "0.5 0.5 0.5 1 20" give the colour (0.5, 0.5, 0.5, 1) and the power 20.
            // Places without a number become 0, overwriting what the material held.
            material->specular = Vec4(parts[0], parts[1], parts[2], parts[3]);
            material->specularPower = parts[4];
        } else if (isMaterialWord(name, MW_EMISSIVE)) {
            readMaterialColour(*this, compiler, prop, &material->emissive);
        } else if (isMaterialWord(name, MW_SCENE_BLEND)) {
            readSceneBlend(prop, &material->sceneBlend);
        } else if (isMaterialWord(name, MW_DEPTH_CHECK)) {
            readMaterialSwitch(*this, compiler, prop, &material->depthCheck);
        } else if (isMaterialWord(name, MW_DEPTH_WRITE)) {
            readMaterialSwitch(*this, compiler, prop, &material->depthWrite);
        }
    }
}

void PUMaterialTextureUnitTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    // Read from the parent, not from this node's own context, which is why the pass must have set
    // its context first.
    auto* material = object->parent ? static_cast<PUMaterial*>(object->parent->context) : nullptr;
    if (!material) return;
    for (PUAbstractNode* child : object->children) {
        if (child->type != PUAbstractNodeType::Property) continue;
        auto* prop = static_cast<PUPropertyAbstractNode*>(child);
        if (isMaterialWord(prop->name, MW_TEXTURE)) {
            std::string file;
            // The name is stored just as the script gives it, and a failed read keeps the previous
            // one.
            if (passValidatePropertyNoValues(compiler, prop, prop->name) && getString(prop->values.front(), &file))
                material->texture = file;
        } else if (isMaterialWord(prop->name, MW_TEX_ADDRESS_MODE)) {
            std::string word;
            if (!passValidateProperty(compiler, prop, prop->name, VK_STRING) || !getString(prop->values.front(), &word))
                continue;
            // "clamp" is the mode a PUMaterial starts with; a word other than these three leaves
            // the mode unchanged.
            if (isMaterialWord(word, MW_CLAMP)) material->texAddressMode = 0x812F;
            else if (isMaterialWord(word, MW_REPEAT)) material->texAddressMode = 0x2901;
            else if (isMaterialWord(word, MW_MIRROR)) material->texAddressMode = 0x8370;
        }
    }
}

NS_QL_END
