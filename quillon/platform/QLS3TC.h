#pragma once
// Software decoder for S3TC (DXT1, DXT3, DXT5) texture levels, used when the GPU cannot sample
// the format. Output is RGBA8888 (bytes R, G, B, A), row stride `width` pixels.
#include <cstdint>

namespace quillon {

enum class S3TCDecodeFlag { DXT1 = 1, DXT3 = 3, DXT5 = 5 };

// Decodes one level of width x height pixels. The level holds ceil(width/4) x ceil(height/4)
// blocks, row by row; blocks that reach past the right or bottom edge are clipped to the image.
// `decodeData` must hold width * height * 4 bytes.
void decodeS3TC(const uint8_t* encodeData, uint8_t* decodeData, int width, int height,
                S3TCDecodeFlag flag);

}  // namespace quillon
