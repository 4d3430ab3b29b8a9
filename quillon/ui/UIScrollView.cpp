#include "quillon/ui/UIScrollView.h"

#include <cmath>

#include "quillon/2d/QLTweenFunction.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/base/QLScriptSupport.h"
#include "quillon/base/QLTouch.h"
#include "quillon/base/QLUtils.h"
#include "quillon/platform/QLDevice.h"
#include "quillon/platform/QLGLView.h"
#include "quillon/ui/UIScrollViewBar.h"

namespace quillon::ui {

namespace {

const ObjectFactory::TypeEntry scrollViewTypeEntry("ScrollView", &ScrollView::createInstance);

constexpr float kScrollViewInertiaDistanceFactor = 0.7f;
constexpr float kScrollViewSpeedToTimeDivisor = 5.0f;
constexpr float kScrollViewBounceBackTime = 1.0f;
constexpr float kScrollViewBrakingFactor = 0.05f;

// Keeps the scroll view alive while its callbacks run.
struct ScrollViewCallbackGuard {
    explicit ScrollViewCallbackGuard(Ref* r) : ref(r) { ref->retain(); }
    ~ScrollViewCallbackGuard() { ref->release(); }
    ScrollViewCallbackGuard(const ScrollViewCallbackGuard&) = delete;
    ScrollViewCallbackGuard& operator=(const ScrollViewCallbackGuard&) = delete;
    Ref* ref;
};

}  // namespace

ScrollView::ScrollView() {
    setTouchEnabled(true);
    _propagateTouchEvents = false;
}

ScrollView::~ScrollView() {
    _verticalScrollBar = nullptr;
    _horizontalScrollBar = nullptr;
}

ScrollView* ScrollView::create() { return createAutoreleased<ScrollView>(); }

Ref* ScrollView::createInstance() { return ScrollView::create(); }

std::string ScrollView::getDescription() const { return "ScrollView"; }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    setClippingEnabled(true);
    _innerContainer->setTouchEnabled(false);
    if (_scrollBarEnabled) initScrollBar();
    return true;
}

void ScrollView::initRenderer() {
    Layout::initRenderer();
    _innerContainer = Layout::create();
    _innerContainer->setColor(Color3B(255, 255, 255));
    _innerContainer->setOpacity(255);
    _innerContainer->setCascadeColorEnabled(true);
    _innerContainer->setCascadeOpacityEnabled(true);
    addProtectedChild(_innerContainer, 1, 1);
}

void ScrollView::onEnter() {
    if (_scriptKind == 2 && ScriptEngineManager::sendNodeEventToScriptExtended(this, 0)) return;
    Layout::onEnter();
    scheduleUpdate();
}

// --- inner container ---

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    _topBoundary = _contentSize.height;
    _rightBoundary = _contentSize.width;
    Size inner = _innerContainer->getContentSize();
    _innerContainer->setContentSize(Size(std::max(inner.width, _contentSize.width),
                                         std::max(inner.height, _contentSize.height)));
    setInnerContainerPosition(Vec2(0, _contentSize.height - _innerContainer->getContentSize().height));
}

void ScrollView::setInnerContainerSize(const Size& size) {
    float innerWidth = size.width;
    float innerHeight = size.height;
    if (innerWidth < _contentSize.width) {
        log("Inner width <= scrollview width, it will be force sized!");
        innerWidth = _contentSize.width;
    }
    if (innerHeight < _contentSize.height) {
        log("Inner height <= scrollview height, it will be force sized!");
        innerHeight = _contentSize.height;
    }
    _innerContainer->setContentSize(Size(innerWidth, innerHeight));

    // The content shows its top-left corner after a new size.
    Vec2 pos = _innerContainer->getPosition();
    const Vec2& anchor = _innerContainer->getAnchorPoint();
    if (_innerContainer->getLeftEdge() != 0.0f) pos.x = anchor.x * innerWidth;
    if (_innerContainer->getTopEdge() != _contentSize.height) pos.y = _contentSize.height - (1.0f - anchor.y) * innerHeight;
    setInnerContainerPosition(pos);
    updateScrollBar(Vec2::ZERO);
}

const Size& ScrollView::getInnerContainerSize() const { return _innerContainer->getContentSize(); }

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    if (position.x == _innerContainer->getPosition().x && position.y == _innerContainer->getPosition().y) return;
    _innerContainer->setPosition(position);
    _outOfBoundaryAmountDirty = true;
    if (_bounceEnabled) {
        for (MoveDirection edge : {MoveDirection::TOP, MoveDirection::BOTTOM, MoveDirection::LEFT, MoveDirection::RIGHT})
            if (isOutOfBoundary(edge)) processScrollEvent(edge, true);
    }
    dispatchEvent(EventType::CONTAINER_MOVED);
}

const Vec2& ScrollView::getInnerContainerPosition() const { return _innerContainer->getPosition(); }

// --- children ---

void ScrollView::addChild(Node* child) { ScrollView::addChild(child, child->getLocalZOrder(), child->getTag()); }

void ScrollView::addChild(Node* child, int localZOrder) { ScrollView::addChild(child, localZOrder, child->getTag()); }

void ScrollView::addChild(Node* child, int localZOrder, int tag) { _innerContainer->addChild(child, localZOrder, tag); }

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    _innerContainer->addChild(child, localZOrder, name);
}

void ScrollView::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { _innerContainer->removeAllChildrenWithCleanup(cleanup); }

void ScrollView::removeChild(Node* child, bool cleanup) { _innerContainer->removeChild(child, cleanup); }

Vector<Node*>& ScrollView::getChildren() { return _innerContainer->getChildren(); }

const Vector<Node*>& ScrollView::getChildren() const { return _innerContainer->getChildren(); }

ssize_t ScrollView::getChildrenCount() const { return _innerContainer->getChildrenCount(); }

Node* ScrollView::getChildByTag(int tag) const { return _innerContainer->getChildByTag(tag); }

Node* ScrollView::getChildByName(const std::string& name) const { return _innerContainer->getChildByName(name); }

void ScrollView::setLayoutType(Type type) { _innerContainer->setLayoutType(type); }

Layout::Type ScrollView::getLayoutType() const { return _innerContainer->getLayoutType(); }

void ScrollView::doLayout() {
    if (!_doLayoutDirty) return;
    _doLayoutDirty = false;
}

Widget* ScrollView::findNextFocusedWidget(FocusDirection direction, Widget* current) {
    if (getLayoutType() == Type::VERTICAL || getLayoutType() == Type::HORIZONTAL)
        return _innerContainer->findNextFocusedWidget(direction, current);
    return Widget::findNextFocusedWidget(direction, current);
}

void ScrollView::setDirection(Direction dir) {
    _direction = dir;
    if (_scrollBarEnabled) {
        removeScrollBar();
        initScrollBar();
    }
}

// --- boundaries ---

Vec2 ScrollView::getHowMuchOutOfBoundary(const Vec2& addition) {
    if (addition.x == 0 && addition.y == 0 && !_outOfBoundaryAmountDirty) return _outOfBoundaryAmount;
    Vec2 result;
    if (_innerContainer->getLeftEdge() + addition.x > _leftBoundary)
        result.x = _leftBoundary - (_innerContainer->getLeftEdge() + addition.x);
    else if (_innerContainer->getRightEdge() + addition.x < _rightBoundary)
        result.x = _rightBoundary - (_innerContainer->getRightEdge() + addition.x);
    if (_innerContainer->getTopEdge() + addition.y < _topBoundary)
        result.y = _topBoundary - (_innerContainer->getTopEdge() + addition.y);
    else if (_innerContainer->getBottomEdge() + addition.y > _bottomBoundary)
        result.y = _bottomBoundary - (_innerContainer->getBottomEdge() + addition.y);
    if (addition.x == 0 && addition.y == 0) {
        _outOfBoundaryAmount = result;
        _outOfBoundaryAmountDirty = false;
    }
    return result;
}

bool ScrollView::isOutOfBoundary(MoveDirection dir) {
    Vec2 amount = getHowMuchOutOfBoundary();
    switch (dir) {
        case MoveDirection::TOP: return amount.y > 0;
        case MoveDirection::BOTTOM: return amount.y < 0;
        case MoveDirection::LEFT: return amount.x < 0;
        case MoveDirection::RIGHT: return amount.x > 0;
    }
    return false;
}

bool ScrollView::isOutOfBoundary() {
    Vec2 amount = getHowMuchOutOfBoundary();
    return amount.x != 0 || amount.y != 0;
}

Vec2 ScrollView::flattenVectorByDirection(const Vec2& vector) {
    Vec2 result = vector;
    if (_direction == Direction::VERTICAL) result.x = 0;
    else if (_direction == Direction::HORIZONTAL) result.y = 0;
    return result;
}

// --- moving ---

void ScrollView::moveInnerContainer(const Vec2& deltaMove, bool canStartBounceBack) {
    Vec2 adjusted = flattenVectorByDirection(deltaMove);
    setInnerContainerPosition(getInnerContainerPosition() + adjusted);
    updateScrollBar(getHowMuchOutOfBoundary());
    if (_bounceEnabled && canStartBounceBack) startBounceBackIfNeeded();
}

void ScrollView::scrollChildren(const Vec2& deltaMove) {
    Vec2 real = deltaMove;
    if (_bounceEnabled) {
        // Beyond an edge the content follows the finger at half speed.
        Vec2 out = getHowMuchOutOfBoundary();
        if (out.x != 0) real.x *= 0.5f;
        if (out.y != 0) real.y *= 0.5f;
    } else {
        real += getHowMuchOutOfBoundary(real);
    }
    bool scrolledToBottom = false, scrolledToTop = false, scrolledToLeft = false, scrolledToRight = false;
    if (real.y > 0 && _innerContainer->getBottomEdge() + real.y >= _bottomBoundary) scrolledToBottom = true;
    else if (real.y < 0 && _innerContainer->getTopEdge() + real.y <= _topBoundary) scrolledToTop = true;
    if (real.x < 0 && _innerContainer->getRightEdge() + real.x <= _rightBoundary) scrolledToRight = true;
    else if (real.x > 0 && _innerContainer->getLeftEdge() + real.x >= _leftBoundary) scrolledToLeft = true;

    moveInnerContainer(real, false);

    if (real.x != 0 || real.y != 0) processScrollingEvent();
    if (scrolledToBottom) processScrollEvent(MoveDirection::BOTTOM, false);
    if (scrolledToTop) processScrollEvent(MoveDirection::TOP, false);
    if (scrolledToLeft) processScrollEvent(MoveDirection::LEFT, false);
    if (scrolledToRight) processScrollEvent(MoveDirection::RIGHT, false);
}

// --- automatic scrolling ---

float ScrollView::calculateAutoScrollTimeByInitialSpeed(float initialSpeed) {
    return std::sqrt(std::sqrt(initialSpeed / kScrollViewSpeedToTimeDivisor));
}

void ScrollView::startInertiaScroll(const Vec2& touchMoveVelocity) {
    startAttenuatingAutoScroll(touchMoveVelocity * kScrollViewInertiaDistanceFactor, touchMoveVelocity);
}

bool ScrollView::startBounceBackIfNeeded() {
    if (!_bounceEnabled) return false;
    Vec2 bounceBackAmount = getHowMuchOutOfBoundary();
    if (bounceBackAmount.x == 0 && bounceBackAmount.y == 0) return false;
    startAutoScroll(bounceBackAmount, kScrollViewBounceBackTime, true);
    return true;
}

void ScrollView::startAutoScrollToDestination(const Vec2& destination, float timeInSec, bool attenuated) {
    startAutoScroll(destination - getInnerContainerPosition(), timeInSec, attenuated);
}

void ScrollView::startAttenuatingAutoScroll(const Vec2& deltaMove, const Vec2& initialVelocity) {
    float time = calculateAutoScrollTimeByInitialSpeed(initialVelocity.length());
    startAutoScroll(deltaMove, time, true);
}

void ScrollView::startAutoScroll(const Vec2& deltaMove, float timeInSec, bool attenuated) {
    Vec2 adjusted = flattenVectorByDirection(deltaMove);
    _autoScrolling = true;
    _autoScrollTargetDelta = adjusted;
    _autoScrollAttenuate = attenuated;
    _autoScrollStartPosition = getInnerContainerPosition();
    _autoScrollTotalTime = timeInSec;
    _autoScrollAccumulatedTime = 0;
    _autoScrollBraking = false;
    _autoScrollBrakingStartPosition = Vec2::ZERO;

    Vec2 current = getHowMuchOutOfBoundary();
    if (current.x != 0 || current.y != 0) {
        _autoScrollCurrentlyOutOfBoundary = true;
        Vec2 after = getHowMuchOutOfBoundary(adjusted);
        // Starting beyond an edge and ending beyond the same one: brake from the start.
        if (current.x * after.x > 0 || current.y * after.y > 0) _autoScrollBraking = true;
    }
}

bool ScrollView::isNecessaryAutoScrollBrake() {
    if (_autoScrollBraking) return true;
    if (isOutOfBoundary()) {
        if (!_autoScrollCurrentlyOutOfBoundary) {
            _autoScrollCurrentlyOutOfBoundary = true;
            _autoScrollBraking = true;
            _autoScrollBrakingStartPosition = getInnerContainerPosition();
            return true;
        }
    } else {
        _autoScrollCurrentlyOutOfBoundary = false;
    }
    return false;
}

void ScrollView::processAutoScrolling(float deltaTime) {
    float brakingFactor = isNecessaryAutoScrollBrake() ? kScrollViewBrakingFactor : 1.0f;
    _autoScrollAccumulatedTime += deltaTime * (1.0f / brakingFactor);
    float percentage = _autoScrollTotalTime > 0 ? std::min(1.0f, _autoScrollAccumulatedTime / _autoScrollTotalTime) : 1.0f;
    if (_autoScrollAttenuate) percentage = tweenfunc::quintEaseOut(percentage);

    Vec2 newPosition = _autoScrollStartPosition + _autoScrollTargetDelta * percentage;
    bool reachedEnd = percentage == 1.0f;
    if (_bounceEnabled) {
        newPosition = _autoScrollBrakingStartPosition + (newPosition - _autoScrollBrakingStartPosition) * brakingFactor;
    } else {
        Vec2 moveDelta = newPosition - getInnerContainerPosition();
        Vec2 outOfBoundary = getHowMuchOutOfBoundary(moveDelta);
        if (outOfBoundary.x != 0 || outOfBoundary.y != 0) {
            newPosition += outOfBoundary;
            reachedEnd = true;
        }
    }
    if (reachedEnd) _autoScrolling = false;
    moveInnerContainer(newPosition - getInnerContainerPosition(), reachedEnd);
}

void ScrollView::update(float dt) {
    _schedulerTime += dt;
    if (_autoScrolling) processAutoScrolling(dt);
}

int64_t ScrollView::getSchedulerTimeInMilliseconds() const {
    return static_cast<int64_t>(_schedulerTime * 1000.0);
}

// --- jumps ---

void ScrollView::jumpToDestination(const Vec2& des) {
    _autoScrolling = false;
    moveInnerContainer(des - getInnerContainerPosition(), true);
}

void ScrollView::jumpToBottom() { jumpToDestination(Vec2(_innerContainer->getPosition().x, 0)); }

void ScrollView::jumpToTop() {
    jumpToDestination(Vec2(_innerContainer->getPosition().x, _contentSize.height - _innerContainer->getContentSize().height));
}

void ScrollView::jumpToLeft() { jumpToDestination(Vec2(0, _innerContainer->getPosition().y)); }

void ScrollView::jumpToRight() {
    jumpToDestination(Vec2(_contentSize.width - _innerContainer->getContentSize().width, _innerContainer->getPosition().y));
}

void ScrollView::jumpToTopLeft() {
    if (_direction != Direction::BOTH) {
        log("Scroll direction is not both!");
        return;
    }
    jumpToDestination(Vec2(0, _contentSize.height - _innerContainer->getContentSize().height));
}

void ScrollView::jumpToTopRight() {
    if (_direction != Direction::BOTH) {
        log("Scroll direction is not both!");
        return;
    }
    jumpToDestination(Vec2(_contentSize.width - _innerContainer->getContentSize().width,
                           _contentSize.height - _innerContainer->getContentSize().height));
}

void ScrollView::jumpToBottomLeft() {
    if (_direction != Direction::BOTH) {
        log("Scroll direction is not both!");
        return;
    }
    jumpToDestination(Vec2::ZERO);
}

void ScrollView::jumpToBottomRight() {
    if (_direction != Direction::BOTH) {
        log("Scroll direction is not both!");
        return;
    }
    jumpToDestination(Vec2(_contentSize.width - _innerContainer->getContentSize().width, 0));
}

void ScrollView::jumpToPercentVertical(float percent) {
    float minY = _contentSize.height - _innerContainer->getContentSize().height;
    float h = -minY;
    jumpToDestination(Vec2(_innerContainer->getPosition().x, minY + percent * h / 100.0f));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    float w = _innerContainer->getContentSize().width - _contentSize.width;
    jumpToDestination(Vec2(-(percent * w / 100.0f), _innerContainer->getPosition().y));
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    if (_direction != Direction::BOTH) return;
    float minY = _contentSize.height - _innerContainer->getContentSize().height;
    float h = -minY;
    float w = _innerContainer->getContentSize().width - _contentSize.width;
    jumpToDestination(Vec2(-(percent.x * w / 100.0f), minY + percent.y * h / 100.0f));
}

// --- touches ---

float ScrollView::convertDistanceFromPointToInch(const Vec2& dis) const {
    GLView* glView = Director::getInstance()->getOpenGLView();
    float sx = glView ? glView->getScaleX() : 1.0f;
    float sy = glView ? glView->getScaleY() : 1.0f;
    float dpi = static_cast<float>(Device::getDPI());
    if (dpi <= 0) dpi = 160;
    return Vec2(dis.x * sx / dpi, dis.y * sy / dpi).length();
}

void ScrollView::handlePressLogic(Touch* /*touch*/) {
    _bePressed = true;
    _autoScrolling = false;
    _touchMovePreviousTimestamp = getSchedulerTimeInMilliseconds();
    _touchMoveDisplacements.clear();
    _touchMoveTimeDeltas.clear();
    if (_verticalScrollBar) _verticalScrollBar->onTouchBegan();
    if (_horizontalScrollBar) _horizontalScrollBar->onTouchBegan();
}

bool ScrollView::hitTestTouchPoints(Touch* touch, Vec3* current, Vec3* previous) {
    if (!_hittedByCamera) return false;
    return hitTest(touch->getLocation(), _hittedByCamera, current) &&
           hitTest(touch->getPreviousLocation(), _hittedByCamera, previous);
}

void ScrollView::handleMoveLogic(Touch* touch) {
    Vec3 current, previous;
    if (!hitTestTouchPoints(touch, &current, &previous)) return;
    Vec3 delta3 = current - previous;
    Vec2 delta(delta3.x, delta3.y);
    scrollChildren(delta);
    gatherTouchMove(delta);
}

void ScrollView::gatherTouchMove(const Vec2& delta) {
    while (_touchMoveDisplacements.size() >= 5) {
        _touchMoveDisplacements.pop_front();
        _touchMoveTimeDeltas.pop_front();
    }
    _touchMoveDisplacements.push_back(delta);
    int64_t now = getSchedulerTimeInMilliseconds();
    _touchMoveTimeDeltas.push_back(static_cast<float>(now - _touchMovePreviousTimestamp) / 1000.0f);
    _touchMovePreviousTimestamp = now;
}

Vec2 ScrollView::calculateTouchMoveVelocity() const {
    float totalTime = 0;
    for (float t : _touchMoveTimeDeltas) totalTime += t;
    if (totalTime == 0 || totalTime >= 0.5f) return Vec2::ZERO;
    Vec2 total;
    for (const Vec2& d : _touchMoveDisplacements) total += d;
    return total / totalTime;
}

void ScrollView::handleReleaseLogic(Touch* touch) {
    Vec3 current, previous;
    if (hitTestTouchPoints(touch, &current, &previous)) {
        Vec3 delta3 = current - previous;
        gatherTouchMove(Vec2(delta3.x, delta3.y));
    }
    _bePressed = false;
    bool bounceBackStarted = startBounceBackIfNeeded();
    if (!bounceBackStarted && _inertiaScrollEnabled) {
        Vec2 velocity = calculateTouchMoveVelocity();
        if (velocity.x != 0 || velocity.y != 0) startInertiaScroll(velocity);
    }
    if (_verticalScrollBar) _verticalScrollBar->onTouchEnded();
    if (_horizontalScrollBar) _horizontalScrollBar->onTouchEnded();
}

bool ScrollView::onTouchBegan(Touch* touch, Event* unusedEvent) {
    bool pass = Layout::onTouchBegan(touch, unusedEvent);
    if (!_isInterceptTouch && _hitted) handlePressLogic(touch);
    return pass;
}

void ScrollView::onTouchMoved(Touch* touch, Event* unusedEvent) {
    Layout::onTouchMoved(touch, unusedEvent);
    if (!_isInterceptTouch) handleMoveLogic(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* unusedEvent) {
    Layout::onTouchEnded(touch, unusedEvent);
    if (!_isInterceptTouch) handleReleaseLogic(touch);
    _isInterceptTouch = false;
}

void ScrollView::onTouchCancelled(Touch* touch, Event* unusedEvent) {
    Layout::onTouchCancelled(touch, unusedEvent);
    if (!_isInterceptTouch) handleReleaseLogic(touch);
    _isInterceptTouch = false;
}

void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (!_touchEnabled) {
        Layout::interceptTouchEvent(event, sender, touch);
        return;
    }
    Vec2 touchPoint = touch->getLocation();
    switch (event) {
        case TouchEventType::BEGAN:
            _isInterceptTouch = true;
            _touchBeganPosition = touchPoint;
            handlePressLogic(touch);
            break;
        case TouchEventType::MOVED: {
            _touchMovePosition = touchPoint;
            // Measured from where the child's press began, so once past it every move scrolls.
            float offsetInInch = 0;
            const Vec2& began = sender->getTouchBeganPoint();
            switch (_direction) {
                case Direction::HORIZONTAL:
                    offsetInInch = convertDistanceFromPointToInch(Vec2(std::fabs(began.x - touchPoint.x), 0));
                    break;
                case Direction::VERTICAL:
                    offsetInInch = convertDistanceFromPointToInch(Vec2(0, std::fabs(began.y - touchPoint.y)));
                    break;
                case Direction::BOTH: offsetInInch = convertDistanceFromPointToInch(began - touchPoint); break;
                default: break;
            }
            if (offsetInInch > _childFocusCancelOffsetInInch) {
                sender->setHighlighted(false);
                handleMoveLogic(touch);
            }
            break;
        }
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            _touchEndPosition = touchPoint;
            handleReleaseLogic(touch);
            if (sender->isSwallowingTouches()) _isInterceptTouch = false;
            break;
    }
}

// --- events ---

void ScrollView::processScrollEvent(MoveDirection dir, bool bounce) {
    EventType event = EventType::SCROLL_TO_TOP;
    switch (dir) {
        case MoveDirection::TOP: event = bounce ? EventType::BOUNCE_TOP : EventType::SCROLL_TO_TOP; break;
        case MoveDirection::BOTTOM: event = bounce ? EventType::BOUNCE_BOTTOM : EventType::SCROLL_TO_BOTTOM; break;
        case MoveDirection::LEFT: event = bounce ? EventType::BOUNCE_LEFT : EventType::SCROLL_TO_LEFT; break;
        case MoveDirection::RIGHT: event = bounce ? EventType::BOUNCE_RIGHT : EventType::SCROLL_TO_RIGHT; break;
    }
    dispatchEvent(event);
}

void ScrollView::processScrollingEvent() { dispatchEvent(EventType::SCROLLING); }

void ScrollView::dispatchEvent(EventType event) {
    ScrollViewCallbackGuard guard(this);
    if (_eventCallback) _eventCallback(this, event);
    if (_widgetEventCallback) _widgetEventCallback(this, static_cast<int>(event));
}

// --- scroll bars ---

void ScrollView::initScrollBar() {
    if (_direction != Direction::HORIZONTAL && !_verticalScrollBar) {
        _verticalScrollBar = ScrollViewBar::create(this, Direction::VERTICAL);
        addProtectedChild(_verticalScrollBar, 2);
    }
    if (_direction != Direction::VERTICAL && !_horizontalScrollBar) {
        _horizontalScrollBar = ScrollViewBar::create(this, Direction::HORIZONTAL);
        addProtectedChild(_horizontalScrollBar, 2);
    }
}

void ScrollView::removeScrollBar() {
    if (_verticalScrollBar) {
        removeProtectedChild(_verticalScrollBar);
        _verticalScrollBar = nullptr;
    }
    if (_horizontalScrollBar) {
        removeProtectedChild(_horizontalScrollBar);
        _horizontalScrollBar = nullptr;
    }
}

void ScrollView::updateScrollBar(const Vec2& outOfBoundary) {
    if (_verticalScrollBar) _verticalScrollBar->onScrolled(outOfBoundary);
    if (_horizontalScrollBar) _horizontalScrollBar->onScrolled(outOfBoundary);
}

void ScrollView::setScrollBarEnabled(bool enabled) {
    if (_scrollBarEnabled == enabled) return;
    if (_scrollBarEnabled) removeScrollBar();
    _scrollBarEnabled = enabled;
    if (_scrollBarEnabled) initScrollBar();
}

void ScrollView::setScrollBarPositionFromCornerForVertical(const Vec2& positionFromCorner) {
    QLASSERT(_scrollBarEnabled, "Scroll bar should be enabled!");
    QLASSERT(_direction != Direction::HORIZONTAL, "Scroll view doesn't have a vertical scroll bar!");
    _verticalScrollBar->setPositionFromCorner(positionFromCorner);
}

Vec2 ScrollView::getScrollBarPositionFromCornerForVertical() const {
    QLASSERT(_scrollBarEnabled, "Scroll bar should be enabled!");
    QLASSERT(_direction != Direction::HORIZONTAL, "Scroll view doesn't have a vertical scroll bar!");
    return _verticalScrollBar->getPositionFromCorner();
}

void ScrollView::setScrollBarPositionFromCornerForHorizontal(const Vec2& positionFromCorner) {
    QLASSERT(_scrollBarEnabled, "Scroll bar should be enabled!");
    QLASSERT(_direction != Direction::VERTICAL, "Scroll view doesn't have a horizontal scroll bar!");
    _horizontalScrollBar->setPositionFromCorner(positionFromCorner);
}

Vec2 ScrollView::getScrollBarPositionFromCornerForHorizontal() const {
    QLASSERT(_scrollBarEnabled, "Scroll bar should be enabled!");
    QLASSERT(_direction != Direction::VERTICAL, "Scroll view doesn't have a horizontal scroll bar!");
    return _horizontalScrollBar->getPositionFromCorner();
}

void ScrollView::setScrollBarWidth(float width) {
    QLASSERT(_scrollBarEnabled, "Scroll bar should be enabled!");
    if (_verticalScrollBar) _verticalScrollBar->setWidth(width);
    if (_horizontalScrollBar) _horizontalScrollBar->setWidth(width);
}

float ScrollView::getScrollBarWidth() const {
    QLASSERT(_scrollBarEnabled, "Scroll bar should be enabled!");
    if (_verticalScrollBar) return _verticalScrollBar->getWidth();
    if (_horizontalScrollBar) return _horizontalScrollBar->getWidth();
    return 0;
}

void ScrollView::setScrollBarColor(const Color3B& color) {
    QLASSERT(_scrollBarEnabled, "Scroll bar should be enabled!");
    if (_verticalScrollBar) _verticalScrollBar->setColor(color);
    if (_horizontalScrollBar) _horizontalScrollBar->setColor(color);
}

const Color3B& ScrollView::getScrollBarColor() const {
    QLASSERT(_scrollBarEnabled, "Scroll bar should be enabled!");
    if (_verticalScrollBar) return _verticalScrollBar->getColor();
    if (_horizontalScrollBar) return _horizontalScrollBar->getColor();
    return Color3B::WHITE;
}

void ScrollView::setScrollBarAutoHideEnabled(bool autoHideEnabled) {
    QLASSERT(_scrollBarEnabled, "Scroll bar should be enabled!");
    if (_verticalScrollBar) _verticalScrollBar->setAutoHideEnabled(autoHideEnabled);
    if (_horizontalScrollBar) _horizontalScrollBar->setAutoHideEnabled(autoHideEnabled);
}

bool ScrollView::isScrollBarAutoHideEnabled() const {
    QLASSERT(_scrollBarEnabled, "Scroll bar should be enabled!");
    if (_verticalScrollBar) return _verticalScrollBar->isAutoHideEnabled();
    if (_horizontalScrollBar) return _horizontalScrollBar->isAutoHideEnabled();
    return false;
}

void ScrollView::setScrollBarAutoHideTime(float autoHideTime) {
    QLASSERT(_scrollBarEnabled, "Scroll bar should be enabled!");
    if (_verticalScrollBar) _verticalScrollBar->setAutoHideTime(autoHideTime);
    if (_horizontalScrollBar) _horizontalScrollBar->setAutoHideTime(autoHideTime);
}

float ScrollView::getScrollBarAutoHideTime() const {
    QLASSERT(_scrollBarEnabled, "Scroll bar should be enabled!");
    if (_verticalScrollBar) return _verticalScrollBar->getAutoHideTime();
    if (_horizontalScrollBar) return _horizontalScrollBar->getAutoHideTime();
    return 0;
}

// --- cloning ---

Widget* ScrollView::createCloneInstance() { return ScrollView::create(); }

void ScrollView::copyClonedWidgetChildren(Widget* model) { Layout::copyClonedWidgetChildren(model); }

void ScrollView::copySpecialProperties(Widget* widget) {
    auto* scrollView = dynamic_cast<ScrollView*>(widget);
    if (!scrollView) return;
    Layout::copySpecialProperties(widget);
    setDirection(scrollView->_direction);
    setInnerContainerPosition(scrollView->getInnerContainerPosition());
    setInnerContainerSize(scrollView->getInnerContainerSize());
    _topBoundary = scrollView->_topBoundary;
    _bottomBoundary = scrollView->_bottomBoundary;
    _leftBoundary = scrollView->_leftBoundary;
    _rightBoundary = scrollView->_rightBoundary;
    _bePressed = scrollView->_bePressed;
    _childFocusCancelOffsetInInch = scrollView->_childFocusCancelOffsetInInch;
    _touchMoveDisplacements = scrollView->_touchMoveDisplacements;
    _touchMoveTimeDeltas = scrollView->_touchMoveTimeDeltas;
    _touchMovePreviousTimestamp = scrollView->_touchMovePreviousTimestamp;
    _autoScrolling = scrollView->_autoScrolling;
    _autoScrollAttenuate = scrollView->_autoScrollAttenuate;
    _autoScrollStartPosition = scrollView->_autoScrollStartPosition;
    _autoScrollTargetDelta = scrollView->_autoScrollTargetDelta;
    _autoScrollTotalTime = scrollView->_autoScrollTotalTime;
    _autoScrollAccumulatedTime = scrollView->_autoScrollAccumulatedTime;
    _autoScrollCurrentlyOutOfBoundary = scrollView->_autoScrollCurrentlyOutOfBoundary;
    _autoScrollBraking = scrollView->_autoScrollBraking;
    _autoScrollBrakingStartPosition = scrollView->_autoScrollBrakingStartPosition;
    setInertiaScrollEnabled(scrollView->_inertiaScrollEnabled);
    setBounceEnabled(scrollView->_bounceEnabled);
    _eventCallback = scrollView->_eventCallback;
    _widgetEventCallback = scrollView->_widgetEventCallback;
    setScrollBarEnabled(scrollView->isScrollBarEnabled());
    if (isScrollBarEnabled()) {
        if (_direction != Direction::HORIZONTAL)
            setScrollBarPositionFromCornerForVertical(scrollView->getScrollBarPositionFromCornerForVertical());
        if (_direction != Direction::VERTICAL)
            setScrollBarPositionFromCornerForHorizontal(scrollView->getScrollBarPositionFromCornerForHorizontal());
        setScrollBarWidth(scrollView->getScrollBarWidth());
        setScrollBarColor(scrollView->getScrollBarColor());
        setScrollBarAutoHideEnabled(scrollView->isScrollBarAutoHideEnabled());
        setScrollBarAutoHideTime(scrollView->getScrollBarAutoHideTime());
    }
}

}  // namespace quillon::ui
