#pragma once
// A quick stroke in one of the allowed directions: the finger(s) travel kMinimumDistance
// points mostly along the direction (the sideways drift under half the travel) within
// kMaximumDuration seconds. Discrete: Recognized as soon as that happens; Failed when the
// time is up, the stroke goes another way, or the fingers lift first.
#include "phone/ui/GestureRecognizer.h"

namespace phone {

enum SwipeDirection : unsigned {
    SwipeDirectionRight = 1u << 0,
    SwipeDirectionLeft = 1u << 1,
    SwipeDirectionUp = 1u << 2,
    SwipeDirectionDown = 1u << 3,
};

class SwipeGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kMinimumDistance = 50;
    static constexpr double kMaximumDuration = 0.5;
    using GestureRecognizer::GestureRecognizer;

    unsigned direction() const { return direction_; }
    void setDirection(unsigned d) { direction_ = d; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int n) { touchesRequired_ = n < 1 ? 1 : n; }

protected:
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override { started_ = false; }

private:
    unsigned direction_ = SwipeDirectionRight;
    int touchesRequired_ = 1;
    bool started_ = false;
    Point start_;
    double startTime_ = 0;
};

}  // namespace phone
