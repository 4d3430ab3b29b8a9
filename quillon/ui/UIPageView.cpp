/*
 * Turns a list view into a pager by centring one item at a time. The index of the centred page is
 * recomputed in moveInnerContainer on each move of the content, which also moves the indicator's
 * mark and raises the page event. handleReleaseLogic decides at the end of a drag whether to turn
 * a page or settle, and scrolls through the list view's own methods. Two indices are kept apart:
 * _currentPageIndex may run ahead to the page being scrolled to, while _reportedPageIndex changes
 * only when a page is noted for reporting.
 */
#include "quillon/ui/UIPageView.h"

#include "quillon/base/QLCreate.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/ui/UIPageViewIndicator.h"

namespace quillon::ui {

namespace {

const ObjectFactory::TypeEntry pageViewTypeEntry("PageView", &PageView::createInstance);

// Below this release speed (points per second) a swipe settles instead of turning a page.
constexpr float kPageViewTurnSpeed = 500.0f;

// Holds a reference to the object for the length of a scope, so a callback that drops the last
// outside reference does not destroy it midway. Copying is disabled because each retain must be
// matched by one release.
struct PageViewCallbackGuard {
    explicit PageViewCallbackGuard(Ref* r) : ref(r) { ref->retain(); }
    ~PageViewCallbackGuard() { ref->release(); }
    PageViewCallbackGuard(const PageViewCallbackGuard&) = delete;
    PageViewCallbackGuard& operator=(const PageViewCallbackGuard&) = delete;
    Ref* ref;
};

}  // namespace

PageView::PageView() = default;

PageView::~PageView() {
    _pageViewEventListener = nullptr;
    _pageViewEventSelector = nullptr;
}

PageView* PageView::create() { return createAutoreleased<PageView>(); }

Ref* PageView::createInstance() { return PageView::create(); }

std::string PageView::getDescription() const { return "PageView"; }

bool PageView::init() {
    if (!ListView::init()) return false;
    // Goes through the override below, so the indicator's place becomes (0.5, 0.27) instead of the
    // field's initial value.
    setDirection(Direction::HORIZONTAL);
    setSnapType(SnapType::CENTER);
    setScrollBarEnabled(false);
    return true;
}

void PageView::doLayout() {
    if (!_innerContainerDoLayoutDirty) return;
    ListView::doLayout();
    // Asked after the list layout, since the centred item depends on the positions just assigned.
    // This moves the mark without raising an event.
    if (_indicator) _indicator->showPage(getIndex(getCenterItem()));
    _innerContainerDoLayoutDirty = false;
}

void PageView::setDirection(Direction direction) {
    ListView::setDirection(direction);
    if (direction == Direction::HORIZONTAL) _indicatorPositionAsAnchorPoint = Vec2(0.5f, 0.27f);
    else if (direction == Direction::VERTICAL) _indicatorPositionAsAnchorPoint = Vec2(0.1f, 0.5f);
    if (_indicator) {
        // The indicator takes the direction as a plain number and compares it with 2 for a
        // horizontal row.
        _indicator->setDirection(static_cast<int>(direction));
        updateIndicatorPosition();
    }
}

void PageView::scrollToPage(ssize_t idx) { scrollToItem(idx, Vec2::ANCHOR_MIDDLE, Vec2::ANCHOR_MIDDLE); }

void PageView::moveInnerContainer(const Vec2& deltaMove, bool canStartBounceBack) {
    ListView::moveInnerContainer(deltaMove, canStartBounceBack);
    // Read after the base class has moved the content. An index of -1 means no centred page and is
    // not reported. The first page found is recorded silently, so the sequence 0, 0, 1 raises one
    // event, at the 1.
    _currentPageIndex = getIndex(getCenterItem());
    if (_indicator) _indicator->showPage(_currentPageIndex);
    // Reported against the page last reported, not the index a release has already moved on.
    if (_currentPageIndex != -1 && _currentPageIndex != _reportedPageIndex) {
        bool first = _reportedPageIndex == -1;
        _reportedPageIndex = _currentPageIndex;
        if (!first) raisePageEvent();
    }
}

void PageView::onSizeChanged() {
    ListView::onSizeChanged();
    updateIndicatorPosition();
}

void PageView::remedyLayoutParameter(Widget* item) {
    // Each page is given the view's size before the list sets its layout parameters.
    item->setContentSize(getContentSize());
    ListView::remedyLayoutParameter(item);
}

void PageView::handleItemListChange() {
    ListView::handleItemListChange();
    if (_indicator) _indicator->setPageCount(_items.size());
}

void PageView::setIndicatorEnabled(bool enabled) {
    if (enabled == (_indicator != nullptr)) return;
    if (!enabled) {
        removeProtectedChild(_indicator);
        _indicator = nullptr;
        return;
    }
    _indicator = PageViewIndicator::create();
    _indicator->setDirection(static_cast<int>(getDirection()));
    // The high order draws the dots over the pages.
    addProtectedChild(_indicator, 10000);
    setIndicatorSelectedDotColor(Color3B(58, 99, 111));
    updateIndicatorPosition();
}

void PageView::setIndicatorPositionAsAnchorPoint(const Vec2& positionAsAnchorPoint) {
    _indicatorPositionAsAnchorPoint = positionAsAnchorPoint;
    updateIndicatorPosition();
}

void PageView::setIndicatorSelectedDotColor(const Color3B& color) {
    if (_indicator) _indicator->setSelectedDotColor(color);
}

void PageView::updateIndicatorPosition() {
    if (!_indicator) return;
    const Size& size = getContentSize();
    // The anchor is a fraction of the view: (0.5, 0.27) in a view of 400 by 300 gives (200, 81).
    _indicator->setPosition(Vec2(size.width * _indicatorPositionAsAnchorPoint.x,
                                 size.height * _indicatorPositionAsAnchorPoint.y));
}

void PageView::handleReleaseLogic(Touch* touch) {
    // The scroll view's release (spring-back or inertia), not the list's snap-when-resting step.
    ScrollView::handleReleaseLogic(touch);
    if (_items.empty()) return;
    // Movement across the scroll direction is removed first, so it adds nothing to the speed
    // compared with the threshold.
    Vec2 touchMoveVelocity = flattenVectorByDirection(calculateTouchMoveVelocity());
    if (touchMoveVelocity.length() < kPageViewTurnSpeed) {
        startSnapScroll();
        return;
    }
    // The page in view may be gone (pages removed since the content last moved): settle on the
    // nearest page instead of turning from a page that does not exist.
    Widget* currentPage = getItem(_currentPageIndex);
    if (!currentPage) {
        startSnapScroll();
        return;
    }
    Vec2 destination = getItemDestination(Vec2::ANCHOR_MIDDLE, currentPage, Vec2::ANCHOR_MIDDLE);
    // The move still needed to centre the current page. With content dragged 80 to the left it is
    // +80 in x: a velocity of +600 gives a positive product below and settles, while -600 gives a
    // negative one and turns to the next page.
    Vec2 deltaToCurrentPage = flattenVectorByDirection(destination - getInnerContainerPosition());
    // A swipe heading back towards the current page settles instead of turning.
    if (touchMoveVelocity.x * deltaToCurrentPage.x > 0 || touchMoveVelocity.y * deltaToCurrentPage.y > 0) {
        startSnapScroll();
        return;
    }
    // Content moving left or up brings in the next page, and the opposite way the previous one.
    if (touchMoveVelocity.x < 0 || touchMoveVelocity.y > 0) ++_currentPageIndex;
    else --_currentPageIndex;
    // On the last of three pages the index goes from 2 to 3 and is cut back to 2, so the swipe
    // re-centres that page. The list is known to be non-empty here, so the upper bound is at least
    // 0.
    _currentPageIndex = std::min(_currentPageIndex, _items.size() - 1);
    _currentPageIndex = std::max(_currentPageIndex, static_cast<ssize_t>(0));
    scrollToPage(_currentPageIndex);
}

void PageView::addEventListenerPageView(Ref* target, SEL_PageViewEvent selector) {
    _pageViewEventListener = target;
    _pageViewEventSelector = selector;
}

void PageView::raisePageEvent() {
    // Needed across both calls: the selector's target may release the view before _eventCallback
    // is read.
    PageViewCallbackGuard guard(this);
    if (_pageViewEventListener && _pageViewEventSelector)
        (_pageViewEventListener->*_pageViewEventSelector)(this, static_cast<int>(EventType::TURNING));
    // Not through the generic callback: its numbers are the scroll events'.
    if (_eventCallback) _eventCallback(this, EventType::TURNING);
}

Widget* PageView::createCloneInstance() { return PageView::create(); }

void PageView::copySpecialProperties(Widget* widget) {
    auto* pageView = dynamic_cast<PageView*>(widget);
    if (!pageView) return;
    ListView::copySpecialProperties(widget);
    // The clone reports to the same callbacks and the same target as its model.
    _eventCallback = pageView->_eventCallback;
    _widgetEventCallback = pageView->_widgetEventCallback;
    _pageViewEventListener = pageView->_pageViewEventListener;
    _pageViewEventSelector = pageView->_pageViewEventSelector;
}

}  // namespace quillon::ui
