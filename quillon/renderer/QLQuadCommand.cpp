#include "quillon/renderer/QLQuadCommand.h"

#include <xxhash.h>

#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLGLStateCache.h"

NS_QL_BEGIN

QuadCommand::QuadCommand() { _type = Type::QUAD_COMMAND; }
QuadCommand::~QuadCommand() {}

void QuadCommand::init(float globalOrder, GLuint textureID, GLProgramState* glProgramState,
                       const BlendFunc& blendType, ColoredTexturedQuad* quads, ssize_t quadCount, const Mat4& mv,
                       uint32_t flags) {
    QLASSERT(glProgramState, "Invalid GLProgramState");
    QLASSERT(!glProgramState || glProgramState->getVertexAttribsFlags() == 0,
             "No custom attributes are supported in QuadCommand");
    RenderCommand::init(globalOrder, mv, flags);
    _quadsCount = quadCount;
    _quads = quads;
    _mv = mv;
    if (_textureID != textureID || _blendType.src != blendType.src || _blendType.dst != blendType.dst ||
        _glProgramState != glProgramState) {
        _textureID = textureID;
        _blendType = blendType;
        _glProgramState = glProgramState;
        generateMaterialID();
    }
}

void QuadCommand::generateMaterialID() {
    _skipBatching = false;
    if (_glProgramState->getUniformCount() > 0) {
        _materialID = 0;
        _skipBatching = true;
        return;
    }
    const uint32_t words[4] = {_glProgramState->getGLProgram()->getProgram(), _textureID, _blendType.src,
                               _blendType.dst};
    _materialID = XXH32(words, sizeof(words), 0);
}

void QuadCommand::useMaterial() const {
    GL::bindTexture2D(_textureID);
    GL::blendFunc(_blendType.src, _blendType.dst);
    _glProgramState->applyGLProgram(_mv);
    _glProgramState->applyUniforms();
}

NS_QL_END
