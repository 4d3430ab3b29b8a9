/*
 * Builds one page's week rows and re-dates them whenever the page's day changes. setDate stores
 * the day and calls reload, which needs a manager and does nothing without one. The first reload
 * creates the rows; each one then refreshes the names, picks the first row's date and passes start
 * dates to the rows in use. The row count and first date it leaves behind feed rowOfDate,
 * rowHeight and the layout, so those describe the last reload rather than the current settings.
 */
#include "phone/ui/CalendarPage.h"

#include <algorithm>

#include "phone/foundation/DateFormatter.h"
#include "phone/ui/CalendarManager.h"

namespace phone {

CalendarPage::CalendarPage() {
    setClipsToBounds(true);
    rowsView_ = std::make_shared<View>();
    rowsView_->setClipsToBounds(true);
    addSubview(rowsView_);
}

void CalendarPage::setManager(CalendarManager* manager) {
    manager_ = manager;
    for (const auto& w : weeks_)
        if (auto* row = dynamic_cast<CalendarWeekView*>(w.get())) row->setManager(manager);
}

void CalendarPage::setDate(Date date) {
    date_ = date;
    reload();
}

void CalendarPage::updateWeekDayNames() {
    const CalendarSettings& settings = manager_->settings();
    // The labels are hidden, not dropped, so turning the header back on reuses them with their
    // texts.
    if (!settings.pageViewHaveWeekDaysView) {
        for (const auto& l : names_) l->setHidden(true);
        return;
    }
    if (names_.empty()) {
        for (int i = 0; i < 7; ++i) {
            auto l = std::make_shared<Label>();
            l->setTextAlignment(TextAlignment::Center);
            l->setFont(Font::systemFont(12));
            l->setTextColor(Color::fromRGB255(153, 153, 153));
            addSubview(l);
            names_.push_back(l);
        }
    }
    for (const auto& l : names_) l->setHidden(false);
    // Texts are rewritten only when the format differs from the last one used. The field starts at
    // -1, so a first pass with format 0, 1 or 2 fills the labels.
    if (namesFormat_ == settings.weekDayFormat) return;
    namesFormat_ = settings.weekDayFormat;
    // Narrow, short or full names in the helper's locale, Monday first.
    const char* pattern = settings.weekDayFormat == 2 ? "EEEE" : settings.weekDayFormat == 1 ? "EEE" : "EEEEE";
    CalendarDateHelper& helper = manager_->dateHelper();
    DateFormatter names = helper.createDateFormatter(pattern);
    // Only the names are read from these days, so any week would do.
    Date day = helper.firstWeekDayOfWeek(Date::now());
    for (const auto& l : names_) {
        l->setText(names.stringFromDate(day));
        day = helper.addToDateDays(day, 1);
    }
}

void CalendarPage::reload() {
    if (!manager_) return;
    if (weeks_.empty()) {
        // All six rows are built whatever the count is now, so a later change of month or mode
        // only has to hide or show rows.
        for (int i = 0; i < kMaximumRows; ++i) {
            std::shared_ptr<View> w = manager_->delegateManager().buildWeekView();
            if (auto* row = dynamic_cast<CalendarWeekView*>(w.get())) row->setManager(manager_);
            rowsView_->addSubview(w);
            weeks_.push_back(std::move(w));
        }
    }
    updateWeekDayNames();
    CalendarDateHelper& helper = manager_->dateHelper();
    const CalendarSettings& settings = manager_->settings();
    const int n = numberOfRowsForDate(*manager_, date_);
    firstRowDate_ = settings.weekModeEnabled ? helper.firstWeekDayOfWeek(date_) : helper.firstWeekDayOfMonth(date_);
    // Week pages number every day; month pages grey the days of the months around.
    const bool mark = !settings.weekModeEnabled;
    Date start = firstRowDate_;
    for (int i = 0; i < kMaximumRows; ++i) {
        View& w = *weeks_[size_t(i)];
        w.setHidden(i >= n);
        // A hidden row is not re-dated: it keeps its old start date until it is in use again.
        if (i >= n) continue;
        if (auto* row = dynamic_cast<CalendarWeekView*>(&w)) row->setStartDate(start, mark, date_);
        start = helper.addToDateWeeks(start, 1);
    }
    // Row height depends on the count, so a change needs a new layout. The count starts at 0,
    // which makes the first reload ask for one.
    if (n != rows_) {
        rows_ = n;
        setNeedsLayout();
    }
}

int CalendarPage::numberOfRowsForDate(CalendarManager& manager, Date date) {
    const CalendarSettings& settings = manager.settings();
    // A setting of 0 gives 1 row and 9 gives 6, so a week page is never empty and never needs more
    // rows than were built.
    if (settings.weekModeEnabled) return std::clamp(settings.pageViewWeekModeNumberOfWeeks, 1, kMaximumRows);
    if (settings.weeksPerPage > 0) return std::min(settings.weeksPerPage, kMaximumRows);
    return manager.dateHelper().numberOfWeeks(date);
}

int CalendarPage::rowOfDate(Date day) {
    // Before the first reload there is no first row date to compare with.
    if (!manager_ || rows_ == 0) return -1;
    CalendarDateHelper& helper = manager_->dateHelper();
    if (!helper.dateIsEqualOrAfter(day, firstRowDate_)) return -1;
    Date next = firstRowDate_;
    for (int i = 0; i < rows_; ++i) {
        next = helper.addToDateWeeks(next, 1);
        // Each row covers its start date up to, but not including, the next row's. With a first
        // row on Monday the 1st, the 10th is not before the 8th but is before the 15th, so the
        // answer is row 1.
        if (!helper.dateIsEqualOrAfter(day, next)) return i;
    }
    return -1;
}

double CalendarPage::weekDaysHeight() const {
    return manager_ && manager_->settings().pageViewHaveWeekDaysView ? kWeekDaysHeight : 0;
}

double CalendarPage::rowHeight() const {
    // A page 322 high with a 22 high names row and 6 rows gives 50 each. The inner limit stops a
    // page shorter than the names from giving a negative height, the outer one a division by zero
    // before the first reload.
    return std::max(0.0, bounds().height() - weekDaysHeight()) / std::max(rows_, 1);
}

double CalendarPage::rowsOffset() const { return rowsView_->bounds().y(); }

void CalendarPage::setRowsOffset(double y) {
    Rect b = rowsView_->bounds();
    b.origin.y = y;
    rowsView_->setBounds(b);
}

void CalendarPage::layoutSubviews() {
    const Rect b = bounds();
    const double top = weekDaysHeight();
    const double nameWidth = b.width() / 7;
    for (size_t i = 0; i < names_.size(); ++i)
        names_[i]->setFrame(Rect(nameWidth * double(i), 0, nameWidth, top));
    // The offset lives in the strip's bounds origin, so it is read before the frame is set and put
    // back after; a layout in the middle of a slide then keeps the rows where they are.
    const double offset = rowsOffset();
    rowsView_->setFrame(Rect(0, top, b.width(), std::max(0.0, b.height() - top)));
    setRowsOffset(offset);
    const double r = rowHeight();
    for (size_t i = 0; i < weeks_.size(); ++i) weeks_[i]->setFrame(Rect(0, r * double(i), b.width(), r));
}

}  // namespace phone
