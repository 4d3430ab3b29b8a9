// The software block decoders against blocks whose pixels follow from the formats by hand.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "quillon/platform/QLATITC.h"
#include "quillon/platform/QLETC1.h"
#include "quillon/platform/QLPVRTC.h"
#include "quillon/platform/QLS3TC.h"

using namespace quillon;

namespace {

using Pixel = std::array<uint8_t, 4>;

void put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
    put16(v, uint16_t(x));
    put16(v, uint16_t(x >> 16));
}
void put64(std::vector<uint8_t>& v, uint64_t x) {
    put32(v, uint32_t(x));
    put32(v, uint32_t(x >> 32));
}
std::vector<uint8_t> colourBlock(uint16_t c0, uint16_t c1, uint32_t indices) {
    std::vector<uint8_t> v;
    put16(v, c0);
    put16(v, c1);
    put32(v, indices);
    return v;
}
Pixel px(const std::vector<uint8_t>& out, int i) { return {out[4 * i], out[4 * i + 1], out[4 * i + 2], out[4 * i + 3]}; }
uint32_t allIndices(uint32_t i) {
    uint32_t v = 0;
    for (int k = 0; k < 16; ++k) v |= i << (2 * k);
    return v;
}
uint64_t dxt5Alpha(uint8_t a0, uint8_t a1, uint64_t index) {
    uint64_t v = a0 | (uint64_t(a1) << 8);
    for (int k = 0; k < 16; ++k) v |= index << (16 + 3 * k);
    return v;
}

std::vector<uint8_t> decode(const std::vector<uint8_t>& in, int w, int h, S3TCDecodeFlag flag) {
    std::vector<uint8_t> out(size_t(w) * h * 4, 0);
    decodeS3TC(in.data(), out.data(), w, h, flag);
    return out;
}

}  // namespace

TEST(S3TCDecoder, DXT1PaletteFollowsColourOrder) {
    struct Case {
        uint16_t c0, c1;
        uint32_t index;
        Pixel expected;
    } cases[] = {
        // Both white, index 0: red and blue are not bit-replicated, green is.
        {0xFFFF, 0xFFFF, 0, {248, 255, 248, 255}},
        // c0 <= c1 with index 3: transparent black.
        {0x0000, 0xFFFF, 3, {0, 0, 0, 0}},
        // c0 > c1 with index 3: opaque (X0 + 2 X1) * 21 >> 6 per channel.
        {0xFFFF, 0x0000, 3, {81, 83, 81, 255}},
        // c0 <= c1 with index 2: the plain average.
        {0x0000, 0xFFFF, 2, {124, 127, 124, 255}},
    };
    for (const auto& c : cases) {
        auto out = decode(colourBlock(c.c0, c.c1, allIndices(c.index)), 4, 4, S3TCDecodeFlag::DXT1);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(px(out, i), c.expected) << std::hex << c.c0 << " " << c.c1;
    }
}

TEST(S3TCDecoder, DXT3AndDXT5Alpha) {
    // DXT3: nibble n gives n * 17.
    std::vector<uint8_t> dxt3;
    put64(dxt3, 0xF1ull);  // pixel 0 nibble 1, pixel 1 nibble 15, rest 0
    auto tail = colourBlock(0xFFFF, 0xFFFF, 0);
    dxt3.insert(dxt3.end(), tail.begin(), tail.end());
    auto out = decode(dxt3, 4, 4, S3TCDecodeFlag::DXT3);
    EXPECT_EQ(px(out, 0)[3], 17);
    EXPECT_EQ(px(out, 1)[3], 255);
    EXPECT_EQ(px(out, 2)[3], 0);
    EXPECT_EQ(px(out, 0)[0], 248);

    struct Case {
        uint8_t a0, a1;
        uint64_t index;
        uint8_t alpha;
    } cases[] = {{255, 0, 7, 36}, {0, 255, 7, 255}, {0, 255, 6, 0}, {255, 0, 1, 0}, {100, 100, 5, 100}};
    for (const auto& c : cases) {
        std::vector<uint8_t> in;
        put64(in, dxt5Alpha(c.a0, c.a1, c.index));
        in.insert(in.end(), tail.begin(), tail.end());
        auto o = decode(in, 4, 4, S3TCDecodeFlag::DXT5);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(px(o, i)[3], c.alpha) << int(c.a0) << " " << int(c.a1) << " " << c.index;
    }
}

TEST(S3TCDecoder, PartialEdgeBlocksKeepTheirLayout) {
    // 6 x 6 pixels are 2 x 2 blocks; each block is one solid colour, so every pixel shows which
    // block it was read from. A wrong row stride would mix them up.
    const uint16_t colours[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    std::vector<uint8_t> in;
    for (uint16_t c : colours) {
        auto b = colourBlock(c, c, 0);
        in.insert(in.end(), b.begin(), b.end());
    }
    auto out = decode(in, 6, 6, S3TCDecodeFlag::DXT1);
    const Pixel expect[4] = {{248, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 248, 255}, {248, 255, 248, 255}};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(px(out, y * 6 + x), expect[(y / 4) * 2 + x / 4]) << x << "," << y;

    // A 2 x 2 level is the top-left corner of its single block.
    auto small = decode(colourBlock(0xF800, 0xF800, 0), 2, 2, S3TCDecodeFlag::DXT1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(px(small, i), (Pixel{248, 0, 0, 255}));
}

TEST(ATITCDecoder, ColourModesAndAlphaVariants) {
    // c0 is 5-5-5 and c1 5-6-5, both expanded with the low bits going to the red byte.
    const uint16_t c0 = 15;                   // red 120
    const uint16_t c1 = uint16_t(63 << 5);    // green 255
    std::vector<uint8_t> out(64);
    auto in = colourBlock(c0, c1, 0 | (1 << 2) | (2 << 4) | (3 << 6));
    decodeATITC(in.data(), out.data(), 4, 4, ATITCDecodeFlag::ATC_RGB);
    EXPECT_EQ(px(out, 0), (Pixel{120, 0, 0, 255}));
    EXPECT_EQ(px(out, 1), (Pixel{78, 83, 0, 255}));  // ((2 X0 + X1) * 21) >> 6
    EXPECT_EQ(px(out, 2), (Pixel{39, 167, 0, 255}));
    EXPECT_EQ(px(out, 3), (Pixel{0, 255, 0, 255}));

    // Mode flag set: entry 0 is transparent black, entries 2 and 3 the colours, entry 1 the
    // packed difference c0 - c1 / 4, whose borrow runs from the red field into the blue one.
    const uint16_t m0 = uint16_t(0x8000 | (8 << 10));     // blue 64
    const uint16_t m1 = uint16_t((16 << 11) | 16);         // red 128, blue 128
    in = colourBlock(m0, m1, 0 | (1 << 2) | (2 << 4) | (3 << 6));
    decodeATITC(in.data(), out.data(), 4, 4, ATITCDecodeFlag::ATC_RGB);
    EXPECT_EQ(px(out, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(px(out, 1), (Pixel{224, 0, 31, 255}));
    EXPECT_EQ(px(out, 2), (Pixel{0, 0, 64, 255}));
    EXPECT_EQ(px(out, 3), (Pixel{128, 0, 128, 255}));

    // Explicit alpha behaves as DXT3, interpolated alpha as DXT5.
    std::vector<uint8_t> ex;
    put64(ex, 0xFull);
    auto cb = colourBlock(c0, c1, 0);
    ex.insert(ex.end(), cb.begin(), cb.end());
    decodeATITC(ex.data(), out.data(), 4, 4, ATITCDecodeFlag::ATC_EXPLICIT_ALPHA);
    EXPECT_EQ(px(out, 0)[3], 255);
    EXPECT_EQ(px(out, 1)[3], 0);
    std::vector<uint8_t> ip;
    put64(ip, dxt5Alpha(255, 0, 7));
    ip.insert(ip.end(), cb.begin(), cb.end());
    decodeATITC(ip.data(), out.data(), 4, 4, ATITCDecodeFlag::ATC_INTERPOLATED_ALPHA);
    EXPECT_EQ(px(out, 5)[3], 36);
}

TEST(ETC1Decoder, IndividualDifferentialAndFlip) {
    // Individual mode, sub-block colours 0x0 and 0xF, table 0, every index 0 (+2).
    const uint8_t side[8] = {0x0F, 0x0F, 0x0F, 0x00, 0, 0, 0, 0};
    uint8_t rgb[4 * 4 * 3];
    ASSERT_EQ(decodeEtc1Image(side, rgb, 4, 4, 3, 12), 0);
    EXPECT_EQ(rgb[0], 2);                      // (0, 0): left sub-block
    EXPECT_EQ(rgb[3 * 2], 255);                // (2, 0): right sub-block, 255 + 2 clamped
    EXPECT_EQ(rgb[12 * 3 + 0], 2);             // (0, 3)
    const uint8_t stacked[8] = {0x0F, 0x0F, 0x0F, 0x01, 0, 0, 0, 0};
    ASSERT_EQ(decodeEtc1Image(stacked, rgb, 4, 4, 3, 12), 0);
    EXPECT_EQ(rgb[3 * 3], 2);                  // (3, 0): top sub-block
    EXPECT_EQ(rgb[12 * 2], 255);               // (0, 2): bottom sub-block

    // Differential: s = 16 -> 132, delta -4 -> 12 -> 99; index of pixel (0, 0) = 3 (-large: -8).
    const uint8_t diff[8] = {uint8_t(16 << 3 | 4), uint8_t(16 << 3 | 4), uint8_t(16 << 3 | 4), 0x02, 0, 1, 0, 1};
    ASSERT_EQ(decodeEtc1Image(diff, rgb, 4, 4, 3, 12), 0);
    EXPECT_EQ(rgb[0], 132 - 8);
    EXPECT_EQ(rgb[3], 132 + 2);                // (1, 0) index 0
    EXPECT_EQ(rgb[3 * 3], 99 + 2);             // (3, 0): second sub-block
}

TEST(ETC1Decoder, PixelSizesAndClipping) {
    const uint8_t block[8] = {0xFF, 0x00, 0x00, 0x00, 0, 0, 0, 0};  // red 255, green/blue 2
    uint8_t out565[32];
    ASSERT_EQ(decodeEtc1Image(block, out565, 4, 4, 2, 8), 0);
    const uint16_t v = uint16_t((31 << 11) | (0 << 5) | 0);
    EXPECT_EQ(out565[0], uint8_t(v));
    EXPECT_EQ(out565[1], uint8_t(v >> 8));

    uint8_t untouched[16];
    std::memset(untouched, 0xAB, sizeof untouched);
    EXPECT_EQ(decodeEtc1Image(block, untouched, 4, 4, 4, 16), -1);
    EXPECT_EQ(untouched[0], 0xAB);

    // 5 x 5 reads four blocks and writes exactly 25 pixels into a 5-pixel stride.
    std::vector<uint8_t> four;
    for (int i = 0; i < 4; ++i) four.insert(four.end(), block, block + 8);
    std::vector<uint8_t> out(5 * 5 * 3 + 6, 0xCD);
    ASSERT_EQ(decodeEtc1Image(four.data(), out.data(), 5, 5, 3, 15), 0);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(out[3 * i], 255) << i;
    for (size_t i = 75; i < out.size(); ++i) EXPECT_EQ(out[i], 0xCD);
}

TEST(PVRTCDecoder, OpaqueWhiteAndPunchThrough) {
    std::vector<uint8_t> in;
    for (int i = 0; i < 4; ++i) {
        put32(in, 0);
        put32(in, 0xFFFFFFFF);
    }
    std::vector<uint8_t> out(8 * 8 * 4);
    EXPECT_EQ(decompressPVRTC(in.data(), 0, 8, 8, out.data()), 32);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(px(out, i), (Pixel{255, 255, 255, 255})) << i;

    // Pixel (1, 1) of the window's top-left block lies in block (0, 0) at local (1, 1): its two
    // modulation bits are bits 2 * (4 * 1 + 1). Value 2 in mode 1 is punch-through.
    uint32_t mod = 2u << (2 * 5);
    std::memcpy(in.data(), &mod, 4);
    decompressPVRTC(in.data(), 0, 8, 8, out.data());
    int transparent = 0;
    for (int i = 0; i < 64; ++i) {
        if (px(out, i)[3] == 0) {
            ++transparent;
            EXPECT_EQ(px(out, i), (Pixel{255, 255, 255, 0}));
        }
    }
    EXPECT_EQ(transparent, 1);
    EXPECT_EQ(px(out, 1 * 8 + 1)[3], 0);
}
