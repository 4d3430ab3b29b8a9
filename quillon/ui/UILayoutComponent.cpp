/*
 * Turns a node's edge, margin, fraction and stretch settings into a size and position inside its
 * parent. Both axes go through the same arithmetic: refreshLayout packs one axis's settings into a
 * small struct, and a file-local helper rewrites that axis's length and position from the parent's
 * length. The setters mostly store values and keep exclusive modes apart; the fraction setters can
 * also move or resize the owner at once, then recompute the margins from its new place. Refreshing
 * runs from parent to child, because children measure against the size their parent has just been
 * given.
 */
#include "quillon/ui/UILayoutComponent.h"

#include <algorithm>
#include <typeinfo>

#include "quillon/2d/QLNode.h"
#include "quillon/base/QLCreate.h"
#include "quillon/ui/UIHelper.h"
#include "quillon/ui/UIPageView.h"

namespace quillon::ui {

namespace {

// What a refresh needs of one axis. The edge: 0 none, 1 the near side (left, bottom), 2 the far
// side (right, top), 3 the centre.
struct LayoutComponentAxis {
    int edge;
    bool usingStretch;
    bool usingPercentLength;
    bool usingPositionPercent;
    // A plain factor of the parent's length; stretch reads it too, except under the centre edge,
    // where the two margins decide the length.
    float percentLength;
    float positionPercent;
    float nearMargin;
    float farMargin;
};

// The owner's distances from the near and the far side of its parent along one axis.
void layoutComponentMarginsOf(float position, float anchor, float length, float parentLength, float& nearMargin,
                              float& farMargin) {
    // Distances run from the owner's sides, not its anchor point, so near margin, length and far
    // margin add up to the parent's length. Position 30, anchor 0.5 and length 40 in a parent of
    // 100 give margins 10 and 50.
    nearMargin = position - anchor * length;
    farMargin = parentLength - (position + (1 - anchor) * length);
}

// The size and the position of the owner along one axis of its parent.
void layoutComponentRefreshAxis(const LayoutComponentAxis& axis, float parentLength, float anchor, float& length,
                                float& position) {
    // Where a position depends on the length, the length is settled first, because the anchor
    // offset is a share of the new length.
    switch (axis.edge) {
        case 0:
            if (axis.usingStretch) {
                length = parentLength * axis.percentLength;
                position = axis.nearMargin + anchor * length;
            } else {
                // The two fractions act independently here; with both switched off the owner keeps
                // its place and length on this axis.
                if (axis.usingPositionPercent) position = parentLength * axis.positionPercent;
                if (axis.usingPercentLength) length = parentLength * axis.percentLength;
            }
            break;
        case 1:
            if (axis.usingPercentLength || axis.usingStretch) length = parentLength * axis.percentLength;
            position = axis.nearMargin + anchor * length;
            break;
        case 2:
            if (axis.usingPercentLength || axis.usingStretch) length = parentLength * axis.percentLength;
            // Works back from the far side: parent 200, far margin 10, length 50 and anchor 0.5
            // give 200 - (10 + 25) = 165.
            position = parentLength - (axis.farMargin + (1 - anchor) * length);
            break;
        case 3:
            if (axis.usingStretch) {
                // Margins 20 and 30 in a parent of 200 leave a length of 150, and anchor 0.5 then
                // puts the position at 95. Margins wider than the parent give zero rather than a
                // negative length.
                length = std::max(0.0f, parentLength - axis.nearMargin - axis.farMargin);
                position = axis.nearMargin + anchor * length;
            } else {
                if (axis.usingPercentLength) length = parentLength * axis.percentLength;
                // The centre edge places the anchor point at the stored fraction without testing
                // usingPositionPercent, which choosing an edge has switched off.
                position = parentLength * axis.positionPercent;
            }
            break;
        default: break;
    }
}

}  // namespace

const char* const LayoutComponent::COMPONENT_NAME = "__ui_layout";

// bindLayoutComponent looks the component up by this name.
LayoutComponent::LayoutComponent() { _name = COMPONENT_NAME; }

bool LayoutComponent::init() { return Component::init(); }

LayoutComponent* LayoutComponent::create() { return createAutoreleased<LayoutComponent>(); }

LayoutComponent* LayoutComponent::bindLayoutComponent(Node* node) {
    if (!node) return nullptr;
    // The cast also checks the type: a component of another class under this name is not returned.
    if (auto* existing = dynamic_cast<LayoutComponent*>(node->getComponent(COMPONENT_NAME))) return existing;
    LayoutComponent* component = create();
    if (component && node->addComponent(component)) return component;
    return nullptr;
}

// Only the mode changes here; the owner moves at the next refreshLayout. Going back to None does
// not switch the position fraction on again.
void LayoutComponent::setHorizontalEdge(HorizontalEdge edge) {
    _horizontalEdge = edge;
    if (_horizontalEdge != HorizontalEdge::None) _usingPositionPercentX = false;
}

void LayoutComponent::setVerticalEdge(VerticalEdge edge) {
    _verticalEdge = edge;
    if (_verticalEdge != VerticalEdge::None) _usingPositionPercentY = false;
}

void LayoutComponent::setPositionPercentXEnabled(bool enabled) {
    _usingPositionPercentX = enabled;
    if (enabled) _horizontalEdge = HorizontalEdge::None;
}

void LayoutComponent::setPositionPercentYEnabled(bool enabled) {
    _usingPositionPercentY = enabled;
    if (enabled) _verticalEdge = VerticalEdge::None;
}

// The fraction is stored even without an owner or parent, so a later refresh can still use it.
void LayoutComponent::setPositionPercentX(float percent) {
    _positionPercentX = percent;
    if (!_owner) return;
    if (_usingPositionPercentX || _horizontalEdge == HorizontalEdge::Center) {
        if (Node* parent = _owner->getParent()) {
            _owner->setPositionX(parent->getContentSize().width * _positionPercentX);
            refreshHorizontalMargin();
        }
    }
}

void LayoutComponent::setPositionPercentY(float percent) {
    _positionPercentY = percent;
    if (!_owner) return;
    if (_usingPositionPercentY || _verticalEdge == VerticalEdge::Center) {
        if (Node* parent = _owner->getParent()) {
            _owner->setPositionY(parent->getContentSize().height * _positionPercentY);
            refreshVerticalMargin();
        }
    }
}

void LayoutComponent::setPercentWidthEnabled(bool enabled) {
    _usingPercentWidth = enabled;
    if (enabled) _usingStretchWidth = false;
}

void LayoutComponent::setPercentHeightEnabled(bool enabled) {
    _usingPercentHeight = enabled;
    if (enabled) _usingStretchHeight = false;
}

void LayoutComponent::setStretchWidthEnabled(bool enabled) {
    _usingStretchWidth = enabled;
    if (enabled) _usingPercentWidth = false;
}

void LayoutComponent::setStretchHeightEnabled(bool enabled) {
    _usingStretchHeight = enabled;
    if (enabled) _usingPercentHeight = false;
}

// Resizing leaves the position alone, so both margins shift and are measured again. With parent
// width 200, position 100 and anchor 0.5, a factor of 0.5 gives width 100 and margins of 50 each.
void LayoutComponent::setPercentWidth(float percent) {
    _percentWidth = percent;
    if (!_owner || !_usingPercentWidth) return;
    if (Node* parent = _owner->getParent()) {
        Size size = _owner->getContentSize();
        size.width = parent->getContentSize().width * _percentWidth;
        _owner->setContentSize(size);
        refreshHorizontalMargin();
    }
}

void LayoutComponent::setPercentHeight(float percent) {
    _percentHeight = percent;
    if (!_owner || !_usingPercentHeight) return;
    if (Node* parent = _owner->getParent()) {
        Size size = _owner->getContentSize();
        size.height = parent->getContentSize().height * _percentHeight;
        _owner->setContentSize(size);
        refreshVerticalMargin();
    }
}

void LayoutComponent::setPercentContentSize(const Vec2& percent) {
    setPercentWidth(percent.x);
    setPercentHeight(percent.y);
}

// If stretch is on as well, the refresh follows stretch under the none and centre edges, since it
// tests that flag first.
void LayoutComponent::setUsingPercentContentSize(bool enabled) {
    _usingPercentWidth = enabled;
    _usingPercentHeight = enabled;
}

void LayoutComponent::refreshHorizontalMargin() {
    if (!_owner) return;
    Node* parent = _owner->getParent();
    if (!parent) return;
    layoutComponentMarginsOf(_owner->getPosition().x, _owner->getAnchorPoint().x, _owner->getContentSize().width,
                             parent->getContentSize().width, _leftMargin, _rightMargin);
}

void LayoutComponent::refreshVerticalMargin() {
    if (!_owner) return;
    Node* parent = _owner->getParent();
    if (!parent) return;
    layoutComponentMarginsOf(_owner->getPosition().y, _owner->getAnchorPoint().y, _owner->getContentSize().height,
                             parent->getContentSize().height, _bottomMargin, _topMargin);
}

// Margins are read here but not written back, so the one opposite the chosen edge keeps its
// earlier value until a margin refresh or setter changes it.
void LayoutComponent::refreshLayout() {
    if (!_owner) return;
    Node* parent = _owner->getParent();
    if (!parent) return;
    const Size parentSize = parent->getContentSize();
    const Vec2 anchor = _owner->getAnchorPoint();
    Size size = _owner->getContentSize();
    Vec2 position = _owner->getPosition();

    // The edge enums' numbers must match the helper's cases: left and bottom 1, right and top 2,
    // centre 3.
    layoutComponentRefreshAxis({static_cast<int>(_horizontalEdge), _usingStretchWidth, _usingPercentWidth,
                                _usingPositionPercentX, _percentWidth, _positionPercentX, _leftMargin, _rightMargin},
                               parentSize.width, anchor.x, size.width, position.x);
    layoutComponentRefreshAxis({static_cast<int>(_verticalEdge), _usingStretchHeight, _usingPercentHeight,
                                _usingPositionPercentY, _percentHeight, _positionPercentY, _bottomMargin, _topMargin},
                               parentSize.height, anchor.y, size.height, position.y);

    _owner->setPosition(position);
    // Must come before the descent below, as components on the children take this size as their
    // parent's.
    _owner->setContentSize(size);
    // A page view's pages are sized by the page view itself: it lays out first, then the
    // components inside each page follow (a class derived from it lays out the usual way).
    if (typeid(*_owner) == typeid(PageView)) {
        auto* pageView = static_cast<PageView*>(_owner);
        pageView->forceDoLayout();
        const Vector<Widget*> pages = pageView->getItems();  // retained while they refresh
        for (Widget* page : pages) Helper::doLayout(page);
    } else {
        Helper::doLayout(_owner);
    }
}

}  // namespace quillon::ui
