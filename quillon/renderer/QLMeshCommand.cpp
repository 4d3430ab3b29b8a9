/*
 * Issues the indexed draw of one mesh, either alone through execute or within a run: beginBatch,
 * drawInBatch for each command, then endBatch. The init overload chooses the mode, and the later
 * steps test _material to tell which it is. In material mode beginBatch and endBatch do nothing
 * and drawInBatch sets up the buffers itself. In program-state mode beginBatch prepares buffers
 * and attributes, through a vertex array object where supported, for the draws that follow.
 */
#include "quillon/renderer/QLMeshCommand.h"

#include <xxhash.h>

#include <cstring>

#include "quillon/base/QLConfiguration.h"
#include "quillon/base/QLDirector.h"
#include "quillon/renderer/QLGLExtensions.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLMaterial.h"
#include "quillon/renderer/QLPass.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLVertexAttribBinding.h"

NS_QL_BEGIN

MeshCommand::MeshCommand() { _type = Type::MESH_COMMAND; }

MeshCommand::~MeshCommand() { deleteVAO(); }

void MeshCommand::init(float globalZOrder, Material* material, GLuint vertexBuffer, GLuint indexBuffer,
                       GLenum primitive, GLenum indexFormat, ssize_t indexCount, const Mat4& mv, uint32_t flags) {
    QLASSERT(material, "material cannot be nill");
    RenderCommand::init(globalZOrder, mv, flags);
    _vertexBuffer = vertexBuffer;
    _indexBuffer = indexBuffer;
    _primitiveType = primitive;
    _indexFormat = indexFormat;
    _indexCount = indexCount;
    _modelView = mv;
    // Kept without a retain, so the material must live until the command is drawn; once set, it
    // also rules out the other init.
    _material = material;
    _is3D = true;
}

void MeshCommand::init(float globalZOrder, GLuint textureID, GLProgramState* glProgramState,
                       RenderState::StateBlock* stateBlock, GLuint vertexBuffer, GLuint indexBuffer, GLenum primitive,
                       GLenum indexFormat, ssize_t indexCount, const Mat4& mv, uint32_t flags) {
    QLASSERT(glProgramState, "GLProgramState cannot be nill");
    QLASSERT(stateBlock, "StateBlock cannot be nill");
    QLASSERT(!_material, "cannot init with GLProgramState if previously inited without GLProgramState");
    RenderCommand::init(globalZOrder, mv, flags);
    _textureID = textureID;
    // The VAO records the buffers: other buffers need a new one.
    if (_vao && (vertexBuffer != _vertexBuffer || indexBuffer != _indexBuffer)) deleteVAO();
    _vertexBuffer = vertexBuffer;
    _indexBuffer = indexBuffer;
    _primitiveType = primitive;
    _indexFormat = indexFormat;
    _indexCount = indexCount;
    _modelView = mv;
    _glProgramState = glProgramState;
    _stateBlock = stateBlock;
    _is3D = true;
}

void MeshCommand::generateMaterialID(GLuint texID, void* glProgramState, GLuint vertexBuffer, GLuint indexBuffer,
                                     BlendFunc blend) {
    // Fixed layout: texture at 0, pointer at 4 in an 8-byte slot, buffers at 12 and 16, blend pair
    // at 20 and 24. Zeroing first matters with 4-byte pointers, where bytes 8 to 11 are not
    // written and could otherwise make equal inputs hash differently.
    unsigned char record[28] = {};
    const uint32_t tex = texID, vb = vertexBuffer, ib = indexBuffer, src = blend.src, dst = blend.dst;
    memcpy(record + 0, &tex, 4);
    memcpy(record + 4, &glProgramState, sizeof(void*));
    memcpy(record + 12, &vb, 4);
    memcpy(record + 16, &ib, 4);
    memcpy(record + 20, &src, 4);
    memcpy(record + 24, &dst, 4);
    _materialID = XXH32(record, sizeof record, 0);
}

// Skips a pass that has a binding, since Pass::bind has already applied it. Attribute pointers
// take the buffer bound to GL_ARRAY_BUFFER at the time, so the buffer is bound before
// applyAttributes.
void MeshCommand::bindPassAttributes(Pass* pass) const {
    if (pass->getVertexAttribBinding()) return;
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    if (GLProgramState* state = pass->getGLProgramState()) state->applyAttributes(true);
}

// Counts indices, not distinct vertices, and runs once per pass: 36 indices over 2 passes add 2
// batches and 72 vertices.
void MeshCommand::countDraw() const {
    Director* director = Director::getInstanceIfExists();
    if (Renderer* renderer = director ? director->getRenderer() : nullptr) {
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(_indexCount);
    }
}

void MeshCommand::applyRenderState() {
    QLASSERT(!_material, "Must not be called when using materials");
    QLASSERT(_stateBlock, "StateBlock must be non null");
    if (_material || !_stateBlock) return;
    GL::bindTexture2D(_textureID);
    _stateBlock->bind();
}

void MeshCommand::createVAO() {
    deleteVAO();
    glext::genVertexArrays(1, &_vao);
    GL::bindVAO(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    const uint32_t flags = _glProgramState->getVertexAttribsFlags();
    // Arrays are enabled directly because GL::enableVertexAttribs would switch back to object 0.
    // Flags 0b101 enable arrays 0 and 2, and the loop stops at i = 3.
    for (int i = 0; flags >> i; ++i) {
        if ((flags >> i) & 1) glEnableVertexAttribArray(i);
    }
    _glProgramState->applyAttributes(false);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    // The element buffer binding is stored in the vertex array object, so the object is unbound
    // first; clearing the buffer before that would leave it without indices.
    GL::bindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void MeshCommand::deleteVAO() {
    if (_vao) {
        glext::deleteVertexArrays(1, &_vao);
        _vao = 0;
        // GL falls back to object 0 when the bound one is deleted; the cache is brought along so
        // that a reused name is not taken as already bound.
        GL::bindVAO(0);
    }
}

void MeshCommand::beginBatch() {
    if (_material) return;
    if (Configuration::getInstance()->supportsShareableVAO() && _vao == 0) createVAO();
    if (_vao) {
        GL::bindVAO(_vao);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    _glProgramState->applyAttributes(true);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
}

void MeshCommand::drawInBatch() {
    if (_material) {
        // A pass without a vertex attribute binding draws with its program state's attributes
        // over the mesh's buffers.
        GL::bindVAO(0);
        glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
        for (Pass* pass : _material->getTechnique()->getPasses()) {
            pass->bind(_modelView);
            bindPassAttributes(pass);
            glDrawElements(_primitiveType, static_cast<GLsizei>(_indexCount), _indexFormat, nullptr);
            countDraw();
            pass->unbind();
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return;
    }
    // Buffers and attributes stand from beginBatch; the program, texture and state block are set
    // again for this command.
    _glProgramState->applyGLProgram(_modelView);
    applyRenderState();
    glDrawElements(_primitiveType, static_cast<GLsizei>(_indexCount), _indexFormat, nullptr);
    countDraw();
}

void MeshCommand::endBatch() {
    if (_material) return;
    if (_vao) {
        GL::bindVAO(0);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    RenderState::StateBlock::restore(0);
}

void MeshCommand::execute() {
    // Leaves any bound vertex array object first, so that the element buffer binding below is not
    // recorded in it.
    GL::bindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    if (_material) {
        for (Pass* pass : _material->getTechnique()->getPasses()) {
            pass->bind(_modelView, true);
            bindPassAttributes(pass);
            glDrawElements(_primitiveType, static_cast<GLsizei>(_indexCount), _indexFormat, nullptr);
            countDraw();
            pass->unbind();
        }
    } else {
        _glProgramState->apply(_modelView);
        applyRenderState();
        glDrawElements(_primitiveType, static_cast<GLsizei>(_indexCount), _indexFormat, nullptr);
        countDraw();
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

NS_QL_END
