#pragma once
// One page of the home calendar: a month of up to six week rows, or one week. A month with
// more rows than fit (maxNumberOfWeeksDisplayed) scrolls vertically inside the page, and opens
// at its bottom when the selected day is in its last row.
#include <memory>
#include <vector>

#include "phone/ui/CalendarViews.h"
#include "phone/ui/ScrollView.h"

class ZRCalendarPageView : public phone::ScrollView, public phone::CalendarPageView {
public:
    static constexpr double kTopInset = 2;

    ZRCalendarPageView();
    void setManager(phone::CalendarManager* manager) override;
    phone::Date date() const override { return date_; }
    void setDate(phone::Date date) override;
    void reload() override;

    // 4 on a small screen, else 5.
    static int maxNumberOfWeeksDisplayed();
    int numberOfWeeksDisplayed() const { return weeks_; }
    const std::vector<std::shared_ptr<phone::View>>& weekViews() const { return rows_; }
    void layoutSubviews() override;

private:
    phone::CalendarManager* manager_ = nullptr;
    phone::Date date_;
    int weeks_ = 0;
    std::vector<std::shared_ptr<phone::View>> rows_;
};
