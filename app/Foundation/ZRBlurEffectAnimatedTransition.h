#pragma once
// A blur for screens presented with a custom transition (the home screen's "more" menu): when
// the screen's content view starts with a visual-effect view, the blur grows in (light style)
// while every subview of the content fades in over 0.5 s, and on dismissal the blur goes and
// the subviews fade out (the view itself stays for its owner to take away). A content view
// without an effect view simply fades in and out, as ZRAlphaAnimatedTransition does.
#include "phone/ui/ViewController.h"

class ZRBlurEffectAnimatedTransition : public phone::AnimatedTransitioning {
public:
    static constexpr double kDuration = 0.5;

    explicit ZRBlurEffectAnimatedTransition(bool dismiss = false) : dismiss_(dismiss) {}
    bool dismiss() const { return dismiss_; }
    void setDismiss(bool dismiss) { dismiss_ = dismiss; }

    double transitionDuration(phone::TransitionContext&) override { return kDuration; }
    void animateTransition(phone::TransitionContext& context) override;

    // The view whose subviews take part: a navigation controller's first screen's view, else
    // the screen's own view.
    static phone::View* contentViewOf(phone::ViewController& vc);

private:
    bool dismiss_;
};
