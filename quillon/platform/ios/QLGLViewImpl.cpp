#include "quillon/platform/ios/QLGLViewImpl.h"

#include "quillon/base/QLCreate.h"
#include "quillon/platform/ios/QLApplication.h"
#include "quillon/platform/ios/QLEAGLView.h"
#include "quillon/platform/ios/QLMotionSource.h"

NS_QL_BEGIN

phone::GLColorFormat GLViewImpl::pixelFormat = phone::GLColorFormat::RGB565;

GLViewImpl* GLViewImpl::createWithEAGLView(const std::shared_ptr<QLEAGLView>& eaglView) {
    return createAutoreleased<GLViewImpl>([&](GLViewImpl* ret) { return ret->initWithEAGLView(eaglView); });
}

GLViewImpl::~GLViewImpl() {
    if (_eaglView) _eaglView->setGLView(nullptr);
}

bool GLViewImpl::initWithEAGLView(const std::shared_ptr<QLEAGLView>& eaglView) {
    if (!eaglView) return false;
    _eaglView = eaglView;
    _eaglView->setGLView(this);
    // The phone's motion manager feeds the accelerometer of the engine that this view starts.
    QLMotionSource::installIfNeeded();
    _designResolutionSize = _screenSize =
        Size(static_cast<float>(_eaglView->getWidth()), static_cast<float>(_eaglView->getHeight()));
    return true;
}

void GLViewImpl::end() {
    QLDirectorCaller::destroy();
    if (_eaglView) {
        _eaglView->setGLView(nullptr);
        _eaglView->removeFromSuperview();
    }
    release();
}

void GLViewImpl::swapBuffers() {
    if (_eaglView) _eaglView->swapBuffers();
}

void GLViewImpl::setIMEKeyboardState(bool open) {
    if (!_eaglView) return;
    if (open) {
        _eaglView->becomeFirstResponder();
    } else {
        _eaglView->resignFirstResponder();
    }
}

bool GLViewImpl::setContentScaleFactor(float contentScaleFactor) {
    QLASSERT(_resolutionPolicy == ResolutionPolicy::UNKNOWN, "_resolutionPolicy == ResolutionPolicy::UNKNOWN");
    _scaleX = _scaleY = contentScaleFactor;
    if (_eaglView) _eaglView->setNeedsLayout();
    return true;
}

float GLViewImpl::getContentScaleFactor() const {
    return _eaglView ? static_cast<float>(_eaglView->contentScaleFactor()) : 1.0f;
}

NS_QL_END
