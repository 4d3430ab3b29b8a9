#pragma once
// Software decoder for ETC1 texture data (4x4 blocks of 8 bytes, two big-endian words).
#include <cstdint>

namespace quillon {

// Decodes width x height pixels from ceil(width/4) x ceil(height/4) blocks into `out`, whose rows
// are `stride` bytes apart. pixelSize 3 writes R, G, B; pixelSize 2 writes RGB 5-6-5, low byte
// first. Returns 0, or -1 (nothing written) for any other pixel size.
int decodeEtc1Image(const uint8_t* in, uint8_t* out, uint32_t width, uint32_t height,
                    uint32_t pixelSize, uint32_t stride);

}  // namespace quillon
