#pragma once
// quillon::experimental::FrameBuffer: a GL frame buffer object with its clear values. The only
// one in this system is the default: the frame buffer the GL view had bound when the engine
// received it. Viewport is the pixel rectangle record of views and cameras.
#include <GLES2/gl2.h>

#include <set>

#include "quillon/base/QLRef.h"

NS_QL_BEGIN

class GLView;

namespace experimental {

struct Viewport {
    Viewport() = default;
    Viewport(float left, float bottom, float width, float height)
        : _left(left), _bottom(bottom), _width(width), _height(height) {}
    float _left = 0;
    float _bottom = 0;
    float _width = 1;
    float _height = 1;
};

class FrameBuffer : public Ref {
public:
    // The default frame buffer; made on the first call with a view from the frame buffer bound
    // then. Null without a view.
    static FrameBuffer* getOrCreateDefaultFBO(GLView* glView);
    static void applyDefaultFBO();
    static void clearAllFBOs();

    ~FrameBuffer() override;

    void applyFBO();
    void clearFBO();
    bool isDefaultFBO() const { return _isDefault; }
    GLuint getFBO() const { return _fbo; }
    void setClearColor(float r, float g, float b, float a) {
        _clearColor[0] = r, _clearColor[1] = g, _clearColor[2] = b, _clearColor[3] = a;
    }

protected:
    friend struct ::quillon::CreateAccess;
    FrameBuffer();
    bool initWithGLView(GLView* view);

    GLuint _fbo = 0;
    float _clearColor[4] = {0, 0, 0, 1};
    float _clearDepth = 1;
    int8_t _clearStencil = 0;
    bool _isDefault = false;

    static FrameBuffer* _defaultFBO;
    static std::set<FrameBuffer*>& registry();
};

}  // namespace experimental

NS_QL_END
