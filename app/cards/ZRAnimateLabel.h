#pragma once
// A label that moves and resizes itself towards a frame over a given time, frame by frame on a
// display link; it also follows how much its superview grew since the animation began.
#include <memory>

#include "phone/ui/Label.h"

namespace phone {
class DisplayLink;
}

class ZRAnimateLabel : public phone::Label {
public:
    using phone::Label::Label;
    ~ZRAnimateLabel() override;

    // Replaces a running animation; the display link holds the label only weakly.
    void setAnimatedFrame(const phone::Rect& frame, double duration);
    bool isAnimating() const;

private:
    void animateFrame();

    std::shared_ptr<phone::DisplayLink> displayLink_;
    double start_ = 0;
    double duration_ = 0;
    phone::Rect from_;
    phone::Rect to_;
    phone::Rect superFrom_;
};
