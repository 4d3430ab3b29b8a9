#include "phone/ui/PageControl.h"

#include <algorithm>

#include "phone/graphics/GraphicsContext.h"

namespace phone {

PageControl::PageControl() : PageControl(Rect::zero()) {}

PageControl::PageControl(const Rect& frame) : Control(frame) { setOpaque(false); }

void PageControl::setNumberOfPages(int n) {
    pages_ = std::max(0, n);
    setCurrentPage(current_);
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
    current_ = pages_ > 0 ? std::clamp(page, 0, pages_ - 1) : 0;
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool h) {
    hidesForSinglePage_ = h;
    setNeedsDisplay();
}

void PageControl::setPageIndicatorTintColor(const Color& c) {
    dotColor_ = c;
    setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorTintColor(const Color& c) {
    currentColor_ = c;
    setNeedsDisplay();
}

bool PageControl::showsDots() const { return pages_ > 1 || (pages_ == 1 && !hidesForSinglePage_); }

Size PageControl::sizeForNumberOfPages(int pages) {
    if (pages <= 0) return Size(0, 37);
    return Size(pages * kDotDiameter + (pages - 1) * kDotSpacing, 37);
}

Size PageControl::sizeThatFits(Size) const { return sizeForNumberOfPages(pages_); }

Point PageControl::dotCenter(int page) const {
    Rect b = bounds();
    double rowWidth = sizeForNumberOfPages(pages_).width;
    double x0 = b.midX() - rowWidth / 2 + kDotDiameter / 2;
    return Point(x0 + page * (kDotDiameter + kDotSpacing), b.midY());
}

void PageControl::draw(GraphicsContext& ctx, const Rect&) {
    if (!showsDots()) return;
    for (int i = 0; i < pages_; ++i) {
        Point c = dotCenter(i);
        ctx.setFillColor(i == current_ ? currentColor_ : dotColor_);
        ctx.fillEllipse(Rect(c.x - kDotDiameter / 2, c.y - kDotDiameter / 2, kDotDiameter, kDotDiameter));
    }
}

void PageControl::endTrackingWithTouch(const Touch* touch, const Event* event) {
    if (!touch || pages_ == 0 || !showsDots()) return;
    Point p = touch->locationInView(this);
    if (!pointInside(p, event)) return;
    int target = p.x < dotCenter(current_).x ? current_ - 1 : current_ + 1;
    if (target < 0 || target >= pages_) return;
    setCurrentPage(target);
    sendActionsForControlEvents(ControlEventValueChanged);
}

}  // namespace phone
