/*
 * Paints the day's marks straight into the view's graphics context, with no subviews; setDots()
 * replaces the whole list and requests a redraw.
 */
#include "app/calendar/ZRCalendarDotView.h"

#include "phone/graphics/GraphicsContext.h"

ZRCalendarDotView::ZRCalendarDotView() {
    setBackgroundColor(phone::Color::clear());
    setOpaque(false);
}

void ZRCalendarDotView::setDots(std::vector<ZRCalendarDot> dots) {
    dots_ = std::move(dots);
    setNeedsDisplay();
}

phone::Point ZRCalendarDotView::dotCenter(size_t index) {
    // Indices 0 to 3 give (3,3), (9,3), (3,9) and (9,9); index 5 gives (9,9) again.
    return {3.0 + 6.0 * double(index % 2), index < 2 ? 3.0 : 9.0};
}

void ZRCalendarDotView::draw(phone::GraphicsContext& ctx, const phone::Rect&) {
    for (size_t i = 0; i < dots_.size(); ++i) {
        const phone::Point c = dotCenter(i);
        if (dots_[i].style == 0) {
            ctx.setFillColor(dots_[i].color);
            ctx.fillEllipse(phone::Rect(c.x - 2, c.y - 2, 4, 4));
        } else {
            ctx.setStrokeColor(dots_[i].color);
            ctx.setLineWidth(0.6);
            // The stroke adds 0.3 outside the radius of 1.5, so a ring reaches 1.8, just inside a
            // filled dot's 2.
            ctx.strokeEllipse(phone::Rect(c.x - 1.5, c.y - 1.5, 3, 3));
        }
    }
}
