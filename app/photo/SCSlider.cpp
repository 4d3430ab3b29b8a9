/*
 * Turns finger positions into a value held between two ends, and draws the line and thumb from the
 * fraction kept beside that value. A touch becomes a fraction in updateTouchPoint and a value in
 * setValue, which recomputes the fraction, asks for a redraw and reports the change.
 * callbackTouchEnd then reports the touch step, so a change is reported before the step that
 * caused it.
 */
#include "app/photo/SCSlider.h"

#include <algorithm>

#include "phone/graphics/GraphicsContext.h"
#include "phone/graphics/Path.h"
#include "phone/ui/Touch.h"

SCSlider::SCSlider(const phone::Rect& frame, int direction) : phone::View(frame), direction_(direction) {
    setBackgroundColor(phone::Color(0, 0, 0, 0));
}

void SCSlider::fillLineColor(const phone::Color* lineColor, const phone::Color* slided, const phone::Color* circle,
                             bool shouldShowHalf, double width, double radius, bool fullFill) {
    if (lineColor) bgLineColor = *lineColor;
    if (slided) slidedLineColor = *slided;
    if (circle) circleColor = *circle;
    showHalfWhenCirlceIsTop = shouldShowHalf;
    lineWidth = width;
    circleRadius = radius;
    isFullFillCircle = fullFill;
    setNeedsDisplay();
}

void SCSlider::setMinValue(double v) {
    // Setting the same end again leaves the current value where it is.
    if (v == minValue_) return;
    minValue_ = v;
    value_ = v;
}

void SCSlider::setValue(double v, bool shouldCallBack) {
    if (v == value_) return;
    // std::clamp needs its lower bound first, so the ends are sorted. With a minimum of 3 and a
    // maximum of 1 the slider simply runs backwards.
    v = std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    if (v == value_) return;  // held at the end it already stands at
    value_ = v;
    // With ends 1 and 3, the value 2 gives (2 - 1) / (3 - 1) = 0.5. Equal ends would divide by
    // zero, hence the 0.
    scaleNum_ = maxValue_ != minValue_ ? (v - minValue_) / (maxValue_ - minValue_) : 0;
    setNeedsDisplay();
    if (!shouldCallBack) return;
    if (didChangeValueBlock_) didChangeValueBlock_(value_);
    else if (delegate) delegate->didChangeValueSCSlider(*this, value_);
}

void SCSlider::setScaleNum(double fraction) {
    if (fraction == scaleNum_) return;
    // The fraction may lie outside 0 to 1: with ends 1 and 3, 1.2 gives 3.4, which setValue holds
    // at 3 and stores as fraction 1.
    setValue(minValue_ + (maxValue_ - minValue_) * fraction, true);
}

void SCSlider::callbackTouchEnd(bool ended) {
    // Set before the report, so that a block reading isSliding sees the new state.
    isSliding = !ended;
    if (touchEndBlock_) touchEndBlock_(ended, value_);
    else if (delegate) delegate->didSCSliderTouchEnd(*this, value_, ended);
}

void SCSlider::updateTouchPoint(const phone::TouchSet& touches) {
    if (touches.empty()) return;
    const phone::Point p = touches.front()->locationInView(this);
    const phone::Size s = bounds().size;
    if (direction_ == 0) setScaleNum(s.width > 0 ? p.x / s.width : 0);
    else setScaleNum(s.height > 0 ? p.y / s.height : 0);
}

void SCSlider::draw(phone::GraphicsContext& ctx, const phone::Rect& b) {
    const double W = b.size.width, H = b.size.height, lw = lineWidth, r = circleRadius;
    // Either the line is shortened by the radius at both ends or the thumb is pulled back by it.
    // With W = 100 and r = 10 the line runs from 10 to 90 in the first case and from 0 to 100 in
    // the second; at fraction 1 the thumb's centre is at 89 in both.
    const double gap = showHalfWhenCirlceIsTop ? r : 0, inverseGap = showHalfWhenCirlceIsTop ? 0 : r;
    phone::Point start, end, e;
    if (direction_ == 0) {
        start = {gap, (H - lw) / 2};
        end = {W - gap, (H - lw) / 2};
        e = {std::max(gap, scaleNum_ * W - gap), (H - lw) / 2};
    } else {
        start = {(W - lw) / 2, gap};
        end = {(W - lw) / 2, H - gap};
        e = {(W - lw) / 2, std::max(gap, scaleNum_ * H - gap)};
    }
    auto stroke = [&](phone::Point a, phone::Point z, const phone::Color& c) {
        phone::Path line;
        line.moveTo(a);
        line.lineTo(z);
        ctx.setStrokeColor(c);
        ctx.setLineWidth(lw);
        ctx.strokePath(line);
    };
    stroke(start, end, bgLineColor);
    stroke(start, e, slidedLineColor);
    phone::Point centre = direction_ == 0 ? phone::Point(std::max(r + 1, e.x - 1 - inverseGap), e.y)
                                          : phone::Point(e.x, std::max(r + 1, e.y - 1 - inverseGap));
    const phone::Rect circle(centre.x - r, centre.y - r, 2 * r, 2 * r);
    // Saving and restoring the state confines the shadow to the fill; the outline below is drawn
    // without it.
    ctx.save();
    ctx.setShadow(phone::Size(1, 1), 1, phone::Color(0, 0, 0, 0.33));
    ctx.setFillColor(isFullFillCircle ? circleColor : phone::Color(0, 0, 0, 0));
    ctx.fillEllipse(circle);
    ctx.restore();
    ctx.setStrokeColor(circleColor);
    ctx.setLineWidth(1);
    ctx.strokeEllipse(circle);
}

void SCSlider::touchesBegan(const phone::TouchSet& touches, const phone::Event*) {
    updateTouchPoint(touches);
    callbackTouchEnd(false);
}

void SCSlider::touchesMoved(const phone::TouchSet& touches, const phone::Event*) {
    updateTouchPoint(touches);
    callbackTouchEnd(false);
}

void SCSlider::touchesEnded(const phone::TouchSet& touches, const phone::Event*) {
    updateTouchPoint(touches);
    callbackTouchEnd(true);
}

void SCSlider::touchesCancelled(const phone::TouchSet& touches, const phone::Event*) {
    updateTouchPoint(touches);
    callbackTouchEnd(true);
}
