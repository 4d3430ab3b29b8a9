#pragma once
// Reads the picture files of the photo library: JPEG through libjpeg-turbo (shrunk while it
// decodes, by its DCT scaling, when a smaller picture is asked for), its EXIF orientation and
// date through libexif, and PNG through the graphics layer. Every function is safe on any
// thread and answers nullopt / nullptr for bytes that do not decode: never a partial picture.
#include <functional>
#include <optional>
#include <string>

#include "phone/foundation/Date.h"
#include "phone/graphics/Image.h"

namespace phone {

struct PhotoFileInfo {
    int pixelWidth = 0;   // as stored (before the orientation)
    int pixelHeight = 0;
    ImageOrientation orientation = ImageOrientation::Up;
    std::optional<Date> creationDate;  // EXIF DateTimeOriginal (else DateTime), read as UTC
};

namespace PhotoImageReader {

// Pictures above this many pixels are refused (a header can claim anything).
constexpr long long kMaxPixels = 120LL * 1000 * 1000;
// And pictures wider or higher than this: the drawing layer's pictures go no further, so a whole
// decode of such a header fails where a shrunk one would not.
constexpr int kMaxSide = 32767;

bool looksLikeJPEG(const std::string& bytes);
bool looksLikePNG(const std::string& bytes);

// The header's facts; nullopt when the bytes are not a JPEG or PNG header of a sane size.
std::optional<PhotoFileInfo> readInfo(const std::string& bytes);

// The whole picture when `minPixels` is empty (width or height <= 0), else a picture at least
// `minPixels` on each side in stored orientation, as small as the DCT scaling allows (JPEG;
// a PNG decodes whole). The image carries the EXIF orientation; scale 1.
ImagePtr decode(const std::string& bytes, Size minPixels = Size());

// decode(bytes, minPixels) brought to the stored size `fit` answers for the decoded width and
// height (an empty size, or the decoded one: as decoded), smoothly scaled as the rows come, so
// that the decode is never held whole beside its copy. The pixels of the decode's scaledTo to
// within a level or two (the filter's phase is set per band of rows). A PNG is decoded whole
// and scaled after.
ImagePtr decodeScaled(const std::string& bytes, Size minPixels, const std::function<Size(int, int)>& fit);

// The whole picture shrunk by a whole `factor` while it decodes: the pixels of
// decode(bytes)->shrunkBy(factor) (a factor below 2: decode(bytes)), with only a few full-size
// rows of a JPEG held at a time. The image carries the EXIF orientation; scale 1.
ImagePtr decodeShrunk(const std::string& bytes, int factor);

}  // namespace PhotoImageReader
}  // namespace phone
