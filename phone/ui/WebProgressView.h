#pragma once
// The thin bar that shows how far a web page has loaded: a strip (progressBarView) growing from
// the left edge to the progress's share of the width. Animated changes glide in
// kBarAnimationDuration; at 1 the bar fades out kFadeOutDelay after reaching the end, over
// kFadeDuration, and a
// new load (progress below 1) brings it back at once. The bar's colour is the tint colour until
// its background colour is set.
#include <memory>

#include "phone/ui/View.h"

namespace phone {

class WebProgressView : public View {
public:
    static constexpr double kBarAnimationDuration = 0.27;
    static constexpr double kFadeDuration = 0.27;
    static constexpr double kFadeOutDelay = 0.1;

    explicit WebProgressView(const Rect& frame = Rect::zero());

    double progress() const { return progress_; }
    // Clamped to 0..1.
    void setProgress(double progress, bool animated = false);
    View* progressBarView() const { return bar_.get(); }

    void layoutSubviews() override;

private:
    double progress_ = 0;
    std::shared_ptr<View> bar_;
};

}  // namespace phone
