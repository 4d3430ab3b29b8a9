#pragma once
// A button whose touch area is its bounds grown by expandMargin on every side (a negative
// margin shrinks it).
#include "phone/ui/Button.h"

class ZRExpandButton : public phone::Button {
public:
    using phone::Button::Button;
    double expandMargin() const { return expandMargin_; }
    void setExpandMargin(double margin) { expandMargin_ = margin; }
    bool pointInside(phone::Point p, const phone::Event* event = nullptr) const override;

private:
    double expandMargin_ = 0;
};
