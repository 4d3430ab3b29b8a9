/*
 * Shows the progress as the width of one bar subview: setProgress stores the value and moves or
 * fades the bar, and layoutSubviews refits the bar from the stored value.
 */
#include "phone/ui/WebProgressView.h"

#include <algorithm>

#include "phone/ui/Animation.h"

namespace phone {

WebProgressView::WebProgressView(const Rect& frame) : View(frame) {
    setOpaque(false);
    setUserInteractionEnabled(false);
    bar_ = std::make_shared<View>(Rect(0, 0, 0, frame.height()));
    bar_->setAutoresizingMask(AutoresizingFlexibleHeight);
    bar_->setBackgroundColor(tintColor());
    addSubview(bar_);
}

void WebProgressView::setProgress(double progress, bool animated) {
    progress = std::clamp(progress, 0.0, 1.0);
    bool growing = progress > progress_;
    progress_ = progress;
    Rect b = bounds();
    Rect to(0, 0, b.width() * progress, b.height());
    // Growth alone glides; a drop, such as 0.8 to 0.1, jumps. In a view 320 wide, 0.25 makes the
    // bar 80 wide.
    if (animated && growing) {
        animateWithDuration(kBarAnimationDuration, 0, AnimationOptionCurveEaseInOut | AnimationOptionBeginFromCurrentState,
                            [&] { bar_->setFrame(to); });
    } else {
        performWithoutAnimation([&] { bar_->setFrame(to); });
    }
    if (progress >= 1) {
        auto fade = [this] { bar_->setAlpha(0); };
        // The bar fades once it has reached the end.
        if (animated)
            animateWithDuration(kFadeDuration, kBarAnimationDuration + kFadeOutDelay, AnimationOptionCurveEaseInOut, fade);
        else performWithoutAnimation(fade);
    } else {
        // A fade from an earlier 1 may still be waiting or running, and would hide the bar during
        // the new load.
        bar_->layer()->removeAnimationForKey("opacity");
        performWithoutAnimation([&] { bar_->setAlpha(1); });
    }
}

void WebProgressView::layoutSubviews() {
    Rect b = bounds();
    // Setting the frame during a glide would disturb it, so layout waits for a later pass.
    if (!bar_->layer()->animationForKey("bounds")) bar_->setFrame(Rect(0, 0, b.width() * progress_, b.height()));
}

}  // namespace phone
