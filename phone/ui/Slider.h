#pragma once
// A slider: a thumb dragged along a track between minimumValue and maximumValue. Dragging
// starts on the thumb (a touch elsewhere on the track does not move it) and follows the
// finger's horizontal movement. A continuous slider sends ValueChanged at every change while
// dragging, a non-continuous one once at touch up when the value changed.
#include <map>
#include <optional>

#include "phone/ui/Control.h"

namespace phone {

class Slider : public Control {
public:
    Slider();
    explicit Slider(const Rect& frame);

    double value() const { return value_; }
    // Clamped to [minimumValue, maximumValue]; sends nothing.
    void setValue(double v, bool animated = false);
    double minimumValue() const { return min_; }
    // Raising the minimum past the value (or the maximum) moves them along.
    void setMinimumValue(double v);
    double maximumValue() const { return max_; }
    void setMaximumValue(double v);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool c) { continuous_ = c; }

    // The filled part left of the thumb (the tint colour by default) and the rest.
    Color minimumTrackTintColor() const;
    void setMinimumTrackTintColor(std::optional<Color> c);
    Color maximumTrackTintColor() const { return maxTint_; }
    void setMaximumTrackTintColor(const Color& c);
    Color thumbTintColor() const { return thumbTint_; }
    void setThumbTintColor(const Color& c);
    // The thumb's image per state (the normal one when a state has none); without one a
    // 28-point white disc is drawn.
    void setThumbImage(ImagePtr image, unsigned state = ControlStateNormal);
    ImagePtr thumbImageForState(unsigned state) const;
    ImagePtr currentThumbImage() const { return thumbImageForState(state()); }

    Rect trackRectForBounds(const Rect& bounds) const;
    Rect thumbRectForBounds(const Rect& bounds, const Rect& trackRect, double value) const;

    Size sizeThatFits(Size size) const override;
    void draw(GraphicsContext& ctx, const Rect& rect) override;
    bool beginTrackingWithTouch(const Touch& touch, const Event* event) override;
    bool continueTrackingWithTouch(const Touch& touch, const Event* event) override;
    void endTrackingWithTouch(const Touch* touch, const Event* event) override;
    void cancelTrackingWithEvent(const Event* event) override;

private:
    Size thumbSize() const;
    double valueAt(double thumbCentreX) const;

    double value_ = 0;
    double min_ = 0;
    double max_ = 1;
    bool continuous_ = true;
    std::optional<Color> minTint_;
    Color maxTint_ = Color::fromRGB255(183, 183, 183);
    Color thumbTint_ = Color::white();
    std::map<unsigned, ImagePtr> thumbImages_;
    double grabOffset_ = 0;     // finger x minus thumb centre x at the grab
    double valueAtGrab_ = 0;
};

}  // namespace phone
