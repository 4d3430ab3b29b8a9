#pragma once
// Shrinks a picture by a whole factor as its rows arrive, top to bottom: each pixel of the
// result is the rounded mean of a factor × factor block of ARGB32 words (premultiplied pixels
// average as they are; the last row and column of blocks take what is left). Image::shrunkBy
// and the photo reader's full-size decode share it, so that both give the same pixels, and the
// reader never holds more of a photo than one row.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace phone {

class ImageBlockShrinker {
public:
    // `factor` 2 or more, sizes above 0.
    ImageBlockShrinker(int width, int height, int factor)
        : width_(width), height_(height), factor_(factor), outWidth_((width + factor - 1) / factor),
          outHeight_((height + factor - 1) / factor), sums_(size_t(outWidth_) * 4) {}

    int outputWidth() const { return outWidth_; }
    int outputHeight() const { return outHeight_; }

    // Adds the next source row (`width` words). When it ends a row of blocks, writes that row
    // (outputWidth() words) to `out` and answers true.
    bool addRow(const uint32_t* row, uint32_t* out) {
        for (int bx = 0; bx < outWidth_; ++bx) {
            const int x0 = bx * factor_, x1 = std::min(width_, x0 + factor_);
            uint32_t a = 0, r = 0, g = 0, b = 0;
            for (int x = x0; x < x1; ++x) {
                const uint32_t p = row[x];
                a += p >> 24;
                r += (p >> 16) & 0xff;
                g += (p >> 8) & 0xff;
                b += p & 0xff;
            }
            uint32_t* sum = &sums_[size_t(bx) * 4];
            sum[0] += a;
            sum[1] += r;
            sum[2] += g;
            sum[3] += b;
        }
        ++y_;
        const int rows = y_ - blockTop_;
        if (rows < factor_ && y_ < height_) return false;
        for (int bx = 0; bx < outWidth_; ++bx) {
            const uint32_t n = uint32_t((std::min(width_, (bx + 1) * factor_) - bx * factor_) * rows);
            const uint32_t* sum = &sums_[size_t(bx) * 4];
            const uint32_t half = n / 2;
            out[bx] = ((sum[0] + half) / n) << 24 | ((sum[1] + half) / n) << 16 | ((sum[2] + half) / n) << 8 |
                      ((sum[3] + half) / n);
        }
        std::fill(sums_.begin(), sums_.end(), 0u);
        blockTop_ = y_;
        return true;
    }

private:
    int width_, height_, factor_, outWidth_, outHeight_;
    int y_ = 0, blockTop_ = 0;
    std::vector<uint32_t> sums_;
};

}  // namespace phone
