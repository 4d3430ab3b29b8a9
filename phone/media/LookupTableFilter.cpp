/*
 * Turns a table picture into a colour cube once, then maps pixels through it. fromImage() unrolls
 * the tiles into two copies of the cube, and the byte copy feeds the per-pixel loop. That loop
 * takes each channel's cube level and weight from a shared 256-entry axis table, blends eight
 * neighbouring entries and mixes the result with the input. The photo overload runs the same loop
 * in place on its own copy of the pixels.
 */
#include "phone/media/LookupTableFilter.h"

#include <algorithm>
#include <cmath>

namespace phone {

std::shared_ptr<const LookupTableFilter> LookupTableFilter::fromImage(const Image& table) {
    if (table.pixelWidth() != kTableSide || table.pixelHeight() != kTableSide) return nullptr;
    const std::vector<uint8_t> px = table.rgbaPixels();
    std::shared_ptr<LookupTableFilter> f(new LookupTableFilter());
    f->cube_.resize(static_cast<size_t>(kLevels) * kLevels * kLevels);
    f->bytes_.resize(f->cube_.size() * 4);
    for (int b = 0; b < kLevels; ++b)
        for (int g = 0; g < kLevels; ++g)
            for (int r = 0; r < kLevels; ++r) {
                // Blue picks the tile, red and green the pixel inside it: blue 10, green 5, red 3
                // is read at x = 2 * 64 + 3 = 131, y = 64 + 5 = 69, and stored at entry 41283.
                const int x = (b % 8) * kLevels + r, y = (b / 8) * kLevels + g;
                const uint8_t* p = &px[(static_cast<size_t>(y) * kTableSide + x) * 4];
                const size_t at = (static_cast<size_t>(b) * kLevels + g) * kLevels + r;
                f->cube_[at] = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
                std::copy(p, p + 3, &f->bytes_[at * 4]);
            }
    return f;
}

namespace {

// Where a byte value falls between two cube levels: the lower level and the weight of the upper.
// The top value sits on the last interval's upper end so that level + 1 stays in the cube.
struct LookupTableAxis {
    int lower[256];
    float upper[256];
    LookupTableAxis() {
        for (int v = 0; v < 256; ++v) {
            // Spreads 0..255 over levels 0..63: 128 falls at 31.62, so lower is 31 and upper about
            // 0.62.
            const double pos = v * 63.0 / 255.0;
            int lo = std::min(62, static_cast<int>(pos));
            lower[v] = lo;
            upper[v] = static_cast<float>(pos - lo);
        }
    }
};

const LookupTableAxis& lookupTableAxis() {
    static const LookupTableAxis axis;
    return axis;
}

inline uint8_t lookupTableByte(float v) {
    // Clamped before the cast, since converting an out-of-range float to a byte is undefined.
    v = v < 0.f ? 0.f : (v > 255.f ? 255.f : v);
    return static_cast<uint8_t>(v + 0.5f);
}

}  // namespace

void LookupTableFilter::apply(const uint8_t* in, uint8_t* out, size_t pixelCount, double intensity) const {
    const LookupTableAxis& axis = lookupTableAxis();
    const uint8_t* cube = bytes_.data();
    const float k = static_cast<float>(intensity), keep = 1.f - k;
    constexpr int G = kLevels * 4, B = kLevels * kLevels * 4;
    for (size_t i = 0; i < pixelCount; ++i, in += 4, out += 4) {
        // Alpha is read before any write, so `in` and `out` may be one buffer.
        const uint8_t r8 = in[0], g8 = in[1], b8 = in[2], a8 = in[3];
        const float fr = axis.upper[r8], fg = axis.upper[g8], fb = axis.upper[b8];
        // The corner with the lower level on each axis; lower stops at 62, so the +4, +G and +B
        // neighbours exist.
        const uint8_t* c = cube + axis.lower[b8] * B + axis.lower[g8] * G + axis.lower[r8] * 4;
        for (int ch = 0; ch < 3; ++ch) {
            const float x00 = c[ch] + (c[4 + ch] - c[ch]) * fr;
            const float x10 = c[G + ch] + (c[G + 4 + ch] - c[G + ch]) * fr;
            const float x01 = c[B + ch] + (c[B + 4 + ch] - c[B + ch]) * fr;
            const float x11 = c[B + G + ch] + (c[B + G + 4 + ch] - c[B + G + ch]) * fr;
            const float y0 = x00 + (x10 - x00) * fg;
            const float y1 = x01 + (x11 - x01) * fg;
            // At intensity 1.5 an input of 100 and a table value of 140 give -50 + 210 = 160.
            out[ch] = lookupTableByte(in[ch] * keep + (y0 + (y1 - y0) * fb) * k);
        }
        out[3] = a8;
    }
}

ImagePtr LookupTableFilter::apply(const Image& photo, double intensity) const {
    std::vector<uint8_t> px = photo.rgbaPixels();
    const size_t n = static_cast<size_t>(photo.pixelWidth()) * photo.pixelHeight();
    if (n == 0) return nullptr;
    apply(px.data(), px.data(), n, intensity);
    return Image::fromRGBA(photo.pixelWidth(), photo.pixelHeight(), px.data(), 0, false, photo.scale(),
                           photo.orientation());
}

}  // namespace phone
