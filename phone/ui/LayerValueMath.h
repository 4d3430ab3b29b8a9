#pragma once
// Arithmetic on layer values for the animations: blending two values, adding a "by" value,
// and taking a value apart into numbers (for spring physics) and back.
#include <vector>

#include "phone/ui/Layer.h"

namespace phone {

// The value between `from` (t = 0) and `to` (t = 1); t may leave 0..1 (springs overshoot).
// Transforms are blended by their scale, rotation and translation parts, so a turn stays a
// turn. Values of different kinds give `to`.
LayerValue interpolateLayerValue(const LayerValue& from, const LayerValue& to, double t);
// `base` plus `by` (a transform is concatenated).
LayerValue addLayerValue(const LayerValue& base, const LayerValue& by);
// The numbers of a value (1 for a double, 2 for a point or size, 4 for a rect or colour, 6 for
// a transform) and back, into a value of the same kind as `like`.
std::vector<double> layerValueComponents(const LayerValue& v);
LayerValue layerValueFromComponents(const LayerValue& like, const std::vector<double>& c);

}  // namespace phone
