#include "quillon/renderer/QLFrameBuffer.h"

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

namespace experimental {

FrameBuffer* FrameBuffer::_defaultFBO = nullptr;

std::set<FrameBuffer*>& FrameBuffer::registry() {
    static std::set<FrameBuffer*> frameBuffers;
    return frameBuffers;
}

FrameBuffer::FrameBuffer() { registry().insert(this); }

FrameBuffer::~FrameBuffer() {
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    _fbo = 0;
    registry().erase(this);
    if (_isDefault) _defaultFBO = nullptr;
}

FrameBuffer* FrameBuffer::getOrCreateDefaultFBO(GLView* view) {
    if (_defaultFBO) return _defaultFBO;
    _defaultFBO = createAutoreleased<FrameBuffer>([&](FrameBuffer* result) {
        if (!result->initWithGLView(view)) return false;
        result->_isDefault = true;
        return true;
    });
    return _defaultFBO;
}

bool FrameBuffer::initWithGLView(GLView* view) {
    if (!view) return false;
    GLint fbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    _fbo = static_cast<GLuint>(fbo);
    return true;
}

void FrameBuffer::applyDefaultFBO() {
    if (_defaultFBO) _defaultFBO->applyFBO();
}

void FrameBuffer::clearAllFBOs() {
    for (FrameBuffer* fbo : registry()) fbo->clearFBO();
}

void FrameBuffer::applyFBO() {
    QL_CHECK_GL_ERROR();
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    QL_CHECK_GL_ERROR();
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) log("FrameBuffer Status Error %d", static_cast<int>(status));
    QL_CHECK_GL_ERROR();
}

void FrameBuffer::clearFBO() {
    applyFBO();
    glClearColor(_clearColor[0], _clearColor[1], _clearColor[2], _clearColor[3]);
    glClearDepthf(_clearDepth);
    glClearStencil(_clearStencil);
    // Depth stays as the renderer's clear left it: that clear ends with depth writes off. Colour
    // and stencil are cleared whole, whatever masks the last frame left on (a clipping node's
    // stencil mask cleared only its bit, and a masked stencil clear of the packed depth-stencil
    // buffer is drawn pixel by pixel where a whole one is cleared at once).
    GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLint stencilMask = 0;
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
    glStencilMask(~0u);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glStencilMask(static_cast<GLuint>(stencilMask));
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    applyDefaultFBO();
}

}  // namespace experimental

NS_QL_END
