/*
 * Decodes S3TC levels: walkLevel is handed decodeS3TCBlock, which builds a four-colour palette
 * from two endpoints and picks one entry for each of the block's 16 pixels.
 */
#include "quillon/platform/QLS3TC.h"

#include "quillon/platform/QLBlockDecode.h"

namespace quillon {

using namespace blockdecode;

namespace {

// Green repeats its top bits, so 63 becomes 252 + 3 = 255; red and blue are only multiplied, so 31
// becomes 248.
uint32_t expand565(uint16_t c, uint32_t alpha) {
    const uint32_t r = (c >> 11) * 8;
    const uint32_t g6 = (c >> 5) & 63;
    const uint32_t b = (c & 31) * 8;
    return pack(r, g6 * 4 + g6 / 16, b, alpha);
}

void decodeS3TCBlock(const uint8_t* block, uint64_t alpha, int variant, uint32_t out[16]) {
    const uint16_t c0 = read16(block), c1 = read16(block + 2);
    const uint32_t indices = read32(block + 4);
    const uint32_t baseAlpha = variant == 1 ? 255 : 0;
    uint32_t palette[4];
    palette[0] = expand565(c0, baseAlpha);
    palette[1] = expand565(c1, baseAlpha);
    // In DXT1 the order of the endpoints selects the mode: c0 <= c1 gives one averaged colour and
    // a transparent fourth entry. The other variants use four colours whatever the order.
    if (c0 > c1 || variant != 1) {
        palette[2] = lerp3(palette[0], palette[1]) | (baseAlpha << 24);
        palette[3] = lerp3(palette[1], palette[0]) | (baseAlpha << 24);
    } else {
        uint32_t mid = 0;
        for (int s = 0; s < 24; s += 8) mid |= ((((palette[0] >> s) & 0xFF) + ((palette[1] >> s) & 0xFF)) >> 1) << s;
        palette[2] = mid | (baseAlpha << 24);
        palette[3] = 0;
    }
    uint32_t table[8] = {};
    if (variant == 5) alphaTable(uint8_t(alpha), uint8_t(alpha >> 8), table);
    for (int i = 0; i < 16; ++i) out[i] = withAlpha(palette[(indices >> (2 * i)) & 3], alpha, variant, table, i);
}

}  // namespace

void decodeS3TC(const uint8_t* encodeData, uint8_t* decodeData, int width, int height, S3TCDecodeFlag flag) {
    walkLevel(encodeData, decodeData, width, height, int(flag), decodeS3TCBlock);
}

}  // namespace quillon
