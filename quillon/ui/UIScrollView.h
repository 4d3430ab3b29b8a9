#pragma once
// quillon::ui::ScrollView: a clipping layout that shows a window onto a larger inner container.
// Children added to it go into the inner container; a drag moves the container along one axis
// or both (taking a drag over from a child widget once it went 7/160 inch), the release may
// carry on by inertia or spring back from beyond an edge, and automatic scrolls and jumps move
// it without a finger, all on the scheduler's clock through update(dt). Ten scroll events tell
// what happened. Scroll bars (ScrollViewBar) show along the right and bottom edges. The list
// and page views derive from it. Engine thread only.
#include <deque>
#include <functional>

#include "quillon/ui/UILayout.h"

namespace quillon::ui {

class ScrollViewBar;

class ScrollView : public Layout {
public:
    enum class Direction { NONE = 0, VERTICAL = 1, HORIZONTAL = 2, BOTH = 3 };
    enum class MoveDirection { TOP = 0, BOTTOM = 1, LEFT = 2, RIGHT = 3 };
    enum class EventType {
        SCROLL_TO_TOP = 0,
        SCROLL_TO_BOTTOM = 1,
        SCROLL_TO_LEFT = 2,
        SCROLL_TO_RIGHT = 3,
        SCROLLING = 4,
        BOUNCE_TOP = 5,
        BOUNCE_BOTTOM = 6,
        BOUNCE_LEFT = 7,
        BOUNCE_RIGHT = 8,
        CONTAINER_MOVED = 9,
    };
    using ScrollViewCallback = std::function<void(Ref*, EventType)>;

    static ScrollView* create();
    static Ref* createInstance();
    ~ScrollView() override;

    std::string getDescription() const override;

    // --- inner container ---
    Layout* getInnerContainer() const { return _innerContainer; }
    // Never smaller than the view (raised per axis, with a log line); shows the top-left corner.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& pos);
    const Vec2& getInnerContainerPosition() const;

    // --- children: all of them live in the inner container ---
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void removeChild(Node* child, bool cleanup = true) override;
    Vector<Node*>& getChildren() override;
    const Vector<Node*>& getChildren() const override;
    ssize_t getChildrenCount() const override;
    Node* getChildByTag(int tag) const override;
    Node* getChildByName(const std::string& name) const override;

    void setLayoutType(Type type) override;
    Type getLayoutType() const override;
    void doLayout() override;
    Widget* findNextFocusedWidget(FocusDirection direction, Widget* current) override;

    // --- settings ---
    virtual void setDirection(Direction dir);
    Direction getDirection() const { return _direction; }
    void setBounceEnabled(bool enabled) { _bounceEnabled = enabled; }
    bool isBounceEnabled() const { return _bounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { _inertiaScrollEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return _inertiaScrollEnabled; }

    // --- jumps (stop a running automatic scroll) ---
    virtual void jumpToBottom();
    virtual void jumpToTop();
    virtual void jumpToLeft();
    virtual void jumpToRight();
    virtual void jumpToTopLeft();
    virtual void jumpToTopRight();
    virtual void jumpToBottomLeft();
    virtual void jumpToBottomRight();
    virtual void jumpToPercentVertical(float percent);
    virtual void jumpToPercentHorizontal(float percent);
    virtual void jumpToPercentBothDirection(const Vec2& percent);

    // --- automatic scrolling ---
    void startAutoScroll(const Vec2& deltaMove, float timeInSec, bool attenuated);
    void startAutoScrollToDestination(const Vec2& destination, float timeInSec, bool attenuated);
    bool isAutoScrolling() const { return _autoScrolling; }

    // --- events ---
    virtual void addEventListener(const ScrollViewCallback& callback) { _eventCallback = callback; }

    // --- boundaries (getHowMuchOutOfBoundary is declared below, after the scroll bars' set-up) ---
    bool isOutOfBoundary(MoveDirection dir);
    bool isOutOfBoundary();
    Vec2 flattenVectorByDirection(const Vec2& vector);

    // --- scroll bars ---
    void setScrollBarEnabled(bool enabled);
    bool isScrollBarEnabled() const { return _scrollBarEnabled; }
    void setScrollBarPositionFromCornerForVertical(const Vec2& positionFromCorner);
    Vec2 getScrollBarPositionFromCornerForVertical() const;
    void setScrollBarPositionFromCornerForHorizontal(const Vec2& positionFromCorner);
    Vec2 getScrollBarPositionFromCornerForHorizontal() const;
    void setScrollBarWidth(float width);
    float getScrollBarWidth() const;
    void setScrollBarColor(const Color3B& color);
    const Color3B& getScrollBarColor() const;
    void setScrollBarAutoHideEnabled(bool autoHideEnabled);
    bool isScrollBarAutoHideEnabled() const;
    void setScrollBarAutoHideTime(float autoHideTime);
    float getScrollBarAutoHideTime() const;
    ScrollViewBar* getVerticalScrollBar() const { return _verticalScrollBar; }
    ScrollViewBar* getHorizontalScrollBar() const { return _horizontalScrollBar; }

    // --- touches ---
    bool onTouchBegan(Touch* touch, Event* unusedEvent) override;
    void onTouchMoved(Touch* touch, Event* unusedEvent) override;
    void onTouchEnded(Touch* touch, Event* unusedEvent) override;
    void onTouchCancelled(Touch* touch, Event* unusedEvent) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    // Distance in inches on the screen (design-to-screen scale and the device's DPI).
    float convertDistanceFromPointToInch(const Vec2& dis) const;
    // Points per second of the last (up to five) moves; zero for none or half a second or more.
    Vec2 calculateTouchMoveVelocity() const;

    void update(float dt) override;
    void onEnter() override;
    // The time of the frames this view was updated in (the scheduler's clock, so a release's
    // speed is the same at any frame rate and under a test's clock).
    int64_t getSchedulerTimeInMilliseconds() const;

protected:
    friend struct quillon::CreateAccess;
    ScrollView();
    bool init() override;
    void initRenderer() override;
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;

    virtual void initScrollBar();
    virtual void removeScrollBar();

public:
    // The correction that would bring the container, moved by `addition`, back inside the view.
    virtual Vec2 getHowMuchOutOfBoundary(const Vec2& addition = Vec2::ZERO);

protected:
    void updateScrollBar(const Vec2& outOfBoundary);

    virtual void moveInnerContainer(const Vec2& deltaMove, bool canStartBounceBack);
    virtual void startAttenuatingAutoScroll(const Vec2& deltaMove, const Vec2& initialVelocity);
    float calculateAutoScrollTimeByInitialSpeed(float initialSpeed);
    void startInertiaScroll(const Vec2& touchMoveVelocity);
    bool startBounceBackIfNeeded();
    bool isNecessaryAutoScrollBrake();
    void processAutoScrolling(float deltaTime);
    void jumpToDestination(const Vec2& des);

    virtual void scrollChildren(const Vec2& deltaMove);
    virtual void handlePressLogic(Touch* touch);
    virtual void handleMoveLogic(Touch* touch);
    virtual void handleReleaseLogic(Touch* touch);
    bool hitTestTouchPoints(Touch* touch, Vec3* current, Vec3* previous);
    void gatherTouchMove(const Vec2& delta);

    void processScrollEvent(MoveDirection dir, bool bounce);
    void processScrollingEvent();
    void dispatchEvent(EventType event);

    Layout* _innerContainer = nullptr;  // protected child
    Direction _direction = Direction::VERTICAL;
    float _topBoundary = 0;
    float _bottomBoundary = 0;
    float _leftBoundary = 0;
    float _rightBoundary = 0;
    bool _bePressed = false;
    float _childFocusCancelOffsetInInch = 7.0f / 160.0f;
    std::deque<Vec2> _touchMoveDisplacements;
    std::deque<float> _touchMoveTimeDeltas;
    int64_t _touchMovePreviousTimestamp = 0;
    bool _autoScrolling = false;
    bool _autoScrollAttenuate = true;
    Vec2 _autoScrollStartPosition;
    Vec2 _autoScrollTargetDelta;
    float _autoScrollTotalTime = 0;
    float _autoScrollAccumulatedTime = 0;
    bool _autoScrollCurrentlyOutOfBoundary = false;
    bool _autoScrollBraking = false;
    Vec2 _autoScrollBrakingStartPosition;
    bool _inertiaScrollEnabled = true;
    bool _bounceEnabled = false;
    Vec2 _outOfBoundaryAmount;
    bool _outOfBoundaryAmountDirty = true;
    bool _scrollBarEnabled = true;
    ScrollViewBar* _verticalScrollBar = nullptr;    // protected child
    ScrollViewBar* _horizontalScrollBar = nullptr;  // protected child
    ScrollViewCallback _eventCallback;
    double _schedulerTime = 0;  // seconds of update(dt) so far
};

}  // namespace quillon::ui
