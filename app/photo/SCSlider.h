#pragma once
// A slider drawn in code: a thin line, the part of it up to the thumb in a second colour, and a
// round thumb with a soft shadow. It runs along the width (direction 0) or the height (any
// other), maps the finger's position linearly onto [minValue, maxValue] and reports changes and
// touch steps through blocks, or through its delegate where no block is set.
//
// A value past either end is held at that end, drawn there and reported like any other change:
// a drag past the end reports the limit (the camera's zoom reaches 1 and 3), and the thumb never
// leaves the line. With equal ends every fraction is 0. Main thread only.
#include <functional>

#include "phone/graphics/Color.h"
#include "phone/ui/View.h"

class SCSlider;

class SCSliderDelegate {
public:
    virtual ~SCSliderDelegate() = default;
    virtual void didChangeValueSCSlider(SCSlider& slider, double value) { (void)slider, (void)value; }
    virtual void didSCSliderTouchEnd(SCSlider& slider, double value, bool isTouch) { (void)slider, (void)value, (void)isTouch; }
};

class SCSlider : public phone::View {
public:
    explicit SCSlider(const phone::Rect& frame, int direction = 0);

    void fillLineColor(const phone::Color* lineColor, const phone::Color* slidedLineColor, const phone::Color* circleColor,
                       bool shouldShowHalf, double lineWidth, double circleRadius, bool isFullFillCircle);

    double minValue() const { return minValue_; }
    double maxValue() const { return maxValue_; }
    double value() const { return value_; }
    double scaleNum() const { return scaleNum_; }
    int direction() const { return direction_; }
    // Sets the lower end and puts the value there (no redraw, no report).
    void setMinValue(double v);
    void setMaxValue(double v) { maxValue_ = v; }
    void setValue(double v) { setValue(v, true); }
    // An equal value changes nothing. Any other is held within the ends, drawn, and reported to
    // the change block (or the delegate) when `shouldCallBack`.
    void setValue(double v, bool shouldCallBack);
    // The thumb at a fraction of the length: the value at that fraction, reported.
    void setScaleNum(double fraction);

    void buildDidChangeValueBlock(std::function<void(double)> block) { didChangeValueBlock_ = std::move(block); }
    // Called on every touch step with YES when the touch ended or was cancelled, and the value.
    void buildTouchEndBlock(std::function<void(bool, double)> block) { touchEndBlock_ = std::move(block); }
    SCSliderDelegate* delegate = nullptr;  // not owned

    bool isSliding = false;
    bool showHalfWhenCirlceIsTop = true;
    double lineWidth = 1;
    double circleRadius = 1;
    bool isFullFillCircle = false;
    phone::Color bgLineColor{1, 1, 1, 1};
    phone::Color slidedLineColor{1, 1, 1, 1};
    phone::Color circleColor{1, 1, 1, 1};

    void callbackTouchEnd(bool ended);
    void updateTouchPoint(const phone::TouchSet& touches);

    void draw(phone::GraphicsContext& ctx, const phone::Rect& bounds) override;
    void touchesBegan(const phone::TouchSet& touches, const phone::Event* event) override;
    void touchesMoved(const phone::TouchSet& touches, const phone::Event* event) override;
    void touchesEnded(const phone::TouchSet& touches, const phone::Event* event) override;
    void touchesCancelled(const phone::TouchSet& touches, const phone::Event* event) override;

private:
    int direction_;
    double minValue_ = 0, maxValue_ = 1, value_ = 0, scaleNum_ = 0;
    std::function<void(double)> didChangeValueBlock_;
    std::function<void(bool, double)> touchEndBlock_;
};
