#include "app/calendar/ZRHorizontalCalendarView.h"

#include "app/calendar/ZRCalendarPageView.h"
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
    for (auto* page : {&left_, &centre_, &right_})
        if (auto* p = dynamic_cast<phone::CalendarPageView*>(page->get())) p->setManager(manager_);
}

void ZRHorizontalCalendarView::setDate(phone::Date date) {
    date_ = date;
    if (!manager_) return;
    if (!left_) {
        for (auto* page : {&left_, &centre_, &right_}) {
            *page = manager_->delegateManager().buildPageView();
            if (!*page) *page = std::make_shared<ZRCalendarPageView>();
            (*page)->setFrame(phone::Rect(0, 0, bounds().width(), bounds().height()));
            addSubview(*page);
        }
        updateManagerForViews();
    }
    auto& dm = manager_->delegateManager();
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
    if (contentSize().width <= 0 || !left_) return;
    const double x = contentOffset().x, w = bounds().width();
    switch (pageMode_) {
    case 0:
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
    if (manager_) manager_->updateMenuScroll(contentOffset().x / contentSize().width, pageMode_);
}

void ZRHorizontalCalendarView::loadPreviousPage() {
    if (!manager_ || !left_) return;
    const phone::Date p = manager_->delegateManager().dateForPreviousPageWithCurrentDate(pageDate(left_));
    date_ = pageDate(left_);
    auto oldLeft = left_, oldCentre = centre_, oldRight = right_;
    right_ = oldCentre;
    centre_ = oldLeft;
    left_ = oldRight;
    setPageDate(left_, p);
    updateMenuDates();
    const int e = pageMode_;
    updatePageMode();
    const double w = bounds().width(), h = bounds().height(), x = contentOffset().x;
    switch (pageMode_) {
    case 0:
        setPageXs(0, w, 2 * w);
        if (e == 0 || e == 2) setContentOffset(phone::Point(x + w, 0));
        setContentSize(phone::Size(3 * w, h));
        break;
    case 2:
        setPageXs(0, w, 2 * w);
        setContentOffset(phone::Point(x + w, 0));
        setContentSize(phone::Size(2 * w, h));
        break;
    case 1:
        setPageXs(-w, 0, w);
        setContentSize(phone::Size(w, h));
        break;
    default:
        setPageXs(-w, 0, w);
        setContentSize(phone::Size(2 * w, h));
        break;
    }
    reloadPage(right_);
    reloadPage(centre_);
    manager_->delegateManager().didLoadPreviousPage();
}

void ZRHorizontalCalendarView::loadNextPage() {
    if (!manager_ || !left_) return;
    const phone::Date n = manager_->delegateManager().dateForNextPageWithCurrentDate(pageDate(right_));
    date_ = pageDate(right_);
    auto oldLeft = left_, oldCentre = centre_, oldRight = right_;
    left_ = oldCentre;
    centre_ = oldRight;
    right_ = oldLeft;
    setPageDate(right_, n);
    updateMenuDates();
    const int e = pageMode_;
    updatePageMode();
    const double w = bounds().width(), h = bounds().height(), x = contentOffset().x;
    switch (pageMode_) {
    case 0:
        setPageXs(0, w, 2 * w);
        if (e == 0) setContentOffset(phone::Point(x - w, 0));
        setContentSize(phone::Size(3 * w, h));
        break;
    case 2:
        setPageXs(0, w, 2 * w);
        if (e != 3) setContentOffset(phone::Point(x - w, 0));
        setContentSize(phone::Size(2 * w, h));
        break;
    case 1:
        setPageXs(-w, 0, w);
        setContentSize(phone::Size(w, h));
        break;
    default:
        setPageXs(-w, 0, w);
        setContentSize(phone::Size(2 * w, h));
        break;
    }
    reloadPage(left_);
    reloadPage(centre_);
    manager_->delegateManager().didLoadNextPage();
}

void ZRHorizontalCalendarView::loadPreviousPageWithAnimation() {
    if (pageMode_ != 0 && pageMode_ != 2) return;
    setContentOffset(phone::Point(contentOffset().x - bounds().width(), 0), true);
}

void ZRHorizontalCalendarView::loadNextPageWithAnimation() {
    if (pageMode_ != 0 && pageMode_ != 3) return;
    setContentOffset(phone::Point(contentOffset().x + bounds().width(), 0), true);
}

void ZRHorizontalCalendarView::resizeViewsIfWidthChanged() {
    const phone::Size size = bounds().size;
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
