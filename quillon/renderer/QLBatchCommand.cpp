/*
 * Records in init what an atlas draw needs, and issues that draw later in execute. The program and
 * atlas are kept as plain pointers, so both must outlive the command's execution.
 */
#include "quillon/renderer/QLBatchCommand.h"

#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureAtlas.h"

NS_QL_BEGIN

BatchCommand::BatchCommand() { _type = Type::BATCH_COMMAND; }
BatchCommand::~BatchCommand() {}

void BatchCommand::init(float globalZOrder, GLProgram* shader, BlendFunc blendType, TextureAtlas* textureAtlas,
                        const Mat4& modelViewTransform, uint32_t flags) {
    QLASSERT(shader, "shader cannot be null");
    QLASSERT(textureAtlas, "textureAtlas cannot be null");
    RenderCommand::init(globalZOrder, modelViewTransform, flags);
    // Read once here: a texture put on the atlas later is not seen until the next init. No texture
    // gives name 0.
    _textureID = textureAtlas && textureAtlas->getTexture() ? textureAtlas->getTexture()->getName() : 0;
    _blend = blendType;
    _shader = shader;
    _textureAtlas = textureAtlas;
    _modelView = modelViewTransform;
}

void BatchCommand::execute() {
    if (!_shader || !_textureAtlas) return;
    _shader->use();
    _shader->setUniformsForBuiltins(_modelView);
    GL::bindTexture2D(_textureID);
    GL::blendFunc(_blend.src, _blend.dst);
    _textureAtlas->drawQuads();
}

NS_QL_END
