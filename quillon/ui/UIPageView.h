#pragma once
// quillon::ui::PageView: a list view of pages as large as the view, side by side (horizontal by
// default), that always comes to rest with one page centred. A swipe of 500 points per second or
// more turns exactly one page (never past the first or the last); a slower one, or one heading
// back, settles on the page nearest to the centre. An optional row of page dots marks the page
// in view, and a change of the page nearest to the centre is reported to the page view's own
// callback. Engine thread only.
#include <functional>

#include "quillon/ui/UIListView.h"

namespace quillon::ui {

class PageViewIndicator;

class PageView : public ListView {
public:
    // Raised when the page nearest to the centre changes after a move.
    enum class EventType { TURNING = 0 };
    using PageViewCallback = std::function<void(Ref*, EventType)>;
    using SEL_PageViewEvent = void (Ref::*)(Ref*, int);

    static PageView* create();
    static Ref* createInstance();
    ~PageView() override;

    std::string getDescription() const override;

    void addPage(Widget* page) { pushBackCustomItem(page); }
    void scrollToPage(ssize_t idx);
    ssize_t getCurrentPageIndex() const { return _currentPageIndex; }
    void setDirection(Direction direction) override;

    void setIndicatorEnabled(bool enabled);
    bool getIndicatorEnabled() const { return _indicator != nullptr; }
    PageViewIndicator* getIndicator() const { return _indicator; }
    void setIndicatorPositionAsAnchorPoint(const Vec2& positionAsAnchorPoint);
    const Vec2& getIndicatorPositionAsAnchorPoint() const { return _indicatorPositionAsAnchorPoint; }
    void setIndicatorSelectedDotColor(const Color3B& color);

    void addEventListener(const PageViewCallback& callback) { _eventCallback = callback; }
    using ListView::addEventListener;
    void addEventListenerPageView(Ref* target, SEL_PageViewEvent selector);

    void doLayout() override;

protected:
    friend struct quillon::CreateAccess;
    PageView();
    bool init() override;
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void moveInnerContainer(const Vec2& deltaMove, bool canStartBounceBack) override;
    void handleReleaseLogic(Touch* touch) override;
    void handleItemListChange() override;
    void remedyLayoutParameter(Widget* item) override;
    void updateIndicatorPosition();
    void raisePageEvent();

    PageViewIndicator* _indicator = nullptr;  // protected child
    Vec2 _indicatorPositionAsAnchorPoint = Vec2(0.5f, 0.1f);
    ssize_t _currentPageIndex = -1;
    ssize_t _reportedPageIndex = -1;  // the page nearest to the centre when last reported
    Ref* _pageViewEventListener = nullptr;  // not retained
    SEL_PageViewEvent _pageViewEventSelector = nullptr;
    PageViewCallback _eventCallback;
};

}  // namespace quillon::ui
