#include "quillon/base/QLStencilStateManager.h"

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramCache.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLRenderState.h"
#include "quillon/renderer/QLRenderer.h"

NS_QL_BEGIN

int StencilStateManager::s_layer = -1;
int StencilStateManager::s_stencilBits = -1;

// The first manager made reads the stencil buffer's bits. One made before any GL context is
// current (a screen built ahead of its GL view) has nothing to read: reading then would leave
// clipping off for the rest of the process, so the first clipped frame reads them instead.
StencilStateManager::StencilStateManager() {
    if (s_stencilBits < 0 && glGetString(GL_VERSION) != nullptr) readStencilBits();
}

void StencilStateManager::readStencilBits() {
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    s_stencilBits = bits;
    if (s_stencilBits <= 0) log("Stencil buffer is not enabled.");
}

namespace {
void setDefaultDepthWrite(bool on) {
    if (RenderState::StateBlock::_defaultState) RenderState::StateBlock::_defaultState->setDepthWrite(on);
}
}  // namespace

void StencilStateManager::drawFullScreenQuadClearStencil() {
    Director* director = Director::getInstanceIfExists();
    QLASSERT(director != nullptr, "Director is null when setting matrix stack");
    if (director == nullptr) return;
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);

    static const GLfloat vertices[] = {-1, -1, 1, -1, 1, 1, -1, 1};
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_U_COLOR);
    if (program) {
        const GLint colorLocation = program->getUniformLocation("u_color");
        QL_CHECK_GL_ERROR();
        const GLfloat color[4] = {1, 1, 1, 1};
        program->use();
        program->setUniformsForBuiltins();
        program->setUniformLocationWith4fv(colorLocation, color, 1);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION);
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, vertices);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        if (Renderer* renderer = director->getRenderer()) {
            renderer->addDrawnBatches(1);
            renderer->addDrawnVertices(4);
        }
    }
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void StencilStateManager::onBeforeVisit() {
    if (s_stencilBits < 0) readStencilBits();
    s_layer++;
    // A level beyond the buffer's bits would shift the mask out of range: it clips nothing.
    _unclipped = s_stencilBits <= 0 || s_layer >= s_stencilBits || s_layer >= 31;
    if (_unclipped) return;
    const GLuint mask_layer = 0x1u << s_layer;
    const GLuint mask_layer_l = mask_layer - 1;
    _mask_layer_le = mask_layer | mask_layer_l;

    _currentStencilEnabled = glIsEnabled(GL_STENCIL_TEST);
    GLint value = 0;
    glGetIntegerv(GL_STENCIL_WRITEMASK, &value);
    _currentStencilWriteMask = static_cast<GLuint>(value);
    glGetIntegerv(GL_STENCIL_FUNC, &value);
    _currentStencilFunc = static_cast<GLenum>(value);
    glGetIntegerv(GL_STENCIL_REF, &_currentStencilRef);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &value);
    _currentStencilValueMask = static_cast<GLuint>(value);
    glGetIntegerv(GL_STENCIL_FAIL, &value);
    _currentStencilFail = static_cast<GLenum>(value);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &value);
    _currentStencilPassDepthFail = static_cast<GLenum>(value);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &value);
    _currentStencilPassDepthPass = static_cast<GLenum>(value);

    glEnable(GL_STENCIL_TEST);
    QL_CHECK_GL_ERROR();
    glStencilMask(mask_layer);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &_currentDepthWriteMask);
    glDepthMask(GL_FALSE);
    setDefaultDepthWrite(false);

    // The bit zero everywhere (not inverted) or one everywhere (inverted) before the stencil
    // draws; a quad, not a clear, so the enclosing levels' bits stay as they are.
    glStencilFunc(GL_NEVER, static_cast<GLint>(mask_layer), mask_layer);
    glStencilOp(!_inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
    drawFullScreenQuadClearStencil();

    glStencilFunc(GL_NEVER, static_cast<GLint>(mask_layer), mask_layer);
    glStencilOp(!_inverted ? GL_REPLACE : GL_ZERO, GL_KEEP, GL_KEEP);
}

void StencilStateManager::onAfterDrawStencil() {
    if (_unclipped) return;
    glDepthMask(_currentDepthWriteMask);
    setDefaultDepthWrite(_currentDepthWriteMask != GL_FALSE);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(_mask_layer_le), _mask_layer_le);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void StencilStateManager::onAfterVisit() {
    if (!_unclipped) {
        glStencilFunc(_currentStencilFunc, _currentStencilRef, _currentStencilValueMask);
        glStencilOp(_currentStencilFail, _currentStencilPassDepthFail, _currentStencilPassDepthPass);
        glStencilMask(_currentStencilWriteMask);
        if (!_currentStencilEnabled) glDisable(GL_STENCIL_TEST);
    }
    s_layer--;
}

NS_QL_END
