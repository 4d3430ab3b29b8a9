#pragma once
// Images of the bundle by name with fewer pixels than their files have, for pictures always
// drawn well below their size: imageNamedAtScale("skin_detail_background", 1) is the @2x
// background, drawn at half its point size, with one pixel a point (phone::namedImageAtScale),
// never held whole. Cached beside imageNamed's answers by name, screen scale and pixels a point,
// with the same rules, and forgotten with them by resetImageNamedCache().
// Main thread only.
#include <string>

#include "phone/graphics/Image.h"

namespace phone {

// `pixelsPerPoint` of 0 or less is imageNamed(name).
ImagePtr imageNamedAtScale(const std::string& name, double pixelsPerPoint);

}  // namespace phone
