/*
 * Shows one day as a number and works out its today and selected flags in reload, which setDate
 * also runs. The flags are stored, so drawing reflects the last reload and not the clock. A tap
 * goes to the manager, whose own reload brings the new selection back to the cells.
 */
#include "phone/ui/CalendarDayCell.h"

#include <algorithm>
#include <optional>

#include "phone/foundation/DateFormatter.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/CalendarManager.h"
#include "phone/ui/TapGestureRecognizer.h"

namespace phone {

namespace {
// One day-number formatter for every ready-made cell, in the first manager's locale.
DateFormatter& calendarDayCellFormatter(CalendarManager* manager) {
    static std::optional<DateFormatter> formatter;
    // Built once, so the locale of the first caller stays for later cells, whatever their manager.
    // The zone is refreshed on each call instead.
    if (!formatter) formatter = manager ? manager->dateHelper().createDateFormatter("d") : DateFormatter("d");
    formatter->setTimeZone(TimeZone::defaultTimeZone());
    return *formatter;
}
}  // namespace

CalendarDayCell::CalendarDayCell() {
    setBackgroundColor(Color());
    textLabel_ = std::make_shared<Label>();
    textLabel_->setTextAlignment(TextAlignment::Center);
    textLabel_->setFont(Font::systemFont(14));
    textLabel_->setTextColor(kTextColor);
    textLabel_->setUserInteractionEnabled(false);
    addSubview(textLabel_);
}

void CalendarDayCell::didMoveToSuperview() {
    // A recogniser needs the cell's shared_ptr, which exists only after construction.
    if (tapAttached_ || !superview()) return;
    // The flag outlives a move to another superview, so a reused cell doesn't get a second
    // recogniser and report a tap twice.
    tapAttached_ = true;
    addGestureRecognizer(*this, std::make_shared<TapGestureRecognizer>([this](GestureRecognizer&) { touched(); }));
}

void CalendarDayCell::touched() {
    if (!manager_) return;
    // The delegate may take the calendar down; the cell stays alive until this returns.
    auto self = shared_from_this();
    CalendarManager* manager = manager_;
    // The selection is made first, so the delegate already sees the new selected date when it is
    // told of the touch.
    manager->setSelectedDate(date_);
    manager->delegateManager().didTouchDayView(*this);
}

void CalendarDayCell::setDate(Date date) {
    date_ = date;
    reload();
}

void CalendarDayCell::reload() {
    textLabel_->setText(calendarDayCellFormatter(manager_).stringFromDate(date_));
    if (manager_) {
        CalendarDateHelper& h = manager_->dateHelper();
        today_ = h.dateIsTheSameDayThan(date_, Date::now());
        const auto selected = manager_->selectedDate();
        selected_ = selected && h.dateIsTheSameDayThan(date_, *selected);
    } else {
        today_ = selected_ = false;
    }
    // Today's colour wins over the other-month grey. setIsFromAnotherMonth only stores its flag,
    // so it has to be called before setDate or reload for the colour to follow.
    textLabel_->setTextColor(today_ ? kTodayTextColor : fromAnotherMonth_ ? kOtherMonthTextColor : kTextColor);
    setNeedsDisplay();
    if (manager_) manager_->delegateManager().prepareDayView(*this);
}

Rect CalendarDayCell::markRect() const {
    const Rect b = bounds();
    // Bounds of 50 x 40 give min(50, 40, 34) - 4 = 30. Bounds under 4 points give 0 instead of a
    // negative size.
    const double side = std::max(0.0, std::min({b.width(), b.height(), 34.0}) - 4);
    return Rect(b.midX() - side / 2, b.midY() - side / 2, side, side);
}

void CalendarDayCell::layoutSubviews() { textLabel_->setFrame(bounds()); }

void CalendarDayCell::draw(GraphicsContext& ctx, const Rect& rect) {
    View::draw(ctx, rect);
    const Rect mark = markRect();
    if (today_) {
        ctx.setFillColor(kTodayColor);
        ctx.fillEllipse(mark);
    }
    if (selected_) {
        ctx.setStrokeColor(kSelectionColor);
        ctx.setLineWidth(1.5);
        // Around a disc of 30 the ring is 32 wide. Its 1.5 stroke begins 0.25 outside the disc, so
        // both remain visible when today is selected.
        ctx.strokeEllipse(Rect(mark.x() - 1, mark.y() - 1, mark.width() + 2, mark.height() + 2));
    }
}

}  // namespace phone
