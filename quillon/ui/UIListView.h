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
    using ccListViewCallback = std::function<void(Ref*, EventType)>;
    using SEL_ListViewEvent = void (Ref::*)(Ref*, int);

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
    void addEventListener(const ccListViewCallback& callback) { _eventCallback = callback; }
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

    virtual void handleItemListChange();
    virtual void remedyLayoutParameter(Widget* item);
    void resizeInnerContainer();
    void raiseSelectionEvent(TouchEventType event);
    Widget* findClosestItem(const Vec2& targetPosition, const Vec2& itemAnchorPoint, ssize_t firstIndex,
                            float distanceFromFirst, ssize_t lastIndex, float distanceFromLast) const;

    Widget* _model = nullptr;  // retained
    Vector<Widget*> _items;
    Gravity _gravity = Gravity::CENTER_VERTICAL;
    SnapType _snapType = SnapType::NONE;
    float _itemsMargin = 0;
    ssize_t _curSelectedIndex = -1;
    bool _innerContainerDoLayoutDirty = true;
    Ref* _listViewEventListener = nullptr;  // not retained
    SEL_ListViewEvent _listViewEventSelector = nullptr;
    ccListViewCallback _eventCallback;
};

}  // namespace quillon::ui
