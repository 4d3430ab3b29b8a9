#include "phone/ui/RotationGestureRecognizer.h"

#include <cmath>

namespace phone {

using S = GestureRecognizerState;

double RotationGestureRecognizer::angle() const {
    const auto& t = touches();
    if (t.size() < 2) return lastAngle_;
    Point d = t[1]->location - t[0]->location;
    return std::atan2(d.y, d.x);
}

void RotationGestureRecognizer::setRotation(double r) {
    base_ = lastAngle_ - r;
    rotation_ = r;
}

void RotationGestureRecognizer::touchesBegan(const TouchSet&, const Event&) {
    if (touches().size() > 2 && state() == S::Possible) return setState(S::Failed);
    if (touches().size() == 2 && !tracking_) {
        tracking_ = true;
        lastAngle_ = base_ = angle();
        total_ = 0;
        lastTime_ = now();
    }
}

void RotationGestureRecognizer::touchesMoved(const TouchSet&, const Event&) {
    if (touches().size() < 2 || !tracking_) return;
    double a = angle();
    // Unwrap across ±π so a full turn keeps counting.
    double step = a - std::remainder(lastAngle_, 2 * M_PI);
    step = std::remainder(step, 2 * M_PI);
    double unwrapped = lastAngle_ + step;
    total_ += step;
    lastAngle_ = unwrapped;
    double newRotation = unwrapped - base_;
    double t = now();
    if (t > lastTime_) velocity_ = (newRotation - rotation_) / (t - lastTime_);
    lastTime_ = t;
    rotation_ = newRotation;
    if (state() == S::Possible) {
        if (std::fabs(total_) >= kHysteresis) setState(S::Began);
    } else {
        setState(S::Changed);
    }
}

void RotationGestureRecognizer::touchesEnded(const TouchSet& ended, const Event&) {
    if (touches().size() - ended.size() >= 2) return;
    setState(state() == S::Possible ? S::Failed : S::Ended);
}

void RotationGestureRecognizer::reset() {
    tracking_ = false;
    base_ = lastAngle_ = total_ = 0;
    rotation_ = 0;
    velocity_ = 0;
}

}  // namespace phone
