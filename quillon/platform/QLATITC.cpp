/*
 * Turns ATC blocks into RGBA pixels: walkLevel steps through the level and clips its edges, while
 * decodeATCBlock builds a four-colour palette and picks one entry per pixel by a 2-bit index.
 */
#include "quillon/platform/QLATITC.h"

#include "quillon/platform/QLBlockDecode.h"

namespace quillon {

using namespace blockdecode;

namespace {

// Colours are expanded with the low bits going to the red byte.
void decodeATCBlock(const uint8_t* block, uint64_t alpha, int variant, uint32_t out[16]) {
    const uint32_t c0 = read16(block), c1 = read16(block + 2);
    const uint32_t indices = read32(block + 4);
    // withAlpha ORs its alpha into the entry, so the top byte must start at 0 for variants 3 and
    // 5; variant 1 has no alpha block and gets 255 here.
    const uint32_t baseAlpha = variant == 1 ? 255 : 0;
    const uint32_t r0 = (c0 & 31) * 8, g0 = ((c0 >> 4) & 63) * 4 + ((c0 >> 8) & 3), b0 = ((c0 >> 10) & 31) * 8;
    const uint32_t r1 = (c1 & 31) * 8, g1 = ((c1 >> 5) & 63) * 4 + ((c1 >> 9) & 3), b1 = ((c1 >> 11) & 31) * 8;
    const uint32_t col0 = pack(r0, g0, b0, 0), col1 = pack(r1, g1, b1, 0);
    const uint32_t a = baseAlpha << 24;
    uint32_t palette[4];
    if (!(c0 & 0x8000)) {
        palette[0] = col0 | a;
        palette[3] = col1 | a;
        // Entries 1 and 2 lie a third of the way from each end: red ends of 240 and 0 give 157 and
        // 78.
        palette[1] = lerp3(col0, col1) | a;
        palette[2] = lerp3(col1, col0) | a;
    } else {
        palette[0] = 0;
        palette[2] = col0 | a;
        palette[3] = col1 | a;
        const uint32_t rb0 = r0 | (b0 << 16), rb1 = r1 | (b1 << 16);
        const uint32_t gg0 = g0 << 8, gg1 = g1 << 8;
        palette[1] = ((rb0 - (rb1 >> 2)) & 0x00FF00FFu) + ((gg0 - (gg1 >> 2)) & 0x0000FF00u) + a;
    }
    uint32_t table[8] = {};
    if (variant == 5) alphaTable(uint8_t(alpha), uint8_t(alpha >> 8), table);
    for (int i = 0; i < 16; ++i) out[i] = withAlpha(palette[(indices >> (2 * i)) & 3], alpha, variant, table, i);
}

}  // namespace

void decodeATITC(const uint8_t* encodeData, uint8_t* decodeData, int width, int height, ATITCDecodeFlag flag) {
    walkLevel(encodeData, decodeData, width, height, int(flag), decodeATCBlock);
}

}  // namespace quillon
