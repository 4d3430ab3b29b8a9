#pragma once
// A view filled with a gradient layer kept on its bounds, left to right (direction 0) or top to
// bottom (any other direction).
#include <memory>
#include <vector>

#include "phone/ui/GradientLayer.h"
#include "phone/ui/View.h"

class ZRColorGradientView : public phone::View {
public:
    explicit ZRColorGradientView(const phone::Rect& frame = phone::Rect());

    // Made on first use.
    const std::shared_ptr<phone::GradientLayer>& gradientLayer();
    void setColors(std::vector<phone::Color> colors) { gradientLayer()->setColors(std::move(colors)); }
    void setLocations(std::vector<double> locations) { gradientLayer()->setLocations(std::move(locations)); }
    unsigned long direction() const { return direction_; }
    void setDirection(unsigned long direction);

    void layoutSubviews() override;

private:
    std::shared_ptr<phone::GradientLayer> gradientLayer_;
    unsigned long direction_ = 0;
};
