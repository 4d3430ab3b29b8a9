#pragma once
// Two fingers turning about each other. Continuous: Began when the line between them has
// turned kHysteresis radians, Changed as it turns, Ended when fewer than two fingers remain
// (Failed before Began). rotation is in radians, positive clockwise on screen; setRotation
// rebases it; velocity is radians per second.
#include "phone/ui/TwoTouchGestureRecognizer.h"

namespace phone {

class RotationGestureRecognizer : public TwoTouchGestureRecognizer {
public:
    static constexpr double kHysteresis = 0.05;
    using TwoTouchGestureRecognizer::TwoTouchGestureRecognizer;

    double rotation() const { return rotation_; }
    void setRotation(double r);

protected:
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    double angle() const;
    bool tracking_ = false;
    double base_ = 0;      // the angle at rotation 0
    double lastAngle_ = 0;  // unwrapped
    double total_ = 0;      // turned since the start, unwrapped
    double rotation_ = 0;
};

}  // namespace phone
