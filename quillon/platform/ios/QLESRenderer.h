#pragma once
// QLESRenderer: all the EAGL view knows of the renderer that owns its context and frame buffers.
// A renderer is made by its class (QLES2Renderer::create: depth format, pixel format, share
// group, multisampling, samples); the view then resizes it from every layout and reads its
// context, size and buffer names.
#include <GLES2/gl2.h>

#include <memory>

#include "quillon/math/QLGeometry.h"

namespace phone {
class GLContext;
class GLDrawable;
}  // namespace phone

NS_QL_BEGIN

class QLESRenderer {
public:
    virtual ~QLESRenderer() = default;

    // Gives the colour renderbuffer the drawable's storage and (re)builds the buffers of that
    // size; true when the frame buffer is complete.
    virtual bool resizeFromLayer(const std::shared_ptr<phone::GLDrawable>& layer) = 0;
    virtual phone::GLContext* context() const = 0;
    virtual Size backingSize() const = 0;
    virtual GLuint colorRenderBuffer() const = 0;
    virtual GLuint defaultFrameBuffer() const = 0;
    virtual GLuint msaaFrameBuffer() const = 0;
    virtual GLuint msaaColorBuffer() const = 0;
};

NS_QL_END
