/*
 * Shows an endless run of pages with three page views and animates the change between month and
 * week height. setDate builds the pages once and dates all three; turnPage swaps their roles and
 * re-dates just one. Both then ask which neighbours may be shown and lay the pages out from those
 * answers, in that order. Scroll callbacks end in settle, which decides whether to turn. During a
 * mode switch switching_ holds back settling, animated paging and re-placing on layout, until the
 * latest switch puts the pages to rest.
 */
#include "phone/ui/CalendarPager.h"

#include <algorithm>
#include <cmath>

#include "phone/foundation/RunLoop.h"
#include "phone/ui/Animation.h"
#include "phone/ui/CalendarManager.h"
#include "phone/ui/CalendarPage.h"

namespace phone {

namespace {
Date calendarPagerDateOf(const std::shared_ptr<View>& page) {
    auto* p = dynamic_cast<CalendarPageView*>(page.get());
    return p ? p->date() : Date();
}
void calendarPagerDate(const std::shared_ptr<View>& page, Date date) {
    if (auto* p = dynamic_cast<CalendarPageView*>(page.get())) p->setDate(date);
}
}  // namespace

CalendarPager::CalendarPager(const Rect& frame) : View(frame) {
    setClipsToBounds(true);
    scroll_ = std::make_shared<ScrollView>(Rect(0, 0, frame.width(), frame.height()));
    scroll_->setPagingEnabled(true);
    scroll_->setShowsHorizontalScrollIndicator(false);
    scroll_->setShowsVerticalScrollIndicator(false);
    scroll_->setScrollsToTop(false);
    scroll_->setClipsToBounds(true);
    scroll_->setDelegate(this);
    addSubview(scroll_);
    // Recorded here so that a first layout at the same size does not place the pages again.
    lastSize_ = frame.size;
}

// The scroll view is shared and may outlast the pager, so the pointer given to it in the
// constructor is taken back.
CalendarPager::~CalendarPager() { scroll_->setDelegate(nullptr); }

void CalendarPager::setManager(CalendarManager* manager) {
    manager_ = manager;
    for (auto* page : {&left_, &centre_, &right_})
        if (auto* p = dynamic_cast<CalendarPageView*>(page->get())) p->setManager(manager);
}

void CalendarPager::setDate(Date date) {
    date_ = date;
    // The date is kept even without a manager, but the pages are built only by a setDate that
    // comes after setManager.
    if (!manager_) return;
    CalendarDelegateManager& dm = manager_->delegateManager();
    if (!centre_) {
        for (auto* page : {&left_, &centre_, &right_}) {
            *page = dm.buildPageView();
            if (auto* p = dynamic_cast<CalendarPageView*>(page->get())) p->setManager(manager_);
            scroll_->addSubview(*page);
        }
    }
    // The neighbours must carry their new dates before updateNeighbours, which reads them back
    // from the pages to ask the delegate.
    calendarPagerDate(left_, dm.dateForPreviousPageWithCurrentDate(date));
    calendarPagerDate(centre_, date);
    calendarPagerDate(right_, dm.dateForNextPageWithCurrentDate(date));
    tellMenu();
    updateNeighbours();
    placePages(true);
}

void CalendarPager::tellMenu() {
    manager_->updateMenuDates(calendarPagerDateOf(left_), calendarPagerDateOf(centre_), calendarPagerDateOf(right_));
}

void CalendarPager::updateNeighbours() {
    CalendarDelegateManager& dm = manager_->delegateManager();
    canPrevious_ = dm.canDisplayPageWithDate(calendarPagerDateOf(left_));
    canNext_ = dm.canDisplayPageWithDate(calendarPagerDateOf(right_));
    const bool hide = manager_->settings().pageViewHideWhenPossible;
    left_->setHidden(hide && !canPrevious_);
    right_->setHidden(hide && !canNext_);
}

// Without a previous page the current one moves to the left edge of the content, which leaves no
// room to scroll back.
double CalendarPager::currentPageX() const { return canPrevious_ ? bounds().width() : 0; }

// During a switch the pages keep a fixed height while the pager's own frame changes around them.
double CalendarPager::pageHeight() const { return switching_ ? switchPageHeight_ : bounds().height(); }

void CalendarPager::placePages(bool recentre) {
    if (!centre_) return;
    const double w = bounds().width(), h = pageHeight(), x = currentPageX();
    // At width 320 with both neighbours allowed, the pages sit at 0, 320 and 640 in a content 960
    // wide. Without the previous page they sit at -320, 0 and 320 in a content 640 wide, so the
    // left page lies outside the reach of scrolling.
    left_->setFrame(Rect(x - w, 0, w, h));
    centre_->setFrame(Rect(x, 0, w, h));
    right_->setFrame(Rect(x + w, 0, w, h));
    scroll_->setContentSize(Size(w * (1 + (canPrevious_ ? 1 : 0) + (canNext_ ? 1 : 0)), h));
    if (recentre) scroll_->setContentOffset(Point(x, 0));
}

void CalendarPager::layoutSubviews() {
    const Size size = bounds().size;
    scroll_->setFrame(Rect(0, 0, size.width, pageHeight()));
    if (size == lastSize_) return;
    // The offset is measured in page widths, so a new width makes it stale and the current page is
    // centred again; a new height alone leaves it as it is.
    const bool widthChanged = size.width != lastSize_.width;
    lastSize_ = size;
    if (!switching_) placePages(widthChanged);
}

void CalendarPager::loadPreviousPage() { turnPage(false); }
void CalendarPager::loadNextPage() { turnPage(true); }

void CalendarPager::turnPage(bool forward) {
    if (!manager_ || !centre_ || !(forward ? canNext_ : canPrevious_)) return;
    // The neighbour becomes current and the old current page the other neighbour; the page
    // from the far side moves over and is re-dated.
    std::swap(centre_, forward ? right_ : left_);
    // Going forward from May, June, July, the first swap makes July current and leaves June on the
    // right; this one puts June on the left and May on the right, where May's view is re-dated to
    // August.
    std::swap(left_, right_);
    date_ = calendarPagerDateOf(centre_);
    CalendarDelegateManager& dm = manager_->delegateManager();
    if (forward) calendarPagerDate(right_, dm.dateForNextPageWithCurrentDate(date_));
    else calendarPagerDate(left_, dm.dateForPreviousPageWithCurrentDate(date_));
    tellMenu();
    updateNeighbours();
    placePages(true);
    // The delegate is told last, when dates, flags and offset already describe the new page.
    if (forward) dm.didLoadNextPage();
    else dm.didLoadPreviousPage();
}

void CalendarPager::loadPreviousPageWithAnimation() {
    if (!centre_ || !canPrevious_ || switching_) return;
    // This only starts the scroll; the pages turn in settle, once the scroll view reports the end
    // of the animation.
    scroll_->setContentOffset(Point(currentPageX() - bounds().width(), 0), true);
}

void CalendarPager::loadNextPageWithAnimation() {
    if (!centre_ || !canNext_ || switching_) return;
    scroll_->setContentOffset(Point(currentPageX() + bounds().width(), 0), true);
}

void CalendarPager::settle() {
    if (!centre_ || switching_) return;
    const double w = bounds().width(), d = scroll_->contentOffset().x - currentPageX();
    // With no width, an offset of 0 would pass the test below and turn a page.
    if (w <= 0) return;
    // Half a page decides: at width 320 a distance of -160 turns back, while -159 leaves the
    // current page in place.
    if (d <= -w / 2) loadPreviousPage();
    else if (d >= w / 2) loadNextPage();
    if (manager_ && scroll_->contentSize().width > 0)
        manager_->updateMenuScroll(scroll_->contentOffset().x / scroll_->contentSize().width, 0);
}

void CalendarPager::scrollViewDidEndDragging(ScrollView&, bool willDecelerate) {
    // When the scroll view goes on decelerating, the end of that movement settles instead, so one
    // swipe turns at most one page.
    if (!willDecelerate) settle();
}
void CalendarPager::scrollViewDidEndDecelerating(ScrollView&) { settle(); }
void CalendarPager::scrollViewDidEndScrollingAnimation(ScrollView&) { settle(); }

// The manager's setting must already hold the new mode: it picks the branch below and is what
// numberOfRowsForDate and setDate go by.
bool CalendarPager::switchWeekMode(Date date, bool animated, std::function<void(bool finished)> completion) {
    auto page = std::dynamic_pointer_cast<CalendarPage>(centre_);
    if (!manager_ || !page) return false;  // a program's own pages: re-dated at once
    // A switch still under way is turned back: it heads for the same day and goes on from what
    // shows now, so nothing jumps.
    const bool turning = switching_;
    if (turning) date = switchDate_;
    switchDate_ = date;
    const int generation = ++switchGeneration_;
    // Any pending layout is done first, so that the row height read next matches what is on screen
    // and is not caught by the animation.
    performWithoutAnimation([&] { layoutIfNeeded(); });
    const double names = page->weekDaysHeight(), rowHeight = page->rowHeight();
    Rect target = frame();
    std::function<void()> changes, end;
    if (manager_->settings().weekModeEnabled) {
        // Month to week: the month page slides up to the day's row while the pager shrinks to
        // that row; at the end the pages become weeks at the new height.
        monthHeight_ = bounds().height();
        // With names 22 high, rows of 50 and one week per page the pager shrinks to 72. A day in
        // the third row gives an offset of 100, which brings that row right under the names. A day
        // that is not on the page counts as the first row.
        target.size.height = names + rowHeight * CalendarPage::numberOfRowsForDate(*manager_, date);
        const double offset = rowHeight * std::max(0, page->rowOfDate(date));
        switchPageHeight_ = bounds().height();
        switching_ = true;
        changes = [this, page, target, offset] {
            setFrame(target);
            page->setRowsOffset(offset);
        };
        // Re-dating waits until the slide is over, because in week mode it would at once replace
        // the month rows that are still moving.
        end = [this, page, date] {
            page->setRowsOffset(0);
            setDate(date);
        };
    } else {
        // Week to month: the pages become months at the height the pager had as a month, with
        // the week's row at the top (what shows does not change); then the pager grows back
        // while the rows slide down.
        target.size.height =
            monthHeight_ > 0 ? monthHeight_ : names + rowHeight * CalendarPage::numberOfRowsForDate(*manager_, date);
        // When no month height was kept, the target comes from the week row: 6 rows of 50 plus 22
        // for the names make 322.
        switchPageHeight_ = target.height();
        // Set before setDate, so that placePages already gives the pages the month height while
        // the pager is still as low as a week.
        switching_ = true;
        if (!turning) {  // (else the month page still shows, its rows on their way up)
            performWithoutAnimation([&] {
                setDate(date);
                layoutIfNeeded();
                // The page must be laid out at its new height before its row height is read; the
                // rowHeight taken above belongs to the old layout.
                page->layoutIfNeeded();
                page->setRowsOffset(page->rowHeight() * std::max(0, page->rowOfDate(date)));
            });
        }
        changes = [this, page, target] {
            setFrame(target);
            page->setRowsOffset(0);
        };
        end = [] {};
    }
    // A drag during the switch would move the pages sideways while their sizes are in flux.
    scroll_->setScrollEnabled(false);
    // A later switch takes over: only the last one puts the pages to rest.
    std::weak_ptr<View> weakSelf = weak_from_this();
    // The weak pointer lets a late animation end find the pager gone. It also means the pager must
    // be held by a shared_ptr, or the switch would never come to rest.
    auto rest = [weakSelf, generation, end] {
        auto self = std::static_pointer_cast<CalendarPager>(weakSelf.lock());
        if (!self || generation != self->switchGeneration_) return;
        // Cleared before the steps below, so that pageHeight answers with the pager's own height
        // again.
        self->switching_ = false;
        self->scroll_->setScrollEnabled(true);
        end();
        self->setNeedsLayout();
        self->layoutIfNeeded();
        // The layout during the switch may already have recorded the new size and so skips
        // placing; this call gives the pages their final frames.
        self->placePages(true);
    };
    if (animated) {
        animateWithDuration(kWeekModeSwitchDuration, 0, AnimationOptionCurveEaseInOut | AnimationOptionBeginFromCurrentState, changes,
                            [rest, completion](bool finished) {
                                // The pages are at rest before the caller hears of it, unless a
                                // newer switch has taken over, in which case rest does nothing.
                                rest();
                                if (completion) completion(finished);
                            });
        return true;
    }
    performWithoutAnimation(changes);
    rest();
    // Posted rather than called, so that the completion runs after this method has returned, as it
    // does for an animated switch.
    if (completion) RunLoop::main().post([completion] { completion(true); });
    return true;
}

}  // namespace phone
