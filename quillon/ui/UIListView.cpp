#include "quillon/ui/UIListView.h"

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLObjectFactory.h"

namespace quillon::ui {

namespace {

const ObjectFactory::TypeEntry listViewTypeEntry("ListView", &ListView::createInstance);

struct ListViewCallbackGuard {
    explicit ListViewCallbackGuard(Ref* r) : ref(r) { ref->retain(); }
    ~ListViewCallbackGuard() { ref->release(); }
    ListViewCallbackGuard(const ListViewCallbackGuard&) = delete;
    ListViewCallbackGuard& operator=(const ListViewCallbackGuard&) = delete;
    Ref* ref;
};

}  // namespace

ListView::ListView() { setTouchEnabled(true); }

ListView::~ListView() {
    _listViewEventListener = nullptr;
    _listViewEventSelector = nullptr;
    _items.clear();
    QL_SAFE_RELEASE(_model);
}

ListView* ListView::create() { return createAutoreleased<ListView>(); }

Ref* ListView::createInstance() { return ListView::create(); }

std::string ListView::getDescription() const { return "ListView"; }

bool ListView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

// --- items ---

void ListView::setItemModel(Widget* model) {
    if (!model) {
        log("Can't set a nullptr to item model!");
        return;
    }
    QL_SAFE_RELEASE_NULL(_model);
    _model = model;
    QL_SAFE_RETAIN(_model);
}

void ListView::remedyLayoutParameter(Widget* item) {
    QLASSERT(item != nullptr, "ListView Item can't be nullptr!");
    if (!item) return;
    auto* parameter = dynamic_cast<LinearLayoutParameter*>(item->getLayoutParameter());
    bool isLayoutParameterExists = true;
    if (!parameter) {
        parameter = LinearLayoutParameter::create();
        isLayoutParameterExists = false;
    }
    ssize_t index = getIndex(item);
    using LG = LinearLayoutParameter::LinearGravity;
    switch (_direction) {
        case Direction::VERTICAL:
            switch (_gravity) {
                case Gravity::LEFT: parameter->setGravity(LG::LEFT); break;
                case Gravity::RIGHT: parameter->setGravity(LG::RIGHT); break;
                case Gravity::CENTER_HORIZONTAL: parameter->setGravity(LG::CENTER_HORIZONTAL); break;
                default: break;
            }
            parameter->setMargin(index == 0 ? Margin::ZERO : Margin(0.0f, _itemsMargin, 0.0f, 0.0f));
            break;
        case Direction::HORIZONTAL:
            switch (_gravity) {
                case Gravity::TOP: parameter->setGravity(LG::TOP); break;
                case Gravity::BOTTOM: parameter->setGravity(LG::BOTTOM); break;
                case Gravity::CENTER_VERTICAL: parameter->setGravity(LG::CENTER_VERTICAL); break;
                default: break;
            }
            parameter->setMargin(index == 0 ? Margin::ZERO : Margin(_itemsMargin, 0.0f, 0.0f, 0.0f));
            break;
        default: break;
    }
    if (!isLayoutParameterExists) item->setLayoutParameter(parameter);
}

void ListView::pushBackCustomItem(Widget* item) {
    remedyLayoutParameter(item);
    addChild(item);
    requestDoLayout();
}

void ListView::addChild(Node* child) { ListView::addChild(child, child->getLocalZOrder(), child->getName()); }

void ListView::addChild(Node* child, int localZOrder) { ListView::addChild(child, localZOrder, child->getName()); }

void ListView::addChild(Node* child, int localZOrder, int tag) {
    ScrollView::addChild(child, localZOrder, tag);
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        _items.pushBack(widget);
        handleItemListChange();
    }
}

void ListView::addChild(Node* child, int localZOrder, const std::string& name) {
    ScrollView::addChild(child, localZOrder, name);
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        _items.pushBack(widget);
        handleItemListChange();
    }
}

void ListView::removeChild(Node* child, bool cleanup) {
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        if (_curSelectedIndex != -1) {
            ssize_t index = getIndex(widget);
            if (index >= 0) {
                if (_curSelectedIndex > index) --_curSelectedIndex;
                else if (_curSelectedIndex == index) _curSelectedIndex = -1;
            }
        }
        _items.eraseObject(widget);
        handleItemListChange();
    }
    ScrollView::removeChild(child, cleanup);
}

void ListView::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    _curSelectedIndex = -1;
    _items.clear();
    handleItemListChange();
}

Widget* ListView::getItem(ssize_t index) const {
    if (index < 0 || index >= _items.size()) return nullptr;
    return _items.at(index);
}

ssize_t ListView::getIndex(Widget* item) const {
    if (!item) return -1;
    return _items.getIndex(item);
}

void ListView::handleItemListChange() { _outOfBoundaryAmountDirty = true; }

// --- settings ---

void ListView::setGravity(Gravity gravity) {
    if (_gravity == gravity) return;
    _gravity = gravity;
    requestDoLayout();
}

void ListView::setItemsMargin(float margin) {
    if (_itemsMargin == margin) return;
    _itemsMargin = margin;
    requestDoLayout();
}

void ListView::setDirection(Direction dir) {
    switch (dir) {
        case Direction::VERTICAL: setLayoutType(Type::VERTICAL); break;
        case Direction::HORIZONTAL: setLayoutType(Type::HORIZONTAL); break;
        case Direction::NONE:
        case Direction::BOTH: break;
        default: return;  // not a direction: nothing changes
    }
    ScrollView::setDirection(dir);
}

void ListView::setSnapType(SnapType type) {
    _snapType = type;
    _outOfBoundaryAmountDirty = true;
    startSnapScroll();
}

// --- layout ---

void ListView::doLayout() {
    if (!_innerContainerDoLayoutDirty) return;
    for (ssize_t i = 0; i < _items.size(); ++i) {
        Widget* item = _items.at(i);
        item->setLocalZOrder(static_cast<int>(i));
        remedyLayoutParameter(item);
    }
    resizeInnerContainer();
    _innerContainer->forceDoLayout();
    _innerContainerDoLayoutDirty = false;
}

void ListView::resizeInnerContainer() {
    ssize_t length = _items.size();
    if (_direction == Direction::VERTICAL) {
        float totalHeight = length > 0 ? (length - 1) * _itemsMargin : 0;
        for (auto* item : _items) totalHeight += item->getContentSize().height;
        setInnerContainerSize(Size(_contentSize.width, totalHeight));
    } else if (_direction == Direction::HORIZONTAL) {
        float totalWidth = length > 0 ? (length - 1) * _itemsMargin : 0;
        for (auto* item : _items) totalWidth += item->getContentSize().width;
        setInnerContainerSize(Size(totalWidth, _contentSize.height));
    }
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    requestDoLayout();
}

// --- jumps: always on laid-out items ---

void ListView::jumpToBottom() { doLayout(); ScrollView::jumpToBottom(); }
void ListView::jumpToTop() { doLayout(); ScrollView::jumpToTop(); }
void ListView::jumpToLeft() { doLayout(); ScrollView::jumpToLeft(); }
void ListView::jumpToRight() { doLayout(); ScrollView::jumpToRight(); }
void ListView::jumpToTopLeft() { doLayout(); ScrollView::jumpToTopLeft(); }
void ListView::jumpToTopRight() { doLayout(); ScrollView::jumpToTopRight(); }
void ListView::jumpToBottomLeft() { doLayout(); ScrollView::jumpToBottomLeft(); }
void ListView::jumpToBottomRight() { doLayout(); ScrollView::jumpToBottomRight(); }
void ListView::jumpToPercentVertical(float percent) { doLayout(); ScrollView::jumpToPercentVertical(percent); }
void ListView::jumpToPercentHorizontal(float percent) { doLayout(); ScrollView::jumpToPercentHorizontal(percent); }
void ListView::jumpToPercentBothDirection(const Vec2& percent) { doLayout(); ScrollView::jumpToPercentBothDirection(percent); }

// --- positions ---

Vec2 ListView::getAnchorPointBySnapType(SnapType type) {
    switch (type) {
        case SnapType::NONE: return Vec2::ZERO;
        case SnapType::CENTER: return Vec2::ANCHOR_MIDDLE;
        case SnapType::BOTH_END: return Vec2::ANCHOR_TOP_LEFT;
        case SnapType::LEFT: return Vec2::ANCHOR_MIDDLE_LEFT;
        case SnapType::RIGHT: return Vec2::ANCHOR_MIDDLE_RIGHT;
        case SnapType::TOP: return Vec2::ANCHOR_MIDDLE_TOP;
        case SnapType::BOTTOM: return Vec2::ANCHOR_MIDDLE_BOTTOM;
    }
    return Vec2::ZERO;
}

Vec2 ListView::getItemPositionAtAnchor(Widget* item, const Vec2& anchor) const {
    return Vec2(item->getLeftEdge() + item->getContentSize().width * anchor.x,
                item->getBottomEdge() + item->getContentSize().height * anchor.y);
}

Widget* ListView::findClosestItem(const Vec2& targetPosition, const Vec2& itemAnchorPoint, ssize_t firstIndex,
                                  float distanceFromFirst, ssize_t lastIndex, float distanceFromLast) const {
    QLASSERT(firstIndex >= 0 && lastIndex < _items.size() && firstIndex <= lastIndex,
             "firstIndex >= 0 && lastIndex < items.size() && firstIndex <= lastIndex");
    // Iterative halving: the range shrinks every step, so the search always ends.
    while (firstIndex < lastIndex && lastIndex - firstIndex > 1) {
        ssize_t midIndex = (firstIndex + lastIndex) / 2;
        float distanceFromMid = (targetPosition - getItemPositionAtAnchor(_items.at(midIndex), itemAnchorPoint)).length();
        if (distanceFromFirst <= distanceFromLast) {
            lastIndex = midIndex;
            distanceFromLast = distanceFromMid;
        } else {
            firstIndex = midIndex;
            distanceFromFirst = distanceFromMid;
        }
    }
    if (firstIndex == lastIndex) return _items.at(firstIndex);
    return distanceFromFirst <= distanceFromLast ? _items.at(firstIndex) : _items.at(lastIndex);
}

Widget* ListView::getItemClosestTo(const Vec2& targetPosition, const Vec2& itemAnchorPoint) const {
    if (_items.empty()) return nullptr;
    ssize_t firstIndex = 0;
    float distanceFromFirst = (targetPosition - getItemPositionAtAnchor(_items.at(firstIndex), itemAnchorPoint)).length();
    ssize_t lastIndex = _items.size() - 1;
    float distanceFromLast = (targetPosition - getItemPositionAtAnchor(_items.at(lastIndex), itemAnchorPoint)).length();
    return findClosestItem(targetPosition, itemAnchorPoint, firstIndex, distanceFromFirst, lastIndex, distanceFromLast);
}

Widget* ListView::getItemClosestToViewPoint(const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) const {
    Vec2 targetPosition = -_innerContainer->getPosition();
    targetPosition.x += _contentSize.width * positionRatioInView.x;
    targetPosition.y += _contentSize.height * positionRatioInView.y;
    return getItemClosestTo(targetPosition, itemAnchorPoint);
}

Widget* ListView::getCenterItem() const { return getItemClosestToViewPoint(Vec2::ANCHOR_MIDDLE, Vec2::ANCHOR_MIDDLE); }

Vec2 ListView::getItemDestination(const Vec2& positionRatioInView, Widget* item, const Vec2& itemAnchorPoint) const {
    Vec2 positionInView(_contentSize.width * positionRatioInView.x, _contentSize.height * positionRatioInView.y);
    return positionInView - getItemPositionAtAnchor(item, itemAnchorPoint);
}

void ListView::scrollToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) {
    scrollToItem(itemIndex, positionRatioInView, itemAnchorPoint, 1.0f);
}

void ListView::scrollToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint,
                            float timeInSec) {
    Widget* item = getItem(itemIndex);
    if (!item) return;
    Vec2 destination = getItemDestination(positionRatioInView, item, itemAnchorPoint);
    startAutoScrollToDestination(destination, timeInSec, true);
}

void ListView::startSnapScroll() {
    if (_items.empty() || _snapType == SnapType::NONE) return;
    Vec2 anchor = getAnchorPointBySnapType(_snapType);
    Vec2 p = -_innerContainer->getPosition() + Vec2(_contentSize.width * anchor.x, _contentSize.height * anchor.y);
    Widget* item = getItemClosestTo(p, anchor);
    scrollToItem(getIndex(item), anchor, anchor);
}

void ListView::startAttenuatingAutoScroll(const Vec2& deltaMove, const Vec2& initialVelocity) {
    Vec2 adjustedDeltaMove = deltaMove;
    if (!_items.empty() && _snapType != SnapType::NONE) {
        adjustedDeltaMove = flattenVectorByDirection(deltaMove);
        Vec2 howMuchOutOfBoundary = getHowMuchOutOfBoundary(adjustedDeltaMove);
        if (howMuchOutOfBoundary.x == 0 && howMuchOutOfBoundary.y == 0) {
            SnapType type = _snapType;
            if (type == SnapType::BOTH_END) {
                if (_direction == Direction::HORIZONTAL) type = adjustedDeltaMove.x > 0 ? SnapType::LEFT : SnapType::RIGHT;
                else if (_direction == Direction::VERTICAL) type = adjustedDeltaMove.y > 0 ? SnapType::BOTTOM : SnapType::TOP;
            }
            Vec2 anchor = getAnchorPointBySnapType(type);
            Vec2 p = -_innerContainer->getPosition() + Vec2(_contentSize.width * anchor.x, _contentSize.height * anchor.y);
            Widget* item = getItemClosestTo(p - adjustedDeltaMove, anchor);
            adjustedDeltaMove = p - getItemPositionAtAnchor(item, anchor);
        }
    }
    ScrollView::startAttenuatingAutoScroll(adjustedDeltaMove, initialVelocity);
}

void ListView::handleReleaseLogic(Touch* touch) {
    ScrollView::handleReleaseLogic(touch);
    if (!_autoScrolling) startSnapScroll();
}

Vec2 ListView::getHowMuchOutOfBoundary(const Vec2& addition) {
    if (_items.empty() || _snapType == SnapType::NONE || _snapType == SnapType::BOTH_END)
        return ScrollView::getHowMuchOutOfBoundary(addition);
    if (addition.x == 0 && addition.y == 0 && !_outOfBoundaryAmountDirty) return _outOfBoundaryAmount;

    float leftBoundary = _leftBoundary, rightBoundary = _rightBoundary;
    float topBoundary = _topBoundary, bottomBoundary = _bottomBoundary;
    ssize_t last = _items.size() - 1;
    Size contentSize = _contentSize;
    Size firstSize = _items.at(0)->getContentSize();
    Size lastSize = _items.at(last)->getContentSize();
    Vec2 first, second;  // extensions on the first and the last item's side
    switch (_snapType) {
        case SnapType::CENTER:
            first = Vec2((contentSize.width - firstSize.width) / 2, (contentSize.height - firstSize.height) / 2);
            second = Vec2((contentSize.width - lastSize.width) / 2, (contentSize.height - lastSize.height) / 2);
            break;
        case SnapType::LEFT: second.x = contentSize.width - lastSize.width; break;
        case SnapType::RIGHT: first.x = contentSize.width - firstSize.width; break;
        case SnapType::TOP: second.y = contentSize.height - lastSize.height; break;
        case SnapType::BOTTOM: first.y = contentSize.height - firstSize.height; break;
        default: break;
    }
    leftBoundary += first.x;
    rightBoundary -= second.x;
    topBoundary -= first.y;
    bottomBoundary += second.y;

    Vec2 outOfBoundaryAmount;
    if (_innerContainer->getLeftEdge() + addition.x > leftBoundary)
        outOfBoundaryAmount.x = leftBoundary - (_innerContainer->getLeftEdge() + addition.x);
    else if (_innerContainer->getRightEdge() + addition.x < rightBoundary)
        outOfBoundaryAmount.x = rightBoundary - (_innerContainer->getRightEdge() + addition.x);
    if (_innerContainer->getTopEdge() + addition.y < topBoundary)
        outOfBoundaryAmount.y = topBoundary - (_innerContainer->getTopEdge() + addition.y);
    else if (_innerContainer->getBottomEdge() + addition.y > bottomBoundary)
        outOfBoundaryAmount.y = bottomBoundary - (_innerContainer->getBottomEdge() + addition.y);
    if (addition.x == 0 && addition.y == 0) {
        _outOfBoundaryAmount = outOfBoundaryAmount;
        _outOfBoundaryAmountDirty = false;
    }
    return outOfBoundaryAmount;
}

// --- events ---

void ListView::addEventListenerListView(Ref* target, SEL_ListViewEvent selector) {
    _listViewEventListener = target;
    _listViewEventSelector = selector;
}

void ListView::raiseSelectionEvent(TouchEventType event) {
    ListViewCallbackGuard guard(this);
    int value = event == TouchEventType::BEGAN ? 0 : 1;
    if (_listViewEventListener && _listViewEventSelector) (_listViewEventListener->*_listViewEventSelector)(this, value);
    if (_eventCallback) _eventCallback(this, static_cast<EventType>(value));
    if (_ccEventCallback) _ccEventCallback(this, value);
}

void ListView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    ScrollView::interceptTouchEvent(event, sender, touch);
    if (!_touchEnabled || event == TouchEventType::MOVED) return;
    Widget* parent = sender;
    while (parent) {
        if (parent->getParent() == _innerContainer) {
            _curSelectedIndex = getIndex(parent);
            break;
        }
        parent = dynamic_cast<Widget*>(parent->getParent());
    }
    if (sender->isHighlighted()) raiseSelectionEvent(event);
}

// --- cloning ---

Widget* ListView::createCloneInstance() { return ListView::create(); }

void ListView::copyClonedWidgetChildren(Widget* model) {
    auto* listView = dynamic_cast<ListView*>(model);
    if (!listView) return;
    for (auto* item : listView->getItems()) pushBackCustomItem(item->clone());
}

void ListView::copySpecialProperties(Widget* widget) {
    auto* listView = dynamic_cast<ListView*>(widget);
    if (!listView) return;
    ScrollView::copySpecialProperties(widget);
    setItemModel(listView->_model);
    setItemsMargin(listView->_itemsMargin);
    setGravity(listView->_gravity);
    _listViewEventListener = listView->_listViewEventListener;
    _listViewEventSelector = listView->_listViewEventSelector;
    _eventCallback = listView->_eventCallback;
}

}  // namespace quillon::ui
