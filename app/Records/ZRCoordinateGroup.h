#pragma once
// One polyline of a run's track: a solid stretch of running, or a two-point dashed gap.
#include <memory>
#include <vector>

#include "phone/sensors/Location.h"

class ZRCoordinateGroup {
public:
    std::vector<phone::Coordinate> coordinates;  // in track order
    bool lineDash = false;

    int count() const { return static_cast<int>(coordinates.size()); }
};
using ZRCoordinateGroupPtr = std::shared_ptr<ZRCoordinateGroup>;
