#pragma once
// One day cell of the home calendar: the two-digit day number, the today disc, the selection
// ring and the day's dots. Its look is one of five styles, chosen by the calendar view each
// time the cell is prepared:
//   0 a day of another month on a month page: blank and not touchable
//   1 / 2 a day other than today without / with records
//   3 / 4 today without / with dots (the disc shows)
#include <memory>
#include <optional>
#include <string>

#include "app/calendar/ZRCalendarDotView.h"
#include "phone/ui/CalendarViews.h"
#include "phone/ui/Label.h"
#include "phone/ui/View.h"

class ZRCalendarDayView : public phone::View, public phone::CalendarDayView {
public:
    ZRCalendarDayView();

    void setManager(phone::CalendarManager* manager) override { manager_ = manager; }
    phone::Date date() const override { return date_; }
    void setDate(phone::Date date) override;
    void reload() override;
    bool isFromAnotherMonth() const override { return fromAnotherMonth_; }
    void setIsFromAnotherMonth(bool another) override { fromAnotherMonth_ = another; }

    uint64_t style() const { return style_; }
    // Values above 4 are ignored.
    void setStyle(uint64_t style);
    bool selected() const { return selected_; }
    // A style-0 cell stays unselected.
    void setSelected(bool selected);

    phone::Label& textLabel() { return *textLabel_; }
    phone::View& circleView() { return *circleView_; }
    phone::View& selectedView() { return *selectedView_; }
    ZRCalendarDotView& dotView() { return *dotView_; }

    void layoutSubviews() override;
    void didMoveToSuperview() override;

private:
    phone::CalendarManager* manager_ = nullptr;
    phone::Date date_;
    // The day's number as last formatted, for its date in its zone: reloads mostly keep both.
    std::string dayText_;
    std::optional<double> dayTextDate_;
    std::string dayTextZone_;
    uint64_t style_ = 1;
    bool fromAnotherMonth_ = false;
    bool selected_ = false;
    bool tapAttached_ = false;
    std::shared_ptr<phone::View> circleView_;
    std::shared_ptr<phone::Label> textLabel_;
    std::shared_ptr<ZRCalendarDotView> dotView_;
    std::shared_ptr<phone::View> selectedView_;
};
