#include "quillon/ui/UILayoutComponent.h"

#include <algorithm>
#include <typeinfo>

#include "quillon/2d/QLNode.h"
#include "quillon/base/QLCreate.h"
#include "quillon/ui/UIHelper.h"
#include "quillon/ui/UIPageView.h"

namespace quillon::ui {

const char* const LayoutComponent::COMPONENT_NAME = "__ui_layout";

LayoutComponent::LayoutComponent() { _name = COMPONENT_NAME; }

bool LayoutComponent::init() { return Component::init(); }

LayoutComponent* LayoutComponent::create() { return createAutoreleased<LayoutComponent>(); }

LayoutComponent* LayoutComponent::bindLayoutComponent(Node* node) {
    if (!node) return nullptr;
    if (auto* existing = dynamic_cast<LayoutComponent*>(node->getComponent(COMPONENT_NAME))) return existing;
    LayoutComponent* component = create();
    if (component && node->addComponent(component)) return component;
    return nullptr;
}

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

void LayoutComponent::setUsingPercentContentSize(bool enabled) {
    _usingPercentWidth = enabled;
    _usingPercentHeight = enabled;
}

void LayoutComponent::refreshHorizontalMargin() {
    if (!_owner) return;
    Node* parent = _owner->getParent();
    if (!parent) return;
    const Vec2& position = _owner->getPosition();
    const Vec2& anchor = _owner->getAnchorPoint();
    const Size& size = _owner->getContentSize();
    _leftMargin = position.x - anchor.x * size.width;
    _rightMargin = parent->getContentSize().width - (position.x + (1 - anchor.x) * size.width);
}

void LayoutComponent::refreshVerticalMargin() {
    if (!_owner) return;
    Node* parent = _owner->getParent();
    if (!parent) return;
    const Vec2& position = _owner->getPosition();
    const Vec2& anchor = _owner->getAnchorPoint();
    const Size& size = _owner->getContentSize();
    _bottomMargin = position.y - anchor.y * size.height;
    _topMargin = parent->getContentSize().height - (position.y + (1 - anchor.y) * size.height);
}

void LayoutComponent::refreshLayout() {
    if (!_owner) return;
    Node* parent = _owner->getParent();
    if (!parent) return;
    const Size parentSize = parent->getContentSize();
    const Vec2 anchor = _owner->getAnchorPoint();
    Size size = _owner->getContentSize();
    Vec2 position = _owner->getPosition();

    switch (_horizontalEdge) {
        case HorizontalEdge::None:
            if (_usingStretchWidth) {
                size.width = parentSize.width * _percentWidth;
                position.x = _leftMargin + anchor.x * size.width;
            } else {
                if (_usingPositionPercentX) position.x = parentSize.width * _positionPercentX;
                if (_usingPercentWidth) size.width = parentSize.width * _percentWidth;
            }
            break;
        case HorizontalEdge::Left:
            if (_usingPercentWidth || _usingStretchWidth) size.width = parentSize.width * _percentWidth;
            position.x = _leftMargin + anchor.x * size.width;
            break;
        case HorizontalEdge::Right:
            if (_usingPercentWidth || _usingStretchWidth) size.width = parentSize.width * _percentWidth;
            position.x = parentSize.width - (_rightMargin + (1 - anchor.x) * size.width);
            break;
        case HorizontalEdge::Center:
            if (_usingStretchWidth) {
                size.width = std::max(0.0f, parentSize.width - _leftMargin - _rightMargin);
                position.x = _leftMargin + anchor.x * size.width;
            } else {
                if (_usingPercentWidth) size.width = parentSize.width * _percentWidth;
                position.x = parentSize.width * _positionPercentX;
            }
            break;
    }

    switch (_verticalEdge) {
        case VerticalEdge::None:
            if (_usingStretchHeight) {
                size.height = parentSize.height * _percentHeight;
                position.y = _bottomMargin + anchor.y * size.height;
            } else {
                if (_usingPositionPercentY) position.y = parentSize.height * _positionPercentY;
                if (_usingPercentHeight) size.height = parentSize.height * _percentHeight;
            }
            break;
        case VerticalEdge::Bottom:
            if (_usingPercentHeight || _usingStretchHeight) size.height = parentSize.height * _percentHeight;
            position.y = _bottomMargin + anchor.y * size.height;
            break;
        case VerticalEdge::Top:
            if (_usingPercentHeight || _usingStretchHeight) size.height = parentSize.height * _percentHeight;
            position.y = parentSize.height - (_topMargin + (1 - anchor.y) * size.height);
            break;
        case VerticalEdge::Center:
            if (_usingStretchHeight) {
                size.height = std::max(0.0f, parentSize.height - _topMargin - _bottomMargin);
                position.y = _bottomMargin + anchor.y * size.height;
            } else {
                if (_usingPercentHeight) size.height = parentSize.height * _percentHeight;
                position.y = parentSize.height * _positionPercentY;
            }
            break;
    }

    _owner->setPosition(position);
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
