#pragma once
// PNG (libpng) and JPEG (libjpeg) coding between bytes and cairo ARGB32 surfaces.
#include <cairo.h>

#include <string>

#include "phone/graphics/Image.h"

namespace phone::codec {

// The most pixels a decoded picture has (64 megapixels, 256 MB as ARGB32): a few header bytes can
// claim any size. The engine's decoders stop at the same count (quillon::Image::kMaxDecodedPixels).
constexpr long long kMaxPixels = 1LL << 26;
// The most scans of a progressive JPEG: each one passes over the whole picture, and real files
// have about ten (thousands of empty ones took 20 s for a 4096 x 4096 picture).
constexpr int kMaxJpegScans = 64;

struct Decoded {
    cairo_surface_t* surface = nullptr;  // ARGB32, premultiplied; the caller owns it
    bool opaque = false;
    ImageOrientation orientation = ImageOrientation::Up;
};

bool looksLikePNG(const std::string& bytes);
bool looksLikeJPEG(const std::string& bytes);
// False (and no surface) when the bytes do not decode. A `shrink` of 2 or more decodes the
// picture shrunk by that whole factor, the pixels Image::shrunkBy would make of the full
// decode, without ever holding the full one.
bool decodePNG(const std::string& bytes, Decoded& out, int shrink = 1);
// A `shrink` of 2 or more lets libjpeg's DCT scaling decode at 1/2, 1/4 or 1/8 (the largest of
// those not past `shrink`), sides rounded up: never the full picture.
bool decodeJPEG(const std::string& bytes, Decoded& out, int shrink = 1);
// The stored size a PNG or JPEG header gives, and a JPEG's EXIF orientation, without decoding
// the picture; false for bytes that are neither.
bool readHeader(const std::string& bytes, int& width, int& height, ImageOrientation& orientation);
// EXIF orientation tag (1..8) of a JPEG APP1 payload, 0 when absent or malformed.
int exifOrientation(const unsigned char* data, size_t size);

// Encodes an ARGB32 surface; an empty string on failure.
std::string encodePNG(cairo_surface_t* surface, bool opaque);
std::string encodeJPEG(cairo_surface_t* surface, int quality);

}  // namespace phone::codec
