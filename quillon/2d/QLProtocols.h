#pragma once
// The small interfaces that drawables share: a blend pair, and a texture drawn with it. Sprites,
// batch nodes, labels and particle systems implement them, so code that only swaps textures or
// blending needs not know which of them it holds.
#include "quillon/math/QLTypes.h"

NS_QL_BEGIN

class Texture2D;

class BlendProtocol {
public:
    virtual ~BlendProtocol() = default;
    virtual void setBlendFunc(const BlendFunc& blendFunc) = 0;
    virtual const BlendFunc& getBlendFunc() const = 0;
};

class TextureProtocol : public BlendProtocol {
public:
    ~TextureProtocol() override = default;
    virtual Texture2D* getTexture() const = 0;
    virtual void setTexture(Texture2D* texture) = 0;
};

NS_QL_END
