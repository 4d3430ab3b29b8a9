#pragma once
// quillon::BatchCommand: draws every quad of a texture atlas with one program and blend pair.
#include <GLES2/gl2.h>

#include "quillon/math/QLTypes.h"
#include "quillon/renderer/QLRenderCommand.h"

NS_QL_BEGIN

class GLProgram;
class TextureAtlas;

class BatchCommand : public RenderCommand {
public:
    BatchCommand();
    ~BatchCommand() override;

    void init(float globalZOrder, GLProgram* shader, BlendFunc blendType, TextureAtlas* textureAtlas,
              const Mat4& modelViewTransform, uint32_t flags);
    void execute();

protected:
    GLuint _textureID = 0;
    GLProgram* _shader = nullptr;
    BlendFunc _blend = BlendFunc::DISABLE;
    TextureAtlas* _textureAtlas = nullptr;
    Mat4 _modelView;
};

NS_QL_END
