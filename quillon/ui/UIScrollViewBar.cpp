/*
 * Draws and fades the indicator that tells how much of a scroll view's content is visible and
 * where. The scroll view reports a move through onScrolled, which shows the bar, reads the sizes
 * and position of the view and its inner container, and derives first a length and then a place.
 * The bar is one stretched body between two caps, laid out upright for both directions. The
 * per-frame update counts a remaining time down and dims the bar with it, unless a finger is down.
 */
#include "quillon/ui/UIScrollViewBar.h"

#include <cmath>

#include "quillon/2d/QLSprite.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLScriptSupport.h"
#include "quillon/base/QLUtils.h"

namespace quillon::ui {

namespace {

const char* const kScrollViewBarHalfCircleImage =
    "iVBORw0KGgoAAAANSUhEUgAAAAwAAAAGCAMAAADAMI+zAAAAJ1BMVEX///////////////////////////////////////////////////9Ruv0SAAAADHRSTlMABgcbbW7Hz9Dz+PmlcJP5AAAAMElEQVR4AUXHwQ2AQAhFwYcLH1H6r1djzDK3ASxUpTBeK/uTCyz7dx54b44m4p5cD1MwAooEJyk3AAAAAElFTkSuQmCC";
const char* const kScrollViewBarBodyImage =
    "iVBORw0KGgoAAAANSUhEUgAAAAwAAAABCAMAAADdNb8LAAAAA1BMVEX///+nxBvIAAAACklEQVR4AWNABgAADQABYc2cpAAAAABJRU5ErkJggg==";
const Color3B kScrollViewBarDefaultColor(52, 65, 87);

}  // namespace

ScrollViewBar::ScrollViewBar(ScrollView* parent, ScrollView::Direction direction)
    : _parent(parent), _direction(direction) {
    QLASSERT(parent != nullptr, "Parent scroll view must not be null!");
    // The measuring in onScrolled handles one axis per bar, so a view that scrolls both ways needs
    // two bars.
    QLASSERT(direction != ScrollView::Direction::BOTH, "Illegal scroll direction for scroll bar!");
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
}

ScrollViewBar::~ScrollViewBar() = default;

ScrollViewBar* ScrollViewBar::create(ScrollView* parent, ScrollView::Direction direction) {
    auto* bar = new (std::nothrow) ScrollViewBar(parent, direction);
    if (bar && bar->init()) {
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

bool ScrollViewBar::init() {
    if (!ProtectedNode::init()) return false;
    _upperHalfCircle = utils::createSpriteFromBase64(kScrollViewBarHalfCircleImage);
    _body = utils::createSpriteFromBase64(kScrollViewBarBodyImage);
    // A failed image makes create() delete the bar and return null, so the later methods can use
    // the sprites without checking them.
    if (!_upperHalfCircle || !_body) return false;
    _upperHalfCircle->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
    addProtectedChild(_upperHalfCircle);

    // The lower cap shares the upper cap's texture and is flipped by a negative y scale.
    _lowerHalfCircle = Sprite::createWithTexture(_upperHalfCircle->getTexture(), _upperHalfCircle->getTextureRect(),
                                                 _upperHalfCircle->isTextureRectRotated());
    _lowerHalfCircle->setScaleY(-1);
    _lowerHalfCircle->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
    addProtectedChild(_lowerHalfCircle);

    _body->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
    addProtectedChild(_body);

    setColor(kScrollViewBarDefaultColor);
    if (_direction == ScrollView::Direction::HORIZONTAL) setRotation(90);
    // Starts invisible until the first onScrolled. The base method is called because this class's
    // setOpacity merely stores the opacity for a shown bar.
    if (_autoHideEnabled) ProtectedNode::setOpacity(0);
    return true;
}

void ScrollViewBar::onEnter() {
    if (_scriptKind == 2 && ScriptEngineManager::sendNodeEventToScriptExtended(this, 0)) return;
    ProtectedNode::onEnter();
    // The fade runs in update(); without scheduling, a shown bar would never dim.
    scheduleUpdate();
}

// The components swap roles with the direction: for a vertical bar x is the distance from the
// right edge and y the gap kept at both ends, for a horizontal bar the reverse. The new margins
// show at the next onScrolled.
void ScrollViewBar::setPositionFromCorner(const Vec2& positionFromCorner) {
    if (_direction == ScrollView::Direction::VERTICAL) {
        _marginFromBoundary = positionFromCorner.x;
        _marginForLength = positionFromCorner.y;
    } else {
        _marginForLength = positionFromCorner.x;
        _marginFromBoundary = positionFromCorner.y;
    }
}

Vec2 ScrollViewBar::getPositionFromCorner() const {
    if (_direction == ScrollView::Direction::VERTICAL) return Vec2(_marginFromBoundary, _marginForLength);
    return Vec2(_marginForLength, _marginFromBoundary);
}

// The scale is taken from the body's unscaled width, so repeated calls don't add up. The caps
// scale evenly to stay round, and the minus sign keeps the lower one flipped.
void ScrollViewBar::setWidth(float width) {
    float scale = width / _body->getContentSize().width;
    _body->setScaleX(scale);
    _upperHalfCircle->setScale(scale);
    _lowerHalfCircle->setScale(-scale);
}

float ScrollViewBar::getWidth() const { return _body->getBoundingBox().size.width; }

void ScrollViewBar::updateLength(float length) {
    float ratio = length / _body->getTextureRect().size.height;
    _body->setScaleY(ratio);
    // The body grows upward from its bottom anchor, so the upper cap must follow its far end while
    // the lower cap stays put.
    _upperHalfCircle->setPositionY(_body->getPositionY() + length);
}

void ScrollViewBar::setAutoHideEnabled(bool autoHideEnabled) {
    _autoHideEnabled = autoHideEnabled;
    ProtectedNode::setOpacity(_opacity);
}

void ScrollViewBar::onScrolled(const Vec2& outOfBoundary) {
    if (_autoHideEnabled) {
        _autoHideRemainingTime = _autoHideTime;
        ProtectedNode::setOpacity(_opacity);
    }
    Layout* inner = _parent->getInnerContainer();
    float innerMeasure = 0, viewMeasure = 0, out = 0, position = 0;
    if (_direction == ScrollView::Direction::VERTICAL) {
        innerMeasure = inner->getContentSize().height;
        viewMeasure = _parent->getContentSize().height;
        out = outOfBoundary.y;
        // The container's position turns negative as the view moves up over it; negated, it is the
        // distance scrolled from the bottom edge.
        position = -inner->getPositionY();
    } else if (_direction == ScrollView::Direction::HORIZONTAL) {
        innerMeasure = inner->getContentSize().width;
        viewMeasure = _parent->getContentSize().width;
        out = outOfBoundary.x;
        position = -inner->getPositionX();
    }
    float length = calculateLength(innerMeasure, viewMeasure, out);
    Vec2 p = calculatePosition(innerMeasure, viewMeasure, position, out, length);
    updateLength(length);
    setPosition(p);
}

// With content 1000, view 400 and margins of 20, the length is 360 * 400 / 1000 = 144. Being 50
// beyond an edge adds 1000 to the denominator and halves it to 72.
float ScrollViewBar::calculateLength(float innerContainerMeasure, float scrollViewMeasure,
                                     float outOfBoundaryValue) const {
    float denominator = innerContainerMeasure;
    // Beyond an edge the bar shortens fast.
    if (outOfBoundaryValue != 0) denominator += std::fabs(outOfBoundaryValue) * 20.0f;
    if (denominator == 0) return 0;
    float lengthRatio = scrollViewMeasure / denominator;
    return std::fabs(scrollViewMeasure - 2 * _marginForLength) * lengthRatio;
}

Vec2 ScrollViewBar::calculatePosition(float innerContainerMeasure, float scrollViewMeasure, float innerContainerPosition,
                                      float outOfBoundaryValue, float length) const {
    float denominator = innerContainerMeasure - scrollViewMeasure;
    if (outOfBoundaryValue != 0) denominator += std::fabs(outOfBoundaryValue);
    float positionRatio = 0;
    // Content as large as the view leaves a zero denominator, and the bar stays at its starting
    // margin. The clamp keeps it within the margins beyond an edge. With content 1000, view 400,
    // length 144 and 300 scrolled, the ratio is 0.5 and the place 216 * 0.5 + 20 = 128.
    if (denominator != 0) positionRatio = std::max(0.0f, std::min(1.0f, innerContainerPosition / denominator));
    float position = (scrollViewMeasure - length - 2 * _marginForLength) * positionRatio + _marginForLength;
    if (_direction == ScrollView::Direction::VERTICAL)
        return Vec2(_parent->getContentSize().width - _marginFromBoundary, position);
    return Vec2(position, _marginFromBoundary);
}

void ScrollViewBar::onTouchBegan() {
    if (!_autoHideEnabled) return;
    _touching = true;
}

void ScrollViewBar::onTouchEnded() {
    if (!_autoHideEnabled) return;
    _touching = false;
    // A bar that has already faded, or a touch that never scrolled, has nothing to restart;
    // otherwise the full time begins again at the release.
    if (_autoHideRemainingTime <= 0) return;
    _autoHideRemainingTime = _autoHideTime;
}

void ScrollViewBar::update(float deltaTime) { processAutoHide(deltaTime); }

void ScrollViewBar::processAutoHide(float deltaTime) {
    if (!_autoHideEnabled || _autoHideRemainingTime <= 0 || _touching) return;
    _autoHideRemainingTime -= deltaTime;
    if (_autoHideRemainingTime <= _autoHideTime) {
        // A long frame could take the time below zero, which must not reach the cast to an
        // unsigned byte. Halfway through, at 0.1 of 0.2 s, an opacity of 102 gives 51.
        _autoHideRemainingTime = std::max(0.0f, _autoHideRemainingTime);
        ProtectedNode::setOpacity(static_cast<uint8_t>(_opacity * (_autoHideRemainingTime / _autoHideTime)));
    }
}

}  // namespace quillon::ui
