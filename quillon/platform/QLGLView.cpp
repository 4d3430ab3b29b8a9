/*
 * Converts between design points and surface pixels, and turns raw platform touches into engine
 * touch events. A screen size, a design size and a policy give two scales and a centred viewport
 * rectangle, which the viewport, scissor and touch code then apply in one direction or the other.
 * Touch state is file-wide rather than per view: a begin claims a slot and creates a Touch, moves
 * find it again through the platform identity, and an end or cancel frees the slot and drops the
 * Touch once the event has been dispatched.
 */
#include "quillon/platform/QLGLView.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <new>
#include <vector>

#include "quillon/2d/QLCamera.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLEventTouch.h"
#include "quillon/base/QLTouch.h"
#include "quillon/renderer/QLFrameBuffer.h"

#include <map>

NS_QL_BEGIN

// RGB565 colour, 16-bit depth, no stencil until the game asks for more.
GLContextAttrs GLView::_glContextAttrs = {5, 6, 5, 0, 16, 0};

namespace {
// Live touches, shared by every view: platform identity -> slot, the slots and their mask.
std::map<intptr_t, int>& touchIdMap() {
    static std::map<intptr_t, int> map;
    return map;
}
// An entry is non-null from the touch's begin to its end or cancel; the pointer holds the
// reference obtained from new.
Touch* g_touches[EventTouch::MAX_TOUCHES] = {nullptr};
unsigned int g_indexBitsUsed = 0;

// Claims the lowest free slot as well as finding it, so a caller that fails afterwards must give
// the bit back. With slots 0 and 2 taken (mask 5) it returns 1 and leaves mask 7; -1 means every
// slot is in use.
int getUnUsedIndex() {
    for (int i = 0; i < EventTouch::MAX_TOUCHES; i++) {
        if (!(g_indexBitsUsed & (1u << i))) {
            g_indexBitsUsed |= 1u << i;
            return i;
        }
    }
    return -1;
}

void removeUsedIndexBit(int index) {
    if (index < 0 || index >= EventTouch::MAX_TOUCHES) return;
    g_indexBitsUsed &= ~(1u << index);
}

// Without a Director or dispatcher the event is dropped, but the callers' slot bookkeeping has
// already been done. The event lives on the caller's stack, so it is valid just for the duration
// of this call.
void dispatch(EventTouch& event) {
    Director* director = Director::getInstanceIfExists();
    if (EventDispatcher* dispatcher = director ? director->getEventDispatcher() : nullptr)
        dispatcher->dispatchEvent(&event);
}
}  // namespace

GLView::GLView() {}
GLView::~GLView() {}

void GLView::setGLContextAttrs(GLContextAttrs& glContextAttrs) { _glContextAttrs = glContextAttrs; }

// The scales and viewport keep their old values until setDesignResolutionSize runs, which also
// replaces the design size stored here.
void GLView::setFrameSize(float width, float height) { _designResolutionSize = _screenSize = Size(width, height); }

// Example: a 1200x600 screen with an 800x600 design gives raw scales 1.5 and 1. COVER takes 1.5,
// so the viewport is 1200x900 at (0, -150); CONTAIN takes 1, giving 800x600 at (200, 0);
// KEEP_HEIGHT widens the design to 1200; KEEP_WIDTH lowers its height to 400.
void GLView::updateDesignResolutionSize() {
    // Guards the divisions below; a size that is not positive leaves the previous scales and
    // viewport in place.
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
            // Rounding up keeps the design at least as wide as the screen: 1001 pixels at scale
            // 1.5 become 668 points, a viewport 1002 wide starting at -0.5.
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
    // The Director draws in design points: its window size and projection follow this view.
    Director* director = Director::getInstanceIfExists();
    // A view that is not the Director's current one updates just its own numbers.
    if (director && director->getOpenGLView() == this) director->setWinSizeInPoints(_designResolutionSize);
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy) {
    QLASSERT(resolutionPolicy != ResolutionPolicy::UNKNOWN, "should set resolutionPolicy");
    if (resolutionPolicy == ResolutionPolicy::UNKNOWN) return;
    if (width == 0.0f || height == 0.0f) return;
    _designResolutionSize = Size(width, height);
    _resolutionPolicy = resolutionPolicy;
    updateDesignResolutionSize();
}

// Under COVER part of the design falls off the screen, so the visible part is the screen size in
// points: 1200x600 at scale 1.5 shows 800x400.
Size GLView::getVisibleSize() const {
    if (_resolutionPolicy == ResolutionPolicy::COVER)
        return Size(_screenSize.width / _scaleX, _screenSize.height / _scaleY);
    return _designResolutionSize;
}

// Half of the cropped excess on each axis: a 600-point design height with 400 visible starts at
// 100.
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
    Camera::setDefaultViewport(experimental::Viewport(x * _scaleX + _viewPortRect.origin.x,
                                                      y * _scaleY + _viewPortRect.origin.y, w * _scaleX, h * _scaleY));
}

void GLView::setScissorInPoints(float x, float y, float w, float h) {
    // The casts drop fractions of a pixel, so getScissorRect may return slightly different values
    // from those set here.
    glScissor(static_cast<GLint>(x * _scaleX + _viewPortRect.origin.x),
              static_cast<GLint>(y * _scaleY + _viewPortRect.origin.y), static_cast<GLsizei>(w * _scaleX),
              static_cast<GLsizei>(h * _scaleY));
}

bool GLView::isScissorEnabled() { return glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE; }

// Reads the box back from GL, in the order x, y, width, height, and inverts the conversion of
// setScissorInPoints.
Rect GLView::getScissorRect() const {
    GLfloat params[4];
    glGetFloatv(GL_SCISSOR_BOX, params);
    return Rect((params[0] - _viewPortRect.origin.x) / _scaleX, (params[1] - _viewPortRect.origin.y) / _scaleY,
                params[2] / _scaleX, params[3] / _scaleY);
}

void GLView::handleTouchesBegin(int num, intptr_t ids[], float xs[], float ys[]) {
    EventTouch touchEvent;
    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i) {
        const intptr_t id = ids[i];
        // An identity that is already tracked keeps its slot and Touch; a repeated begin is
        // ignored.
        if (touchIdMap().count(id)) continue;
        const int unusedIndex = getUnUsedIndex();
        if (unusedIndex == -1) {
            log("The touches is more than MAX_TOUCHES, unusedIndex = %d", unusedIndex);
            // The touch gets no map entry, so its later moves and end are logged and skipped.
            continue;
        }
        Touch* touch = g_touches[unusedIndex] = new (std::nothrow) Touch();
        if (!touch) {
            removeUsedIndexBit(unusedIndex);
            continue;
        }
        // Pixels to points: with the viewport at (0, -150) and scale 1.5, pixel (300, 150) becomes
        // (200, 200).
        touch->setTouchInfo(unusedIndex, (xs[i] - _viewPortRect.origin.x) / _scaleX,
                            (ys[i] - _viewPortRect.origin.y) / _scaleY);
        touchIdMap().emplace(id, unusedIndex);
        touches.push_back(touch);
    }
    if (touches.empty()) {
        log("touchesBegan: size = 0");
        return;
    }
    touchEvent.setTouches(touches);
    touchEvent.setEventCode(EventTouch::EventCode::BEGAN);
    dispatch(touchEvent);
}

void GLView::handleTouchesMove(int num, intptr_t ids[], float xs[], float ys[]) {
    // Null arrays make force and maximum force 0 for each touch.
    handleTouchesMoveWithForce(num, ids, xs, ys, nullptr, nullptr);
}

void GLView::handleTouchesMoveWithForce(int num, intptr_t ids[], float xs[], float ys[], float fs[], float ms[]) {
    EventTouch touchEvent;
    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i) {
        const intptr_t id = ids[i];
        const float force = fs ? fs[i] : 0.0f;
        const float maxForce = ms ? ms[i] : 0.0f;
        auto it = touchIdMap().find(id);
        if (it == touchIdMap().end()) {
            log("if the index doesn't exist, it is an error");
            continue;
        }
        Touch* touch = g_touches[it->second];
        if (!touch) {
            log("Moving touches with id: %ld error", static_cast<long>(id));
            return;
        }
        touch->setTouchInfo(it->second, (xs[i] - _viewPortRect.origin.x) / _scaleX,
                            (ys[i] - _viewPortRect.origin.y) / _scaleY, force, maxForce);
        touches.push_back(touch);
    }
    if (touches.empty()) {
        log("touchesMoved: size = 0");
        return;
    }
    touchEvent.setTouches(touches);
    touchEvent.setEventCode(EventTouch::EventCode::MOVED);
    dispatch(touchEvent);
}

void GLView::handleTouchesOfEndOrCancel(int eventCode, int num, intptr_t ids[], float xs[], float ys[]) {
    EventTouch touchEvent;
    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i) {
        const intptr_t id = ids[i];
        auto it = touchIdMap().find(id);
        if (it == touchIdMap().end()) {
            log("if the index doesn't exist, it is an error");
            continue;
        }
        const int index = it->second;
        Touch* touch = g_touches[index];
        if (!touch) {
            log("Ending touches with id: %ld error", static_cast<long>(id));
            return;
        }
        touch->setTouchInfo(index, (xs[i] - _viewPortRect.origin.x) / _scaleX,
                            (ys[i] - _viewPortRect.origin.y) / _scaleY);
        touches.push_back(touch);
        // The slot is freed before dispatch, so a touch that begins while listeners run can
        // already reuse it; the local list keeps the ended Touch reachable.
        g_touches[index] = nullptr;
        removeUsedIndexBit(index);
        touchIdMap().erase(it);
    }
    if (touches.empty()) {
        log("touchesEnded or touchesCancel: size = 0");
        return;
    }
    touchEvent.setTouches(touches);
    touchEvent.setEventCode(static_cast<EventTouch::EventCode>(eventCode));
    dispatch(touchEvent);
    // Drops the reference taken at begin; it must follow the dispatch, because listeners receive
    // these same pointers.
    for (Touch* touch : touches) touch->release();
}

void GLView::handleTouchesEnd(int num, intptr_t ids[], float xs[], float ys[]) {
    handleTouchesOfEndOrCancel(static_cast<int>(EventTouch::EventCode::ENDED), num, ids, xs, ys);
}

void GLView::handleTouchesCancel(int num, intptr_t ids[], float xs[], float ys[]) {
    handleTouchesOfEndOrCancel(static_cast<int>(EventTouch::EventCode::CANCELLED), num, ids, xs, ys);
}

NS_QL_END
