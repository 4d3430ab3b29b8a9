/*
 * Holds a run of quads with its texture, blend pair and program state, and hashes the material
 * inputs into an id that is equal for commands with the same set-up. init refreshes the id when
 * one of those inputs changes, and useMaterial puts the state into GL.
 */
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
    _quadCount = quadCount;
    // The quads are referenced, not copied, so they must stay valid until drawn.
    _quads = quads;
    _modelView = mv;
    if (_textureID != textureID || _blend.src != blendType.src || _blend.dst != blendType.dst ||
        _glProgramState != glProgramState) {
        _textureID = textureID;
        _blend = blendType;
        _glProgramState = glProgramState;
        generateMaterialID();
    }
}

void QuadCommand::generateMaterialID() {
    _skipBatching = false;
    // Uniform values are not part of the hash, so a state with uniforms gets id 0 and is marked to
    // stay out of batches.
    if (_glProgramState->getUniformCount() > 0) {
        _materialID = 0;
        _skipBatching = true;
        return;
    }
    // The GL program name is hashed, not the state pointer, so two states without uniforms over
    // one program can get the same id.
    const uint32_t words[4] = {_glProgramState->getGLProgram()->getProgram(), _textureID, _blend.src,
                               _blend.dst};
    _materialID = XXH32(words, sizeof(words), 0);
}

void QuadCommand::useMaterial() const {
    GL::bindTexture2D(_textureID);
    GL::blendFunc(_blend.src, _blend.dst);
    // Makes the program current, which setting uniforms needs.
    _glProgramState->applyGLProgram(_modelView);
    _glProgramState->applyUniforms();
}

NS_QL_END
