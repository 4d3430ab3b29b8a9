/*
 * Measures how far the line between two touches has turned, adding up small steps into an
 * unwrapped angle. Began sets the baseline, moves feed moveValue(), and reset() clears it all.
 */
#include "phone/ui/RotationGestureRecognizer.h"

#include <cmath>

namespace phone {

double RotationGestureRecognizer::angle() const {
    const auto& t = touches();
    if (t.size() < 2) return lastAngle_;
    Point d = t[1]->location - t[0]->location;
    return std::atan2(d.y, d.x);
}

void RotationGestureRecognizer::setRotation(double r) {
    // Later moves report lastAngle_ - base_, so they continue from r; total_ is untouched.
    base_ = lastAngle_ - r;
    rotation_ = r;
}

void RotationGestureRecognizer::touchesBegan(const TouchSet&, const Event&) {
    if (failForThirdTouch()) return;
    if (touches().size() == 2 && !tracking_) {
        tracking_ = true;
        lastAngle_ = base_ = angle();
        total_ = 0;
        startTiming();
    }
}

void RotationGestureRecognizer::touchesMoved(const TouchSet&, const Event&) {
    if (touches().size() < 2 || !tracking_) return;
    double a = angle();
    // Unwrap across ±π so a full turn keeps counting.
    double step = a - std::remainder(lastAngle_, 2 * M_PI);
    // From 3.1 to -3.1 the raw difference is -6.2; this makes it about 0.08, the short way round.
    step = std::remainder(step, 2 * M_PI);
    double unwrapped = lastAngle_ + step;
    total_ += step;
    lastAngle_ = unwrapped;
    moveValue(rotation_, unwrapped - base_, std::fabs(total_) >= kHysteresis);
}

void RotationGestureRecognizer::reset() {
    TwoTouchGestureRecognizer::reset();
    tracking_ = false;
    base_ = lastAngle_ = total_ = 0;
    rotation_ = 0;
}

}  // namespace phone
