#pragma once
// The camera's zoom slider, drawn in code: a thin white track and a round thumb; touches along
// the width (direction 0) or the height (direction 1) move the value between its two ends.
#include <functional>

#include "phone/ui/View.h"

class SCSlider : public phone::View {
public:
    SCSlider(const phone::Rect& frame, int direction);

    double minValue() const { return min_; }
    double maxValue() const { return max_; }
    double value() const { return value_; }
    // Sets the lower end, and the value to it.
    void setMinValue(double v);
    void setMaxValue(double v) { max_ = v; }
    // An equal value changes nothing; one outside the range sets the nearer end without calling
    // back; any other is set, drawn, and told to the change block when asked.
    void setValue(double v, bool shouldCallBack);
    void buildDidChangeValueBlock(std::function<void(double)> block) { didChange_ = std::move(block); }
    // Called on every touch event with YES when the touch ended or was cancelled, and the value.
    void buildTouchEndBlock(std::function<void(bool, double)> block) { touchEnd_ = std::move(block); }
    bool isSliding = false;

    void draw(phone::GraphicsContext& ctx, const phone::Rect& bounds) override;
    void touchesBegan(const phone::TouchSet& touches, const phone::Event* event) override;
    void touchesMoved(const phone::TouchSet& touches, const phone::Event* event) override;
    void touchesEnded(const phone::TouchSet& touches, const phone::Event* event) override;
    void touchesCancelled(const phone::TouchSet& touches, const phone::Event* event) override;

private:
    void track(const phone::TouchSet& touches, bool ended);
    int direction_;
    double min_ = 0, max_ = 1, value_ = 0;
    std::function<void(double)> didChange_;
    std::function<void(bool, double)> touchEnd_;
};
