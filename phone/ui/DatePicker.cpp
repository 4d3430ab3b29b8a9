#include "phone/ui/DatePicker.h"

namespace phone {

DatePicker::DatePicker(const Rect& frame) : Control(frame) {}

Date DatePicker::clamp(Date d) const {
    if (min_ && d < *min_) d = *min_;
    if (max_ && d > *max_) d = *max_;
    return d;
}

void DatePicker::setDate(Date d, bool) {
    date_ = clamp(d);
    setNeedsDisplay();
}

void DatePicker::setMinimumDate(std::optional<Date> d) {
    min_ = d;
    date_ = clamp(date_);
}

void DatePicker::setMaximumDate(std::optional<Date> d) {
    max_ = d;
    date_ = clamp(date_);
}

void DatePicker::userPickedDate(Date d) {
    Date c = clamp(d);
    if (c == date_) return;
    date_ = c;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventValueChanged);
}

}  // namespace phone
