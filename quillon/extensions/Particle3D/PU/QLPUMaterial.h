#pragma once
// quillon::PUMaterial: one material of a material script, a plain record the material
// translator fills and the particle translators read (texture, blend, depth flags).
#include <string>

#include "quillon/base/QLRef.h"
#include "quillon/math/QLTypes.h"
#include "quillon/math/QLVec4.h"

NS_QL_BEGIN

class PUMaterial : public Ref {
public:
    PUMaterial() = default;
    static PUMaterial* create() {
        auto* material = new PUMaterial();
        material->autorelease();
        return material;
    }

    std::string fileName;
    std::string name;
    bool lighting = true;
    Vec4 ambient = Vec4(1, 1, 1, 1);
    Vec4 diffuse = Vec4(1, 1, 1, 1);
    Vec4 specular = Vec4(0, 0, 0, 0);
    Vec4 emissive = Vec4(0, 0, 0, 0);
    float specularPower = 0;
    BlendFunc sceneBlend = {1, 0};  // GL_ONE, GL_ZERO
    bool depthCheck = true;
    bool depthWrite = true;
    std::string texture;
    unsigned int texAddressMode = 0x812F;  // GL_CLAMP_TO_EDGE
};

NS_QL_END
