/*
 * Works out the dash rectangles from the current bounds on every draw and fills them in one
 * colour, so nothing cached has to follow a change of size or gap.
 */
#include "app/Foundation/ZRDashView.h"

#include "app/Category/ColorHelper.h"
#include "phone/graphics/GraphicsContext.h"

ZRDashView::ZRDashView(const phone::Rect& frame) : phone::View(frame), dashColor(ColorHelper::colorWithHexString("babdc2")) {
    setBackgroundColor(phone::Color::clear());
}

std::vector<phone::Rect> ZRDashView::dashRects() const {
    std::vector<phone::Rect> rects;
    const phone::Rect b = bounds();
    const bool horizontal = direction == 0;
    const double length = horizontal ? b.width() : b.height();
    // A step of zero or less would never reach the end of the loop below.
    if (length <= 0 || dashWidth + gap <= 0) return rects;
    // The running position is summed in single precision, as the app's drawing does.
    for (float at = 0; at < float(length); at += float(dashWidth + gap)) {
        // With dashes of 6 and gaps of 4, a width of 25 gives dashes at 0, 10 and 20; the last is
        // not trimmed and ends at 26.
        if (horizontal) rects.push_back({double(at), 0, dashWidth, b.height()});
        else rects.push_back({0, double(at), b.width(), dashWidth});
    }
    return rects;
}

void ZRDashView::draw(phone::GraphicsContext& ctx, const phone::Rect&) {
    ctx.setFillColor(dashColor);
    for (const phone::Rect& r : dashRects()) ctx.fillRect(r);
}
