/*
 * Walks the image in 4x4 blocks, row by row, turning 8 input bytes at a time into a tile of RGB
 * pixels. decodeBlock fills a 48-byte scratch tile, and decodeEtc1Image copies the part of it that
 * lies inside the image, packing to 16 bits when asked. No state is kept between calls.
 */
#include "quillon/platform/QLETC1.h"

#include <algorithm>

namespace quillon {

namespace {

const int kModifierTable[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};
const int kDelta[8] = {0, 1, 2, 3, -4, -3, -2, -1};

// Repeats the top three bits in the low ones, so 31 becomes 255. The masks make a sum outside
// 0..31 wrap: 34 gives 16, as 2 does.
inline int expand5(int s) { return ((s * 8) & 255) | ((s >> 2) & 7); }
inline uint8_t clamp255(int v) { return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// Decodes one block into 16 RGB pixels, pixel (x, y) at index 3 * (4y + x).
void decodeBlock(const uint8_t* b, uint8_t rgb[48]) {

    const uint32_t low = (uint32_t(b[4]) << 24) | (uint32_t(b[5]) << 16) | (uint32_t(b[6]) << 8) | b[7];
    const bool diff = (b[3] & 2) != 0;
    const bool flip = (b[3] & 1) != 0;
    int base[2][3];
    for (int c = 0; c < 3; ++c) {
        const int byte = b[c];
        if (diff) {
            const int s = byte >> 3;
            base[0][c] = expand5(s);
            base[1][c] = expand5(s + kDelta[byte & 7]);
        } else {
            // Multiplying by 17 repeats the four bits: byte 0x85 gives 136 and 85.
            base[0][c] = (byte >> 4) * 17;
            base[1][c] = (byte & 15) * 17;
        }
    }

    const int table[2] = {(b[3] >> 5) & 7, (b[3] >> 2) & 7};
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            const int bit = 4 * x + y;
            // Pixels are numbered down the columns, and the two index bits lie 16 apart: pixel (1,
            // 2) uses bits 6 and 22.
            const int index = (((low >> (16 + bit)) & 1) << 1) | ((low >> bit) & 1);
            const int sub = flip ? (y >= 2) : (x >= 2);
            const int small = kModifierTable[table[sub]][0], large = kModifierTable[table[sub]][1];
            const int mod = index == 0 ? small : index == 1 ? large : index == 2 ? -small : -large;
            uint8_t* p = rgb + 3 * (4 * y + x);
            for (int c = 0; c < 3; ++c) p[c] = clamp255(base[sub][c] + mod);
        }
    }
}

}  // namespace

int decodeEtc1Image(const uint8_t* in, uint8_t* out, uint32_t width, uint32_t height, uint32_t pixelSize,
                    uint32_t stride) {
    if (pixelSize != 2 && pixelSize != 3) return -1;
    const uint32_t ew = (width + 3) & ~3u, eh = (height + 3) & ~3u;
    uint8_t block[48];
    for (uint32_t by = 0; by < eh; by += 4) {
        // Blocks at the right and bottom edges are decoded whole but copied in part: at width 5
        // the second block gives one column. Without this the copy would run past the row.
        const uint32_t rows = std::min<uint32_t>(4, height - by);
        for (uint32_t bx = 0; bx < ew; bx += 4) {
            decodeBlock(in, block);
            in += 8;
            const uint32_t cols = std::min<uint32_t>(4, width - bx);
            for (uint32_t y = 0; y < rows; ++y) {
                uint8_t* q = out + pixelSize * bx + size_t(stride) * (by + y);
                const uint8_t* p = block + 3 * 4 * y;
                for (uint32_t x = 0; x < cols; ++x, p += 3) {
                    if (pixelSize == 3) {
                        *q++ = p[0];
                        *q++ = p[1];
                        *q++ = p[2];
                    } else {
                        const uint32_t v = (uint32_t(p[0] >> 3) << 11) | (uint32_t(p[1] >> 2) << 5) | (p[2] >> 3);
                        *q++ = uint8_t(v);
                        *q++ = uint8_t(v >> 8);
                    }
                }
            }
        }
    }
    return 0;
}

}  // namespace quillon
