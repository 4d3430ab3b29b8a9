/*
 * Keeps a date within optional limits and paints it as a row of wheel columns. Setting the date or
 * a limit passes the date through clamp without sending an event; only userPickedDate sends
 * ValueChanged. Drawing splits the date into calendar fields, with the mode choosing the columns.
 */
#include "phone/ui/DatePicker.h"

#include <cstdio>
#include <vector>

#include "phone/foundation/Calendar.h"
#include "phone/foundation/TimeZone.h"
#include "phone/graphics/AttributedString.h"
#include "phone/graphics/GraphicsContext.h"

namespace phone {

DatePicker::DatePicker(const Rect& frame) : Control(frame) {}

Date DatePicker::clamp(Date d) const {
    if (min_ && d < *min_) d = *min_;
    // The maximum is applied last, so it wins if the minimum lies after it.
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
    // Compared after clamping, so a pick beyond the maximum sends nothing when the date is already
    // there.
    if (c == date_) return;
    // Stored before the send, so an action that reads date() gets the new value.
    date_ = c;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventValueChanged);
}

void DatePicker::draw(GraphicsContext& ctx, const Rect& rect) {
    View::draw(ctx, rect);
    const Rect b = bounds();
    if (b.isEmpty()) return;
    // The wheels: the chosen value in the middle row, its neighbours greyed above and below,
    // in the default time zone's calendar.
    Calendar calendar(TimeZone::defaultTimeZone());
    const DateComponents c = calendar.components(date_);
    struct Column {
        int value, min, max;
        const char* unit;
    };
    // Each mode fills at least two columns (Time 2, Date 3, DateAndTime 5), so the width division
    // below never divides by zero.
    std::vector<Column> columns;
    if (mode_ != DatePickerMode::Time) {
        columns.push_back({c.year.value_or(1970), 1, 9999, "年"});
        columns.push_back({c.month.value_or(1), 1, 12, "月"});
        columns.push_back({c.day.value_or(1), 1, 31, "日"});
    }
    if (mode_ != DatePickerMode::Date) {
        columns.push_back({c.hour.value_or(0), 0, 23, "时"});
        columns.push_back({c.minute.value_or(0), 0, 59, "分"});
    }
    const double rowHeight = 36;
    const double w = b.width() / double(columns.size());
    // Top of the middle row: at a height of 216 it is (216 - 36) / 2 = 90.
    const double mid = (b.height() - rowHeight) / 2;
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column& col = columns[i];
        // Three rows each way fill the default height: offset -3 starts at 90 - 108 = -18 and is
        // still partly visible.
        for (int offset = -3; offset <= 3; ++offset) {
            const int v = col.value + offset;
            const double y = mid + offset * rowHeight;
            // Values do not wrap around, so above month 1 the column stays blank.
            if (v < col.min || v > col.max || y + rowHeight < 0 || y > b.height()) continue;
            TextAttributes a;
            a.font = Font::systemFont(offset == 0 ? 21 : 18);
            a.color = offset == 0 ? Color(0, 0, 0) : Color(0.6, 0.6, 0.6);
            char text[16];
            // Only hours and minutes have a minimum of 0, so 5 becomes "05" there but "5" for a
            // month or day.
            std::snprintf(text, sizeof text, col.min == 0 ? "%02d" : "%d", v);
            AttributedString s(std::string(text) + col.unit, a);
            Size z = s.size();
            ctx.drawText(s, Point(double(i) * w + (w - z.width) / 2, y + (rowHeight - z.height) / 2));
        }
    }
    // Drawn after the text, two thin lines mark the middle row's top and bottom edges, at 90 and
    // 125.5 for the default height.
    ctx.setFillColor(Color(0.8, 0.8, 0.8));
    ctx.fillRect(Rect(0, mid, b.width(), 0.5));
    ctx.fillRect(Rect(0, mid + rowHeight - 0.5, b.width(), 0.5));
}

}  // namespace phone
