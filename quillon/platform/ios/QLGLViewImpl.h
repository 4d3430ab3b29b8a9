#pragma once
// quillon::GLViewImpl: the engine's GL view on the phone, around a QLEAGLView.
#include <memory>

#include "phone/gl/GLDrawable.h"
#include "quillon/platform/QLGLView.h"

NS_QL_BEGIN

class QLEAGLView;
class QLES2Renderer;

class GLViewImpl : public GLView {
public:
    // The colour format the host gives the platform view it makes (RGB565 from start-up on).
    static phone::GLColorFormat pixelFormat;

    static GLViewImpl* createWithEAGLView(const std::shared_ptr<QLEAGLView>& eaglView);
    ~GLViewImpl() override;

    bool initWithEAGLView(const std::shared_ptr<QLEAGLView>& eaglView);
    void end() override;
    bool isOpenGLReady() override { return !_eaglView.expired(); }
    void swapBuffers() override;
    void setIMEKeyboardState(bool open) override;
    bool setContentScaleFactor(float contentScaleFactor) override;
    float getContentScaleFactor() const override;
    bool isRetinaDisplay() const override { return getContentScaleFactor() == 2.0f; }
    void* getEAGLView() const override { return _eaglView.lock().get(); }
    // The platform view's renderer, and with it the context the engine's GL objects live in,
    // when the view goes while the Director is in its frame: kept until end(), so that the rest of
    // the frame and the purge after it run in that context.
    void keepRendererUntilEnd(std::unique_ptr<QLES2Renderer> renderer);

private:
    friend struct CreateAccess;
    GLViewImpl() = default;
    // Not retained: the view tree the view was inserted into owns it (on the game map, the
    // screen's view), and end() takes it out of that tree. Held weakly, so a view that went
    // first leaves no dangling link.
    std::weak_ptr<QLEAGLView> _eaglView;
    std::unique_ptr<QLES2Renderer> _keptRenderer;
};

NS_QL_END
