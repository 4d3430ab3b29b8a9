/*
 * Links the engine's GL view to a QLEAGLView: a weak pointer leads to the platform view, and
 * setGLView gives that view the way back. Initialization sets both links; end() and the destructor
 * clear the way back. Swaps, keyboard changes and scale queries lock the weak pointer first, so
 * they still work, as no-ops or with a default, once the platform view is gone.
 */
#include "quillon/platform/ios/QLGLViewImpl.h"

#include "quillon/base/QLCreate.h"
#include "quillon/platform/ios/QLApplication.h"
#include "quillon/platform/ios/QLEAGLView.h"
#include "quillon/platform/ios/QLES2Renderer.h"
#include "quillon/platform/ios/QLMotionSource.h"

NS_QL_BEGIN

phone::GLColorFormat GLViewImpl::pixelFormat = phone::GLColorFormat::RGB565;

GLViewImpl* GLViewImpl::createWithEAGLView(const std::shared_ptr<QLEAGLView>& eaglView) {
    return createAutoreleased<GLViewImpl>([&](GLViewImpl* ret) { return ret->initWithEAGLView(eaglView); });
}

GLViewImpl::~GLViewImpl() {
    if (auto view = _eaglView.lock()) view->setGLView(nullptr);
}

bool GLViewImpl::initWithEAGLView(const std::shared_ptr<QLEAGLView>& eaglView) {
    if (!eaglView) return false;
    _eaglView = eaglView;
    eaglView->setGLView(this);
    // The phone's motion manager feeds the accelerometer of the engine that this view starts.
    QLMotionSource::installIfNeeded();
    // Design and screen size both start as the view's size.
    _designResolutionSize = _screenSize =
        Size(static_cast<float>(eaglView->getWidth()), static_cast<float>(eaglView->getHeight()));
    return true;
}

void GLViewImpl::keepRendererUntilEnd(std::unique_ptr<QLES2Renderer> renderer) { _keptRenderer = std::move(renderer); }

void GLViewImpl::end() {
    QLDirectorCaller::destroy();
    // The locked pointer keeps the view alive through this block, even if the view tree held the
    // last other reference.
    if (auto view = _eaglView.lock()) {
        view->setGLView(nullptr);
        view->removeFromSuperview();
    }
    _keptRenderer.reset();
    // Comes last because it may destroy this object; no member may be used after it.
    release();
}

void GLViewImpl::swapBuffers() {
    if (auto view = _eaglView.lock()) view->swapBuffers();
}

void GLViewImpl::setIMEKeyboardState(bool open) {
    auto view = _eaglView.lock();
    if (!view) return;
    if (open) {
        view->becomeFirstResponder();
    } else {
        view->resignFirstResponder();
    }
}

bool GLViewImpl::setContentScaleFactor(float contentScaleFactor) {
    // The scale may be set by hand only while no resolution policy has been chosen.
    QLASSERT(_resolutionPolicy == ResolutionPolicy::UNKNOWN, "_resolutionPolicy == ResolutionPolicy::UNKNOWN");
    _scaleX = _scaleY = contentScaleFactor;
    if (auto view = _eaglView.lock()) view->setNeedsLayout();
    return true;
}

float GLViewImpl::getContentScaleFactor() const {
    auto view = _eaglView.lock();
    return view ? static_cast<float>(view->contentScaleFactor()) : 1.0f;
}

NS_QL_END
