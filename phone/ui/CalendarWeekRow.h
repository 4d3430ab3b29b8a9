#pragma once
// The ready-made week row of the paging calendar: seven day cells from Monday, side by side in
// equal widths, built on the first start date through the build-day callback and re-dated
// after that.
#include <memory>
#include <vector>

#include "phone/ui/CalendarViews.h"
#include "phone/ui/View.h"

namespace phone {

class CalendarWeekRow : public View, public CalendarWeekView {
public:
    CalendarWeekRow() = default;
    void setManager(CalendarManager* manager) override;
    void setStartDate(Date startDate, bool markOtherMonth, Date monthDate) override;
    Date startDate() const override { return startDate_; }
    // Empty until the first start date.
    const std::vector<std::shared_ptr<View>>& dayViews() const { return cells_; }
    void layoutSubviews() override;

private:
    CalendarManager* manager_ = nullptr;
    Date startDate_;
    std::vector<std::shared_ptr<View>> cells_;
};

}  // namespace phone
