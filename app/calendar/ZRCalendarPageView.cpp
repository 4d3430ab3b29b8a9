/*
 * Fills a page with week rows from the manager and scrolls it so that the selected day can be
 * seen. A date or reload request ends in reload, which builds the rows once, gives each shown row
 * its start date and hides the rest. A changed row count forces a layout, and the layout sets the
 * content size that the final scroll offset is worked out from. Nothing is built before a manager
 * is set, and setting one does not reload, so a setDate or reload call has to follow it.
 */
#include "app/calendar/ZRCalendarPageView.h"

#include <algorithm>

#include "app/Category/DeviceHelper.h"
#include "app/calendar/ZRCalendarManager.h"

ZRCalendarPageView::ZRCalendarPageView() {
    setClipsToBounds(false);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setScrollsToTop(false);
    setBackgroundColor(phone::Color::clear());
}

int ZRCalendarPageView::maxNumberOfWeeksDisplayed() { return DeviceHelper::iPhone5() ? 4 : 5; }

void ZRCalendarPageView::setManager(phone::CalendarManager* manager) {
    manager_ = manager;
    for (auto& r : rows_)
        if (auto* row = dynamic_cast<phone::CalendarWeekView*>(r.get())) row->setManager(manager);
}

void ZRCalendarPageView::setDate(phone::Date date) {
    date_ = date;
    reload();
}

void ZRCalendarPageView::reload() {
    if (!manager_) return;
    if (rows_.empty()) {
        // Six rows are built once and reused; later reloads only show, hide and re-date them.
        for (int i = 0; i < 6; ++i) {
            auto v = manager_->delegateManager().buildWeekView();
            if (auto* row = dynamic_cast<phone::CalendarWeekView*>(v.get())) row->setManager(manager_);
            addSubview(v);
            rows_.push_back(v);
        }
    }
    auto& helper = manager_->dateHelper();
    const auto& settings = manager_->settings();
    int n;
    phone::Date start;
    if (settings.weekModeEnabled) {
        n = std::clamp(settings.pageViewWeekModeNumberOfWeeks, 1, 6);
        start = helper.firstWeekDayOfWeek(date_);
    } else {
        // A weeksPerPage of zero or less means the page takes as many rows as the month needs.
        n = std::min(settings.weeksPerPage, 6);
        if (n <= 0) n = helper.numberOfWeeks(date_);
        start = helper.firstWeekDayOfMonth(date_);
    }
    auto* zr = dynamic_cast<ZRCalendarManager*>(manager_);
    const phone::Date selected = zr ? zr->dateSelected : phone::Date::now();
    int selectedRow = 0;
    for (int i = 0; i < n; ++i) {
        rows_[size_t(i)]->setHidden(false);
        // The flag is true for rows 0, 4 and 5, the ones that can hold days of a neighbouring
        // month when the page starts in the week of the 1st.
        if (auto* row = dynamic_cast<phone::CalendarWeekView*>(rows_[size_t(i)].get()))
            row->setStartDate(start, i == 0 || i >= 4, date_);
        // The last row that starts in the selected month, on or before the selected day, wins. If
        // none does, row 0 stands.
        if (helper.dateIsTheSameMonthThan(start, selected) && start <= selected) selectedRow = i;
        start = helper.addToDateWeeks(start, 1);
    }
    for (int i = n; i < 6; ++i) rows_[size_t(i)]->setHidden(true);
    const bool changed = n != weeks_;
    weeks_ = n;
    // The layout must run now, because the offset below reads contentSize, which layoutSubviews
    // sets.
    if (changed) {
        setNeedsLayout();
        layoutIfNeeded();
    }
    if (settings.weekModeEnabled || n <= maxNumberOfWeeksDisplayed() || selectedRow < n - 1)
        setContentOffset(phone::Point(0, 0));
    else
        setContentOffset(phone::Point(0, contentSize().height - bounds().height()));
}

void ZRCalendarPageView::layoutSubviews() {
    phone::ScrollView::layoutSubviews();
    // weeks_ is 0 until the first reload, and dividing by it would fail.
    const int n = std::max(weeks_, 1);
    const double s = DeviceHelper::adaptScale();
    // Visible rows share the height: at 302 points with six weeks and a maximum of five, r is 300
    // / 5 = 60 and the sixth row starts at 302, just out of sight.
    const double r = (bounds().height() - kTopInset) / std::min(maxNumberOfWeeksDisplayed(), n);
    for (size_t i = 0; i < rows_.size(); ++i)
        rows_[i]->setFrame(phone::Rect(0, kTopInset + double(i) * r, bounds().width(), r));
    setContentSize(phone::Size(bounds().width(), (kTopInset + 6 * r) * s));
    setScrollEnabled(weeks_ > maxNumberOfWeeksDisplayed());
}
