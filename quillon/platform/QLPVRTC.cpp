/*
 * Decodes PVRTC blocks pixel by pixel into RGBA bytes. For each pixel, decompressPVRTC finds the
 * four blocks whose centres surround it and unpacks their two colours and modulation values when
 * that window changes. It then blends each colour set across the window and mixes the two results
 * by the pixel's modulation weight. Blocks wrap round at the texture's edges, and the index
 * arithmetic depends on power-of-two sizes.
 */
#include "quillon/platform/QLPVRTC.h"

#include <algorithm>
#include <cstring>

namespace quillon {

namespace {

struct Block {
    uint32_t modulation;
    uint32_t colour;
};

// Interleaves the bits of both positions, y in the even bits and x in the odd ones, and puts what
// is left of the longer side on top. In a grid 8 blocks wide and 2 high, x = 5 and y = 1 give 3
// from the lowest bits plus (5 >> 1) << 2 = 8, so block 11.
uint32_t TwiddleUV(uint32_t ySize, uint32_t xSize, uint32_t yPos, uint32_t xPos) {
    const uint32_t minDim = std::min(xSize, ySize);
    uint32_t twiddled = 0, srcBit = 1, dstBit = 1;
    int shift = 0;
    while (srcBit < minDim) {
        if (yPos & srcBit) twiddled |= dstBit;
        if (xPos & srcBit) twiddled |= dstBit << 1;
        srcBit <<= 1;
        dstBit <<= 2;
        ++shift;
    }
    const uint32_t rest = xSize > ySize ? xPos : yPos;
    twiddled |= (rest >> shift) << (2 * shift);
    return twiddled;
}

// Brings both layouts to 5-bit colour and 4-bit alpha, repeating top bits to fill the range: a
// 4-bit 15 becomes 30 | 1 = 31. Colour A has one blue bit less, because bit 0 of its word is the
// mode flag. Opaque alpha is 15; a translucent one reaches 14 at most.
void unpackColour(uint32_t raw, bool isA, int out[4]) {
    if (raw & 0x8000) {
        out[0] = (raw >> 10) & 31;
        out[1] = (raw >> 5) & 31;
        out[2] = raw & 31;
        if (isA) out[2] |= out[2] >> 4;
        out[3] = 15;
    } else {
        out[0] = (raw >> 7) & 30;
        out[0] |= out[0] >> 4;
        out[1] = (raw >> 3) & 30;
        out[1] |= out[1] >> 4;
        out[2] = (raw & 15) * 2;
        out[2] |= out[2] >> (isA ? 3 : 4);
        out[3] = (raw >> 11) & 14;
    }
}

void UnpackModulations(const Block& block, bool do2bit, int vals[8][16], int modes[8][16], int startX, int startY) {
    const int blockMode = int(block.colour & 1);
    uint32_t bits = block.modulation;
    // Only every other pixel has a stored value here, in a checkerboard; modulationValue fills the
    // gaps from the four neighbours.
    if (do2bit && blockMode) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) {
                modes[y + startY][x + startX] = blockMode;
                if (((x ^ y) & 1) == 0) {
                    vals[y + startY][x + startX] = int(bits & 3);
                    bits >>= 2;
                }
            }
    } else if (do2bit) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) {
                modes[y + startY][x + startX] = blockMode;
                vals[y + startY][x + startX] = (bits & 1) ? 3 : 0;
                bits >>= 1;
            }
    } else {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                modes[y + startY][x + startX] = blockMode;
                vals[y + startY][x + startX] = int(bits & 3);
                bits >>= 2;
            }
    }
}

void InterpolateColours(const int p[4], const int q[4], const int r[4], const int s[4], bool do2bit, int x, int y,
                        int result[4]) {
    // Gives the distance from the upper block centres: rows 2, 3, 4 and 5 become 0, 1, 2 and 3.
    int v = ((y & 3) | ((~y & 2) << 1)) - 2;
    int u, scale;
    if (do2bit) {
        u = ((x & 7) | ((~x & 4) << 1)) - 4;
        scale = 8;
    } else {
        u = ((x & 3) | ((~x & 2) << 1)) - 2;
        scale = 4;
    }
    for (int k = 0; k < 4; ++k) {
        const int t1 = p[k] * scale + u * (q[k] - p[k]);
        const int t2 = r[k] * scale + u * (s[k] - r[k]);
        result[k] = t1 * 4 + v * (t2 - t1);
    }
    // The sums carry a factor of 32 here and 16 in the other branch. Shifting and adding the top
    // bits stretches them to 0..255: 31 gives 992 >> 2 = 248, plus 7 is 255.
    if (do2bit) {
        for (int k = 0; k < 3; ++k) result[k] >>= 2;
        result[3] >>= 1;
    } else {
        for (int k = 0; k < 3; ++k) result[k] >>= 1;
    }
    for (int k = 0; k < 3; ++k) result[k] += result[k] >> 5;
    result[3] += result[3] >> 4;
}

void modulationValue(int x, int y, bool do2bit, const int vals[8][16], const int modes[8][16], int* mod, bool* pt) {
    static const int rep0[4] = {0, 3, 5, 8};
    static const int rep1[4] = {0, 4, 4, 8};
    // Window rows run from 2 to 5, and columns from 4 to 11 in 2-bit mode, so the neighbours read
    // below stay inside the arrays.
    y = (y & 3) | ((~y & 2) << 1);
    x = do2bit ? ((x & 7) | ((~x & 4) << 1)) : ((x & 3) | ((~x & 2) << 1));
    *pt = false;
    if (modes[y][x] == 0) {
        *mod = rep0[vals[y][x]];
    } else if (do2bit) {
        if (((x ^ y) & 1) == 0) {
            *mod = rep0[vals[y][x]];
        } else {
            *mod = (rep0[vals[y - 1][x]] + rep0[vals[y + 1][x]] + rep0[vals[y][x - 1]] + rep0[vals[y][x + 1]] + 2) / 4;
        }
    } else {
        *mod = rep1[vals[y][x]];
        *pt = vals[y][x] == 2;
    }
}

}  // namespace

int decompressPVRTC(const void* compressedData, int do2bitMode, int width, int height, uint8_t* resultImage) {
    const bool do2bit = do2bitMode != 0;
    const int bw = do2bit ? 8 : 4;
    const int nx = std::max(2, width / bw);
    const int ny = std::max(2, height / 4);
    const uint8_t* src = static_cast<const uint8_t*>(compressedData);
    auto blockAt = [&](int bx, int by) {
        const uint8_t* p = src + size_t(TwiddleUV(uint32_t(ny), uint32_t(nx), uint32_t(by), uint32_t(bx))) * 8;
        Block b;
        b.modulation = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
        b.colour = uint32_t(p[4]) | (uint32_t(p[5]) << 8) | (uint32_t(p[6]) << 16) | (uint32_t(p[7]) << 24);
        return b;
    };

    int vals[8][16] = {}, modes[8][16] = {};
    int colA[4][4] = {}, colB[4][4] = {};  // P, Q, R, S
    int prev[4] = {-1, -1, -1, -1};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Half a block is subtracted because windows start at block centres. With width 8 and
            // 4-pixel blocks, x = 0 gives (-2 & 7) / 4 = 1, the last block, and blkX1 wraps to 0.
            const int blkX = ((x - bw / 2) & (width - 1)) / bw;
            const int blkY = ((y - 2) & (height - 1)) / 4;
            const int blkX1 = (blkX + 1) & (nx - 1);
            const int blkY1 = (blkY + 1) & (ny - 1);
            if (blkX != prev[0] || blkY != prev[1] || blkX1 != prev[2] || blkY1 != prev[3]) {
                const Block window[4] = {blockAt(blkX, blkY), blockAt(blkX1, blkY), blockAt(blkX, blkY1),
                                         blockAt(blkX1, blkY1)};
                for (int i = 0; i < 4; ++i) {
                    unpackColour(window[i].colour & 0xFFFE, true, colA[i]);
                    unpackColour(window[i].colour >> 16, false, colB[i]);
                    UnpackModulations(window[i], do2bit, vals, modes, (i & 1) * bw, (i >> 1) * 4);
                }
                prev[0] = blkX;
                prev[1] = blkY;
                prev[2] = blkX1;
                prev[3] = blkY1;
            }
            int a[4], b[4];
            InterpolateColours(colA[0], colA[1], colA[2], colA[3], do2bit, x, y, a);
            InterpolateColours(colB[0], colB[1], colB[2], colB[3], do2bit, x, y, b);
            int mod;
            bool pt;
            modulationValue(x, y, do2bit, vals, modes, &mod, &pt);
            uint8_t* out = resultImage + (size_t(x) + size_t(y) * width) * 4;
            for (int k = 0; k < 4; ++k) out[k] = uint8_t((a[k] * 8 + mod * (b[k] - a[k])) >> 3);
            if (pt) out[3] = 0;
        }
    }
    return width * height / 2;
}

}  // namespace quillon
