#pragma once
// Colour gradients for GraphicsContext::drawLinearGradient / drawRadialGradient.
#include <vector>

#include "phone/graphics/Color.h"

namespace phone {

struct GradientStop {
    double location = 0;  // 0..1 along the gradient
    Color color;
};

struct Gradient {
    std::vector<GradientStop> stops;

    Gradient() = default;
    explicit Gradient(std::vector<GradientStop> s) : stops(std::move(s)) {}
    // Colours at the given locations; spread evenly from 0 to 1 when `locations` does not
    // hold one location per colour.
    Gradient(const std::vector<Color>& colors, const std::vector<double>& locations = {}) {
        for (size_t i = 0; i < colors.size(); ++i) {
            double loc = locations.size() == colors.size() ? locations[i]
                         : colors.size() > 1                ? double(i) / double(colors.size() - 1)
                                                            : 0.0;
            stops.push_back({loc, colors[i]});
        }
    }
};

// Whether a gradient also fills before its start and after its end, combinable with |.
enum GradientDrawingOptions : unsigned {
    GradientDrawsNeither = 0,
    GradientDrawsBeforeStart = 1,
    GradientDrawsAfterEnd = 2,
    GradientDrawsBoth = 3,
};

}  // namespace phone
