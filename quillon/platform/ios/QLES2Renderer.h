#pragma once
// QLES2Renderer: owns the engine view's ES 2 context and the GL objects the view draws into:
// the default frame buffer with its colour renderbuffer (whose storage is the drawable's), an
// optional depth (and stencil) renderbuffer, and, with multisampling, a multisampled frame
// buffer. The view creates one when it sets up its surface and resizes it on every layout.
#include <GLES2/gl2.h>

#include <memory>
#include <string>

#include "quillon/math/QLGeometry.h"

namespace phone {
class GLContext;
class GLDrawable;
}  // namespace phone

NS_QL_BEGIN

class QLES2Renderer {
public:
    // Null when no context could be made or made current.
    static std::unique_ptr<QLES2Renderer> create(GLenum depthFormat, GLenum pixelFormat, bool multiSampling,
                                                 unsigned int requestedSamples);
    ~QLES2Renderer();

    // Gives the colour renderbuffer the drawable's storage and (re)builds the depth buffer;
    // true when the frame buffer is complete.
    bool resizeFromLayer(const std::shared_ptr<phone::GLDrawable>& layer);

    phone::GLContext* context() const { return _context.get(); }
    Size backingSize() const { return Size(static_cast<float>(_backingWidth), static_cast<float>(_backingHeight)); }
    GLuint defaultFramebuffer() const { return _defaultFramebuffer; }
    GLuint colorRenderbuffer() const { return _colorRenderbuffer; }
    GLuint depthBuffer() const { return _depthBuffer; }
    GLuint msaaFramebuffer() const { return _msaaFramebuffer; }
    GLuint msaaColorbuffer() const { return _msaaColorbuffer; }
    unsigned int samplesToUse() const { return _samplesToUse; }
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
