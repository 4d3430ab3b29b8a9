#pragma once
// Drawing helpers of the camera screens. Main thread only.
#include <memory>

#include "phone/graphics/Color.h"
#include "phone/graphics/Geometry.h"
#include "phone/ui/Layer.h"

namespace SCCommon {

// A line as a thin filled rectangle: a new plain layer with `frame` and `color` as its background,
// added on top of `layer`'s sublayers. Answers the new layer.
std::shared_ptr<phone::Layer> drawALineWithFrame(const phone::Rect& frame, const phone::Color& color, phone::Layer& layer);

}  // namespace SCCommon
