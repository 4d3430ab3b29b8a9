#pragma once
// What the two-finger recognisers share (pinch, rotation): a third finger before the start fails
// them; each move gives the value its speed per second and makes the gesture Began, once the
// fingers have gone past the recogniser's hysteresis, then Changed; it is Ended when fewer than
// two fingers remain (Failed when that happens before Began).
#include "phone/ui/GestureRecognizer.h"

namespace phone {

class TwoTouchGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    // The value's change per second at the last move.
    double velocity() const { return velocity_; }

protected:
    // Fails the recogniser for a third finger while it has not begun; true then.
    bool failForThirdTouch();
    // The two fingers are down: the speed counts from now.
    void startTiming() { lastTime_ = now(); }
    // A move to `newValue` of `value`.
    void moveValue(double& value, double newValue, bool pastHysteresis);

    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override { velocity_ = 0; }

private:
    double velocity_ = 0;
    double lastTime_ = 0;
};

}  // namespace phone
