#include "quillon/base/QLStencilStateManager.h"

#include <algorithm>
#include <cmath>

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
GLuint StencilStateManager::s_clearLevels = 0;
GLint StencilStateManager::s_clearFramebuffer = -1;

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
        countClearingQuad();
    }
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void StencilStateManager::countClearingQuad() {
    Director* director = Director::getInstanceIfExists();
    if (Renderer* renderer = director ? director->getRenderer() : nullptr) {
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(4);
    }
}

GLint StencilStateManager::boundFramebuffer() {
    GLint fbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    return fbo;
}

void StencilStateManager::stencilCleared() {
    s_clearFramebuffer = boundFramebuffer();
    s_clearLevels = ~0u;
}

void StencilStateManager::resetStencilBounds() {
    _boundsKnown = true;
    _ndcMinX = _ndcMinY = 1;
    _ndcMaxX = _ndcMaxY = -1;
}

void StencilStateManager::addStencilBounds(const Mat4& modelView, const Rect& rect) {
    if (!_boundsKnown) return;
    Director* director = Director::getInstanceIfExists();
    if (!director) {
        _boundsKnown = false;
        return;
    }
    const Mat4 mvp = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION) * modelView;
    const float xs[2] = {rect.getMinX(), rect.getMaxX()};
    const float ys[2] = {rect.getMinY(), rect.getMaxY()};
    for (float x : xs) {
        for (float y : ys) {
            Vec4 p(x, y, 0, 1);
            mvp.transformVector(&p);
            // A corner at or behind the eye has no place on screen: the reach is unknown.
            if (!(p.w > 1e-6f) || !std::isfinite(p.x) || !std::isfinite(p.y)) {
                _boundsKnown = false;
                return;
            }
            _ndcMinX = std::min(_ndcMinX, p.x / p.w);
            _ndcMaxX = std::max(_ndcMaxX, p.x / p.w);
            _ndcMinY = std::min(_ndcMinY, p.y / p.w);
            _ndcMaxY = std::max(_ndcMaxY, p.y / p.w);
        }
    }
}

// Puts this level's bit back to zero inside the stencil's reach, a pixel wider on each side for
// rounding, by a scissored clear of that bit only.
void StencilStateManager::clearBitInBounds() {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float x0 = std::max(_ndcMinX, -1.f), x1 = std::min(_ndcMaxX, 1.f);
    const float y0 = std::max(_ndcMinY, -1.f), y1 = std::min(_ndcMaxY, 1.f);
    if (x0 > x1 || y0 > y1) return;  // nothing of it inside the viewport
    const auto toWindow = [](float ndc, GLint origin, GLint size) {
        return static_cast<double>(origin) + (static_cast<double>(ndc) + 1) * 0.5 * size;
    };
    const GLint left = static_cast<GLint>(std::floor(toWindow(x0, viewport[0], viewport[2]))) - 1;
    const GLint bottom = static_cast<GLint>(std::floor(toWindow(y0, viewport[1], viewport[3]))) - 1;
    const GLint right = static_cast<GLint>(std::ceil(toWindow(x1, viewport[0], viewport[2]))) + 1;
    const GLint top = static_cast<GLint>(std::ceil(toWindow(y1, viewport[1], viewport[3]))) + 1;

    const GLboolean scissorWasOn = glIsEnabled(GL_SCISSOR_TEST);
    GLint scissorBox[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
    GLint clearValue = 0;
    glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &clearValue);

    glStencilMask(_mask_layer);
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, bottom, right - left, top - bottom);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);

    glClearStencil(clearValue);
    glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    if (!scissorWasOn) glDisable(GL_SCISSOR_TEST);
}

void StencilStateManager::onBeforeVisit() {
    if (s_stencilBits < 0) readStencilBits();
    s_layer++;
    // A level beyond the buffer's bits would shift the mask out of range: it clips nothing.
    _unclipped = s_stencilBits <= 0 || s_layer >= s_stencilBits || s_layer >= 31;
    if (_unclipped) return;
    const GLuint mask_layer = 0x1u << s_layer;
    _mask_layer = mask_layer;
    // What is known of the bits holds for the framebuffer it was learnt on only.
    const GLint fbo = boundFramebuffer();
    if (fbo != s_clearFramebuffer) {
        s_clearFramebuffer = fbo;
        s_clearLevels = 0;
    }
    const bool bitClear = (s_clearLevels & mask_layer) != 0;
    s_clearLevels &= ~mask_layer;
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

    // The bit zero everywhere (not inverted) or one everywhere (inverted) before the stencil draws.
    if (_inverted || !bitClear) {
        glStencilFunc(GL_NEVER, static_cast<GLint>(mask_layer), mask_layer);
        glStencilOp(!_inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
        drawFullScreenQuadClearStencil();
    } else {
        // Known clear already (put back after the last use): the quad is not drawn, but the
        // frame's counters take it as drawn, so they read the same whichever way the bit got clear.
        countClearingQuad();
    }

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
        // Inverted, the bit is one all around the stencil: left for the next node to clear.
        if (!_inverted && _boundsKnown) {
            clearBitInBounds();
            s_clearLevels |= _mask_layer;
        }
        glStencilFunc(_currentStencilFunc, _currentStencilRef, _currentStencilValueMask);
        glStencilOp(_currentStencilFail, _currentStencilPassDepthFail, _currentStencilPassDepthPass);
        glStencilMask(_currentStencilWriteMask);
        if (!_currentStencilEnabled) glDisable(GL_STENCIL_TEST);
    }
    s_layer--;
}

NS_QL_END
