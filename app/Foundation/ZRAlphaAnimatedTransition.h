#pragma once
// A fade for screens presented with a custom transition (the card detail panels): the
// presented view fades in over 0.5 s; on dismissal it fades out and is taken away.
#include "phone/ui/ViewController.h"

class ZRAlphaAnimatedTransition : public phone::AnimatedTransitioning {
public:
    static constexpr double kDuration = 0.5;

    explicit ZRAlphaAnimatedTransition(bool dismiss = false) : dismiss_(dismiss) {}
    bool dismiss() const { return dismiss_; }
    void setDismiss(bool dismiss) { dismiss_ = dismiss; }

    double transitionDuration(phone::TransitionContext&) override { return kDuration; }
    void animateTransition(phone::TransitionContext& context) override;

private:
    bool dismiss_;
};
