/*
 * Draws one calendar day from a number label, a disc, a ring and a dot view stacked in one cell.
 * Setting the date triggers reload(), which takes the colours from the style service, refreshes
 * the number and then lets the manager's delegate prepare the cell. setStyle() and setSelected()
 * only switch the visibility of parts that already exist, so a cell can be prepared again and
 * again without rebuilding views.
 */
#include "app/calendar/ZRCalendarDayView.h"

#include <optional>

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/photo/ZRCalendarStyleService.h"
#include "phone/foundation/DateFormatter.h"
#include "phone/ui/CalendarManager.h"
#include "phone/ui/TapGestureRecognizer.h"

namespace {
// One "dd" formatter for every cell: made once, from the calendar's date helper.
phone::DateFormatter& calendarDayViewFormatter(phone::CalendarManager* manager) {
    static std::optional<phone::DateFormatter> formatter;
    // The first caller decides where the formatter comes from; a manager passed later is not
    // consulted.
    if (!formatter)
        formatter = manager ? manager->dateHelper().createDateFormatter("dd") : phone::DateFormatter("dd");
    // Setting the zone rebuilds the formatter's own: only when the default zone moved.
    const phone::TimeZone zone = phone::TimeZone::defaultTimeZone();
    if (!(formatter->timeZone() == zone)) formatter->setTimeZone(zone);
    return *formatter;
}
}  // namespace

ZRCalendarDayView::ZRCalendarDayView() {
    // The larger ring is 26 high and centred at y = 12, so it starts at y = -1; clipping would cut
    // its top.
    setClipsToBounds(false);
    const double s = DeviceHelper::adaptScale();
    circleView_ = std::make_shared<phone::View>();
    circleView_->setHidden(true);
    addSubview(circleView_);
    textLabel_ = std::make_shared<phone::Label>();
    textLabel_->setTextColor(ColorHelper::colorWithHexString("676767"));
    textLabel_->setTextAlignment(phone::TextAlignment::Center);
    const double size = s > 1 ? 14 : 12;
    textLabel_->setFont(phone::Font::named("HelveticaNeue-Light", size).value_or(phone::Font::systemFont(size)));
    addSubview(textLabel_);
    dotView_ = std::make_shared<ZRCalendarDotView>();
    addSubview(dotView_);
    selectedView_ = std::make_shared<phone::View>();
    selectedView_->setBackgroundColor(phone::Color::clear());
    selectedView_->layer()->setBorderWidth(1);
    selectedView_->setHidden(true);
    // The ring lies above the number, so it must let touches through to the cell.
    selectedView_->setUserInteractionEnabled(false);
    addSubview(selectedView_);
}

void ZRCalendarDayView::didMoveToSuperview() {
    // Recognisers need the view's shared_ptr, which exists only after construction.
    if (tapAttached_ || !superview()) return;
    // Set once and kept, so a cell moved to another parent does not get a second recogniser and
    // report each tap twice.
    tapAttached_ = true;
    phone::addGestureRecognizer(*this, std::make_shared<phone::TapGestureRecognizer>([this](phone::GestureRecognizer&) {
        if (manager_) manager_->delegateManager().didTouchDayView(*this);
    }));
}

void ZRCalendarDayView::setDate(phone::Date date) {
    date_ = date;
    reload();
}

void ZRCalendarDayView::reload() {
    const phone::Color day = ZRCalendarStyleService::sharedService().calendarDayColor();
    circleView_->setBackgroundColor(day);
    selectedView_->layer()->setBorderColor(day);
    const phone::DateFormatter& formatter = calendarDayViewFormatter(manager_);
    // The zone is part of the key because one instant can fall on two days: 23:30 on the 5th in
    // UTC is already "06" one hour further east. The stored date starts empty, so the first reload
    // formats in any case.
    if (dayTextDate_ != date_.timeIntervalSince1970() || dayTextZone_ != formatter.timeZone().identifier()) {
        dayText_ = formatter.stringFromDate(date_);
        dayTextDate_ = date_.timeIntervalSince1970();
        dayTextZone_ = formatter.timeZone().identifier();
    }
    textLabel_->setText(dayText_);
    // Comes last, so the delegate prepares a cell whose date text and colours are already current.
    if (manager_) manager_->delegateManager().prepareDayView(*this);
}

void ZRCalendarDayView::setStyle(uint64_t style) {
    if (style > 4) return;
    style_ = style;
    setUserInteractionEnabled(style != 0);
    textLabel_->setHidden(style == 0);
    circleView_->setHidden(style < 3);
    dotView_->setHidden(style == 0);
    // Style 0 drops the selection for good: going back to another style does not bring the ring
    // back until setSelected(true) is called.
    if (style == 0) setSelected(false);
}

void ZRCalendarDayView::setSelected(bool selected) {
    // Reads style_, so the style must be set before the selection when a blank cell becomes a real
    // day.
    selected_ = style_ != 0 && selected;
    selectedView_->setHidden(!selected_);
}

void ZRCalendarDayView::layoutSubviews() {
    const double s = DeviceHelper::adaptScale();
    const phone::Rect b = bounds();
    textLabel_->setFrame(phone::Rect(0, 0, b.width(), 24));
    dotView_->setFrame(phone::Rect((b.width() - 12) / 2, DeviceHelper::iPhone5() ? 23 : 26, 12, 12));
    // Disc and ring are both centred on the label, not on the cell, which leaves room for the dots
    // below. Corner radii of half the side make them round.
    const phone::Point c = textLabel_->center();
    const double disc = s > 1 ? 21 : 19;
    circleView_->setFrame(phone::Rect(c.x - disc / 2, c.y - disc / 2, disc, disc));
    circleView_->layer()->setCornerRadius(disc / 2);
    const double ring = s > 1 ? 26 : 24;
    selectedView_->setFrame(phone::Rect(c.x - ring / 2, c.y - ring / 2, ring, ring));
    selectedView_->layer()->setCornerRadius(ring / 2);
}
