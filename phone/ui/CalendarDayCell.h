#pragma once
// The ready-made day cell of the paging calendar: the day's number, grey for a day marked as
// of another month, on a filled disc for today and inside a ring when it is the manager's
// selected day. A tap selects the day (CalendarManager::setSelectedDate) and then tells the
// delegate. Each reload asks the delegate's prepare callback last, so a program can restyle a
// cell from there.
#include <memory>

#include "phone/graphics/Color.h"
#include "phone/ui/CalendarViews.h"
#include "phone/ui/Label.h"
#include "phone/ui/View.h"

namespace phone {

class CalendarDayCell : public View, public CalendarDayView {
public:
    static constexpr Color kTextColor = Color::fromRGB255(51, 51, 51);
    static constexpr Color kOtherMonthTextColor = Color::fromRGB255(200, 200, 200);
    static constexpr Color kTodayColor = Color::fromRGB255(255, 89, 64);
    static constexpr Color kTodayTextColor = Color(1, 1, 1);
    static constexpr Color kSelectionColor = Color::fromRGB255(64, 140, 255);

    CalendarDayCell();

    void setManager(CalendarManager* manager) override { manager_ = manager; }
    Date date() const override { return date_; }
    void setDate(Date date) override;
    void reload() override;
    bool isFromAnotherMonth() const override { return fromAnotherMonth_; }
    void setIsFromAnotherMonth(bool another) override { fromAnotherMonth_ = another; }

    bool isToday() const { return today_; }
    bool isSelected() const { return selected_; }
    Label& textLabel() { return *textLabel_; }

    void layoutSubviews() override;
    void draw(GraphicsContext& ctx, const Rect& rect) override;
    void didMoveToSuperview() override;

private:
    void touched();
    // The disc and the ring: centred, a little inside the smaller side.
    Rect markRect() const;

    CalendarManager* manager_ = nullptr;
    Date date_;
    bool fromAnotherMonth_ = false;
    bool today_ = false;
    bool selected_ = false;
    bool tapAttached_ = false;
    std::shared_ptr<Label> textLabel_;
};

}  // namespace phone
