#pragma once
// quillon::Sprite3DMaterial: the built-in 3D materials, one per lighting model, texturing and
// skinning over the renderer's built-in 3D programs. They are made once and handed out as deep
// copies, so every mesh can change its own material state.
#include "quillon/renderer/QLMaterial.h"

NS_QL_BEGIN

class GLProgram;

class Sprite3DMaterial : public Material {
public:
    enum class MaterialType {
        Unlit = 0,
        UnlitNoTexture = 1,
        Unsupported = 2,
        Diffuse = 3,
        DiffuseNoTexture = 4,
        BumpedDiffuse = 5,
    };

    // A new autoreleased copy of the built-in material; null for an unknown type. Unsupported is
    // a caller error ("not implement"). The untextured kinds have no skinned material: asking for
    // one gives the plain one. Each built-in is made on its first request.
    static Sprite3DMaterial* createBuiltInMaterial(MaterialType type, bool skinned);
    // Makes the whole set at once.
    static void buildBuiltInMaterials();
    static void releaseBuiltInMaterials();
    // True once the plain diffuse built-in exists.
    static bool builtInMaterialsExist();

    ~Sprite3DMaterial() override;
    Material* clone() const override;
    MaterialType getMaterialType() const { return _type; }

protected:
    friend struct CreateAccess;
    Sprite3DMaterial() = default;
    // One reference, owned by the built-in set.
    static Sprite3DMaterial* makeBuiltIn(MaterialType type, GLProgram* program);
    MaterialType _type = MaterialType::Unlit;
};

NS_QL_END
