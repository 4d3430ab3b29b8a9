#pragma once
// Palette compression of pictures before they are handed to the sharing kit.
#include <string>

#include "phone/graphics/Image.h"

// The picture as a palette PNG (at most 256 colours, with alpha), decoded back into an image of
// the same scale; nullptr when the compressor wrote no result. Runs the in-process compressor
// on a temporary file in `tempFolder` (the app's is ZRPath::tempPath()) with its default
// settings; every temporary file is removed before it returns. Synchronous.
phone::ImagePtr compressPNGImage(const phone::Image& image, const std::string& tempFolder);
