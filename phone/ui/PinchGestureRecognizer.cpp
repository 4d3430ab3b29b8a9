/*
 * Turns the distance between two touches into a scale by dividing it by startDistance_, while the
 * hysteresis is measured from firstDistance_, which setScale leaves alone.
 */
#include "phone/ui/PinchGestureRecognizer.h"

#include <cmath>

namespace phone {

double PinchGestureRecognizer::distance() const {
    const auto& t = touches();
    return t.size() < 2 ? 0 : t[0]->location.distanceTo(t[1]->location);
}

void PinchGestureRecognizer::setScale(double s) {
    double d = distance();
    // Back-computes the distance that counts as scale 1: at 150 points apart, setScale(1) stores
    // 150, and a move to 180 then gives 1.2.
    if (s > 0 && d > 0) startDistance_ = d / s;
    scale_ = s;
}

void PinchGestureRecognizer::touchesBegan(const TouchSet&, const Event&) {
    if (failForThirdTouch()) return;
    if (touches().size() == 2 && firstDistance_ == 0) {
        firstDistance_ = startDistance_ = distance();
        startTiming();
    }
}

void PinchGestureRecognizer::touchesMoved(const TouchSet&, const Event&) {
    if (touches().size() < 2 || startDistance_ <= 0) return;
    double d = distance();
    moveValue(scale_, d / startDistance_, std::fabs(d - firstDistance_) >= kHysteresis);
}

void PinchGestureRecognizer::reset() {
    TwoTouchGestureRecognizer::reset();
    startDistance_ = firstDistance_ = 0;
    scale_ = 1;
}

}  // namespace phone
