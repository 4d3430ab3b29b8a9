/*
 * Holds what one draw of a triangle list needs: texture, blend function, program state, triangles
 * and model-view matrix. initChecked fills the command and derives a material ID from the first
 * three, and useMaterial later puts them into GL. The command can be initialised again and again,
 * and the ID is recomputed only when one of its inputs changes.
 */
#include "quillon/renderer/QLTrianglesCommand.h"

#include <xxhash.h>

#include "quillon/base/QLConsole.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLGLStateCache.h"

NS_QL_BEGIN

TrianglesCommand::TrianglesCommand() { _type = Type::TRIANGLES_COMMAND; }
TrianglesCommand::~TrianglesCommand() {}

void TrianglesCommand::initChecked(float globalOrder, GLuint textureID, GLProgramState* glProgramState,
                                   BlendFunc blendType, const TriangleList& triangles, const Mat4& mv, uint32_t flags) {
    QLASSERT(glProgramState, "Invalid GLProgramState");
    QLASSERT(!glProgramState || glProgramState->getVertexAttribsFlags() == 0,
             "No custom attributes are supported in QuadCommand");
    RenderCommand::init(globalOrder, mv, flags);
    _triangles = triangles;
    if (_triangles.indexCount % 3 != 0) {
        const ssize_t count = _triangles.indexCount;
        // Integer division drops an incomplete last triangle: 8 indices become 8 / 3 * 3 = 6.
        _triangles.indexCount = count / 3 * 3;
        log("Resize indexCount from %zd to %zd, size must be multiple times of 3", count, _triangles.indexCount);
    }
    if (_textureID != textureID || _blend.src != blendType.src || _blend.dst != blendType.dst ||
        _glProgramState != glProgramState) {
        _textureID = textureID;
        _blend = blendType;
        _glProgramState = glProgramState;
        generateMaterialID();
    }
}

// Points the command at its own copy, so the caller's matrix may go away before the draw. The
// storage is allocated once and reused.
void TrianglesCommand::keepModelViewCopy(const Mat4& mv) {
    if (!_modelViewCopy) _modelViewCopy = std::make_unique<Mat4>();
    *_modelViewCopy = mv;
    _modelView = _modelViewCopy.get();
}

void TrianglesCommand::generateMaterialID() {
    // Uniform values are not among the hashed words, so equal words would not prove equal
    // materials; such a state gets 0 instead of a hash.
    if (_glProgramState->getUniformCount() > 0) {
        _materialID = 0;
        return;
    }
    const uint32_t words[4] = {_glProgramState->getGLProgram()->getProgram(), _textureID, _blend.src,
                               _blend.dst};
    _materialID = XXH32(words, sizeof(words), 0);
}

void TrianglesCommand::useMaterial() const {
    GL::bindTexture2D(_textureID);
    GL::blendFunc(_blend.src, _blend.dst);
    _glProgramState->apply(*_modelView);
}

NS_QL_END
