#pragma once
// A date picker: a date kept between the minimum and maximum dates. setDate moves it quietly;
// a change by the user (userPickedDate, what the wheels call) sends ControlEventValueChanged.
#include <optional>
#include <string>

#include "phone/foundation/Date.h"
#include "phone/ui/Control.h"

namespace phone {

enum class DatePickerMode { Time, Date, DateAndTime };

class DatePicker : public Control {
public:
    explicit DatePicker(const Rect& frame = Rect(0, 0, 320, 216));

    DatePickerMode datePickerMode() const { return mode_; }
    void setDatePickerMode(DatePickerMode m) { mode_ = m; setNeedsDisplay(); }
    // A locale identifier such as "zh_Hans_CN" (how the wheels name months and days).
    const std::string& locale() const { return locale_; }
    void setLocale(std::string l) { locale_ = std::move(l); setNeedsDisplay(); }
    Date date() const { return date_; }
    // Clamped to the minimum and maximum.
    void setDate(Date d, bool animated = false);
    const std::optional<Date>& minimumDate() const { return min_; }
    void setMinimumDate(std::optional<Date> d);
    const std::optional<Date>& maximumDate() const { return max_; }
    void setMaximumDate(std::optional<Date> d);
    // The user turned the wheels to `d`: clamped, and ValueChanged when the date moved.
    void userPickedDate(Date d);

    // Draws the wheels: the date's year, month and day (and hour and minute, by the mode) in
    // the middle row, their neighbours greyed above and below.
    void draw(GraphicsContext& ctx, const Rect& rect) override;

private:
    Date clamp(Date d) const;
    DatePickerMode mode_ = DatePickerMode::DateAndTime;
    std::string locale_;
    Date date_ = Date::now();
    std::optional<Date> min_, max_;
};

}  // namespace phone
