#pragma once
// quillon::ui::ListView: a scroll view whose widget children are items in one column (vertical)
// or one row (horizontal), aligned across the list by a gravity, a fixed gap apart, the inner
// container sized to fit them exactly. When scrolling ends the list can bring the item nearest
// to a chosen point of the view onto it (snapping); presses on items are reported. Engine
// thread only.
#include <functional>

#include "quillon/ui/UIScrollView.h"

namespace quillon::ui {

class ListView : public ScrollView {
public:
    enum class Gravity { LEFT = 0, RIGHT = 1, CENTER_HORIZONTAL = 2, TOP = 3, BOTTOM = 4, CENTER_VERTICAL = 5 };
    enum class EventType { ON_SELECTED_ITEM_START = 0, ON_SELECTED_ITEM_END = 1 };
    enum class SnapType { NONE = 0, CENTER = 1, BOTH_END = 2, LEFT = 3, RIGHT = 4, TOP = 5, BOTTOM = 6 };
    using ListViewCallback = std::function<void(Ref*, EventType)>;
    using SEL_ListViewEvent = void (Ref::*)(Ref*, int);
    // Fills a live item (a clone of the item model) with the contents of a logical index.
    using ListViewFillItemCallback = std::function<void(Widget* item, ssize_t index)>;

    static ListView* create();
    static Ref* createInstance();
    ~ListView() override;

    std::string getDescription() const override;

    // --- items ---
    void setItemModel(Widget* model);
    Widget* getItemModel() const { return _model; }
    void pushBackCustomItem(Widget* item);
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    Widget* getItem(ssize_t index) const;
    Vector<Widget*>& getItems() { return _items; }
    ssize_t getIndex(Widget* item) const;
    ssize_t getCurSelectedIndex() const { return _curSelectedIndex; }

    // --- item reuse ---
    // The number of logical items drawn from the item model; reuse is on while it is above 0
    // and a model and a fill callback are set. Setting it (even to the same number) takes the
    // present items off and fills the live ones afresh at the next layout; 0 switches reuse off.
    void setTotalItemCount(ssize_t count);
    // The logical item count: the total count while reusing, else the number of items.
    ssize_t getTotalItemCount() const;
    void setFillItemCallback(const ListViewFillItemCallback& callback);
    bool isItemReuseEnabled() const;
    // How far beyond the view's edges items stay alive, in points; one model item's length
    // along the list until set.
    void setItemReuseMargin(float margin);
    float getItemReuseMargin() const;
    // Widgets made from the model so far (live and spare): what reuse keeps small.
    ssize_t getReusableItemCount() const { return _items.size() + _reuseSpareItems.size(); }

    // --- settings ---
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return _gravity; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return _itemsMargin; }
    void setDirection(Direction dir) override;
    void setSnapType(SnapType type);
    SnapType getSnapType() const { return _snapType; }

    // --- positions (inner container coordinates) ---
    Vec2 getItemPositionAtAnchor(Widget* item, const Vec2& anchor) const;
    Widget* getItemClosestTo(const Vec2& targetPosition, const Vec2& itemAnchorPoint) const;
    Widget* getItemClosestToViewPoint(const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) const;
    Widget* getCenterItem() const;
    Vec2 getItemDestination(const Vec2& positionRatioInView, Widget* item, const Vec2& itemAnchorPoint) const;
    void scrollToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint);
    void scrollToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint, float timeInSec);
    // At once, with the item's anchor point on that point of the view as far as the bounds allow
    // (an index that names no item does nothing).
    void jumpToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint);
    // Brings the item nearest to the snap anchor onto it over 1 s (nothing without items or snap).
    void startSnapScroll();

    void jumpToBottom() override;
    void jumpToTop() override;
    void jumpToLeft() override;
    void jumpToRight() override;
    void jumpToTopLeft() override;
    void jumpToTopRight() override;
    void jumpToBottomLeft() override;
    void jumpToBottomRight() override;
    void jumpToPercentVertical(float percent) override;
    void jumpToPercentHorizontal(float percent) override;
    void jumpToPercentBothDirection(const Vec2& percent) override;

    // --- layout ---
    void requestDoLayout() override { _innerContainerDoLayoutDirty = true; }
    void doLayout() override;
    Vec2 getHowMuchOutOfBoundary(const Vec2& addition = Vec2::ZERO) override;

    // --- events ---
    void addEventListener(const ListViewCallback& callback) { _eventCallback = callback; }
    using ScrollView::addEventListener;
    void addEventListenerListView(Ref* target, SEL_ListViewEvent selector);
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

    // The snap anchor of a type (both ends: (0, 1) when no scroll direction is known).
    static Vec2 getAnchorPointBySnapType(SnapType type);

protected:
    friend struct quillon::CreateAccess;
    ListView();
    bool init() override;
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;
    void startAttenuatingAutoScroll(const Vec2& deltaMove, const Vec2& initialVelocity) override;
    void handleReleaseLogic(Touch* touch) override;
    void moveInnerContainer(const Vec2& deltaMove, bool canStartBounceBack) override;

    virtual void handleItemListChange();
    virtual void remedyLayoutParameter(Widget* item);
    void resizeInnerContainer();
    void raiseSelectionEvent(TouchEventType event);
    Widget* findClosestItem(const Vec2& targetPosition, const Vec2& itemAnchorPoint, ssize_t firstIndex,
                            float distanceFromFirst, ssize_t lastIndex, float distanceFromLast) const;
    // The same searches and positions by logical index, so they also reach items that do not
    // exist as widgets while reusing.
    ssize_t findClosestIndex(const Vec2& targetPosition, const Vec2& itemAnchorPoint, ssize_t firstIndex,
                             float distanceFromFirst, ssize_t lastIndex, float distanceFromLast) const;
    ssize_t getIndexClosestTo(const Vec2& targetPosition, const Vec2& itemAnchorPoint) const;
    Vec2 getItemPositionAtAnchorByIndex(ssize_t index, const Vec2& anchor) const;
    Vec2 getItemDestinationByIndex(const Vec2& positionRatioInView, ssize_t index, const Vec2& itemAnchorPoint) const;
    Size getItemSizeByIndex(ssize_t index) const;

    // Item reuse: the model's length along the list plus the gap, the band of live indexes
    // for the present container position, and the step that takes items off and fills new ones.
    float reuseItemStride() const;
    void reuseVisibleRange(ssize_t& first, ssize_t& last) const;
    void layoutReusedItems();
    void updateReusedItems(bool relayout);
    void takeOffReusedItems();
    void takeOffReusedItem(Widget* item, bool keepSpare);
    void reuseSettingsChanged(bool wasReusing, bool modelChanged);

    Widget* _model = nullptr;  // retained
    Vector<Widget*> _items;
    Gravity _gravity = Gravity::CENTER_VERTICAL;
    SnapType _snapType = SnapType::NONE;
    float _itemsMargin = 0;
    ssize_t _curSelectedIndex = -1;
    bool _innerContainerDoLayoutDirty = true;
    Ref* _listViewEventListener = nullptr;  // not retained
    SEL_ListViewEvent _listViewEventSelector = nullptr;
    ListViewCallback _eventCallback;

    ssize_t _totalItemCount = 0;
    ListViewFillItemCallback _fillItemCallback;
    float _reuseMargin = 0;
    bool _reuseMarginSet = false;
    ssize_t _reuseFirstIndex = 0;       // logical index of _items.at(0) while reusing
    bool _reuseRefill = true;           // fill every live item again at the next update
    bool _reuseUpdating = false;        // inside a fill callback: no nested update
    unsigned _reuseGeneration = 0;      // counts changes of the reuse settings
    Vector<Widget*> _reuseSpareItems;   // taken off, waiting for an index
};

}  // namespace quillon::ui
