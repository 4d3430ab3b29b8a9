/*
 * Builds seven day cells through the manager's delegate on the first setStartDate that has a
 * manager, then only gives them new dates and equal widths.
 */
#include "app/calendar/ZRCalendarWeekView.h"

#include "phone/ui/CalendarManager.h"

void ZRCalendarWeekView::setManager(phone::CalendarManager* manager) {
    manager_ = manager;
    for (auto& d : days_)
        if (auto* day = dynamic_cast<phone::CalendarDayView*>(d.get())) day->setManager(manager);
}

void ZRCalendarWeekView::setStartDate(phone::Date startDate, bool markOtherMonth, phone::Date monthDate) {
    startDate_ = startDate;
    // Without a manager only the start date is kept; setManager builds no cells, so setStartDate
    // must be called again after it.
    if (days_.empty() && manager_) {
        for (int i = 0; i < 7; ++i) {
            auto v = manager_->delegateManager().buildDayView();
            if (auto* day = dynamic_cast<phone::CalendarDayView*>(v.get())) day->setManager(manager_);
            addSubview(v);
            days_.push_back(v);
        }
        setNeedsLayout();
    }
    if (!manager_) return;
    auto& helper = manager_->dateHelper();
    for (size_t i = 0; i < days_.size(); ++i) {
        auto* day = dynamic_cast<phone::CalendarDayView*>(days_[i].get());
        if (!day) continue;
        const phone::Date d = helper.addToDateDays(startDate, int64_t(i));
        // For a February month date and a start on 29 January, cells 0 to 2 are marked and cells 3
        // to 6 are not.
        day->setIsFromAnotherMonth(markOtherMonth && !helper.dateIsTheSameMonthThan(d, monthDate));
        day->setDate(d);
    }
}

void ZRCalendarWeekView::layoutSubviews() {
    // Six points stay free on both sides: width 320 gives cells of 44, the last one from 270 to
    // 314.
    const double w = (bounds().width() - 12) / 7;
    for (size_t i = 0; i < days_.size(); ++i)
        days_[i]->setFrame(phone::Rect(6 + double(i) * w, 0, w, bounds().height()));
}
