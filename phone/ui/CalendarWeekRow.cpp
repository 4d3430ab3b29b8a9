/*
 * Turns a start date into seven consecutive day cells. The first start date given after a manager
 * is set builds the cells through the delegate manager; later ones re-date the same cells, and
 * layout splits the width evenly.
 */
#include "phone/ui/CalendarWeekRow.h"

#include "phone/ui/CalendarManager.h"

namespace phone {

void CalendarWeekRow::setManager(CalendarManager* manager) {
    manager_ = manager;
    for (const auto& cell : cells_)
        if (auto* day = dynamic_cast<CalendarDayView*>(cell.get())) day->setManager(manager);
}

void CalendarWeekRow::setStartDate(Date startDate, bool markOtherMonth, Date monthDate) {
    startDate_ = startDate;
    // The start date is kept, but setManager does not apply it later: cells appear only with the
    // next setStartDate.
    if (!manager_) return;
    CalendarDateHelper& helper = manager_->dateHelper();
    if (cells_.empty()) {
        cells_.reserve(7);
        while (cells_.size() < 7) {
            std::shared_ptr<View> cell = manager_->delegateManager().buildDayView();
            if (auto* day = dynamic_cast<CalendarDayView*>(cell.get())) day->setManager(manager_);
            addSubview(cell);
            cells_.push_back(std::move(cell));
        }
        setNeedsLayout();
    }
    Date day = startDate;
    for (const auto& cell : cells_) {
        if (auto* d = dynamic_cast<CalendarDayView*>(cell.get())) {
            // The mark is set before the date, so it is already right when the cell takes its new
            // day. In a July page's row starting on 29 June, the 29th and 30th are marked.
            d->setIsFromAnotherMonth(markOtherMonth && !helper.dateIsTheSameMonthThan(day, monthDate));
            d->setDate(day);
        }
        // The day advances for a cell of another type too, so the cells after it keep their proper
        // dates.
        day = helper.addToDateDays(day, 1);
    }
}

void CalendarWeekRow::layoutSubviews() {
    const Rect b = bounds();
    const double w = b.width() / 7;
    double x = 0;
    for (const auto& cell : cells_) {
        cell->setFrame(Rect(x, 0, w, b.height()));
        x += w;
    }
}

}  // namespace phone
