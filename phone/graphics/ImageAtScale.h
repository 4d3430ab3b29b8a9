#pragma once
// Pictures decoded with fewer pixels than their file has, for one always drawn well below its
// size (an @2x background drawn at half its point size needs one pixel a point): a quarter of
// the memory, and the full picture is never held, not even while it is read.
#include <memory>
#include <string>

#include "phone/graphics/Image.h"

namespace phone {

// The picture Image::named finds, the same size in points: shrunk as it is decoded by the
// largest whole factor that leaves at least `pixelsPerPoint` pixels a point (its pixels those
// shrunkBy would make of the full picture), at the variant's scale divided by the factor. A
// factor below 2 decodes the variant as it is. A PNG is shrunk row by row; another format is
// decoded whole first.
std::shared_ptr<Image> namedImageAtScale(const std::string& name, const std::string& folder, double screenScale,
                                         double pixelsPerPoint);

}  // namespace phone
