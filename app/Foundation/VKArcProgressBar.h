#pragma once
// An arc from startAngle clockwise to endAngle (degrees), filled up to a value and coloured by
// gradients (the energy and achievement rings): a shape layer holding the arc masks a
// container of gradient layers. The filled part is value / (maxData - minData) of the arc.
#include <memory>
#include <vector>

#include "phone/ui/GradientLayer.h"
#include "phone/ui/ShapeLayer.h"
#include "phone/ui/View.h"

class VKArcProgressBar : public phone::View {
public:
    explicit VKArcProgressBar(const phone::Rect& frame = phone::Rect());

    double minData() const { return minData_; }
    void setMinData(double v);
    double maxData() const { return maxData_; }
    void setMaxData(double v);
    double startAngle() const { return startAngle_; }
    void setStartAngle(double degrees);
    double endAngle() const { return endAngle_; }
    void setEndAngle(double degrees);
    // The line width (on this class `width` is not the frame's width).
    double width() const { return lineWidth_; }
    void setWidth(double lineWidth);
    double animatedTime() const { return animatedTime_; }
    // A time above 0 turns animation on, anything else off.
    void setAnimatedTime(double seconds);
    const std::vector<phone::Color>& gradientColorList() const { return colors_; }
    void setGradientColorList(std::vector<phone::Color> colors);
    // Only stored: used at the next rebuild of the gradients (set them before the colours).
    void setCustomLocations(std::vector<double> locations) { customLocations_ = std::move(locations); }

    // Ignored above the maximum or below the minimum; otherwise the arc fills to
    // value / (maximum - minimum), eased in over animatedTime when animated; an empty or
    // inverted range leaves the arc empty.
    void setdata(double value, bool animated);

    const std::shared_ptr<phone::ShapeLayer>& progressLayer() const { return progressLayer_; }
    const std::shared_ptr<phone::Layer>& gradientContainer() const { return container_; }

    void layerBoundsSizeDidChange(phone::Layer& layer, phone::Size oldSize) override;

private:
    void rebuildPath();
    void rebuildGradients();
    void rebuildAll();

    double minData_ = 0, maxData_ = 80;
    double startAngle_ = -220, endAngle_ = 40;
    double lineWidth_ = 8;
    double animatedTime_ = 1;
    bool animationEnabled_ = true;
    std::vector<phone::Color> colors_;
    std::vector<double> customLocations_;
    std::shared_ptr<phone::ShapeLayer> progressLayer_;
    std::shared_ptr<phone::Layer> container_;
};
