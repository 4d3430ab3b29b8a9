#pragma once
// Software decoder for PVRTC texture data (2 or 4 bits per pixel), treated as a tiling texture.
#include <cstdint>

namespace quillon {

// Decodes width x height pixels (both powers of two) into RGBA8888 bytes R, G, B, A with a row
// stride of `width` pixels. Returns width * height / 2.
int decompressPVRTC(const void* compressedData, int do2bitMode, int width, int height, uint8_t* resultImage);

}  // namespace quillon
