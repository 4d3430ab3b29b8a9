#pragma once
// A stand-alone energy ring: the empty track filling the view, the ring over it and the mascot
// inside.
#include <memory>

#include "phone/ui/ImageView.h"

class VKArcProgressBar;

class ZREnergyProgressView : public phone::View {
public:
    explicit ZREnergyProgressView(const phone::Rect& frame);

    double minValue() const { return minValue_; }
    void setMinValue(double v);
    double maxValue() const { return maxValue_; }
    void setMaxValue(double v);
    void setCurrentValue(double v, bool animated);
    const std::shared_ptr<VKArcProgressBar>& progressView() const { return progressView_; }

private:
    double minValue_ = 0, maxValue_ = 0;
    std::shared_ptr<phone::ImageView> trackView_, monkeyView_;
    std::shared_ptr<VKArcProgressBar> progressView_;
};
