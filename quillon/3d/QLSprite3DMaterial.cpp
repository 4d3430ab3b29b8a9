#include "quillon/3d/QLSprite3DMaterial.h"

#include <new>

#include "quillon/base/QLCreate.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramCache.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLPass.h"
#include "quillon/renderer/QLTechnique.h"

NS_QL_BEGIN

namespace sprite3d_material {

struct Slot {
    Sprite3DMaterial::MaterialType type;
    bool skinned;
    const char* program;
};
// The order the set is built in.
const Slot kSlots[8] = {
    {Sprite3DMaterial::MaterialType::Unlit, true, "Shader3DSkinPositionTexture"},
    {Sprite3DMaterial::MaterialType::Diffuse, true, "Shader3DSkinPositionNormalTexture"},
    {Sprite3DMaterial::MaterialType::Diffuse, false, "Shader3DPositionNormalTexture"},
    {Sprite3DMaterial::MaterialType::Unlit, false, "Shader3DPositionTexture"},
    {Sprite3DMaterial::MaterialType::UnlitNoTexture, false, "Shader3DPosition"},
    {Sprite3DMaterial::MaterialType::DiffuseNoTexture, false, "Shader3DPositionNormal"},
    {Sprite3DMaterial::MaterialType::BumpedDiffuse, false, "Shader3DPositionBumpedNormalTexture"},
    {Sprite3DMaterial::MaterialType::BumpedDiffuse, true, "Shader3DSkinPositionBumpedNormalTexture"},
};
Sprite3DMaterial* materials[8] = {nullptr};

int slotOf(Sprite3DMaterial::MaterialType type, bool skinned) {
    for (int i = 0; i < 8; ++i) {
        if (kSlots[i].type == type && kSlots[i].skinned == skinned) return i;
    }
    return -1;
}

}  // namespace sprite3d_material

Sprite3DMaterial* Sprite3DMaterial::makeBuiltIn(MaterialType type, GLProgram* program) {
    auto* material = CreateAccess::allocate<Sprite3DMaterial>();
    if (!material) return nullptr;
    material->_type = type;
    if (program) material->initWithProgramState(GLProgramState::create(program));
    return material;
}

void Sprite3DMaterial::buildBuiltInMaterials() {
    releaseBuiltInMaterials();
    for (int i = 0; i < 8; ++i) {
        const auto& slot = sprite3d_material::kSlots[i];
        GLProgram* program = GLProgramCache::getInstance()->getGLProgram(slot.program);
        sprite3d_material::materials[i] = makeBuiltIn(slot.type, program);
    }
}

void Sprite3DMaterial::releaseBuiltInMaterials() {
    for (Sprite3DMaterial*& material : sprite3d_material::materials) QL_SAFE_RELEASE_NULL(material);
}

bool Sprite3DMaterial::builtInMaterialsExist() {
    return sprite3d_material::materials[sprite3d_material::slotOf(MaterialType::Diffuse, false)] != nullptr;
}

Sprite3DMaterial* Sprite3DMaterial::createBuiltInMaterial(MaterialType type, bool skinned) {
    switch (type) {
    case MaterialType::Unsupported:
        QLASSERT(false, "not implement");
        return nullptr;
    case MaterialType::UnlitNoTexture:
    case MaterialType::DiffuseNoTexture: skinned = false; break;
    case MaterialType::Unlit:
    case MaterialType::Diffuse:
    case MaterialType::BumpedDiffuse: break;
    default: return nullptr;
    }
    const int slot = sprite3d_material::slotOf(type, skinned);
    if (slot < 0) return nullptr;
    // Each built-in is made when first asked for: making the set built all eight lit and skinned
    // programs (the GL driver's compiler memory with them) for a scene that shows one model. The
    // demo's default scene (two models) peaked at 28.0 MB of heap with the set against 21.6 MB,
    // and at 103.1 MiB resident against 100.7; its editor scene at 113.1 against 110.0 MiB.
    Sprite3DMaterial*& material = sprite3d_material::materials[slot];
    if (!material) {
        const auto& entry = sprite3d_material::kSlots[slot];
        material = makeBuiltIn(entry.type, GLProgramCache::getInstance()->getGLProgram(entry.program));
    }
    // A built-in program missing from the cache leaves an empty material, which draws nothing.
    if (!material || !material->getTechnique()) return nullptr;
    return static_cast<Sprite3DMaterial*>(material->clone());
}

Sprite3DMaterial::~Sprite3DMaterial() = default;

Material* Sprite3DMaterial::clone() const {
    return createAutoreleased<Sprite3DMaterial>([&](Sprite3DMaterial* material) {
        RenderState::cloneInto(material);
        material->_type = _type;
        for (Technique* technique : _techniques) {
            Technique* copy = technique->clone();
            copy->setParent(material);
            for (Pass* pass : copy->getPasses()) pass->setParent(copy);
            material->_techniques.pushBack(copy);
        }
        const std::string name = _currentTechnique ? _currentTechnique->getName() : "";
        material->_currentTechnique = material->getTechniqueByName(name);
        return true;
    });
}

NS_QL_END
