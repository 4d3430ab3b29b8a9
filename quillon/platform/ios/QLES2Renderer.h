#pragma once
// QLES2Renderer: owns the engine view's ES 2 context and the GL objects the view draws into:
// the default frame buffer with its colour renderbuffer (whose storage is the drawable's), an
// optional depth (and stencil) renderbuffer, and, with multisampling, a multisampled frame
// buffer. The view creates one when it sets up its surface and resizes it on every layout.
#include <GLES2/gl2.h>

#include <memory>
#include <string>

#include "quillon/platform/ios/QLESRenderer.h"

NS_QL_BEGIN

class QLES2Renderer : public QLESRenderer {
public:
    // Null when no context could be made or made current. With a share group (a context), the
    // new context shares its objects. With multisampling the engine draws into a multisampled
    // frame buffer of min(requested, GL's maximum) samples that the view resolves at each swap.
    static std::unique_ptr<QLES2Renderer> create(GLenum depthFormat, GLenum pixelFormat,
                                                 const phone::GLContext* sharegroup, bool multiSampling,
                                                 unsigned int requestedSamples);
    ~QLES2Renderer() override;

    bool resizeFromLayer(const std::shared_ptr<phone::GLDrawable>& layer) override;

    phone::GLContext* context() const override { return _context.get(); }
    Size backingSize() const override {
        return Size(static_cast<float>(_backingWidth), static_cast<float>(_backingHeight));
    }
    // Each buffer name answers under both spellings.
    GLuint defaultFramebuffer() const { return _defaultFramebuffer; }
    GLuint defaultFrameBuffer() const override { return _defaultFramebuffer; }
    GLuint colorRenderbuffer() const { return _colorRenderbuffer; }
    GLuint colorRenderBuffer() const override { return _colorRenderbuffer; }
    GLuint msaaFramebuffer() const { return _msaaFramebuffer; }
    GLuint msaaFrameBuffer() const override { return _msaaFramebuffer; }
    GLuint msaaColorbuffer() const { return _msaaColorbuffer; }
    GLuint msaaColorBuffer() const override { return _msaaColorbuffer; }
    GLuint depthBuffer() const { return _depthBuffer; }
    unsigned int samplesToUse() const { return _samplesToUse; }
    bool isMultiSampling() const { return _multiSampling; }
    std::string description() const;

private:
    QLES2Renderer() = default;

    int _backingWidth = 0;
    int _backingHeight = 0;
    unsigned int _samplesToUse = 0;
    bool _multiSampling = false;
    GLenum _depthFormat = 0;
    GLenum _pixelFormat = 0;
    GLuint _defaultFramebuffer = 0;
    GLuint _colorRenderbuffer = 0;
    GLuint _depthBuffer = 0;
    GLuint _msaaFramebuffer = 0;
    GLuint _msaaColorbuffer = 0;
    std::shared_ptr<phone::GLContext> _context;
};

NS_QL_END
