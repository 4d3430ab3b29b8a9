#pragma once
// Images of the bundle by name with fewer pixels than their files have, for pictures always
// drawn well below their size: imageNamedAtScale("skin_detail_background", 1) is the @2x
// background, drawn at half its point size, with one pixel a point (phone::namedImageAtScale),
// never held whole. Cached beside imageNamed's answers by name, screen scale and pixels a point,
// with the same rules, and forgotten with them by resetImageNamedCache().
// Main thread only.
#include <cstddef>
#include <functional>
#include <string>

#include "phone/graphics/Image.h"

namespace phone {

// `pixelsPerPoint` of 0 or less is imageNamed(name).
ImagePtr imageNamedAtScale(const std::string& name, double pixelsPerPoint);

// The same picture decoded on a background queue, for a list that opens with several large ones:
// `done` gets it on the main queue (nullptr when there is none, logged as imageNamed does), or at
// once, before this returns, when it is cached. Asked again while it is on its way, it is decoded
// once and every `done` gets it. A reset of the cache drops the decodes on their way, and their
// `done`s are not called.
void imageNamedAtScaleAsync(const std::string& name, double pixelsPerPoint, std::function<void(ImagePtr)> done);
// The decodes imageNamedAtScaleAsync has on their way (a screenshot waits for them).
size_t imageDecodesInFlight();

}  // namespace phone
