#pragma once
// Two fingers moving apart or together. Continuous: Began when their distance has changed by
// kHysteresis points, Changed as it changes, Ended when fewer than two fingers remain
// (Failed when that happens before Began). scale is the distance over the distance at the
// start (setScale rebases it, e.g. to 1 after applying it); velocity is scale per second.
#include "phone/ui/TwoTouchGestureRecognizer.h"

namespace phone {

class PinchGestureRecognizer : public TwoTouchGestureRecognizer {
public:
    static constexpr double kHysteresis = 5;
    using TwoTouchGestureRecognizer::TwoTouchGestureRecognizer;

    double scale() const { return scale_; }
    void setScale(double s);

protected:
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    double distance() const;
    double startDistance_ = 0;  // the distance at scale 1
    double firstDistance_ = 0;
    double scale_ = 1;
};

}  // namespace phone
