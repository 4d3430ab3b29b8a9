#pragma once
// A layer filled with a linear gradient.
#include <vector>

#include "phone/ui/Layer.h"

namespace phone {

// A layer filled with an axial gradient across its bounds.
class GradientLayer : public Layer {
public:
    const std::vector<Color>& colors() const { return colors_; }
    void setColors(std::vector<Color> colors);
    // One location (0..1) per colour; empty spreads the colours evenly.
    const std::vector<double>& locations() const { return locations_; }
    void setLocations(std::vector<double> locations);
    // In unit coordinates of the bounds: (0.5, 0) to (0.5, 1) by default (top to bottom).
    Point startPoint() const { return startPoint_; }
    void setStartPoint(Point p);
    Point endPoint() const { return endPoint_; }
    void setEndPoint(Point p);

    void drawInContext(GraphicsContext& ctx) override;
    // Adds "startPoint", "endPoint".
    void setValueForKeyPath(const std::string& keyPath, const LayerValue& value) override;
    LayerValue valueForKeyPath(const std::string& keyPath) const override;

protected:
    std::shared_ptr<Layer> makeCopy() const override;

private:
    std::vector<Color> colors_;
    std::vector<double> locations_;
    Point startPoint_{0.5, 0};
    Point endPoint_{0.5, 1};
};

}  // namespace phone
