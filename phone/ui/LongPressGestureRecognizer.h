#pragma once
// A press held still: numberOfTouchesRequired fingers down for minimumPressDuration seconds
// (run loop clock) without moving more than allowableMovement points. Continuous: Began when
// the time is up, Changed as the fingers move, Ended when they lift; lifting or moving too far
// before the time is up fails it.
#include "phone/ui/GestureRecognizer.h"

namespace phone {

class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    ~LongPressGestureRecognizer() override;

    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double s) { minimumPressDuration_ = s < 0 ? 0 : s; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double p) { allowableMovement_ = p; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int n) { touchesRequired_ = n < 1 ? 1 : n; }

protected:
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    void cancelTimer();
    double minimumPressDuration_ = 0.5;
    double allowableMovement_ = 10;
    int touchesRequired_ = 1;
    Point start_;
    std::uint64_t timer_ = 0;
};

}  // namespace phone
