#pragma once
// The ready-made page of the paging calendar: an optional row of week-day names (when the
// settings ask for it) above the week rows of a month, or of the week(s) from the Monday on or
// before the page's date in week mode. The rows share the height below the names equally and
// scroll inside a clipping strip, so the pager can slide a month page up to one of its rows
// while it collapses into a week (rowsOffset).
#include <memory>
#include <vector>

#include "phone/ui/CalendarViews.h"
#include "phone/ui/Label.h"
#include "phone/ui/View.h"

namespace phone {

class CalendarPage : public View, public CalendarPageView {
public:
    static constexpr double kWeekDaysHeight = 22;
    static constexpr int kMaximumRows = 6;

    CalendarPage();
    void setManager(CalendarManager* manager) override;
    Date date() const override { return date_; }
    void setDate(Date date) override;
    void reload() override;

    // The rows a page dated `date` uses under the manager's settings now: the week rows per
    // week page, or the month's own count (or the fixed count) per month page.
    static int numberOfRowsForDate(CalendarManager& manager, Date date);
    // The rows in use after the last reload (1 to 6); 0 before the first.
    int numberOfRows() const { return rows_; }
    // All six rows, the unused ones hidden (built on the first reload).
    const std::vector<std::shared_ptr<View>>& weekViews() const { return weeks_; }
    // The row holding the day, or -1 when it is not on the page.
    int rowOfDate(Date day);
    // The height of the names row (0 without it) and of one week row.
    double weekDaysHeight() const;
    double rowHeight() const;
    // How far the rows are slid up under the names (0 at rest).
    double rowsOffset() const;
    void setRowsOffset(double y);
    // The rows' own view (its bounds origin is the offset) and the names, for a look.
    View& rowsView() { return *rowsView_; }
    const std::vector<std::shared_ptr<Label>>& weekDayLabels() const { return names_; }

    void layoutSubviews() override;

private:
    void updateWeekDayNames();

    CalendarManager* manager_ = nullptr;
    Date date_;
    int rows_ = 0;
    Date firstRowDate_;
    std::shared_ptr<View> rowsView_;
    std::vector<std::shared_ptr<View>> weeks_;
    std::vector<std::shared_ptr<Label>> names_;
    int namesFormat_ = -1;
};

}  // namespace phone
