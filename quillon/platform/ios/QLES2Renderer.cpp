/*
 * Builds and sizes the GL objects a view draws into: a frame buffer whose colour render buffer
 * takes its storage from a drawable, plus an optional depth or stencil buffer and an optional
 * multisampled frame buffer. create makes the context and the object names, but no storage.
 * resizeFromLayer must run before anything is drawn, and again when the drawable changes size; it
 * gives every buffer the size read back from the colour buffer. The methods work through GL's
 * current context and bindings, so this renderer's context has to be current when resizeFromLayer
 * is called.
 */
#include "quillon/platform/ios/QLES2Renderer.h"

#include <GLES2/gl2ext.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdio>

#include "phone/gl/GLContext.h"
#include "phone/gl/GLDrawable.h"
#include "quillon/base/QLConsole.h"

NS_QL_BEGIN

std::unique_ptr<QLES2Renderer> QLES2Renderer::create(GLenum depthFormat, GLenum pixelFormat,
                                                     const phone::GLContext* sharegroup, bool multiSampling,
                                                     unsigned int requestedSamples) {
    std::unique_ptr<QLES2Renderer> r(new QLES2Renderer());
    try {
        // Sharing is fixed when the context is made. Without multisampling the context is asked
        // for 0 samples, whatever requestedSamples says.
        r->_context = phone::GLContext::create(sharegroup, multiSampling ? static_cast<int>(requestedSamples) : 0);
    } catch (const std::exception& e) {
        log("quillon: %s", e.what());
        return nullptr;
    }
    // Everything below acts on the current context, so failing to make it current ends creation
    // with null.
    if (!r->_context || !r->_context->makeCurrent()) return nullptr;
    r->_depthFormat = depthFormat;
    r->_pixelFormat = pixelFormat;
    r->_multiSampling = multiSampling;

    glGenFramebuffers(1, &r->_defaultFramebuffer);
    QLASSERT(r->_defaultFramebuffer, "Can't create default frame buffer");
    glGenRenderbuffers(1, &r->_colorRenderbuffer);
    QLASSERT(r->_colorRenderbuffer, "Can't create default render buffer");
    glBindFramebuffer(GL_FRAMEBUFFER, r->_defaultFramebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, r->_colorRenderbuffer);
    // The attachment holds the render buffer's name, so later storage changes need no new
    // attachment here.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, r->_colorRenderbuffer);

    if (multiSampling) {
        GLint maxSamplesAllowed = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamplesAllowed);
        // Draining the error queue keeps a rejected GL_MAX_SAMPLES query out of the check at the
        // end. The maximum then stays 0, and so does the sample count.
        while (glGetError() != GL_NO_ERROR) {}  // ES 2 without the multisample extension
        // The smaller value wins: 8 requested with a maximum of 4 gives 4.
        r->_samplesToUse = std::min(static_cast<unsigned int>(maxSamplesAllowed), requestedSamples);
        glGenFramebuffers(1, &r->_msaaFramebuffer);
        QLASSERT(r->_msaaFramebuffer, "Can't create default MSAA frame buffer");
        glBindFramebuffer(GL_FRAMEBUFFER, r->_msaaFramebuffer);
    }
    checkGLErrorInMethod(
        "-[QLES2Renderer initWithDepthFormat:withPixelFormat:withSharegroup:withMultiSampling:withNumberOfSamples:]",
        __LINE__);
    return r;
}

bool QLES2Renderer::resizeFromLayer(const std::shared_ptr<phone::GLDrawable>& layer) {
    glBindRenderbuffer(GL_RENDERBUFFER, _colorRenderbuffer);
    if (!_context->renderbufferStorage(GL_RENDERBUFFER, layer)) log("failed to call context");
    // The drawable decides the size, so it is read back rather than passed in; the buffers below
    // must match it.
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &_backingWidth);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &_backingHeight);
    log("quillon: surface size: %dx%d", _backingWidth, _backingHeight);

    if (_multiSampling) {
        // A repeated resize replaces the multisampled colour buffer, while its frame buffer and
        // the depth buffer keep their names.
        if (_msaaColorbuffer) {
            glDeleteRenderbuffers(1, &_msaaColorbuffer);
            _msaaColorbuffer = 0;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, _msaaFramebuffer);
        glGenRenderbuffers(1, &_msaaColorbuffer);
        QLASSERT(_msaaColorbuffer, "Can't create MSAA color buffer");
        glBindRenderbuffer(GL_RENDERBUFFER, _msaaColorbuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(_samplesToUse), _pixelFormat,
                                         _backingWidth, _backingHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msaaColorbuffer);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            log("Failed to make complete framebuffer object 0x%X", status);
            return false;
        }
    }
    checkGLErrorInMethod("-[QLES2Renderer resizeFromLayer:]", __LINE__);

    // The attachments and the final check act on the bound frame buffer: the multisampled one from
    // above, or else whichever the caller left bound, which right after create is the default one.
    if (_depthFormat) {
        if (!_depthBuffer) {
            glGenRenderbuffers(1, &_depthBuffer);
            QLASSERT(_depthBuffer, "Can't create depth buffer");
        }
        glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
        if (_multiSampling) {
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(_samplesToUse), _depthFormat,
                                             _backingWidth, _backingHeight);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, _depthFormat, _backingWidth, _backingHeight);
        }
        // A stencil-only buffer (GL_STENCIL_INDEX8) serves a surface that draws in 2D with
        // clipping: a byte a pixel, where depth and stencil together take four.
        if (_depthFormat != GL_STENCIL_INDEX8)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
        // A packed depth and stencil buffer is attached at both points; a format such as
        // GL_DEPTH_COMPONENT16 gets only the depth point.
        if (_depthFormat == GL_DEPTH24_STENCIL8_OES || _depthFormat == GL_STENCIL_INDEX8)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, _colorRenderbuffer);
    }
    checkGLErrorInMethod("-[QLES2Renderer resizeFromLayer:]", __LINE__);

    // Covers the depth and stencil attachments too, which the multisampled check above ran too
    // early to see. A false result rolls nothing back: the new size and buffers stay.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("Failed to make complete framebuffer object 0x%X", status);
        return false;
    }
    return true;
}

QLES2Renderer::~QLES2Renderer() {
    // GL names are deleted only while this context is current; a context that is not current
    // takes its objects with it and leaves the caller's current context alone.
    if (_context && _context->isCurrent()) {
        if (_defaultFramebuffer) glDeleteFramebuffers(1, &_defaultFramebuffer);
        if (_colorRenderbuffer) glDeleteRenderbuffers(1, &_colorRenderbuffer);
        if (_depthBuffer) glDeleteRenderbuffers(1, &_depthBuffer);
        if (_msaaColorbuffer) glDeleteRenderbuffers(1, &_msaaColorbuffer);
        if (_msaaFramebuffer) glDeleteFramebuffers(1, &_msaaFramebuffer);
        // Done before the context is released below, so it is not left current while going away.
        phone::GLContext::clearCurrent();
    }
    _defaultFramebuffer = _colorRenderbuffer = _depthBuffer = _msaaColorbuffer = _msaaFramebuffer = 0;
    _context.reset();
}

std::string QLES2Renderer::description() const {
    char text[96];
    // The address is padded to at least eight hex digits: 0x1A2B prints as 00001A2B.
    snprintf(text, sizeof text, "<QLES2Renderer = %08zX | size = %ix%i>", reinterpret_cast<size_t>(this),
             _backingWidth, _backingHeight);
    return text;
}

NS_QL_END
