#pragma once
// Software decoder for ATC texture levels (RGB, explicit alpha, interpolated alpha).
// Output is RGBA8888 (bytes R, G, B, A), row stride `width` pixels.
#include <cstdint>

namespace quillon {

enum class ATITCDecodeFlag { ATC_RGB = 1, ATC_EXPLICIT_ALPHA = 3, ATC_INTERPOLATED_ALPHA = 5 };

// Decodes one level of width x height pixels; the level holds ceil(width/4) x ceil(height/4)
// blocks and partial edge blocks are clipped. `decodeData` must hold width * height * 4 bytes.
void decodeATITC(const uint8_t* encodeData, uint8_t* decodeData, int width, int height,
                 ATITCDecodeFlag flag);

}  // namespace quillon
