#pragma once
// A view that makes its content view shimmer: while shimmering, the content shows at
// shimmeringOpacity and a band shimmeringHighlightLength × its width wide sweeps across it from
// left to right at shimmeringSpeed points per second, showing the content at
// shimmeringAnimationOpacity inside the band; after each sweep the band waits
// shimmeringPauseDuration seconds off the edge. Off, the content shows as it is.
#include <memory>

#include "phone/ui/View.h"

namespace phone {

class ShimmeringView : public View {
public:
    // The mask layer's key path of the band's centre, in points across the content.
    static constexpr const char* kBandPositionKey = "shimmerPosition";

    explicit ShimmeringView(const Rect& frame = Rect::zero());
    ~ShimmeringView() override;

    // The content fills the view.
    const std::shared_ptr<View>& contentView() const { return content_; }
    void setContentView(std::shared_ptr<View> view);

    bool isShimmering() const { return shimmering_; }
    void setShimmering(bool on);
    double shimmeringSpeed() const { return speed_; }
    void setShimmeringSpeed(double pointsPerSecond);
    double shimmeringPauseDuration() const { return pause_; }
    void setShimmeringPauseDuration(double seconds);
    double shimmeringOpacity() const { return opacity_; }
    void setShimmeringOpacity(double o);
    double shimmeringAnimationOpacity() const { return bandOpacity_; }
    void setShimmeringAnimationOpacity(double o);
    double shimmeringHighlightLength() const { return length_; }
    void setShimmeringHighlightLength(double fraction);
    // Seconds for one sweep, the pause included.
    double sweepDuration() const;

    void layoutSubviews() override;

private:
    void restart();

    std::shared_ptr<View> content_;
    bool shimmering_ = false;
    double speed_ = 230;
    double pause_ = 0.4;
    double opacity_ = 0.5;
    double bandOpacity_ = 1;
    double length_ = 1;
};

}  // namespace phone
