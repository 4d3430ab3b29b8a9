#include "phone/ui/PinchGestureRecognizer.h"

#include <cmath>

namespace phone {

using S = GestureRecognizerState;

double PinchGestureRecognizer::distance() const {
    const auto& t = touches();
    return t.size() < 2 ? 0 : t[0]->location.distanceTo(t[1]->location);
}

void PinchGestureRecognizer::setScale(double s) {
    double d = distance();
    if (s > 0 && d > 0) startDistance_ = d / s;
    scale_ = s;
}

void PinchGestureRecognizer::touchesBegan(const TouchSet&, const Event&) {
    if (touches().size() > 2 && state() == S::Possible) return setState(S::Failed);
    if (touches().size() == 2 && firstDistance_ == 0) {
        firstDistance_ = startDistance_ = distance();
        lastTime_ = now();
    }
}

void PinchGestureRecognizer::touchesMoved(const TouchSet&, const Event&) {
    if (touches().size() < 2 || startDistance_ <= 0) return;
    double d = distance();
    double newScale = d / startDistance_;
    double t = now();
    if (t > lastTime_) velocity_ = (newScale - scale_) / (t - lastTime_);
    lastTime_ = t;
    scale_ = newScale;
    if (state() == S::Possible) {
        if (std::fabs(d - firstDistance_) >= kHysteresis) setState(S::Began);
    } else {
        setState(S::Changed);
    }
}

void PinchGestureRecognizer::touchesEnded(const TouchSet& ended, const Event&) {
    if (touches().size() - ended.size() >= 2) return;
    setState(state() == S::Possible ? S::Failed : S::Ended);
}

void PinchGestureRecognizer::reset() {
    startDistance_ = firstDistance_ = 0;
    scale_ = 1;
    velocity_ = 0;
}

}  // namespace phone
