#pragma once
// The add-to-do slot of a future day: a dashed outline, a plus and "添加待办卡" on a grey strip.
// A tap raises the click event with its card-less item.
#include <memory>

#include "app/Foundation/ZRDashView.h"
#include "app/calendar/ZRCalendarRecordItemView.h"

class ZRCalendarRecordScheduleItemView : public ZRCalendarRecordItemView {
public:
    ZRCalendarRecordScheduleItemView();
    void setIsEditing(bool editing, bool animated) override { editing_ = editing; (void)animated; }
    void layoutSubviews() override;

private:
    std::shared_ptr<phone::ImageView> plus_;
    std::shared_ptr<ZRDashView> top_, left_, right_;
};
