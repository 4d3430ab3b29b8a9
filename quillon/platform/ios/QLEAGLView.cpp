#include "quillon/platform/ios/QLEAGLView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <GLES3/gl3.h>

#include "phone/gl/GLContext.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Keyboard.h"
#include "phone/ui/Layer.h"
#include "phone/ui/TextField.h"
#include "phone/ui/TextView.h"
#include "phone/ui/Touch.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLIMEDispatcher.h"
#include "quillon/platform/QLGLView.h"
#include "quillon/platform/ios/QLES2Renderer.h"
#include "quillon/platform/ios/QLGLViewImpl.h"

NS_QL_BEGIN

namespace {
// The platform's small system font size: the caret sits that far above the keyboard.
constexpr double kSmallSystemFontSize = 12;
// How long a frame waits for the one before it at most: a stuck driver slows the map, not stops it.
constexpr GLuint64 kFrameFenceTimeoutNs = 1000000000;

const char* const kKeyboardNotifications[] = {
    phone::Keyboard::kWillShowNotification, phone::Keyboard::kDidShowNotification,
    phone::Keyboard::kWillHideNotification, phone::Keyboard::kDidHideNotification};

phone::Rect rectFrom(const phone::Json& info, const char* key) {
    if (!info.is_object() || !info.contains(key) || !info[key].is_object()) return phone::Rect();
    const phone::Json& r = info[key];
    auto num = [&r](const char* k) { return r.contains(k) && r[k].is_number() ? r[k].get<double>() : 0.0; };
    return phone::Rect(num("x"), num("y"), num("width"), num("height"));
}
}  // namespace

QLEAGLView::QLEAGLView(const phone::Rect& frame) : phone::View(frame), _originalRect(frame) {}

QLEAGLView::~QLEAGLView() {
    // The GL view does not keep this view: the view tree it was put in does. A tree that lets go
    // of it while the engine still draws here (a screen taken off the navigation stack at once,
    // before the Director's next pass) ends the engine now: the engine's textures, buffers and
    // programs live in this view's context, which goes with it.
    Director* director = Director::getInstanceIfExists();
    if (_glView && director && director->getOpenGLView() == _glView && _context) {
        phone::GLContext::CurrentScope current(*_context);
        director->end();
        auto* frameDriven = static_cast<DisplayLinkDirector*>(director);
        if (frameDriven->isInFrame()) {
            // Let go by something the engine's own frame ran (a game notice whose screen went):
            // the purge waits for the frame's end, and the frame draws on into this view's
            // buffers. The renderer (the context) stays with the GL view until the purge ends it.
            if (auto* impl = dynamic_cast<GLViewImpl*>(_glView)) {
                keepDeferredFrame();
                impl->keepRendererUntilEnd(std::move(_renderer));
            }
        }
        frameDriven->mainLoop();  // the purge, which ends the GL view (at once, or as the frame ends)
    }
    _glView = nullptr;
    // The drawable can outlive the view (its holders may still ask for the last frame), the
    // frame buffer it would be read from cannot.
    keepDeferredFrame();
    if (_frameFence && _context) {
        phone::GLContext::CurrentScope current(*_context);
        if (current.ok()) glDeleteSync(_frameFence);
    }
    phone::NotificationCenter::defaultCenter().removeObserver(this);
}

void QLEAGLView::throttleFrames() {
    // A software rasteriser draws a frame on its own threads after the frame is handed over, and
    // keeps each frame's commands and buffers until it has drawn it. Nothing waited for the
    // frames a map nobody reads back draws: they piled up hundreds of megabytes deep while the
    // map moved. One frame in flight, as a phone's few display buffers allow, bounds that.
    if (_frameFence) {
        glClientWaitSync(_frameFence, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameFenceTimeoutNs);
        glDeleteSync(_frameFence);
    }
    _frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
}

void QLEAGLView::keepDeferredFrame() {
    if (_drawable && _drawable->hasDeferredFrame()) (void)_drawable->contents();
}

phone::ImagePtr QLEAGLView::readBackFrame() {
    if (!_renderer || !_context) return nullptr;
    const Size backing = _renderer->backingSize();
    const int w = static_cast<int>(backing.width), h = static_cast<int>(backing.height);
    if (w <= 0 || h <= 0) return nullptr;
    phone::GLContext::CurrentScope current(*_context);
    if (!current.ok()) return nullptr;
    GLint framebuffer = 0, renderbuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
    // The presented frame is in the default frame buffer (with multisampling, resolved there).
    glBindFramebuffer(GL_FRAMEBUFFER, _renderer->defaultFrameBuffer());
    glBindRenderbuffer(GL_RENDERBUFFER, _renderer->colorRenderBuffer());
    phone::ImagePtr frame = phone::GLContext::readFramebuffer(w, h, _drawable->scale());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(renderbuffer));
    return frame;
}

std::shared_ptr<QLEAGLView> QLEAGLView::viewWithFrame(const phone::Rect& frame, phone::GLColorFormat pixelFormat,
                                                      GLenum depthFormat, double contentScaleFactor) {
    return viewWithFrame(frame, pixelFormat, depthFormat, false, nullptr, false, 0, contentScaleFactor);
}

std::shared_ptr<QLEAGLView> QLEAGLView::viewWithFrame(const phone::Rect& frame, phone::GLColorFormat pixelFormat,
                                                      GLenum depthFormat, bool preserveBackbuffer,
                                                      const phone::GLContext* sharegroup, bool multiSampling,
                                                      unsigned int numberOfSamples, double contentScaleFactor) {
    auto view = std::make_shared<QLEAGLView>(frame);
    view->_isUseUITextField = true;
    view->_pixelFormat = pixelFormat;
    view->_depthFormat = depthFormat;
    view->_multiSampling = multiSampling;
    view->_requestedSamples = numberOfSamples;
    view->_preserveBackbuffer = preserveBackbuffer;
    view->dropMarkedText();
    // The drawable takes its pixel size from the scale: set before the surface is made.
    view->_contentScaleFactor = contentScaleFactor > 0 ? contentScaleFactor : 1.0;
    if (!view->setupSurfaceWithSharegroup(sharegroup)) return nullptr;
    view->_originalRect = view->frame();
    view->_keyboardShowNotification.reset();
    return view;
}

std::shared_ptr<QLEAGLView> QLEAGLView::initWithCoder(const phone::Rect& archivedFrame) {
    auto view = std::make_shared<QLEAGLView>(archivedFrame);
    view->_originalRect = phone::Rect();
    view->_pixelFormat = phone::GLColorFormat::RGB565;
    view->_depthFormat = 0;
    view->_multiSampling = false;
    view->_requestedSamples = 0;
    view->_size = view->layer()->bounds().size;
    view->dropMarkedText();
    if (!view->setupSurfaceWithSharegroup(nullptr)) return nullptr;
    return view;
}

bool QLEAGLView::setupSurfaceWithSharegroup(const phone::GLContext* sharegroup) {
    setOpaque(true);
    _drawable = std::make_shared<phone::GLDrawable>(getWidth(), getHeight(), _pixelFormat, _contentScaleFactor);
    _renderer = QLES2Renderer::create(_depthFormat, convertPixelFormat(_pixelFormat), sharegroup, _multiSampling,
                                      _requestedSamples);
    if (!_renderer) {
        QLREPORT(false, "OpenGL ES 2.O is required.");
        return false;
    }
    _context = _renderer->context();
    _discardFramebufferSupported = true;
    checkGLErrorInMethod("-[QLEAGLView setupSurfaceWithSharegroup:]", __LINE__);
    return true;
}

GLenum QLEAGLView::convertPixelFormat(phone::GLColorFormat pixelFormat) {
    return pixelFormat == phone::GLColorFormat::RGB565 ? 0x8D62 : 0x8058;
}

phone::Point QLEAGLView::convertPointFromViewToSurface(const phone::Point& point) const {
    const phone::Rect b = bounds();
    return phone::Point((point.x - b.x()) / b.width() * _size.width, (point.y - b.y()) / b.height() * _size.height);
}

phone::Rect QLEAGLView::convertRectFromViewToSurface(const phone::Rect& rect) const {
    const phone::Rect b = bounds();
    return phone::Rect((rect.x() - b.x()) / b.width() * _size.width, (rect.y() - b.y()) / b.height() * _size.height,
                       rect.width() / b.width() * _size.width, rect.height() / b.height() * _size.height);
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
    // The new storage drops the pixels of a frame not read back yet.
    keepDeferredFrame();
    _context->makeCurrent();
    _drawable->setPixelSize(getWidth(), getHeight());
    glBindFramebuffer(GL_FRAMEBUFFER, _renderer->defaultFrameBuffer());
    _renderer->resizeFromLayer(_drawable);
    _size = phone::Size(_renderer->backingSize().width, _renderer->backingSize().height);
    // A frame at once, so the resized surface never shows stale pixels.
    if (Director* director = Director::getInstanceIfExists()) {
        if (director->hasGLContext()) director->drawScene();
    }
}

void QLEAGLView::swapBuffers() {
    if (!_renderer) return;
    const Size backing = _renderer->backingSize();
    const GLint w = static_cast<GLint>(backing.width), h = static_cast<GLint>(backing.height);
    if (_multiSampling) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _renderer->msaaFrameBuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _renderer->defaultFrameBuffer());
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    if (_discardFramebufferSupported) {
        if (_multiSampling) {
            if (_depthFormat) {
                const GLenum attachments[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
                glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 2, attachments);
            } else {
                const GLenum attachments[] = {GL_COLOR_ATTACHMENT0};
                glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 1, attachments);
            }
        } else if (_depthFormat) {
            const GLenum attachments[] = {GL_DEPTH_ATTACHMENT};
            glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, attachments);
        }
    }
    // Presenting reads the frame back from the frame buffer bound for reading: the resolved one.
    glBindFramebuffer(GL_FRAMEBUFFER, _renderer->defaultFrameBuffer());
    glBindRenderbuffer(GL_RENDERBUFFER, _renderer->colorRenderBuffer());
    // The frame on show goes before the next is read back, so that two are never held at once
    // (4 MB each at 750 x 1334); a surface of no size reads nothing back and keeps its last.
    // The read waits until something shows the frame or asks for it: it was most of a headless
    // map frame's main-thread time, spent on frames nobody looked at.
    if (w > 0 && h > 0) {
        throttleFrames();
        layer()->setContents(nullptr);
        _drawable->releaseContents();
        _drawable->presentDeferred([this] { return readBackFrame(); });
        std::weak_ptr<phone::GLDrawable> drawable = _drawable;
        layer()->setContentsProvider([drawable]() -> phone::ImagePtr {
            auto d = drawable.lock();
            return d ? d->contents() : nullptr;
        });
    }
    checkGLErrorInMethod("-[QLEAGLView swapBuffers]", __LINE__);
    if (_multiSampling) glBindFramebuffer(GL_FRAMEBUFFER, _renderer->msaaFrameBuffer());
}

GLView* QLEAGLView::glView() const {
    if (_glView) return _glView;
    Director* director = Director::getInstanceIfExists();
    return director ? director->getOpenGLView() : nullptr;
}

void QLEAGLView::forward(const phone::TouchSet& touches, int phase) {
    if (!_glView || touches.empty()) return;
    std::vector<intptr_t> ids;
    std::vector<float> xs, ys;
    for (const auto& touch : touches) {
        if (static_cast<int>(ids.size()) == kMaxTouchesPerEvent) break;
        const phone::Point p = touch->locationInView(this);
        ids.push_back(reinterpret_cast<intptr_t>(touch.get()));
        xs.push_back(static_cast<float>(p.x * _contentScaleFactor));
        ys.push_back(static_cast<float>(p.y * _contentScaleFactor));
    }
    const int n = static_cast<int>(ids.size());
    switch (phase) {
        case 0: _glView->handleTouchesBegin(n, ids.data(), xs.data(), ys.data()); break;
        case 1: {
            // The phone reports no touch force: force and maximum force stay 0.
            std::vector<float> fs(ids.size(), 0.0f), ms(ids.size(), 0.0f);
            _glView->handleTouchesMoveWithForce(n, ids.data(), xs.data(), ys.data(), fs.data(), ms.data());
            break;
        }
        case 2: _glView->handleTouchesEnd(n, ids.data(), xs.data(), ys.data()); break;
        default: _glView->handleTouchesCancel(n, ids.data(), xs.data(), ys.data()); break;
    }
}

void QLEAGLView::touchesBegan(const phone::TouchSet& touches, const phone::Event*) {
    if (_isKeyboardShown) handleTouchesAfterKeyboardShow();
    forward(touches, 0);
}
void QLEAGLView::touchesMoved(const phone::TouchSet& touches, const phone::Event*) { forward(touches, 1); }
void QLEAGLView::touchesEnded(const phone::TouchSet& touches, const phone::Event*) { forward(touches, 2); }
void QLEAGLView::touchesCancelled(const phone::TouchSet& touches, const phone::Event*) { forward(touches, 3); }

// --- first responder ---

bool QLEAGLView::canBecomeFirstResponder() const {
    dropMarkedText();
    return !_isUseUITextField;
}

bool QLEAGLView::becomeFirstResponder() {
    _isUseUITextField = false;
    const bool was = isFirstResponder();
    const bool became = phone::View::becomeFirstResponder();
    // A text input becoming first responder brings the keyboard up.
    if (became && !was) phone::Keyboard::shared().show();
    return became;
}

bool QLEAGLView::resignFirstResponder() {
    _isUseUITextField = true;
    const bool was = isFirstResponder();
    const bool resigned = phone::View::resignFirstResponder();
    if (resigned && was) phone::Keyboard::shared().hide();
    return resigned;
}

// --- text input ---

void QLEAGLView::insertText(const std::string& text) {
    dropMarkedText();
    IMEDispatcher::getInstance()->dispatchInsertText(text.c_str(), text.size());
}

void QLEAGLView::deleteBackward() {
    dropMarkedText();
    IMEDispatcher::getInstance()->dispatchDeleteBackward();
}

void QLEAGLView::setMarkedText(const std::string& text) {
    log("setMarkedText");
    if (_markedText && *_markedText == text) return;
    _markedText = text;
}

void QLEAGLView::unmarkText() {
    log("unmarkText");
    if (!_markedText) return;
    const std::string text = *_markedText;
    _markedText.reset();
    IMEDispatcher::getInstance()->dispatchInsertText(text.c_str(), text.size());
}

phone::Rect QLEAGLView::caretRectForPosition(const void*) {
    log("caretRectForPosition");
    return _caretRect;
}

void QLEAGLView::setSelectedTextRange(const void*) { log("UITextRange:setSelectedTextRange"); }
std::string QLEAGLView::textInRange(const void*) {
    log("textInRange");
    return "";
}
void QLEAGLView::replaceRange(const void*, const std::string&) { log("replaceRange"); }
void QLEAGLView::setMarkedTextRange(const void*) { log("setMarkedTextRange"); }
const void* QLEAGLView::markedTextRange() {
    log("markedTextRange");
    return nullptr;
}
void QLEAGLView::setMarkedTextStyle(const void*) { log("setMarkedTextStyle"); }
const void* QLEAGLView::markedTextStyle() {
    log("markedTextStyle");
    return nullptr;
}
const void* QLEAGLView::textRangeFromPosition(const void*, const void*) {
    log("textRangeFromPosition");
    return nullptr;
}
const void* QLEAGLView::positionFromPosition(const void*, int) {
    log("positionFromPosition");
    return nullptr;
}
const void* QLEAGLView::positionFromPosition(const void*, int, int) {
    log("positionFromPosition");
    return nullptr;
}
int QLEAGLView::comparePosition(const void*, const void*) {
    log("comparePosition");
    return 0;
}
int QLEAGLView::offsetFromPosition(const void*, const void*) {
    log("offsetFromPosition");
    return 0;
}
const void* QLEAGLView::positionWithinRange(const void*, int) {
    log("positionWithinRange");
    return nullptr;
}
const void* QLEAGLView::characterRangeByExtendingPosition(const void*, int) {
    log("characterRangeByExtendingPosition");
    return nullptr;
}
int QLEAGLView::baseWritingDirectionForPosition(const void*, int) {
    log("baseWritingDirectionForPosition");
    return -1;
}
void QLEAGLView::setBaseWritingDirection(int, const void*) { log("setBaseWritingDirection"); }
phone::Rect QLEAGLView::firstRectForRange(const void*) {
    log("firstRectForRange");
    return phone::Rect(INFINITY, INFINITY, 0, 0);  // the null rectangle
}
const void* QLEAGLView::closestPositionToPoint(const phone::Point&) {
    log("closestPositionToPoint");
    return nullptr;
}
const void* QLEAGLView::closestPositionToPoint(const phone::Point&, const void*) {
    log("closestPositionToPoint");
    return nullptr;
}
const void* QLEAGLView::characterRangeAtPoint(const phone::Point&) {
    log("characterRangeAtPoint");
    return nullptr;
}
const void* QLEAGLView::selectionRectsForRange(const void*) {
    log("selectionRectsForRange");
    return nullptr;
}

// --- the keyboard ---

void QLEAGLView::didMoveToWindow() {
    phone::View::didMoveToWindow();
    auto& center = phone::NotificationCenter::defaultCenter();
    // One registration per notification however often the view moves: a second one would hand
    // every keyboard change to the engine twice.
    center.removeObserver(this);
    for (const char* name : kKeyboardNotifications)
        center.addObserver(name, [this](const phone::Notification& n) { onUIKeyboardNotification(n); }, nullptr, this);
}

void QLEAGLView::onUIKeyboardNotification(const phone::Notification& notification) {
    GLView* view = glView();
    if (!view) return;
    phone::Rect begin = rectFrom(notification.userInfo, phone::Keyboard::kFrameBeginUserInfoKey);
    phone::Rect end = rectFrom(notification.userInfo, phone::Keyboard::kFrameEndUserInfoKey);
    double duration = 0;
    if (notification.userInfo.is_object() && notification.userInfo.contains(phone::Keyboard::kAnimationDurationUserInfoKey) &&
        notification.userInfo[phone::Keyboard::kAnimationDurationUserInfoKey].is_number())
        duration = notification.userInfo[phone::Keyboard::kAnimationDurationUserInfoKey].get<double>();

    // Portrait only: flip into GL's bottom-up rows, then points to pixels.
    const double viewHeight = frame().height();
    begin.origin.y = viewHeight - begin.y() - begin.height();
    end.origin.y = viewHeight - end.y() - end.height();
    const double scale = _contentScaleFactor;
    begin = phone::Rect(begin.x() * scale, begin.y() * scale, begin.width() * scale, begin.height() * scale);
    end = phone::Rect(end.x() * scale, end.y() * scale, end.width() * scale, end.height() * scale);

    // A design area taller than the screen starts below it: the keyboard covers that part too.
    const float offestY = view->getViewPortRect().origin.y;
    log("offestY = %f", offestY);
    if (offestY < 0.0f) {
        begin.origin.y += offestY;
        begin.size.height -= offestY;
        end.size.height -= offestY;
    }

    // Pixels to design points.
    const double sx = 1.0 / view->getScaleX(), sy = 1.0 / view->getScaleY();
    begin = phone::Rect(begin.x() * sx, begin.y() * sy, begin.width() * sx, begin.height() * sy);
    end = phone::Rect(end.x() * sx, end.y() * sy, end.width() * sx, end.height() * sy);

    IMEKeyboardNotificationInfo info;
    info.begin = Rect(static_cast<float>(begin.x()), static_cast<float>(begin.y()), static_cast<float>(begin.width()),
                      static_cast<float>(begin.height()));
    info.end = Rect(static_cast<float>(end.x()), static_cast<float>(end.y()), static_cast<float>(end.width()),
                    static_cast<float>(end.height()));
    info.duration = static_cast<float>(duration);

    IMEDispatcher* dispatcher = IMEDispatcher::getInstance();
    const std::string& name = notification.name;
    if (name == phone::Keyboard::kWillShowNotification) {
        _keyboardShowNotification = notification;
        dispatcher->dispatchKeyboardWillShow(info);
    } else if (name == phone::Keyboard::kDidShowNotification) {
        dispatcher->dispatchKeyboardDidShow(info);
        _caretRect = end;
        _caretRect.origin.y = viewHeight - (_caretRect.y() + _caretRect.height() + kSmallSystemFontSize);
        _caretRect.size.height = 0;
        _isKeyboardShown = true;
    } else if (name == phone::Keyboard::kWillHideNotification) {
        dispatcher->dispatchKeyboardWillHide(info);
    } else if (name == phone::Keyboard::kDidHideNotification) {
        _caretRect = phone::Rect();
        dispatcher->dispatchKeyboardDidHide(info);
        _isKeyboardShown = false;
    }
}

void QLEAGLView::doAnimationWhenKeyboardMoveWithDuration(float duration, float distance) {
    GLView* view = glView();
    const float scaleY = view ? view->getScaleY() : 1.0f;
    const float shift = std::max(distance, 0.0f) * scaleY / static_cast<float>(_contentScaleFactor);
    const phone::Rect target(_originalRect.x(), _originalRect.y() - shift, _originalRect.width(),
                             _originalRect.height());
    phone::animateWithDuration(duration, 0, phone::AnimationOptionBeginFromCurrentState,
                               [this, target] { setFrame(target); });
}

void QLEAGLView::doAnimationWhenAnotherEditBeClicked() {
    if (_keyboardShowNotification) phone::NotificationCenter::defaultCenter().post(*_keyboardShowNotification);
}

void QLEAGLView::handleTouchesAfterKeyboardShow() {
    for (const auto& subview : subviews()) {
        const bool textInput = dynamic_cast<phone::TextField*>(subview.get()) != nullptr ||
                               dynamic_cast<phone::TextView*>(subview.get()) != nullptr;
        if (textInput && subview->isFirstResponder()) {
            subview->resignFirstResponder();
            return;
        }
    }
}

NS_QL_END
