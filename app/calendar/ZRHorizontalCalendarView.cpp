/*
 * Scrolls endlessly through calendar pages with three page views that are reused. setDate builds
 * and dates them, updatePageMode records which neighbours may be shown, and repositionViews sets
 * content size, page positions and offset to match. viewDidScroll turns the page once the offset
 * passes half a page: turnPage rotates the three views, gives the one left over a new date, and
 * shifts the offset so the picture does not jump. The page mode is shared by all these steps, so
 * it must be refreshed whenever the page dates change.
 */
#include "app/calendar/ZRHorizontalCalendarView.h"

#include "phone/ui/CalendarManager.h"

ZRHorizontalCalendarView::ZRHorizontalCalendarView(const phone::Rect& frame) : phone::ScrollView(frame) {
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setPagingEnabled(true);
    setClipsToBounds(true);
    lastSize_ = frame.size;
}

phone::Date ZRHorizontalCalendarView::pageDate(const std::shared_ptr<phone::View>& page) {
    auto* p = dynamic_cast<phone::CalendarPageView*>(page.get());
    return p ? p->date() : phone::Date();
}
void ZRHorizontalCalendarView::setPageDate(const std::shared_ptr<phone::View>& page, phone::Date date) {
    if (auto* p = dynamic_cast<phone::CalendarPageView*>(page.get())) p->setDate(date);
}
void ZRHorizontalCalendarView::reloadPage(const std::shared_ptr<phone::View>& page) {
    if (auto* p = dynamic_cast<phone::CalendarPageView*>(page.get())) p->reload();
}

void ZRHorizontalCalendarView::setManager(phone::CalendarManager* manager) {
    manager_ = manager;
    updateManagerForViews();
}

void ZRHorizontalCalendarView::updateManagerForViews() {
    // Before the first setDate with a manager the pages are null; the cast then gives null and
    // they are skipped.
    for (auto* page : {&left_, &centre_, &right_})
        if (auto* p = dynamic_cast<phone::CalendarPageView*>(page->get())) p->setManager(manager_);
}

void ZRHorizontalCalendarView::setDate(phone::Date date) {
    date_ = date;
    // A date set without a manager is only stored. setManager builds no pages, so setDate has to
    // follow it.
    if (!manager_) return;
    if (!left_) {
        for (auto* page : {&left_, &centre_, &right_}) {
            *page = manager_->delegateManager().buildPageView();
            (*page)->setFrame(phone::Rect(0, 0, bounds().width(), bounds().height()));
            addSubview(*page);
        }
        updateManagerForViews();
    }
    auto& dm = manager_->delegateManager();
    // The neighbours need their dates before updatePageMode, which asks about exactly those dates,
    // and repositionViews needs the resulting mode.
    setPageDate(left_, dm.dateForPreviousPageWithCurrentDate(date));
    setPageDate(centre_, date);
    setPageDate(right_, dm.dateForNextPageWithCurrentDate(date));
    updateMenuDates();
    updatePageMode();
    repositionViews();
}

void ZRHorizontalCalendarView::updateMenuDates() {
    if (manager_) manager_->updateMenuDates(pageDate(left_), pageDate(centre_), pageDate(right_));
}

void ZRHorizontalCalendarView::updatePageMode() {
    if (!manager_ || !left_) return;
    auto& dm = manager_->delegateManager();
    const bool a = dm.canDisplayPageWithDate(pageDate(left_));
    const bool b = dm.canDisplayPageWithDate(pageDate(right_));
    // Mode 0 has both neighbours, 1 none, 2 only the previous page, 3 only the next.
    pageMode_ = a && b ? 0 : a ? 2 : b ? 3 : 1;
    const bool hide = manager_->settings().pageViewHideWhenPossible;
    left_->setHidden(hide && !a);
    right_->setHidden(hide && !b);
}

void ZRHorizontalCalendarView::setPageXs(double left, double centre, double right) {
    const double w = bounds().width(), h = bounds().height();
    left_->setFrame(phone::Rect(left, 0, w, h));
    centre_->setFrame(phone::Rect(centre, 0, w, h));
    right_->setFrame(phone::Rect(right, 0, w, h));
}

void ZRHorizontalCalendarView::repositionViews() {
    if (!left_) return;
    const double w = bounds().width(), h = bounds().height();
    setContentInset(phone::EdgeInsets());
    // The centre page rests at x = w when there is a previous page (modes 0 and 2) and at 0
    // otherwise. A neighbour that may not be shown is placed just outside the content, such as the
    // right page at 2w in mode 2, where the content ends.
    switch (pageMode_) {
    case 0:
        setContentSize(phone::Size(3 * w, h));
        setPageXs(0, w, 2 * w);
        setContentOffset(phone::Point(w, 0));
        break;
    case 1:
        setContentSize(phone::Size(w, h));
        setPageXs(-w, 0, w);
        setContentOffset(phone::Point(0, 0));
        break;
    case 2:
        setContentSize(phone::Size(2 * w, h));
        setPageXs(0, w, 2 * w);
        setContentOffset(phone::Point(w, 0));
        break;
    default:
        setContentSize(phone::Size(2 * w, h));
        setPageXs(-w, 0, w);
        setContentOffset(phone::Point(0, 0));
        break;
    }
}

void ZRHorizontalCalendarView::viewDidScroll() {
    // The content width is the divisor for the menu position below, so zero must not get through.
    if (contentSize().width <= 0 || !left_) return;
    const double x = contentOffset().x, w = bounds().width();
    switch (pageMode_) {
    case 0:
        // With w = 320 the centre rests at 320: below 160 the previous page loads, above 480 the
        // next.
        if (x < w / 2) loadPreviousPage();
        else if (x > 1.5 * w) loadNextPage();
        break;
    case 2:
        if (x < w / 2) loadPreviousPage();
        break;
    case 3:
        if (x > w / 2) loadNextPage();
        break;
    default:
        break;
    }
    // Offset, size and mode are read again here because a page turn above may have changed them.
    // At rest this gives 1/3 in mode 0 and 1/2 in mode 2.
    if (manager_) manager_->updateMenuScroll(contentOffset().x / contentSize().width, pageMode_);
}

void ZRHorizontalCalendarView::placeAfterPageLoad(int offsetPages) {
    const double w = bounds().width(), h = bounds().height(), x = contentOffset().x;
    const bool previousShown = pageMode_ == 0 || pageMode_ == 2;
    if (previousShown) setPageXs(0, w, 2 * w);
    else setPageXs(-w, 0, w);
    // Shifting by whole pages keeps the drag distance: turning forward at 481 with w = 320 gives
    // 161, still 159 short of the shown page and not below the 160 that would turn back.
    if (previousShown && offsetPages != 0) setContentOffset(phone::Point(x + offsetPages * w, 0));
    setContentSize(phone::Size((pageMode_ == 0 ? 3 : pageMode_ == 1 ? 1 : 2) * w, h));
}

void ZRHorizontalCalendarView::loadPreviousPage() { turnPage(false); }
void ZRHorizontalCalendarView::loadNextPage() { turnPage(true); }

void ZRHorizontalCalendarView::turnPage(bool forward) {
    if (!manager_ || !left_) return;
    auto& dm = manager_->delegateManager();
    std::shared_ptr<phone::View>& arriving = forward ? right_ : left_;
    // The far date and date_ must be read before the swaps, because arriving names a slot whose
    // view then changes. Going forward from January, February, March, the far date is April and
    // the slots end as February, March, April, with January's view reused for April.
    const phone::Date far = forward ? dm.dateForNextPageWithCurrentDate(pageDate(right_))
                                    : dm.dateForPreviousPageWithCurrentDate(pageDate(left_));
    date_ = pageDate(arriving);
    // The neighbour becomes the centre, the old centre the other neighbour, and the page from
    // the far side moves over with the new date.
    std::swap(centre_, arriving);
    std::swap(left_, right_);
    setPageDate(forward ? right_ : left_, far);
    updateMenuDates();
    // The old mode tells where the arriving page stood. Going forward from mode 3 it was already
    // at w, where modes 0 and 2 put the centre, so no shift is needed; from mode 0 it was at 2w
    // and the offset goes back one page.
    const int e = pageMode_;
    updatePageMode();
    // The offset follows the shown page (the page-mode table in the header).
    if (forward) placeAfterPageLoad((pageMode_ == 0 && e == 0) || (pageMode_ == 2 && e != 3) ? -1 : 0);
    else placeAfterPageLoad((pageMode_ == 0 && (e == 0 || e == 2)) || pageMode_ == 2 ? 1 : 0);
    reloadPage(forward ? left_ : right_);
    reloadPage(centre_);
    // The delegate hears of the turn last, when dates, mode and offset are settled.
    if (forward) dm.didLoadNextPage();
    else dm.didLoadPreviousPage();
}

void ZRHorizontalCalendarView::loadPreviousPageWithAnimation() {
    // Modes 1 and 3 have no previous page to scroll to. This only moves the offset; the turn
    // itself happens in viewDidScroll.
    if (pageMode_ != 0 && pageMode_ != 2) return;
    setContentOffset(phone::Point(contentOffset().x - bounds().width(), 0), true);
}

void ZRHorizontalCalendarView::loadNextPageWithAnimation() {
    if (pageMode_ != 0 && pageMode_ != 3) return;
    setContentOffset(phone::Point(contentOffset().x + bounds().width(), 0), true);
}

void ZRHorizontalCalendarView::resizeViewsIfWidthChanged() {
    const phone::Size size = bounds().size;
    // A new width invalidates every page position, so the view returns to rest on the centre page.
    // A new height alone keeps the x positions and the offset, and an unchanged size moves
    // nothing, so a layout pass during a drag does not disturb it.
    if (size.width != lastSize_.width) {
        lastSize_ = size;
        repositionViews();
    } else if (size.height != lastSize_.height) {
        lastSize_ = size;
        for (auto* page : {&left_, &centre_, &right_})
            if (*page) (*page)->setFrame(phone::Rect((*page)->frame().x(), 0, size.width, size.height));
        setContentSize(phone::Size(contentSize().width, size.height));
    }
}

void ZRHorizontalCalendarView::layoutSubviews() {
    phone::ScrollView::layoutSubviews();
    resizeViewsIfWidthChanged();
}
