#include "phone/ui/TwoTouchGestureRecognizer.h"

namespace phone {

using S = GestureRecognizerState;

bool TwoTouchGestureRecognizer::failForThirdTouch() {
    if (touches().size() <= 2 || state() != S::Possible) return false;
    setState(S::Failed);
    return true;
}

void TwoTouchGestureRecognizer::moveValue(double& value, double newValue, bool pastHysteresis) {
    double t = now();
    if (t > lastTime_) velocity_ = (newValue - value) / (t - lastTime_);
    lastTime_ = t;
    value = newValue;
    if (state() == S::Possible) {
        if (pastHysteresis) setState(S::Began);
    } else {
        setState(S::Changed);
    }
}

void TwoTouchGestureRecognizer::touchesEnded(const TouchSet& ended, const Event&) {
    if (touches().size() - ended.size() >= 2) return;
    setState(state() == S::Possible ? S::Failed : S::Ended);
}

}  // namespace phone
