#pragma once
// QLEAGLView: the phone view the engine draws into. It owns the ES 2 frame-buffer renderer and
// a GL drawable the size of its bounds in pixels; swapBuffers presents the frame into the
// view's layer contents, so a screenshot of the window shows what the engine drew. Touches on
// the view go to the engine's GL view in surface pixels.
#include <GLES2/gl2.h>

#include <memory>

#include "phone/gl/GLDrawable.h"
#include "phone/ui/View.h"
#include "quillon/platform/ios/QLES2Renderer.h"

NS_QL_BEGIN

class GLView;

class QLEAGLView : public phone::View {
public:
    // Null when no ES 2 context can be made ("OpenGL ES 2.O is required.").
    static std::shared_ptr<QLEAGLView> viewWithFrame(const phone::Rect& frame,
                                                     phone::GLColorFormat pixelFormat = phone::GLColorFormat::RGB565,
                                                     GLenum depthFormat = 0, double contentScaleFactor = 1.0);

    explicit QLEAGLView(const phone::Rect& frame);

    void layoutSubviews() override;
    void swapBuffers();

    int getWidth() const;
    int getHeight() const;
    double contentScaleFactor() const { return _contentScaleFactor; }
    void setContentScaleFactor(double factor);
    const phone::Size& surfaceSize() const { return _size; }
    QLES2Renderer* renderer() const { return _renderer.get(); }
    phone::GLContext* context() const { return _renderer ? _renderer->context() : nullptr; }
    const std::shared_ptr<phone::GLDrawable>& drawable() const { return _drawable; }

    // The engine view that receives this view's touches (not owned).
    void setGLView(GLView* glView) { _glView = glView; }

    void touchesBegan(const phone::TouchSet& touches, const phone::Event* event) override;
    void touchesMoved(const phone::TouchSet& touches, const phone::Event* event) override;
    void touchesEnded(const phone::TouchSet& touches, const phone::Event* event) override;
    void touchesCancelled(const phone::TouchSet& touches, const phone::Event* event) override;

private:
    bool setupSurface();
    void forward(const phone::TouchSet& touches, int phase);

    std::unique_ptr<QLES2Renderer> _renderer;
    std::shared_ptr<phone::GLDrawable> _drawable;
    phone::GLColorFormat _pixelFormat = phone::GLColorFormat::RGB565;
    GLenum _depthFormat = 0;
    phone::Size _size;
    double _contentScaleFactor = 1.0;
    GLView* _glView = nullptr;
};

NS_QL_END
