#include "app/photo/SCSlider.h"

#include <algorithm>

#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/Touch.h"

SCSlider::SCSlider(const phone::Rect& frame, int direction) : phone::View(frame), direction_(direction) {
    setBackgroundColor(phone::Color(0, 0, 0, 0));
}

void SCSlider::setMinValue(double v) {
    min_ = v;
    value_ = v;
    setNeedsDisplay();
}

void SCSlider::setValue(double v, bool shouldCallBack) {
    if (v == value_) return;
    if (v < min_ || v > max_) {
        value_ = v < min_ ? min_ : max_;
        setNeedsDisplay();
        return;
    }
    value_ = v;
    setNeedsDisplay();
    if (shouldCallBack && didChange_) didChange_(value_);
}

void SCSlider::draw(phone::GraphicsContext& ctx, const phone::Rect& b) {
    const phone::Color white(1, 1, 1, 1);
    const double span = max_ > min_ ? (value_ - min_) / (max_ - min_) : 0;
    ctx.setFillColor(phone::Color(1, 1, 1, 0.6));
    const double r = 7;
    if (direction_ == 0) {
        ctx.fillRect(phone::Rect(r, b.size.height / 2 - 1, std::max(0.0, b.size.width - 2 * r), 2));
        ctx.setFillColor(white);
        double x = r + span * std::max(0.0, b.size.width - 2 * r);
        ctx.fillEllipse(phone::Rect(x - r, b.size.height / 2 - r, 2 * r, 2 * r));
    } else {
        ctx.fillRect(phone::Rect(b.size.width / 2 - 1, r, 2, std::max(0.0, b.size.height - 2 * r)));
        ctx.setFillColor(white);
        // The top is the upper end.
        double y = b.size.height - r - span * std::max(0.0, b.size.height - 2 * r);
        ctx.fillEllipse(phone::Rect(b.size.width / 2 - r, y - r, 2 * r, 2 * r));
    }
}

void SCSlider::track(const phone::TouchSet& touches, bool ended) {
    if (!touches.empty()) {
        phone::Point p = touches.front()->locationInView(this);
        const phone::Size s = bounds().size;
        double f = direction_ == 0 ? (s.width > 0 ? p.x / s.width : 0) : (s.height > 0 ? 1 - p.y / s.height : 0);
        f = std::clamp(f, 0.0, 1.0);
        double v = min_ + f * (max_ - min_);
        if (v != value_) {
            value_ = v;
            setNeedsDisplay();
            if (didChange_) didChange_(value_);
        }
    }
    if (touchEnd_) touchEnd_(ended, value_);
}

void SCSlider::touchesBegan(const phone::TouchSet& touches, const phone::Event*) {
    isSliding = true;
    track(touches, false);
}

void SCSlider::touchesMoved(const phone::TouchSet& touches, const phone::Event*) {
    isSliding = true;
    track(touches, false);
}

void SCSlider::touchesEnded(const phone::TouchSet& touches, const phone::Event*) {
    isSliding = false;
    track(touches, true);
}

void SCSlider::touchesCancelled(const phone::TouchSet& touches, const phone::Event*) {
    isSliding = false;
    track(touches, true);
}
