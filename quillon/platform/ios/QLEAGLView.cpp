#include "quillon/platform/ios/QLEAGLView.h"

#include <cstdio>
#include <vector>

#include "phone/gl/GLContext.h"
#include "phone/ui/Layer.h"
#include "phone/ui/Touch.h"
#include "quillon/base/QLDirector.h"
#include "quillon/platform/QLGLView.h"

NS_QL_BEGIN

QLEAGLView::QLEAGLView(const phone::Rect& frame) : phone::View(frame) {}

std::shared_ptr<QLEAGLView> QLEAGLView::viewWithFrame(const phone::Rect& frame, phone::GLColorFormat pixelFormat,
                                                      GLenum depthFormat, double contentScaleFactor) {
    auto view = std::make_shared<QLEAGLView>(frame);
    view->_pixelFormat = pixelFormat;
    view->_depthFormat = depthFormat;
    view->_contentScaleFactor = contentScaleFactor > 0 ? contentScaleFactor : 1.0;
    if (!view->setupSurface()) return nullptr;
    return view;
}

bool QLEAGLView::setupSurface() {
    _drawable = std::make_shared<phone::GLDrawable>(getWidth(), getHeight(), _pixelFormat, _contentScaleFactor);
    _renderer = QLES2Renderer::create(_depthFormat, _pixelFormat == phone::GLColorFormat::RGB565 ? 0x8D62 : 0x8058,
                                      false, 0);
    if (!_renderer) {
        QLREPORT(false, "OpenGL ES 2.O is required.");
        return false;
    }
    const GLenum error = glGetError();
    if (error) printf("OpenGL error 0x%04X in %s %d\n", error, "-[QLEAGLView setupSurfaceWithSharegroup:]", __LINE__);
    return true;
}

int QLEAGLView::getWidth() const {
    return static_cast<int>(static_cast<int>(bounds().size.width) * _contentScaleFactor);
}

int QLEAGLView::getHeight() const {
    return static_cast<int>(static_cast<int>(bounds().size.height) * _contentScaleFactor);
}

void QLEAGLView::setContentScaleFactor(double factor) {
    _contentScaleFactor = factor > 0 ? factor : 1.0;
    setNeedsLayout();
}

void QLEAGLView::layoutSubviews() {
    if (!_renderer) return;
    _renderer->context()->makeCurrent();
    _drawable->setPixelSize(getWidth(), getHeight());
    glBindFramebuffer(GL_FRAMEBUFFER, _renderer->defaultFramebuffer());
    _renderer->resizeFromLayer(_drawable);
    _size = phone::Size(_renderer->backingSize().width, _renderer->backingSize().height);
    // A frame at once, so the resized surface never shows stale pixels.
    if (Director* director = Director::getInstanceIfExists()) {
        if (director->hasGLContext()) director->drawScene();
    }
}

void QLEAGLView::swapBuffers() {
    if (!_renderer) return;
    glBindFramebuffer(GL_FRAMEBUFFER, _renderer->defaultFramebuffer());
    glBindRenderbuffer(GL_RENDERBUFFER, _renderer->colorRenderbuffer());
    if (_renderer->context()->presentRenderbuffer(GL_RENDERBUFFER)) layer()->setContents(_drawable->contents());
}

void QLEAGLView::forward(const phone::TouchSet& touches, int phase) {
    if (!_glView || touches.empty()) return;
    std::vector<intptr_t> ids;
    std::vector<float> xs, ys;
    for (const auto& touch : touches) {
        const phone::Point p = touch->locationInView(this);
        ids.push_back(reinterpret_cast<intptr_t>(touch.get()));
        xs.push_back(static_cast<float>(p.x * _contentScaleFactor));
        ys.push_back(static_cast<float>(p.y * _contentScaleFactor));
    }
    const int n = static_cast<int>(ids.size());
    switch (phase) {
        case 0: _glView->handleTouchesBegin(n, ids.data(), xs.data(), ys.data()); break;
        case 1: _glView->handleTouchesMove(n, ids.data(), xs.data(), ys.data()); break;
        case 2: _glView->handleTouchesEnd(n, ids.data(), xs.data(), ys.data()); break;
        default: _glView->handleTouchesCancel(n, ids.data(), xs.data(), ys.data()); break;
    }
}

void QLEAGLView::touchesBegan(const phone::TouchSet& touches, const phone::Event*) { forward(touches, 0); }
void QLEAGLView::touchesMoved(const phone::TouchSet& touches, const phone::Event*) { forward(touches, 1); }
void QLEAGLView::touchesEnded(const phone::TouchSet& touches, const phone::Event*) { forward(touches, 2); }
void QLEAGLView::touchesCancelled(const phone::TouchSet& touches, const phone::Event*) { forward(touches, 3); }

NS_QL_END
