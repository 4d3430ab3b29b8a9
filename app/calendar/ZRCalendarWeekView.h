#pragma once
// One week row of the home calendar: seven day cells from Monday, built once and re-dated.
#include <memory>
#include <vector>

#include "app/calendar/ZRCalendarDayView.h"
#include "phone/ui/CalendarViews.h"
#include "phone/ui/View.h"

class ZRCalendarWeekView : public phone::View, public phone::CalendarWeekView {
public:
    ZRCalendarWeekView() { setClipsToBounds(false); }
    void setManager(phone::CalendarManager* manager) override;
    void setStartDate(phone::Date startDate, bool markOtherMonth, phone::Date monthDate) override;
    phone::Date startDate() const override { return startDate_; }
    const std::vector<std::shared_ptr<phone::View>>& dayViews() const { return days_; }
    void layoutSubviews() override;

private:
    phone::CalendarManager* manager_ = nullptr;
    phone::Date startDate_;
    std::vector<std::shared_ptr<phone::View>> days_;
};
