/*
 * Runs a scrolling list laid out in a line, either from items the caller adds or, with reuse on,
 * from a small band of model clones that a callback fills as they come near the view. Settings are
 * stored and take effect in doLayout, which sizes the inner container and gives items their order,
 * gravity and margins. While reusing, _items holds just the live band and _reuseFirstIndex turns
 * its positions into list indexes. Snapping and item scrolling work on list indexes, so they can
 * also aim at items that are not built.
 */
#include "quillon/ui/UIListView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLObjectFactory.h"

namespace quillon::ui {

namespace {

// Built during static initialisation; it pairs the type name with the function that creates a
// list.
const ObjectFactory::TypeEntry listViewTypeEntry("ListView", &ListView::createInstance);

// Keeps an object alive for a scope in which a callback might drop its last reference. The pointer
// must not be null, and copying is deleted because each copy would release once too often.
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
    // Pairs with the retain in setItemModel.
    QL_SAFE_RELEASE(_model);
}

ListView* ListView::create() { return createAutoreleased<ListView>(); }

Ref* ListView::createInstance() { return ListView::create(); }

std::string ListView::getDescription() const { return "ListView"; }

bool ListView::init() {
    if (!ScrollView::init()) return false;
    // Uses this class's setDirection, so layout type and scroll direction start out in agreement.
    setDirection(Direction::VERTICAL);
    return true;
}

// --- items ---

void ListView::setItemModel(Widget* model) {
    if (!model) {
        log("Can't set a nullptr to item model!");
        return;
    }
    // Read before _model changes, because the answer depends on _model. The other reuse setters
    // sample it first for the same reason.
    const bool wasReusing = isItemReuseEnabled();
    QL_SAFE_RETAIN(model);  // before the release: the same model may be set again
    QL_SAFE_RELEASE_NULL(_model);
    _model = model;
    if (wasReusing || isItemReuseEnabled()) reuseSettingsChanged(wasReusing, true);
}

// Gives an item the linear parameter that the container's layout reads. An existing linear
// parameter is changed in place, so a margin set on it by the caller is overwritten in a vertical
// or horizontal list; any other kind is replaced.
void ListView::remedyLayoutParameter(Widget* item) {
    QLASSERT(item != nullptr, "ListView Item can't be nullptr!");
    if (!item) return;
    auto* parameter = dynamic_cast<LinearLayoutParameter*>(item->getLayoutParameter());
    bool isLayoutParameterExists = true;
    if (!parameter) {
        parameter = LinearLayoutParameter::create();
        isLayoutParameterExists = false;
    }
    // A list index, or -1 for an item not yet in the list. Such an item gets the leading margin
    // even if it will be first; the next doLayout corrects that.
    ssize_t index = getIndex(item);
    using LG = LinearLayoutParameter::LinearGravity;
    switch (_direction) {
        case Direction::VERTICAL:
            // A gravity meant for the other direction leaves the parameter's gravity as it was.
            switch (_gravity) {
                case Gravity::LEFT: parameter->setGravity(LG::LEFT); break;
                case Gravity::RIGHT: parameter->setGravity(LG::RIGHT); break;
                case Gravity::CENTER_HORIZONTAL: parameter->setGravity(LG::CENTER_HORIZONTAL); break;
                default: break;
            }
            // The gap goes in front of each item except the first. With _itemsMargin 10, items 0,
            // 1 and 2 get top margins 0, 10 and 10, so there is no gap at either end.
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

// Prepares the parameter before the item is added, then leaves the final margin and order to the
// requested layout.
void ListView::pushBackCustomItem(Widget* item) {
    if (item && isItemReuseEnabled()) {
        log("ListView: items come from the item model while reusing");
        return;
    }
    remedyLayoutParameter(item);
    addChild(item);
    requestDoLayout();
}

// The qualified call skips virtual dispatch and goes straight to the overload taking a name, where
// the item is recorded.
void ListView::addChild(Node* child) { ListView::addChild(child, child->getLocalZOrder(), child->getName()); }

void ListView::addChild(Node* child, int localZOrder) { ListView::addChild(child, localZOrder, child->getName()); }

void ListView::addChild(Node* child, int localZOrder, int tag) {
    // Only widgets are refused. Other nodes may join the container while reusing, but they never
    // become items.
    if (dynamic_cast<Widget*>(child) && isItemReuseEnabled()) {
        log("ListView: items come from the item model while reusing");
        return;
    }
    ScrollView::addChild(child, localZOrder, tag);
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        _items.pushBack(widget);
        handleItemListChange();
    }
}

void ListView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (dynamic_cast<Widget*>(child) && isItemReuseEnabled()) {
        log("ListView: items come from the item model while reusing");
        return;
    }
    ScrollView::addChild(child, localZOrder, name);
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        _items.pushBack(widget);
        handleItemListChange();
    }
}

// Has two modes. Normally the item leaves both the list and the container; while reusing, taking
// away a live item only empties the band.
void ListView::removeChild(Node* child, bool cleanup) {
    if (isItemReuseEnabled()) {
        // A live item taken away by the caller: the band is filled afresh at the next update;
        // logical indexes (and the selection) stay as they are.
        auto* widget = dynamic_cast<Widget*>(child);
        if (widget && _items.contains(widget)) {
            // The child goes to the spares with the rest of the band, whatever cleanup says, and
            // may return under another index.
            takeOffReusedItems();
            _reuseRefill = true;
            return;
        }
        ScrollView::removeChild(child, cleanup);
        return;
    }
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        // Keeps the selection on the same item, and must run before the erase while getIndex still
        // finds the child. With index 4 selected, removing 2 makes it 3, removing 4 makes it -1
        // and removing 6 changes nothing.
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
    _reuseRefill = true;
    handleItemListChange();
}

// Takes a list index. While reusing, with the band starting at 20, index 22 is _items.at(2) and
// index 3 gives null, so null can also mean that the item exists but is not built.
Widget* ListView::getItem(ssize_t index) const {
    if (isItemReuseEnabled()) index -= _reuseFirstIndex;
    if (index < 0 || index >= _items.size()) return nullptr;
    return _items.at(index);
}

ssize_t ListView::getIndex(Widget* item) const {
    if (!item) return -1;
    ssize_t index = _items.getIndex(item);
    // The reverse of the shift in getItem. A -1 is passed on unshifted, or it would look like a
    // real index.
    if (index >= 0 && isItemReuseEnabled()) index += _reuseFirstIndex;
    return index;
}

// --- item reuse ---

bool ListView::isItemReuseEnabled() const { return _totalItemCount > 0 && _model && _fillItemCallback; }

// The logical length. Use it rather than _items.size() for range checks on list indexes, since the
// band is usually shorter.
ssize_t ListView::getTotalItemCount() const { return isItemReuseEnabled() ? _totalItemCount : _items.size(); }

// A negative count becomes 0, which switches reuse off. The value is not compared with the old
// one, so setting the same count again while reusing refills the whole band.
void ListView::setTotalItemCount(ssize_t count) {
    const bool wasReusing = isItemReuseEnabled();
    _totalItemCount = std::max<ssize_t>(0, count);
    reuseSettingsChanged(wasReusing, false);
}

void ListView::setFillItemCallback(const ListViewFillItemCallback& callback) {
    const bool wasReusing = isItemReuseEnabled();
    _fillItemCallback = callback;
    reuseSettingsChanged(wasReusing, false);
}

void ListView::setItemReuseMargin(float margin) {
    _reuseMargin = std::max(0.0f, margin);
    // Tells a margin of 0 set by the caller from one never set, which falls back to the model's
    // length.
    _reuseMarginSet = true;
    requestDoLayout();
}

// Extra length kept filled on each side of the view; by default one item's worth.
float ListView::getItemReuseMargin() const {
    if (_reuseMarginSet) return _reuseMargin;
    if (!_model) return 0;
    return _direction == Direction::HORIZONTAL ? _model->getContentSize().width : _model->getContentSize().height;
}

// The one place where reuse starts, stops or begins anew after a setting changed. It empties the
// list, resets selection and band, and leaves the filling to the next update. Nothing happens if
// reuse was off and stays off.
void ListView::reuseSettingsChanged(bool wasReusing, bool modelChanged) {
    const bool reusing = isItemReuseEnabled();
    if (!wasReusing && !reusing) return;
    // Lets an updateReusedItems that is in the middle of a fill callback notice that its range and
    // items are out of date.
    ++_reuseGeneration;
    if (wasReusing) {
        takeOffReusedItems();
    } else {
        // The list's own items make way for the model's.
        const Vector<Widget*> ownItems = _items;
        // The local copy keeps the items while they are removed. The base removeChild is called
        // directly because reuse already counts as on, and this class's version would take its
        // reuse branch.
        _items.clear();
        for (auto* item : ownItems) ScrollView::removeChild(item, true);
    }
    // After a new count or callback the spares are still clones of the right model and stay
    // useful. After a new model, or when reuse ends, they are dropped, including those just taken
    // off above.
    if (modelChanged || !reusing) _reuseSpareItems.clear();
    _curSelectedIndex = -1;
    _reuseFirstIndex = 0;
    _reuseRefill = true;
    handleItemListChange();
    requestDoLayout();
}

void ListView::takeOffReusedItem(Widget* item, bool keepSpare) {
    // Removing the item from the container may drop its last reference before it reaches the
    // spares. The parent test below covers an item that was filled but never added.
    item->retain();
    // Without cleanup: the item keeps its touch listener and actions for its next index.
    if (item->getParent() == _innerContainer) ScrollView::removeChild(item, false);
    // A highlight left from a touch would otherwise show up again at whatever index the item gets
    // next.
    if (item->isHighlighted()) item->setHighlighted(false);
    if (keepSpare) _reuseSpareItems.pushBack(item);
    item->release();
}

// Moves the whole band to the spares; the copy holds the items after _items is cleared.
void ListView::takeOffReusedItems() {
    const Vector<Widget*> live = _items;
    _items.clear();
    for (auto* item : live) takeOffReusedItem(item, true);
}

// Distance from the start of one item to the start of the next: a model 80 high with _itemsMargin
// 10 gives 90. It relies on every item having the model's size.
float ListView::reuseItemStride() const {
    const Size size = _model ? _model->getContentSize() : Size::ZERO;
    return (_direction == Direction::HORIZONTAL ? size.width : size.height) + _itemsMargin;
}

// Finds the indexes that touch the view widened by the reuse margin on both sides. An empty range
// is always reported as first 0, last -1, which updateReusedItems counts on when it compares
// ranges.
void ListView::reuseVisibleRange(ssize_t& first, ssize_t& last) const {
    const ssize_t count = _totalItemCount;
    // Computed in double, since positions far down a long list would lose precision in float. The
    // negated test also catches NaN, and a negative _itemsMargin can bring the stride to zero or
    // below.
    const double stride = reuseItemStride();
    if (count <= 0 || !(stride > 0)) {
        // Items without length all stand in one place: the first one shows them.
        first = 0;
        last = count > 0 ? 0 : -1;
        return;
    }
    const double margin = getItemReuseMargin();
    const Size size = _model->getContentSize();
    double lowest, highest;  // the band along the list, from first index to last
    if (_direction == Direction::HORIZONTAL) {
        // Item i spans i·stride … i·stride + width.
        const double low = -static_cast<double>(_innerContainer->getLeftEdge()) - margin;
        const double high = low + _contentSize.width + 2 * margin;
        // With width 100, stride 110, view 300, margin 100 and a left edge of -550, low is 450 and
        // high 950. That gives ceil(3.18) = 4 and floor(8.63) = 8; item 3 ends at 430, just
        // outside.
        lowest = std::ceil((low - size.width) / stride);
        highest = std::floor(high / stride);
    } else {
        // Item i spans H − i·stride − height … H − i·stride, from the container's top.
        const double inner = _innerContainer->getContentSize().height;
        const double low = -static_cast<double>(_innerContainer->getBottomEdge()) - margin;
        const double high = low + _contentSize.height + 2 * margin;
        // Indexes grow downwards while y grows upwards, so high yields the first index. For 100
        // items of height 80 and stride 90, inner is 8990; a view of 300 at the top with margin 80
        // has low 8610 and high 9070, giving -1, clamped to 0, and floor(4.22) = 4.
        lowest = std::ceil((inner - size.height - high) / stride);
        highest = std::floor((inner - low) / stride);
    }
    if (!(lowest <= highest)) lowest = highest = -1;  // NaN positions show nothing
    lowest = std::max(0.0, lowest);
    highest = std::min(static_cast<double>(count - 1), highest);
    // Clamping makes the bounds cross when the band lies wholly before the first or after the last
    // item.
    if (highest < lowest) {
        first = 0;
        last = -1;
        return;
    }
    // Converted only after clamping, because casting a double outside the integer's range is
    // undefined.
    first = static_cast<ssize_t>(lowest);
    last = static_cast<ssize_t>(highest);
}

// Brings the live items in line with the visible range. An unchanged range costs nothing more
// unless relayout is asked for. The _reuseUpdating test stops a fill callback that triggers a
// layout or a move from entering again.
void ListView::updateReusedItems(bool relayout) {
    if (_reuseUpdating || !isItemReuseEnabled()) return;
    ssize_t first, last;
    reuseVisibleRange(first, last);
    const ssize_t oldFirst = _reuseFirstIndex;
    // An empty band starting at 0 gives -1 here, matching the empty range.
    const ssize_t oldLast = oldFirst + _items.size() - 1;
    if (!_reuseRefill && first == oldFirst && last == oldLast) {
        if (relayout) layoutReusedItems();
        return;
    }

    ListViewCallbackGuard guard(this);  // a fill callback may take the list out of the scene
    _reuseUpdating = true;
    const bool refill = _reuseRefill;
    // Cleared before any callback runs, so a refill requested from inside one survives for the
    // next update.
    _reuseRefill = false;
    const unsigned generation = _reuseGeneration;
    const Vector<Widget*> old = _items;
    // Empty during the fill. A callback that changes a setting thus finds no band to take off, and
    // getIndex returns -1 for the item being filled.
    _items.clear();
    // Items leaving the band go first, so that they can take the indexes coming into it.
    std::vector<Widget*> kept(last >= first ? static_cast<size_t>(last - first + 1) : 0, nullptr);
    // If the band moves from 10..14 to 12..16, items 10 and 11 go to the spares, 12 to 14 are kept
    // without a new callback, and 15 and 16 are filled from those spares. The old list keeps the
    // plain pointers in kept valid.
    for (ssize_t k = 0; k < old.size(); ++k) {
        const ssize_t index = oldFirst + k;
        if (!refill && index >= first && index <= last) kept[static_cast<size_t>(index - first)] = old.at(k);
        else takeOffReusedItem(old.at(k), true);
    }
    Vector<Widget*> live;
    bool settingsChanged = false;
    for (ssize_t index = first; index <= last; ++index) {
        Widget* item = kept[static_cast<size_t>(index - first)];
        if (item) {
            live.pushBack(item);
            continue;
        }
        if (!_reuseSpareItems.empty()) {
            item = _reuseSpareItems.back();
            // Joins live before leaving the spares, so at least one list holds the item
            // throughout.
            live.pushBack(item);
            _reuseSpareItems.popBack();
        } else {
            item = _model->clone();
            if (!item) break;  // the band ends before this index; the next update tries again
            live.pushBack(item);
        }
        // The item has its new index but is not in the container yet, so it is filled before it
        // can be seen there.
        _fillItemCallback(item, index);
        if (generation != _reuseGeneration) {
            settingsChanged = true;
            break;
        }
        // The base version is called because this class's addChild refuses widgets while reusing.
        ScrollView::addChild(item, static_cast<int>(index), item->getName());
    }
    // An item may be in both kept and live. Taking it off a second time does nothing more, since
    // it has left the container by then. None become spares, as they may be clones of a model that
    // was just replaced.
    if (settingsChanged) {
        // The callback changed the count, the model or the callback: everything is filled
        // afresh at the next update (already requested by that change).
        for (Widget* item : kept)
            if (item) takeOffReusedItem(item, false);
        for (Widget* item : live) takeOffReusedItem(item, false);
        _reuseUpdating = false;
        return;
    }
    _items = live;
    // _items must stay an unbroken run starting at first, since getItem and getIndex only add or
    // subtract this offset.
    _reuseFirstIndex = _items.empty() ? 0 : first;
    _reuseUpdating = false;
    layoutReusedItems();
}

// Lets the ordinary linear layout place a band from the middle of the list. If the first live
// index is 12 and the stride 90, that item gets a leading margin of 1080 and those after it the
// usual _itemsMargin.
void ListView::layoutReusedItems() {
    const float stride = reuseItemStride();
    for (ssize_t k = 0; k < _items.size(); ++k) {
        Widget* item = _items.at(k);
        const ssize_t index = _reuseFirstIndex + k;
        // Items coming in at the front are added after those already there, so the z order carries
        // the list order instead.
        item->setLocalZOrder(static_cast<int>(index));
        remedyLayoutParameter(item);
        if (k == 0 && index > 0) {
            // The first live item starts where the items before it would have ended.
            if (auto* parameter = dynamic_cast<LinearLayoutParameter*>(item->getLayoutParameter())) {
                // Must come after remedyLayoutParameter, which has just set the plain item margin.
                Margin margin = parameter->getMargin();
                if (_direction == Direction::HORIZONTAL) margin.left = static_cast<float>(index) * stride;
                else if (_direction == Direction::VERTICAL) margin.top = static_cast<float>(index) * stride;
                parameter->setMargin(margin);
            }
        }
    }
    _innerContainer->forceDoLayout();
}

void ListView::moveInnerContainer(const Vec2& deltaMove, bool canStartBounceBack) {
    ScrollView::moveInnerContainer(deltaMove, canStartBounceBack);
    // Runs after the move because the range is read from the container's new edges. Passing false
    // keeps a move within the same band cheap.
    updateReusedItems(false);
}

// The cached overshoot depends on the first and last item's sizes, so a change of items makes it
// stale.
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
        // These keep the layout type chosen last, so the items stay stacked as before while the
        // scroll direction changes.
        case Direction::NONE:
        case Direction::BOTH: break;
        default: return;  // not a direction: nothing changes
    }
    ScrollView::setDirection(dir);
}

void ListView::setSnapType(SnapType type) {
    _snapType = type;
    // The scroll limits in getHowMuchOutOfBoundary are widened according to the snap type, so the
    // cached amount no longer holds.
    _outOfBoundaryAmountDirty = true;
    startSnapScroll();
}

// --- layout ---

void ListView::doLayout() {
    // The reuse branch runs even when no layout is pending, because the band follows the scroll
    // position as well as the settings.
    if (isItemReuseEnabled()) {
        const bool relayout = _innerContainerDoLayoutDirty;
        if (relayout) {
            // The container's size comes first: in a vertical list the visible range is worked out
            // from its height.
            resizeInnerContainer();
            _innerContainerDoLayoutDirty = false;
        }
        updateReusedItems(relayout);
        return;
    }
    if (!_innerContainerDoLayoutDirty) return;
    // Order and margins are renewed for every item, since an insertion or removal can change which
    // one is first.
    for (ssize_t i = 0; i < _items.size(); ++i) {
        Widget* item = _items.at(i);
        item->setLocalZOrder(static_cast<int>(i));
        remedyLayoutParameter(item);
    }
    // Sizing goes before placing, because the vertical layout starts at the container's upper edge
    // and would otherwise use the old height.
    resizeInnerContainer();
    _innerContainer->forceDoLayout();
    _innerContainerDoLayoutDirty = false;
}

void ListView::resizeInnerContainer() {
    if (isItemReuseEnabled()) {
        // The full length follows from the count and the model alone, so the scroll range is right
        // without building the items.
        const float count = static_cast<float>(_totalItemCount);
        const Size size = _model->getContentSize();
        if (_direction == Direction::VERTICAL)
            setInnerContainerSize(Size(_contentSize.width, count * size.height + (count - 1) * _itemsMargin));
        else if (_direction == Direction::HORIZONTAL)
            setInnerContainerSize(Size(count * size.width + (count - 1) * _itemsMargin, _contentSize.height));
        return;
    }
    ssize_t length = _items.size();
    if (_direction == Direction::VERTICAL) {
        // Three items of 80 with margin 10 take 240 + 20 = 260. The length test keeps an empty
        // list at 0 instead of minus one margin.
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
    // The container takes its cross dimension from the list, so a new list size needs a new
    // layout.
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
        // One anchor serves both directions: the upper end for a vertical list, the left end for a
        // horizontal one. startAttenuatingAutoScroll picks a single end before it asks.
        case SnapType::BOTH_END: return Vec2::ANCHOR_TOP_LEFT;
        case SnapType::LEFT: return Vec2::ANCHOR_MIDDLE_LEFT;
        case SnapType::RIGHT: return Vec2::ANCHOR_MIDDLE_RIGHT;
        case SnapType::TOP: return Vec2::ANCHOR_MIDDLE_TOP;
        case SnapType::BOTTOM: return Vec2::ANCHOR_MIDDLE_BOTTOM;
    }
    return Vec2::ZERO;
}

// Gives a point in the inner container's coordinates. An item with left edge 40 and width 100 at
// anchor x 0.5 gives 90.
Vec2 ListView::getItemPositionAtAnchor(Widget* item, const Vec2& anchor) const {
    return Vec2(item->getLeftEdge() + item->getContentSize().width * anchor.x,
                item->getBottomEdge() + item->getContentSize().height * anchor.y);
}

Widget* ListView::findClosestItem(const Vec2& targetPosition, const Vec2& itemAnchorPoint, ssize_t firstIndex,
                                  float distanceFromFirst, ssize_t lastIndex, float distanceFromLast) const {
    // While reusing, the closest index may lie outside the live band, and the result is then null.
    return getItem(findClosestIndex(targetPosition, itemAnchorPoint, firstIndex, distanceFromFirst, lastIndex,
                                    distanceFromLast));
}

ssize_t ListView::findClosestIndex(const Vec2& targetPosition, const Vec2& itemAnchorPoint, ssize_t firstIndex,
                                   float distanceFromFirst, ssize_t lastIndex, float distanceFromLast) const {
    QLASSERT(firstIndex >= 0 && lastIndex < getTotalItemCount() && firstIndex <= lastIndex,
             "firstIndex >= 0 && lastIndex < items.size() && firstIndex <= lastIndex");
    // Iterative halving: the range shrinks every step, so the search always ends.
    while (firstIndex < lastIndex && lastIndex - firstIndex > 1) {
        ssize_t midIndex = (firstIndex + lastIndex) / 2;
        float distanceFromMid = (targetPosition - getItemPositionAtAnchorByIndex(midIndex, itemAnchorPoint)).length();
        if (distanceFromFirst <= distanceFromLast) {
            lastIndex = midIndex;
            distanceFromLast = distanceFromMid;
        } else {
            firstIndex = midIndex;
            distanceFromFirst = distanceFromMid;
        }
    }
    if (firstIndex == lastIndex) return firstIndex;
    // A tie goes to the lower index.
    return distanceFromFirst <= distanceFromLast ? firstIndex : lastIndex;
}

ssize_t ListView::getIndexClosestTo(const Vec2& targetPosition, const Vec2& itemAnchorPoint) const {
    const ssize_t count = getTotalItemCount();
    // An empty list has no ends to measure; callers see -1.
    if (count == 0) return -1;
    ssize_t firstIndex = 0;
    float distanceFromFirst = (targetPosition - getItemPositionAtAnchorByIndex(firstIndex, itemAnchorPoint)).length();
    ssize_t lastIndex = count - 1;
    float distanceFromLast = (targetPosition - getItemPositionAtAnchorByIndex(lastIndex, itemAnchorPoint)).length();
    return findClosestIndex(targetPosition, itemAnchorPoint, firstIndex, distanceFromFirst, lastIndex, distanceFromLast);
}

Widget* ListView::getItemClosestTo(const Vec2& targetPosition, const Vec2& itemAnchorPoint) const {
    const ssize_t index = getIndexClosestTo(targetPosition, itemAnchorPoint);
    return index < 0 ? nullptr : getItem(index);
}

Size ListView::getItemSizeByIndex(ssize_t index) const {
    if (isItemReuseEnabled()) return _model->getContentSize();
    return _items.at(index)->getContentSize();
}

// Outside reuse the index must be valid. While reusing, an item that is not live gets a computed
// position, so a scroll can aim anywhere in the list without building it.
Vec2 ListView::getItemPositionAtAnchorByIndex(ssize_t index, const Vec2& anchor) const {
    if (!isItemReuseEnabled()) return getItemPositionAtAnchor(_items.at(index), anchor);
    if (Widget* live = getItem(index)) return getItemPositionAtAnchor(live, anchor);
    // Where the layout would put it: along the list from the index, across it as the live items
    // stand (all items share one size and one gravity).
    const Size size = _model->getContentSize();
    const float stride = reuseItemStride();
    Widget* sample = _items.empty() ? nullptr : _items.front();
    float left, bottom;
    if (_direction == Direction::HORIZONTAL) {
        left = static_cast<float>(index) * stride;
        bottom = sample ? sample->getBottomEdge() : 0.0f;
    } else {
        left = sample ? sample->getLeftEdge() : 0.0f;
        // With a container 8990 high, stride 90 and height 80, index 50 has its lower edge at 8990
        // - 4500 - 80 = 4410, and its middle at 4450.
        bottom = _innerContainer->getContentSize().height - static_cast<float>(index) * stride - size.height;
    }
    return Vec2(left + size.width * anchor.x, bottom + size.height * anchor.y);
}

Widget* ListView::getItemClosestToViewPoint(const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) const {
    // Negating the container's position turns the view's origin into container coordinates. At y =
    // -8690, the middle of a 300 high view is the point 8840.
    Vec2 targetPosition = -_innerContainer->getPosition();
    targetPosition.x += _contentSize.width * positionRatioInView.x;
    targetPosition.y += _contentSize.height * positionRatioInView.y;
    return getItemClosestTo(targetPosition, itemAnchorPoint);
}

Widget* ListView::getCenterItem() const { return getItemClosestToViewPoint(Vec2::ANCHOR_MIDDLE, Vec2::ANCHOR_MIDDLE); }

Vec2 ListView::getItemDestination(const Vec2& positionRatioInView, Widget* item, const Vec2& itemAnchorPoint) const {
    Vec2 positionInView(_contentSize.width * positionRatioInView.x, _contentSize.height * positionRatioInView.y);
    // The container position that brings the item's anchor to the wanted point of the view. For
    // the middle of a 300 high view and an item centred at 4450, that is 150 - 4450 = -4300.
    return positionInView - getItemPositionAtAnchor(item, itemAnchorPoint);
}

Vec2 ListView::getItemDestinationByIndex(const Vec2& positionRatioInView, ssize_t index,
                                         const Vec2& itemAnchorPoint) const {
    Vec2 positionInView(_contentSize.width * positionRatioInView.x, _contentSize.height * positionRatioInView.y);
    return positionInView - getItemPositionAtAnchorByIndex(index, itemAnchorPoint);
}

// Takes one second when no time is given.
void ListView::scrollToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) {
    scrollToItem(itemIndex, positionRatioInView, itemAnchorPoint, 1.0f);
}

void ListView::scrollToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint,
                            float timeInSec) {
    if (isItemReuseEnabled()) doLayout();  // positions of items not built yet need the container's size
    if (itemIndex < 0 || itemIndex >= getTotalItemCount()) return;
    Vec2 destination = getItemDestinationByIndex(positionRatioInView, itemIndex, itemAnchorPoint);
    startAutoScrollToDestination(destination, timeInSec, true);
}

void ListView::jumpToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) {
    // Comes before the range check and any measuring, so the jump uses current item positions and
    // container size.
    doLayout();
    if (itemIndex < 0 || itemIndex >= getTotalItemCount()) return;
    Vec2 delta = getItemDestinationByIndex(positionRatioInView, itemIndex, itemAnchorPoint) - getInnerContainerPosition();
    delta = flattenVectorByDirection(delta);
    // Pulls the target back to the scroll limit after the unused axis is removed. If a delta of
    // -500 oversteps the limit by 80, the correction is +80 and the list moves by -420.
    delta += getHowMuchOutOfBoundary(delta);
    jumpToDestination(getInnerContainerPosition() + delta);
}

void ListView::startSnapScroll() {
    if (getTotalItemCount() == 0 || _snapType == SnapType::NONE) return;
    Vec2 anchor = getAnchorPointBySnapType(_snapType);
    // The snap point of the view in container coordinates. The same anchor is used on the item, so
    // CENTER brings middle to middle and TOP brings upper edge to upper edge.
    Vec2 p = -_innerContainer->getPosition() + Vec2(_contentSize.width * anchor.x, _contentSize.height * anchor.y);
    scrollToItem(getIndexClosestTo(p, anchor), anchor, anchor);
}

// Adjusts the length of a fling so that it ends with an item on the snap point; the base class
// still runs the motion.
void ListView::startAttenuatingAutoScroll(const Vec2& deltaMove, const Vec2& initialVelocity) {
    Vec2 adjustedDeltaMove = deltaMove;
    if (getTotalItemCount() > 0 && _snapType != SnapType::NONE) {
        adjustedDeltaMove = flattenVectorByDirection(deltaMove);
        Vec2 howMuchOutOfBoundary = getHowMuchOutOfBoundary(adjustedDeltaMove);
        // A fling that would end beyond the limits is not fitted to an item, only flattened to the
        // scroll direction.
        if (howMuchOutOfBoundary.x == 0 && howMuchOutOfBoundary.y == 0) {
            SnapType type = _snapType;
            if (type == SnapType::BOTH_END) {
                // Snaps at the end the content is being revealed from: moving right uncovers items
                // on the left, and moving up uncovers those at the bottom.
                if (_direction == Direction::HORIZONTAL) type = adjustedDeltaMove.x > 0 ? SnapType::LEFT : SnapType::RIGHT;
                else if (_direction == Direction::VERTICAL) type = adjustedDeltaMove.y > 0 ? SnapType::BOTTOM : SnapType::TOP;
            }
            Vec2 anchor = getAnchorPointBySnapType(type);
            Vec2 p = -_innerContainer->getPosition() + Vec2(_contentSize.width * anchor.x, _contentSize.height * anchor.y);
            // Moving the container by some amount shifts the snap point by the opposite amount
            // within it. With the point at 1000 and a move of 300, the fling ends at 700; if the
            // nearest item anchor is at 690, the move becomes 310.
            ssize_t index = getIndexClosestTo(p - adjustedDeltaMove, anchor);
            adjustedDeltaMove = p - getItemPositionAtAnchorByIndex(index, anchor);
        }
    }
    ScrollView::startAttenuatingAutoScroll(adjustedDeltaMove, initialVelocity);
}

void ListView::handleReleaseLogic(Touch* touch) {
    ScrollView::handleReleaseLogic(touch);
    // A scroll started by the release takes precedence; snapping at once would replace it.
    if (!_autoScrolling) startSnapScroll();
}

// Returns the correction that brings the container back inside its limits after moving by
// addition. With a snap type other than NONE or BOTH_END the limits are widened, so that the first
// and last items can also reach the snap point.
Vec2 ListView::getHowMuchOutOfBoundary(const Vec2& addition) {
    if (getTotalItemCount() == 0 || _snapType == SnapType::NONE || _snapType == SnapType::BOTH_END)
        return ScrollView::getHowMuchOutOfBoundary(addition);
    if (addition.x == 0 && addition.y == 0 && !_outOfBoundaryAmountDirty) return _outOfBoundaryAmount;

    float leftBoundary = _leftBoundary, rightBoundary = _rightBoundary;
    float topBoundary = _topBoundary, bottomBoundary = _bottomBoundary;
    ssize_t last = getTotalItemCount() - 1;
    Size contentSize = _contentSize;
    Size firstSize = getItemSizeByIndex(0);
    Size lastSize = getItemSizeByIndex(last);
    Vec2 first, second;  // extensions on the first and the last item's side
    switch (_snapType) {
        case SnapType::CENTER:
            // In a view 300 high, a first item of 80 gives 110. The upper limit drops from 300 to
            // 190, and there the item spans 110 to 190, centred at 150.
            first = Vec2((contentSize.width - firstSize.width) / 2, (contentSize.height - firstSize.height) / 2);
            second = Vec2((contentSize.width - lastSize.width) / 2, (contentSize.height - lastSize.height) / 2);
            break;
        // The last item must be able to reach the left edge, so the right limit moves in by the
        // rest of the view's width. The other sides follow the same rule.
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
    // The result points back inside: a left edge 30 past its limit gives -30. The left and upper
    // limits are tested first and win when the content is too short to satisfy both sides.
    if (_innerContainer->getLeftEdge() + addition.x > leftBoundary)
        outOfBoundaryAmount.x = leftBoundary - (_innerContainer->getLeftEdge() + addition.x);
    else if (_innerContainer->getRightEdge() + addition.x < rightBoundary)
        outOfBoundaryAmount.x = rightBoundary - (_innerContainer->getRightEdge() + addition.x);
    if (_innerContainer->getTopEdge() + addition.y < topBoundary)
        outOfBoundaryAmount.y = topBoundary - (_innerContainer->getTopEdge() + addition.y);
    else if (_innerContainer->getBottomEdge() + addition.y > bottomBoundary)
        outOfBoundaryAmount.y = bottomBoundary - (_innerContainer->getBottomEdge() + addition.y);
    // Only the amount for the current position is cached, because any other result depends on the
    // argument.
    if (addition.x == 0 && addition.y == 0) {
        _outOfBoundaryAmount = outOfBoundaryAmount;
        _outOfBoundaryAmountDirty = false;
    }
    return outOfBoundaryAmount;
}

// --- events ---

void ListView::addEventListenerListView(Ref* target, SEL_ListViewEvent selector) {
    // No retain is taken here and the destructor releases nothing, so the target must stay alive
    // while it is registered.
    _listViewEventListener = target;
    _listViewEventSelector = selector;
}

void ListView::raiseSelectionEvent(TouchEventType event) {
    // Any of the three receivers may drop the list, and the later ones still need it.
    ListViewCallbackGuard guard(this);
    // BEGAN is reported as 0 and every other event as 1, which covers more than a plain end of
    // touch.
    int value = event == TouchEventType::BEGAN ? 0 : 1;
    if (_listViewEventListener && _listViewEventSelector) (_listViewEventListener->*_listViewEventSelector)(this, value);
    if (_eventCallback) _eventCallback(this, static_cast<EventType>(value));
    if (_widgetEventCallback) _widgetEventCallback(this, value);
}

void ListView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    ScrollView::interceptTouchEvent(event, sender, touch);
    // Moves neither select nor notify; the base class has already handled them for scrolling.
    if (!_touchEnabled || event == TouchEventType::MOVED) return;
    // The touched widget may be nested deep inside an item, so this climbs to the direct child of
    // the inner container. If there is none, the selection stays as it was.
    Widget* parent = sender;
    while (parent) {
        if (parent->getParent() == _innerContainer) {
            // A list index, so while reusing it still names the same entry after the item has been
            // reused elsewhere. A widget in the container that is no item gives -1.
            _curSelectedIndex = getIndex(parent);
            break;
        }
        parent = dynamic_cast<Widget*>(parent->getParent());
    }
    // The notification depends on the touched widget's highlight, not on whether the selection
    // changed.
    if (sender->isHighlighted()) raiseSelectionEvent(event);
}

// --- cloning ---

Widget* ListView::createCloneInstance() { return ListView::create(); }

void ListView::copyClonedWidgetChildren(Widget* model) {
    auto* listView = dynamic_cast<ListView*>(model);
    if (!listView || listView->isItemReuseEnabled()) return;  // a reusing list's items are the model's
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
    // Copied directly, because the setter would mark the margin as set and the clone would lose
    // its default based on the model's length.
    _reuseMargin = listView->_reuseMargin;
    _reuseMarginSet = listView->_reuseMarginSet;
    // Stored without the setter, as the count below does the switching. On a fresh clone the count
    // is still 0, so reuse turns on once, after the model, margins and callback are in place.
    _fillItemCallback = listView->_fillItemCallback;
    setTotalItemCount(listView->_totalItemCount);
}

}  // namespace quillon::ui
