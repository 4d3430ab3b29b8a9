#pragma once
// PNG (libpng) and JPEG (libjpeg) coding between bytes and cairo ARGB32 surfaces.
#include <cairo.h>

#include <string>

#include "phone/graphics/Image.h"

namespace phone::codec {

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
bool decodeJPEG(const std::string& bytes, Decoded& out);
// EXIF orientation tag (1..8) of a JPEG APP1 payload, 0 when absent or malformed.
int exifOrientation(const unsigned char* data, size_t size);

// Encodes an ARGB32 surface; an empty string on failure.
std::string encodePNG(cairo_surface_t* surface, bool opaque);
std::string encodeJPEG(cairo_surface_t* surface, int quality);

}  // namespace phone::codec
