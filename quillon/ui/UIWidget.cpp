/*
 * Gives interface nodes their shared behaviour: size and position, bright and pressed looks,
 * touches, focus and cloning. Size changes go through setContentSize, whose onSizeChanged hook
 * lets child widgets recompute their own size and position, while subclasses fit their renderers
 * later in adaptRenderers, just before drawing. A touch passes from the listener to onTouchBegan,
 * onTouchMoved, onTouchEnded or onTouchCancelled, then up through the parent widgets and out to
 * the user callbacks. One static pointer records the focused widget for the whole program. With a
 * layout component in use, percent values are handed to it instead of being worked out here.
 */
#include "quillon/ui/UIWidget.h"

#include "quillon/2d/QLCamera.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLEventFocus.h"
#include "quillon/base/QLEventListenerTouch.h"
#include "quillon/base/QLMacros.h"
#include "quillon/base/QLTouch.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/ui/UILayout.h"
#include "quillon/ui/UILayoutComponent.h"
#include "quillon/ui/UIScale9Sprite.h"

namespace quillon::ui {

namespace {
// A fraction of a reference length; 0 when the reference is not positive.
float widgetFractionOf(float value, float reference) { return reference > 0 ? value / reference : 0.0f; }

// Keeps the widget alive while a user callback runs (it may remove the widget from the scene).
struct WidgetCallbackGuard {
    // Each guard pairs one retain with one release at the end of the scope, including on an early
    // return.
    explicit WidgetCallbackGuard(Widget* w) : widget(w) { widget->retain(); }
    ~WidgetCallbackGuard() { widget->release(); }
    WidgetCallbackGuard(const WidgetCallbackGuard&) = delete;
    WidgetCallbackGuard& operator=(const WidgetCallbackGuard&) = delete;
    Widget* widget;
};
}  // namespace

// Shared by all widgets and not retained, which is why the destructor has to clear it.
Widget* Widget::_focusedWidget = nullptr;

Widget::Widget() = default;

Widget::~Widget() {
    // The touch listener's functions capture this, so the listener has to be removed before the
    // object goes.
    setTouchEnabled(false);
    if (_focusedWidget == this) _focusedWidget = nullptr;
}

Widget* Widget::create() { return createAutoreleased<Widget>(); }

bool Widget::init() {
    if (!ProtectedNode::init()) return false;
    // The renderer must exist before the calls below: setBright runs the press-state hooks, and
    // ignoreContentAdaptWithSize may ask for the renderer's size.
    initRenderer();
    setBright(true);
    // The default handler updates the focus flags through handleFocusChange. Code that replaces
    // onFocusChanged takes over that job for this widget.
    onFocusChanged = [this](Widget* lost, Widget* gained) { handleFocusChange(lost, gained); };
    onNextFocusedWidget = nullptr;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    ignoreContentAdaptWithSize(true);
    return true;
}

std::string Widget::getDescription() const { return "Widget"; }

// --- size and position ---

Size Widget::parentReferenceSize() const {
    const Node* parent = getParent();
    return parent ? parent->getContentSize() : Size::ZERO;
}

void Widget::setContentSize(const Size& contentSize) {
    // An equal size ends here, so onSizeChanged does not run and the custom size stays as it was.
    // This also stops the pass down through children whose size is settled.
    if (contentSize.equals(_contentSize)) return;
    ProtectedNode::setContentSize(contentSize);
    // The requested size is kept as the custom size even when the next step replaces the actual
    // one. A request for 200 by 50 on a widget that follows a 120 by 30 renderer leaves
    // _customSize at 200 by 50 and the content size at 120 by 30.
    _customSize = contentSize;
    if (!_unifySize && _ignoreSize) ProtectedNode::setContentSize(getVirtualRendererSize());
    if (!_usingLayoutComponent && _running) {
        const Size reference = parentReferenceSize();
        // Keeps the percent in step with a size set directly: 100 wide in a parent 400 wide gives
        // 0.25. A missing or empty parent gives 0.
        _sizePercent = Vec2(widgetFractionOf(_customSize.width, reference.width),
                            widgetFractionOf(_customSize.height, reference.height));
    }
    onSizeChanged();
}

void Widget::onSizeChanged() {
    if (_usingLayoutComponent) return;
    // Children that are not widgets are passed over. Each widget child may change size in turn and
    // so reach its own children through this same hook.
    for (Node* child : getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) widget->updateSizeAndPosition();
    }
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    // In unified mode the flag is left alone and the custom size is applied again.
    if (_unifySize) {
        setContentSize(_customSize);
        return;
    }
    if (_ignoreSize == ignore) return;
    _ignoreSize = ignore;
    if (_ignoreSize) {
        setContentSize(getVirtualRendererSize());
    } else {
        setContentSize(_customSize);
    }
}

void Widget::updateContentSizeWithTextureSize(const Size& size) {
    if (_unifySize || _ignoreSize) {
        setContentSize(size);
    } else {
        // With a custom size, a new texture does not resize the widget. The call often ends at the
        // equality test in setContentSize, so subclasses mark their renderers dirty themselves.
        setContentSize(_customSize);
    }
}

void Widget::switchIgnoreSizeForScale9(bool scale9Enabled, bool& remembered) {
    if (scale9Enabled) {
        // Read before the call below changes the flag. The caller should pass true just when
        // switching over, since a second call would remember the false set by the first.
        const bool ignoreBefore = _ignoreSize;
        ignoreContentAdaptWithSize(false);
        remembered = ignoreBefore;
    } else {
        ignoreContentAdaptWithSize(remembered);
    }
}

void Widget::loadTextureIntoRenderer(Scale9Sprite* renderer, const std::string& name, TextureResType type) {
    switch (type) {
        case TextureResType::LOCAL: renderer->initWithFile(name); break;
        case TextureResType::PLIST: renderer->initWithSpriteFrameName(name); break;
        default: break;
    }
}

bool Widget::scaleRendererToSize(Node* renderer, const Size& size, const Size& imageSize) {
    // An image without a positive width and height would mean dividing by zero, so scale 1 is used
    // and false tells the caller that nothing was fitted.
    if (imageSize.width <= 0 || imageSize.height <= 0) {
        renderer->setScale(1.0f);
        return false;
    }
    // The axes are scaled separately: a 100 by 50 image in a 200 by 25 widget gets scales 2 and
    // 0.5, so its proportions may change.
    renderer->setScaleX(size.width / imageSize.width);
    renderer->setScaleY(size.height / imageSize.height);
    return true;
}

bool Widget::fitRendererCentred(Node* renderer, const Size& imageSize) {
    // A widget that follows its renderer needs no scaling. When the image has no usable size, the
    // function returns before moving the renderer.
    if (_ignoreSize) renderer->setScale(1.0f);
    else if (!scaleRendererToSize(renderer, _contentSize, imageSize)) return false;
    renderer->setPosition(Vec2(_contentSize.width / 2.0f, _contentSize.height / 2.0f));
    return true;
}

void Widget::setSizeType(SizeType type) {
    _sizeType = type;
    if (_usingLayoutComponent) getOrCreateLayoutComponent()->setUsingPercentContentSize(type == SizeType::PERCENT);
}

void Widget::setSizePercent(const Vec2& percent) {
    if (_usingLayoutComponent) {
        LayoutComponent* component = getOrCreateLayoutComponent();
        component->setUsingPercentContentSize(true);
        component->setPercentContentSize(percent);
        component->refreshLayout();
        return;
    }
    _sizePercent = percent;
    // Without a running scene the parent's size is not consulted, and the last custom size stands
    // in for the result.
    Size candidate = _customSize;
    if (_running) {
        const Size reference = parentReferenceSize();
        // In a 400 by 300 parent, a percent of (0.5, 0.25) gives 200 by 75.
        candidate = Size(reference.width * percent.x, reference.height * percent.y);
    }
    if (_ignoreSize) {
        setContentSize(getVirtualRendererSize());
    } else {
        setContentSize(candidate);
    }
    // Stored again because setContentSize records whatever it was given, which for a widget that
    // follows its renderer is the renderer's size.
    _customSize = candidate;
}

void Widget::setPosition(const Vec2& pos) {
    if (!_usingLayoutComponent && _running) {
        // The percent is refreshed just under a widget parent; below a plain node the old value
        // stays. Both sides of the parent must be positive to divide by.
        if (Widget* parent = getWidgetParent()) {
            const Size& size = parent->getContentSize();
            if (size.width > 0 && size.height > 0) {
                _positionPercent = Vec2(pos.x / size.width, pos.y / size.height);
            } else {
                _positionPercent = Vec2::ZERO;
            }
        }
    }
    ProtectedNode::setPosition(pos);
}

void Widget::setPositionType(PositionType type) {
    _positionType = type;
    if (_usingLayoutComponent) {
        LayoutComponent* component = getOrCreateLayoutComponent();
        // Percent positioning is switched for both axes together, as PositionType has no setting
        // per axis.
        component->setPositionPercentXEnabled(type != PositionType::ABSOLUTE);
        component->setPositionPercentYEnabled(type != PositionType::ABSOLUTE);
    }
}

void Widget::setPositionPercent(const Vec2& percent) {
    if (_usingLayoutComponent) {
        LayoutComponent* component = getOrCreateLayoutComponent();
        component->setPositionPercentX(percent.x);
        component->setPositionPercentY(percent.y);
        component->refreshLayout();
        return;
    }
    _positionPercent = percent;
    if (_running) {
        if (Widget* parent = getWidgetParent()) {
            const Size& size = parent->getContentSize();
            // At (0.5, 0.25) in a 400 by 200 parent the position becomes (200, 50). Before the
            // widget runs, just the fraction is kept, and updateSizeAndPosition applies it on
            // entry.
            setPosition(Vec2(size.width * percent.x, size.height * percent.y));
        }
    }
}

const Vec2& Widget::getPositionPercent() {
    if (_usingLayoutComponent) {
        LayoutComponent* component = getOrCreateLayoutComponent();
        // The component holds the current values while it is in use, so the member is refreshed
        // from it before a reference is returned.
        _positionPercent = Vec2(component->getPositionPercentX(), component->getPositionPercentY());
    }
    return _positionPercent;
}

void Widget::updateSizeAndPosition() {
    updateSizeAndPosition(parentReferenceSize());
}

void Widget::updateSizeAndPosition(const Size& parentSize) {
    // Size comes before position. An absolute size keeps its length and has its percent worked out
    // again; a percent size does the reverse.
    switch (_sizeType) {
        case SizeType::ABSOLUTE:
            if (_ignoreSize) {
                setContentSize(getVirtualRendererSize());
            } else {
                setContentSize(_customSize);
            }
            _sizePercent = Vec2(widgetFractionOf(_customSize.width, parentSize.width),
                                widgetFractionOf(_customSize.height, parentSize.height));
            break;
        case SizeType::PERCENT: {
            const Size candidate(parentSize.width * _sizePercent.x, parentSize.height * _sizePercent.y);
            if (_ignoreSize) {
                setContentSize(getVirtualRendererSize());
            } else {
                setContentSize(candidate);
            }
            // Puts the computed size back as the custom size, since setContentSize has stored the
            // renderer's size there if the widget follows it.
            _customSize = candidate;
            break;
        }
    }
    Vec2 position = getPosition();
    // Works like the size: an absolute position keeps its coordinates and updates the fraction,
    // while a percent position is computed from the parent. A fraction of 0.5 in a parent 300 wide
    // gives x = 150.
    switch (_positionType) {
        case PositionType::ABSOLUTE:
            if (parentSize.width <= 0 || parentSize.height <= 0) {
                _positionPercent = Vec2::ZERO;
            } else {
                _positionPercent = Vec2(position.x / parentSize.width, position.y / parentSize.height);
            }
            break;
        case PositionType::PERCENT:
            position = Vec2(parentSize.width * _positionPercent.x, parentSize.height * _positionPercent.y);
            break;
    }
    setPosition(position);
}

LayoutComponent* Widget::getOrCreateLayoutComponent() {
    // The component is looked up by name and made on first need, so later calls return the same
    // one while it stays attached.
    if (auto* component = dynamic_cast<LayoutComponent*>(getComponent(LayoutComponent::COMPONENT_NAME))) {
        return component;
    }
    LayoutComponent* component = LayoutComponent::create();
    addComponent(component);
    return component;
}

// The anchor is a fraction of the size: at x = 100 with anchor 0.5 and width 60, the left edge is
// 70 and the right edge 130. Scale and rotation do not enter into it.
float Widget::getLeftEdge() const { return getPosition().x - getAnchorPoint().x * _contentSize.width; }
float Widget::getBottomEdge() const { return getPosition().y - getAnchorPoint().y * _contentSize.height; }
float Widget::getRightEdge() const { return getLeftEdge() + _contentSize.width; }
float Widget::getTopEdge() const { return getBottomEdge() + _contentSize.height; }

Widget* Widget::getWidgetParent() { return dynamic_cast<Widget*>(getParent()); }

// --- visual state ---

void Widget::setBright(bool bright) {
    _bright = bright;
    if (_bright) {
        // Cleared first, because setBrightStyle ignores a style that is already set and the normal
        // look would not come back after the disabled one.
        _brightStyle = BrightStyle::NONE;
        setBrightStyle(BrightStyle::NORMAL);
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::setBrightStyle(BrightStyle style) {
    if (_brightStyle == style) return;
    _brightStyle = style;
    switch (_brightStyle) {
        case BrightStyle::NORMAL: onPressStateChangedToNormal(); break;
        case BrightStyle::HIGHLIGHT: onPressStateChangedToPressed(); break;
        default: break;
    }
}

void Widget::setHighlighted(bool highlight) {
    if (highlight == _highlight) return;
    _highlight = highlight;
    if (_bright) {
        setBrightStyle(_highlight ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
    } else {
        // A widget that is not bright keeps its disabled look, whatever the highlight flag says.
        onPressStateChangedToDisabled();
    }
}

void Widget::setEnabled(bool enabled) {
    _enabled = enabled;
    setBright(enabled);
}

// --- flipping and scale ---

void Widget::setFlippedX(bool flippedX) {
    // Read before the flag changes, because getScaleX takes the sign from it. With a scale of 2,
    // flipping stores -2 in the node while getScaleX still returns 2.
    const float realScale = getScaleX();
    _flippedX = flippedX;
    setScaleX(realScale);
}

void Widget::setFlippedY(bool flippedY) {
    const float realScale = getScaleY();
    _flippedY = flippedY;
    setScaleY(realScale);
}

void Widget::setScaleX(float scaleX) { ProtectedNode::setScaleX(_flippedX ? -scaleX : scaleX); }
void Widget::setScaleY(float scaleY) { ProtectedNode::setScaleY(_flippedY ? -scaleY : scaleY); }

void Widget::setScale(float scale) {
    // Uses the widget's own setters, so the flips are kept; a direct call to the node's setScale
    // would drop their signs.
    setScaleX(scale);
    setScaleY(scale);
    setScaleZ(scale);
}

void Widget::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

float Widget::getScaleX() const {
    const float scale = ProtectedNode::getScaleX();
    return _flippedX ? -scale : scale;
}

float Widget::getScaleY() const {
    const float scale = ProtectedNode::getScaleY();
    return _flippedY ? -scale : scale;
}

float Widget::getScale() const {
    QLREPORT(getScaleX() == getScaleY(), "scaleX should be equal to scaleY.");
    return getScaleX();
}

// --- drawing and lifecycle ---

void Widget::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    // Fitting the renderers here means that several changes between two frames cost one pass. A
    // hidden widget returns above and keeps its pending work until it is shown.
    adaptRenderers();
    ProtectedNode::visit(renderer, parentTransform, parentFlags);
}

void Widget::onEnter() {
    // The parent may have changed size while this widget was out of the scene, so size and
    // position are worked out again on entry.
    if (!_usingLayoutComponent) updateSizeAndPosition();
    ProtectedNode::onEnter();
}

void Widget::onExit() {
    unscheduleUpdate();
    ProtectedNode::onExit();
}

GLProgramState* Widget::getNormalProgramState() const {
    return GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
}

GLProgramState* Widget::getGrayProgramState() const {
    return GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_UI_GRAY_SCALE);
}

void Widget::reapplyColorAndOpacity() {
    setColor(getColor());
    setOpacity(getOpacity());
}

// --- layout parameters ---

void Widget::setLayoutParameter(LayoutParameter* parameter) {
    if (!parameter) return;
    const int type = static_cast<int>(parameter->getLayoutType());
    // Parameters are kept by layout type, and the type set last is the one getLayoutParameter
    // returns.
    _layoutParameterDictionary.insert(type, parameter);
    _layoutParameterType = parameter->getLayoutType();
}

LayoutParameter* Widget::getLayoutParameter() const {
    return _layoutParameterDictionary.at(static_cast<int>(_layoutParameterType));
}

// --- touches ---

void Widget::setTouchEnabled(bool enabled) {
    // Ending here on an unchanged value prevents a second listener from being registered, or a
    // missing one from being removed.
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    if (_touchEnabled) {
        _touchListener = EventListenerTouchOneByOne::create();
        // The widget holds its own reference, so the pointer stays valid until the release in the
        // other branch.
        QL_SAFE_RETAIN(_touchListener);
        _touchListener->setSwallowTouches(true);
        _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        _touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        _touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        // Priority follows the scene graph, so the widget's place in the scene decides when it is
        // offered a touch.
        _eventDispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
    } else {
        _eventDispatcher->removeEventListener(_touchListener);
        QL_SAFE_RELEASE_NULL(_touchListener);
    }
}

bool Widget::isSwallowingTouches() const { return _touchListener && _touchListener->isSwallowTouches(); }

bool Widget::hitTest(const Vec2& pt, const Camera* camera, Vec3* p) const {
    const Rect rect(0, 0, _contentSize.width, _contentSize.height);
    return isScreenPointInRect(pt, camera, getWorldToNodeTransform(), rect, p);
}

bool Widget::isClippingParentContainsPoint(const Vec2& pt) {
    _affectByClipping = false;
    Layout* clippingParent = nullptr;
    for (Node* parent = getParent(); parent; parent = parent->getParent()) {
        // Stops at the nearest layout that clips; the layouts beyond it are reached by the
        // recursive call at the end.
        auto* layout = dynamic_cast<Layout*>(parent);
        if (layout && layout->isClippingEnabled()) {
            _affectByClipping = true;
            clippingParent = layout;
            break;
        }
    }
    if (!clippingParent) return true;
    const Camera* camera = Camera::getVisitingCamera();
    // Outside a camera's pass there is no visiting camera, so the one that registered the hit is
    // used.
    if (!camera) camera = _hittedByCamera;
    if (!clippingParent->hitTest(pt, camera, nullptr)) return false;
    // The point has to lie inside every clipping layout up the chain: inside an inner list but
    // outside the clipping panel around it gives false.
    return clippingParent->isClippingParentContainsPoint(pt);
}

bool Widget::isAncestorsVisible(Node* node) {
    if (!node) return true;
    // Starts at the parent, so the node's own visibility is left to the caller, as onTouchBegan
    // does with isVisible.
    for (Node* parent = node->getParent(); parent; parent = parent->getParent()) {
        if (!parent->isVisible()) return false;
    }
    return true;
}

Widget* Widget::getAncestorWidget(Node* node) {
    if (!node) return nullptr;
    for (Node* parent = node->getParent(); parent; parent = parent->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(parent)) return widget;
    }
    return nullptr;
}

bool Widget::isAncestorsEnabled() {
    // Moves from widget to widget, so plain nodes in between are skipped and do not break the
    // chain.
    for (Widget* ancestor = getAncestorWidget(this); ancestor; ancestor = getAncestorWidget(ancestor)) {
        if (!ancestor->isEnabled()) return false;
    }
    return true;
}

bool Widget::onTouchBegan(Touch* touch, Event* /*unusedEvent*/) {
    // Reset first, since subclasses read it after this call and must not see the previous touch's
    // result.
    _hitted = false;
    if (isVisible() && isEnabled() && isAncestorsEnabled() && isAncestorsVisible(this)) {
        _touchBeganPosition = touch->getLocation();
        const Camera* camera = Camera::getVisitingCamera();
        if (hitTest(_touchBeganPosition, camera, nullptr) && isClippingParentContainsPoint(_touchBeganPosition)) {
            // Kept for the rest of the touch, so later moves are tested through the same camera as
            // the first contact.
            _hittedByCamera = camera;
            _hitted = true;
        }
    }
    if (!_hitted) return false;
    setHighlighted(true);
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    pushDownEvent();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event* /*unusedEvent*/) {
    _touchMovePosition = touch->getLocation();
    // Sliding off the widget removes the highlight and sliding back restores it; onTouchEnded
    // relies on this to tell a click from a cancel.
    setHighlighted(hitTest(_touchMovePosition, _hittedByCamera, nullptr));
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::MOVED, this, touch);
    moveEvent();
}

void Widget::onTouchEnded(Touch* touch, Event* /*unusedEvent*/) {
    _touchEndPosition = touch->getLocation();
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::ENDED, this, touch);
    // Read after the parents have seen the event and before the flag is cleared. A parent that
    // removes the highlight while intercepting thus turns the release into a cancel.
    const bool wasHighlighted = _highlight;
    setHighlighted(false);
    if (wasHighlighted) {
        releaseUpEvent();
    } else {
        cancelUpEvent();
    }
}

void Widget::onTouchCancelled(Touch* /*touch*/, Event* /*unusedEvent*/) {
    setHighlighted(false);
    cancelUpEvent();
}

void Widget::propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    Widget* parent = getWidgetParent();
    if (!parent) return;
    // The parent did not take the hit itself, so it borrows the camera for this call and gives it
    // up afterwards.
    parent->_hittedByCamera = _hittedByCamera;
    parent->interceptTouchEvent(event, sender, touch);
    parent->_hittedByCamera = nullptr;
}

void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    // The default passes the event one widget further up with the original sender; the climb ends
    // at the first parent that is not a widget.
    propagateTouchEvent(event, sender, touch);
}

void Widget::pushDownEvent() {
    WidgetCallbackGuard guard(this);
    if (_touchEventCallback) _touchEventCallback(this, TouchEventType::BEGAN);
}

void Widget::moveEvent() {
    WidgetCallbackGuard guard(this);
    if (_touchEventCallback) _touchEventCallback(this, TouchEventType::MOVED);
}

void Widget::releaseUpEvent() {
    WidgetCallbackGuard guard(this);
    // Focus moves first, so both callbacks already see this widget as the focused one when the
    // default focus handler is in place. The click listener comes last.
    if (_focusEnabled) requestFocus();
    if (_touchEventCallback) _touchEventCallback(this, TouchEventType::ENDED);
    if (_clickEventListener) _clickEventListener(this);
}

void Widget::cancelUpEvent() {
    WidgetCallbackGuard guard(this);
    if (_touchEventCallback) _touchEventCallback(this, TouchEventType::CANCELED);
}

// --- focus ---

void Widget::setFocused(bool focus) {
    _focused = focus;
    if (focus) _focusedWidget = this;
}

void Widget::handleFocusChange(Widget* widgetLoseFocus, Widget* widgetGetFocus) {
    if (widgetLoseFocus) widgetLoseFocus->setFocused(false);
    if (widgetGetFocus) widgetGetFocus->setFocused(true);
}

void Widget::requestFocus() {
    if (this == _focusedWidget) return;
    dispatchFocusEvent(_focusedWidget, this);
}

void Widget::dispatchFocusEvent(Widget* widgetLoseFocus, Widget* widgetGetFocus) {
    // A named loser that does not hold the focus is replaced by the recorded focused widget, so
    // the right one is told.
    if (widgetLoseFocus && !widgetLoseFocus->isFocused()) widgetLoseFocus = _focusedWidget;
    if (widgetGetFocus == widgetLoseFocus) return;
    // Both handlers get the same pair. The default one then sets the same flags twice, which
    // changes nothing the second time.
    if (widgetGetFocus && widgetGetFocus->onFocusChanged) widgetGetFocus->onFocusChanged(widgetLoseFocus, widgetGetFocus);
    if (widgetLoseFocus && widgetLoseFocus->onFocusChanged) widgetLoseFocus->onFocusChanged(widgetLoseFocus, widgetGetFocus);
    EventFocus event(widgetLoseFocus, widgetGetFocus);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

Widget* Widget::findNextFocusedWidget(FocusDirection direction, Widget* current) {
    // The callback runs twice, first as a test and then for its result, so it should give the same
    // answer both times.
    if (onNextFocusedWidget && onNextFocusedWidget(direction)) {
        Widget* next = onNextFocusedWidget(direction);
        dispatchFocusEvent(this, next);
        return next;
    }
    auto* currentLayout = dynamic_cast<Layout*>(current);
    if (!isFocused() && !currentLayout) return current;
    if (auto* parentLayout = dynamic_cast<Layout*>(getParent())) {
        // The search climbs to the outermost layout of an unbroken chain of layout parents, which
        // then looks for the next widget itself.
        return parentLayout->findNextFocusedWidget(direction, current);
    }
    if (currentLayout) return currentLayout->findNextFocusedWidget(direction, current);
    return current;
}

// --- cloning ---

Widget* Widget::clone() {
    Widget* copy = createCloneInstance();
    if (!copy) return nullptr;
    // Properties are copied before children, so the child clones join a parent that already has
    // its size.
    copy->copyProperties(this);
    copy->copyClonedWidgetChildren(this);
    return copy;
}

Widget* Widget::createCloneInstance() { return Widget::create(); }

void Widget::copyClonedWidgetChildren(Widget* model) {
    for (Node* child : model->getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        // Children that are not widgets have no clone method here and are left out of the copy.
        if (!widget) continue;
        if (Widget* copy = widget->clone()) addChild(copy);
    }
}

void Widget::copyProperties(Widget* model) {
    setEnabled(model->isEnabled());
    // Visibility and the lines around it use setters; setBright follows setEnabled because that
    // one sets brightness too, and the model's own value must win.
    setVisible(model->isVisible());
    setBright(model->isBright());
    setTouchEnabled(model->isTouchEnabled());
    setLocalZOrder(model->getLocalZOrder());
    setTag(model->getTag());
    setName(model->getName());
    setActionTag(model->getActionTag());
    // Written directly, as ignoreContentAdaptWithSize would also resize the clone.
    _ignoreSize = model->_ignoreSize;
    setContentSize(model->_contentSize);
    // Set after setContentSize, which stores its argument as the custom size and would otherwise
    // leave the model's actual size there.
    _customSize = model->_customSize;
    _sizeType = model->getSizeType();
    _sizePercent = model->_sizePercent;
    _positionType = model->_positionType;
    _positionPercent = model->_positionPercent;
    setPosition(model->getPosition());
    setAnchorPoint(model->getAnchorPoint());
    setScaleX(model->getScaleX());
    setScaleY(model->getScaleY());
    setRotationSkewX(model->getRotationSkewX());
    setRotationSkewY(model->getRotationSkewY());
    setFlippedX(model->isFlippedX());
    setFlippedY(model->isFlippedY());
    setColor(model->getColor());
    setOpacity(model->getOpacity());
    _touchEventCallback = model->_touchEventCallback;
    _clickEventListener = model->_clickEventListener;
    _callbackName = model->_callbackName;
    _callbackType = model->_callbackType;
    _focused = model->_focused;
    _focusEnabled = model->_focusEnabled;
    _propagateTouchEvents = model->_propagateTouchEvents;
    // Comes after the size fields because the subclass setters call
    // updateContentSizeWithTextureSize, which chooses by _ignoreSize and _customSize.
    copySpecialProperties(model);
    for (auto& entry : model->_layoutParameterDictionary) {
        // Each parameter is cloned, so a later change to the copy's layout leaves the model's
        // alone.
        setLayoutParameter(entry.second->clone());
    }
}

}  // namespace quillon::ui
