#include "quillon/platform/QLGLView.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "quillon/renderer/QLFrameBuffer.h"

NS_QL_BEGIN

// RGB565 colour, 16-bit depth, no stencil until the game asks for more.
GLContextAttrs GLView::_glContextAttrs = {5, 6, 5, 0, 16, 0};

namespace {
experimental::Viewport& defaultViewport() {
    static experimental::Viewport viewport;
    return viewport;
}
}  // namespace

GLView::GLView() {}
GLView::~GLView() {}

void GLView::setGLContextAttrs(GLContextAttrs& glContextAttrs) { _glContextAttrs = glContextAttrs; }

const experimental::Viewport& GLView::getDefaultViewport() { return defaultViewport(); }

void GLView::setFrameSize(float width, float height) { _designResolutionSize = _screenSize = Size(width, height); }

void GLView::updateDesignResolutionSize() {
    if (!(_screenSize.width > 0 && _screenSize.height > 0 && _designResolutionSize.width > 0 &&
          _designResolutionSize.height > 0))
        return;
    _scaleX = _screenSize.width / _designResolutionSize.width;
    _scaleY = _screenSize.height / _designResolutionSize.height;
    switch (_resolutionPolicy) {
        case ResolutionPolicy::COVER: _scaleX = _scaleY = _scaleX >= _scaleY ? _scaleX : _scaleY; break;
        case ResolutionPolicy::CONTAIN: _scaleX = _scaleY = _scaleX <= _scaleY ? _scaleX : _scaleY; break;
        case ResolutionPolicy::KEEP_HEIGHT:
            _scaleX = _scaleY;
            _designResolutionSize.width = ceilf(_screenSize.width / _scaleX);
            break;
        case ResolutionPolicy::KEEP_WIDTH:
            _scaleY = _scaleX;
            _designResolutionSize.height = ceilf(_screenSize.height / _scaleY);
            break;
        default: break;
    }
    const float viewPortW = _designResolutionSize.width * _scaleX;
    const float viewPortH = _designResolutionSize.height * _scaleY;
    _viewPortRect.setRect((_screenSize.width - viewPortW) / 2, (_screenSize.height - viewPortH) / 2, viewPortW,
                          viewPortH);
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy) {
    QLASSERT(resolutionPolicy != ResolutionPolicy::UNKNOWN, "should set resolutionPolicy");
    if (resolutionPolicy == ResolutionPolicy::UNKNOWN) return;
    if (width == 0.0f || height == 0.0f) return;
    _designResolutionSize = Size(width, height);
    _resolutionPolicy = resolutionPolicy;
    updateDesignResolutionSize();
}

Size GLView::getVisibleSize() const {
    if (_resolutionPolicy == ResolutionPolicy::COVER)
        return Size(_screenSize.width / _scaleX, _screenSize.height / _scaleY);
    return _designResolutionSize;
}

Vec2 GLView::getVisibleOrigin() const {
    if (_resolutionPolicy == ResolutionPolicy::COVER)
        return Vec2((_designResolutionSize.width - _screenSize.width / _scaleX) / 2,
                    (_designResolutionSize.height - _screenSize.height / _scaleY) / 2);
    return Vec2::ZERO;
}

Rect GLView::getVisibleRect() const {
    Rect ret;
    ret.size = getVisibleSize();
    ret.origin = getVisibleOrigin();
    return ret;
}

void GLView::setViewPortInPoints(float x, float y, float w, float h) {
    defaultViewport() = experimental::Viewport(x * _scaleX + _viewPortRect.origin.x,
                                               y * _scaleY + _viewPortRect.origin.y, w * _scaleX, h * _scaleY);
}

void GLView::setScissorInPoints(float x, float y, float w, float h) {
    glScissor(static_cast<GLint>(x * _scaleX + _viewPortRect.origin.x),
              static_cast<GLint>(y * _scaleY + _viewPortRect.origin.y), static_cast<GLsizei>(w * _scaleX),
              static_cast<GLsizei>(h * _scaleY));
}

bool GLView::isScissorEnabled() { return glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE; }

Rect GLView::getScissorRect() const {
    GLfloat params[4];
    glGetFloatv(GL_SCISSOR_BOX, params);
    return Rect((params[0] - _viewPortRect.origin.x) / _scaleX, (params[1] - _viewPortRect.origin.y) / _scaleY,
                params[2] / _scaleX, params[3] / _scaleY);
}

NS_QL_END
