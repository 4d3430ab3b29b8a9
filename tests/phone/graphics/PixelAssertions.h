#pragma once
// Pixel checks for drawing tests: read a pixel of an image as straight RGBA and compare it
// with a tolerance in 0..255 steps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "phone/graphics/Image.h"

namespace phone::test {

inline std::string describe(const Color& c) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f, %.0f, %.0f)", c.red * 255, c.green * 255, c.blue * 255,
                  c.alpha * 255);
    return buf;
}

// Compares the pixel (x, y) of the stored bitmap with `want`; `tolerance` in 0..255 steps.
// Colour components of (nearly) transparent pixels are not compared.
inline ::testing::AssertionResult pixelIs(const Image& img, int x, int y, const Color& want, double tolerance = 2) {
    Color got = img.pixelColor(x, y);
    double t = tolerance / 255.0;
    bool ok = std::fabs(got.alpha - want.alpha) <= t;
    if (ok && want.alpha > 0.05)
        ok = std::fabs(got.red - want.red) <= t && std::fabs(got.green - want.green) <= t &&
             std::fabs(got.blue - want.blue) <= t;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << describe(got) << ", want "
                                         << describe(want);
}

// Number of pixels in the rect (pixels) whose alpha exceeds `minAlpha`.
inline int inkPixels(const Image& img, int x0, int y0, int x1, int y1, double minAlpha = 0.2) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (img.pixelColor(x, y).alpha > minAlpha) ++n;
    return n;
}

}  // namespace phone::test
