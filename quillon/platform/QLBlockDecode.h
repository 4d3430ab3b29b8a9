#pragma once
// Shared pieces of the 4x4 block decoders (S3TC and ATC): the alpha blocks and the level walker.
#include <cstdint>
#include <cstring>

namespace quillon {
namespace blockdecode {

inline uint16_t read16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t read32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint64_t read64(const uint8_t* p) { return uint64_t(read32(p)) | (uint64_t(read32(p + 4)) << 32); }

inline uint32_t pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}
inline uint32_t lerp3(uint32_t c0, uint32_t c1) {  // ((2 X0 + X1) * 21) >> 6 per colour byte
    uint32_t out = 0;
    for (int s = 0; s < 24; s += 8) {
        uint32_t x0 = (c0 >> s) & 0xFF, x1 = (c1 >> s) & 0xFF;
        out |= (((2 * x0 + x1) * 21) >> 6) << s;
    }
    return out;
}

// The eight-entry interpolated alpha table of DXT5 / ATC interpolated alpha.
inline void alphaTable(uint8_t a0, uint8_t a1, uint32_t table[8]) {
    table[0] = a0;
    table[1] = a1;
    if (a0 > a1) {
        for (int i = 1; i <= 6; ++i) table[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    } else if (a0 < a1) {
        for (int i = 1; i <= 4; ++i) table[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        table[6] = 0;
        table[7] = 255;
    } else {
        // Equal end points: the eight-value form, every entry equal to a0.
        for (int i = 2; i < 8; ++i) table[i] = a0;
    }
}

inline void store(uint8_t* out, uint32_t px) {
    out[0] = uint8_t(px);
    out[1] = uint8_t(px >> 8);
    out[2] = uint8_t(px >> 16);
    out[3] = uint8_t(px >> 24);
}

// Walks the blocks of a level. `decodeBlock(src, alpha, hasAlphaBlock, pixels)` fills 16 pixels;
// pixels outside width x height are dropped so partial edge blocks keep the right layout.
template <typename DecodeColourBlock>
void walkLevel(const uint8_t* src, uint8_t* dst, int width, int height, int variant,
               DecodeColourBlock decodeBlock) {
    if (!src || !dst || width <= 0 || height <= 0) return;
    const int bw = (width + 3) / 4, bh = (height + 3) / 4;
    uint32_t pixels[16];
    for (int by = 0; by < bh; ++by) {
        for (int bx = 0; bx < bw; ++bx) {
            uint64_t alpha = 0;
            if (variant != 1) {
                alpha = read64(src);
                src += 8;
            }
            decodeBlock(src, alpha, variant, pixels);
            src += 8;
            for (int j = 0; j < 4; ++j) {
                const int y = 4 * by + j;
                if (y >= height) break;
                for (int i = 0; i < 4; ++i) {
                    const int x = 4 * bx + i;
                    if (x >= width) break;
                    store(dst + (size_t(y) * width + x) * 4, pixels[4 * j + i]);
                }
            }
        }
    }
}

// Applies the alpha block of variant 3 (4-bit explicit) or 5 (interpolated) to pixel i.
inline uint32_t withAlpha(uint32_t entry, uint64_t alpha, int variant, const uint32_t table[8], int i) {
    if (variant == 3) return entry | (uint32_t(((alpha >> (4 * i)) & 15) * 17) << 24);
    if (variant == 5) return entry | (table[(alpha >> (16 + 3 * i)) & 7] << 24);
    return entry;
}

}  // namespace blockdecode
}  // namespace quillon
