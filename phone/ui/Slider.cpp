/*
 * Draws a track and thumb and turns a horizontal drag into a value. thumbRectForBounds maps a
 * value to a position and valueAt maps back, so the two must keep the same geometry. Beginning a
 * drag records where the thumb was grabbed and the value then; the later tracking calls work from
 * both.
 */
#include "phone/ui/Slider.h"

#include <algorithm>

#include "phone/graphics/GraphicsContext.h"

namespace phone {

namespace {
constexpr double kThumbDiameter = 28;
constexpr double kTrackHeight = 2;
}  // namespace

Slider::Slider() : Slider(Rect::zero()) {}

Slider::Slider(const Rect& frame) : Control(frame) { setOpaque(false); }

void Slider::setValue(double v, bool) {
    // std::clamp needs min_ <= max_; the two limit setters restore that order before they call
    // here.
    value_ = std::clamp(v, min_, max_);
    setNeedsDisplay();
}

void Slider::setMinimumValue(double v) {
    min_ = v;
    // A minimum of 5 on a 0 to 1 slider pushes the maximum to 5, and setValue then lifts the value
    // to 5.
    if (max_ < min_) max_ = min_;
    setValue(value_);
}

void Slider::setMaximumValue(double v) {
    max_ = v;
    if (min_ > max_) min_ = max_;
    setValue(value_);
}

Color Slider::minimumTrackTintColor() const { return minTint_ ? *minTint_ : tintColor(); }

void Slider::setMinimumTrackTintColor(std::optional<Color> c) {
    minTint_ = c;
    setNeedsDisplay();
}

void Slider::setMaximumTrackTintColor(const Color& c) {
    maxTint_ = c;
    setNeedsDisplay();
}

void Slider::setThumbTintColor(const Color& c) {
    thumbTint_ = c;
    setNeedsDisplay();
}

void Slider::setThumbImage(ImagePtr image, unsigned state) {
    if (image) thumbImages_[state] = std::move(image);
    else thumbImages_.erase(state);
    setNeedsDisplay();
}

ImagePtr Slider::thumbImageForState(unsigned state) const {
    auto it = thumbImages_.find(state);
    if (it == thumbImages_.end()) it = thumbImages_.find(ControlStateNormal);
    return it == thumbImages_.end() ? nullptr : it->second;
}

Size Slider::thumbSize() const {
    if (ImagePtr img = currentThumbImage()) return img->size();
    return Size(kThumbDiameter, kThumbDiameter);
}

Rect Slider::trackRectForBounds(const Rect& b) const {
    return Rect(b.minX(), b.midY() - kTrackHeight / 2, b.width(), kTrackHeight);
}

Rect Slider::thumbRectForBounds(const Rect&, const Rect& track, double value) const {
    Size ts = thumbSize();
    // Equal limits would divide by zero, so the thumb then sits at the left end. The centre
    // travels the track less one thumb width: at 0.5 of 0 to 1 on a 200-point track with the
    // 28-point thumb, travel is 172 and the centre 14 + 86 = 100.
    double fraction = max_ > min_ ? (std::clamp(value, min_, max_) - min_) / (max_ - min_) : 0;
    double travel = std::max(0.0, track.width() - ts.width);
    double cx = track.minX() + ts.width / 2 + travel * fraction;
    return Rect(cx - ts.width / 2, track.midY() - ts.height / 2, ts.width, ts.height);
}

double Slider::valueAt(double thumbCentreX) const {
    Rect track = trackRectForBounds(bounds());
    Size ts = thumbSize();
    double travel = track.width() - ts.width;
    if (travel <= 0) return min_;
    double fraction = std::clamp((thumbCentreX - track.minX() - ts.width / 2) / travel, 0.0, 1.0);
    return min_ + fraction * (max_ - min_);
}

Size Slider::sizeThatFits(Size size) const { return Size(size.width, std::max(31.0, thumbSize().height)); }

bool Slider::beginTrackingWithTouch(const Touch& touch, const Event*) {
    Rect b = bounds();
    Rect thumb = thumbRectForBounds(b, trackRectForBounds(b), value_);
    Point p = touch.locationInView(this);
    // A little slack around the thumb, as a finger is wider than its drawing.
    if (!thumb.inset(-10, -10).contains(p)) return false;
    // Kept so the thumb does not jump to centre itself under the finger: grabbed 5 points right of
    // its centre, it stays 5 points behind.
    grabOffset_ = p.x - thumb.midX();
    valueAtGrab_ = value_;
    setNeedsDisplay();
    return true;
}

bool Slider::continueTrackingWithTouch(const Touch& touch, const Event*) {
    double before = value_;
    setValue(valueAt(touch.locationInView(this).x - grabOffset_));
    // Compared after clamping, so dragging on past an end sends nothing more.
    if (continuous_ && value_ != before) sendActionsForControlEvents(ControlEventValueChanged);
    return true;
}

void Slider::endTrackingWithTouch(const Touch* touch, const Event*) {
    if (touch) {
        double before = value_;
        setValue(valueAt(touch->locationInView(this).x - grabOffset_));
        if (continuous_ && value_ != before) sendActionsForControlEvents(ControlEventValueChanged);
    }
    // Compared with the value at the grab, so a thumb dragged away and back sends nothing.
    if (!continuous_ && value_ != valueAtGrab_) sendActionsForControlEvents(ControlEventValueChanged);
}

void Slider::cancelTrackingWithEvent(const Event*) {
    // A cancelled drag keeps the value it reached, so a non-continuous slider must still report
    // it.
    if (!continuous_ && value_ != valueAtGrab_) sendActionsForControlEvents(ControlEventValueChanged);
}

void Slider::draw(GraphicsContext& ctx, const Rect& rect) {
    Rect track = trackRectForBounds(rect);
    Rect thumb = thumbRectForBounds(rect, track, value_);
    double split = thumb.midX();
    ctx.setFillColor(maxTint_);
    ctx.fillPath(Path::roundedRect(track, kTrackHeight / 2));
    ctx.save();
    // The same rounded shape is filled again, clipped at the thumb's centre, so the left end stays
    // round and the two colours meet in a straight edge at the thumb.
    ctx.clipToRect(Rect(track.minX(), track.minY(), std::max(0.0, split - track.minX()), track.height()));
    ctx.setFillColor(minimumTrackTintColor());
    ctx.fillPath(Path::roundedRect(track, kTrackHeight / 2));
    ctx.restore();
    if (ImagePtr img = currentThumbImage()) {
        ctx.drawImage(*img, thumb);
        return;
    }
    ctx.save();
    ctx.setShadow(Size(0, 2), 3, Color(0, 0, 0, 0.25));
    ctx.setFillColor(thumbTint_);
    ctx.fillEllipse(thumb);
    ctx.restore();
}

}  // namespace phone
