/*
 * Turns 8-bit glyph coverage into a distance image. makeDistanceMap copies the bitmap into a
 * padded array of doubles, then runs computeGradient and transformDistances twice: on the coverage
 * for distances outside the glyph, and on the inverted coverage for distances inside it. The two
 * results are subtracted and mapped to bytes around 128. computeGradient has to run first, because
 * transformDistances reads its gradients at partly covered pixels, and it writes only at such
 * pixels, so the gradient arrays must be zeroed before each pass.
 */
#include "quillon/2d/QLDistanceField.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

NS_QL_BEGIN

namespace DistanceField {

namespace {

constexpr double kDistanceFieldFar = 1000000.0;
// A candidate must beat the current distance by more than this, so rounding noise cannot keep the
// sweeps running.
constexpr double kDistanceFieldEpsilon = 1e-3;

// Distance from a pixel's centre to the edge through it, from its coverage and the edge's
// direction, for a linear edge through the pixel.
double distanceFieldEdge(double gx, double gy, double a) {
    // An axis-aligned edge, or no gradient at all, makes the distance linear in the coverage: 0.25
    // gives 0.25 and 0.75 gives -0.25. Leaving here also keeps the division by gx below away from
    // zero.
    if (gx == 0 || gy == 0) return 0.5 - a;
    const double length = std::sqrt(gx * gx + gy * gy);
    if (length > 0) {
        gx /= length;
        gy /= length;
    }
    // By symmetry every direction folds into gx >= gy >= 0, which leaves three cases: the edge
    // cuts off one corner, crosses two opposite sides, or leaves one corner uncovered. a1 is the
    // coverage where the first case ends. For (0.8, 0.6) it is 0.375, so coverage 0.4 falls in the
    // middle case and gives 0.1 * 0.8 = 0.08.
    gx = std::fabs(gx);
    gy = std::fabs(gy);
    if (gx < gy) std::swap(gx, gy);
    const double a1 = 0.5 * gy / gx;
    if (a < a1) return 0.5 * (gx + gy) - std::sqrt(2.0 * gx * gy * a);
    if (a < 1.0 - a1) return (0.5 - a) * gx;
    return -0.5 * (gx + gy) + std::sqrt(2.0 * gx * gy * (1.0 - a));
}

// Candidate distance of a pixel through neighbour c, whose nearest edge pixel lies at offset
// (xc, yc) from it; (xi, yi) is the offset from the pixel itself.
double distanceFieldThrough(const double* image, const double* gximg, const double* gyimg, int w, int size, int c,
                            int xc, int yc, int xi, int yi) {
    int closest = c - xc - yc * w;
    if (closest < 0) closest = 0;
    if (closest >= size) closest = size - 1;
    double a = image[closest];
    const double gx = gximg[closest], gy = gyimg[closest];
    a = std::clamp(a, 0.0, 1.0);
    // Neighbour c has no edge to offer yet: its offset still points at an empty pixel.
    if (a == 0) return kDistanceFieldFar;
    const double dx = xi, dy = yi;
    const double di = std::sqrt(dx * dx + dy * dy);
    // The edge is taken to lie across the offset's direction; a zero offset has no direction, so
    // the stored gradient is used.
    const double df = di == 0 ? distanceFieldEdge(gx, gy, a) : distanceFieldEdge(dx, dy, a);
    return di + df;
}

}  // namespace

// Each sum sets one side's neighbours against the other's and points towards higher coverage: with
// 0 in the left column, 0.5 in the middle and 1 in the right, the result is (1, 0). The outermost
// rows and columns lack neighbours and keep what the caller put there.
void computeGradient(const double* image, int w, int h, double* gx, double* gy) {
    constexpr double kSqrt2 = 1.4142136;
    for (int i = 1; i < h - 1; ++i) {
        for (int j = 1; j < w - 1; ++j) {
            const int k = i * w + j;
            if (image[k] > 0.0 && image[k] < 1.0) {
                gx[k] = -image[k - w - 1] - kSqrt2 * image[k - 1] - image[k + w - 1] + image[k - w + 1] +
                        kSqrt2 * image[k + 1] + image[k + w + 1];
                gy[k] = -image[k - w - 1] - kSqrt2 * image[k - w] - image[k - w + 1] + image[k + w - 1] +
                        kSqrt2 * image[k + w] + image[k + w + 1];
                double length = gx[k] * gx[k] + gy[k] * gy[k];
                if (length > 0.0) {
                    length = std::sqrt(length);
                    gx[k] /= length;
                    gy[k] /= length;
                }
            }
        }
    }
}

void transformDistances(const double* image, const double* gx, const double* gy, int w, int h, int16_t* distx,
                        int16_t* disty, double* dist) {
    const int size = w * h;
    for (int i = 0; i < size; ++i) {
        distx[i] = 0;
        disty[i] = 0;
        if (image[i] <= 0.0) {
            dist[i] = kDistanceFieldFar;
        } else if (image[i] < 1.0) {
            // Coverage above one half gives a negative distance, so the sweeps skip the pixel and
            // makeDistanceMap clamps it afterwards.
            dist[i] = distanceFieldEdge(gx[i], gy[i], image[i]);
        } else {
            dist[i] = 0.0;
        }
    }
    if (w < 2 || h < 2) return;

    // Tries the nearest edge of neighbour c for pixel i; (dx, dy) is the step from c to i.
    auto relax = [&](int i, int c, int dx, int dy, bool& changed) {
        // A left neighbour with offset (2, 1), stepped by (1, 0), offers (3, 1); the edge pixel is
        // still the one at c - 2 - w.
        const int cdistx = distx[c], cdisty = disty[c];
        const int newdistx = cdistx + dx, newdisty = cdisty + dy;
        const double newdist = distanceFieldThrough(image, gx, gy, w, size, c, cdistx, cdisty, newdistx, newdisty);
        if (newdist < dist[i] - kDistanceFieldEpsilon) {
            distx[i] = static_cast<int16_t>(newdistx);
            disty[i] = static_cast<int16_t>(newdisty);
            dist[i] = newdist;
            changed = true;
        }
    };

    bool changed;
    // An improvement late in a pass can help pixels visited earlier, so the passes repeat until
    // nothing improves.
    do {
        changed = false;
        // Downwards, every row but the first.
        for (int y = 1; y < h; ++y) {
            int i = y * w;
            if (dist[i] > 0) {
                relax(i, i - w, 0, 1, changed);
                relax(i, i - w + 1, -1, 1, changed);
            }
            ++i;
            for (int x = 1; x < w - 1; ++x, ++i) {
                if (dist[i] <= 0) continue;
                relax(i, i - 1, 1, 0, changed);
                relax(i, i - w - 1, 1, 1, changed);
                relax(i, i - w, 0, 1, changed);
                relax(i, i - w + 1, -1, 1, changed);
            }
            if (dist[i] > 0) {
                relax(i, i - 1, 1, 0, changed);
                relax(i, i - w - 1, 1, 1, changed);
                relax(i, i - w, 0, 1, changed);
            }
            // Back leftwards, from the right neighbour.
            i = y * w + w - 2;
            for (int x = w - 2; x >= 0; --x, --i) {
                if (dist[i] <= 0) continue;
                relax(i, i + 1, -1, 0, changed);
            }
        }
        // Upwards, every row but the last.
        for (int y = h - 2; y >= 0; --y) {
            int i = y * w + w - 1;
            if (dist[i] > 0) {
                relax(i, i + w, 0, -1, changed);
                relax(i, i + w - 1, 1, -1, changed);
            }
            --i;
            for (int x = w - 2; x > 0; --x, --i) {
                if (dist[i] <= 0) continue;
                relax(i, i + 1, -1, 0, changed);
                relax(i, i + w + 1, -1, -1, changed);
                relax(i, i + w, 0, -1, changed);
                relax(i, i + w - 1, 1, -1, changed);
            }
            if (dist[i] > 0) {
                relax(i, i + 1, -1, 0, changed);
                relax(i, i + w + 1, -1, -1, changed);
                relax(i, i + w, 0, -1, changed);
            }
            // Back rightwards, from the left neighbour.
            i = y * w + 1;
            for (int x = 1; x < w; ++x, ++i) {
                if (dist[i] <= 0) continue;
                relax(i, i - 1, 1, 0, changed);
            }
        }
    } while (changed);
}

unsigned char* makeDistanceMap(const unsigned char* bitmap, long width, long height) {
    if (!bitmap || width <= 0 || height <= 0) return nullptr;
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const int W = w + 2 * kSpread, H = h + 2 * kSpread;
    const size_t size = static_cast<size_t>(W) * static_cast<size_t>(H);
    std::vector<double> image(size, 0.0), gx(size, 0.0), gy(size, 0.0), outside(size, 0.0), inside(size, 0.0);
    std::vector<int16_t> xdist(size, 0), ydist(size, 0);

    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            image[static_cast<size_t>(j) * W + i + kSpread] = bitmap[static_cast<size_t>(j) * w + i] / 255.0;
        }
    }
    computeGradient(image.data(), W, H, gx.data(), gy.data());
    transformDistances(image.data(), gx.data(), gy.data(), W, H, xdist.data(), ydist.data(), outside.data());
    // Without the clamp the edge would count twice: coverage 0.25 on an axis-aligned edge has 0.25
    // outside and -0.25 inside, which is to give 128 - 4 = 124, not 120.
    for (double& d : outside) d = std::max(d, 0.0);

    for (double& v : image) v = 1.0 - v;
    std::fill(gx.begin(), gx.end(), 0.0);
    std::fill(gy.begin(), gy.end(), 0.0);
    computeGradient(image.data(), W, H, gx.data(), gy.data());
    transformDistances(image.data(), gx.data(), gy.data(), W, H, xdist.data(), ydist.data(), inside.data());
    for (double& d : inside) d = std::max(d, 0.0);

    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out) return nullptr;
    for (size_t i = 0; i < size; ++i) {
        // A texel 2 outside gives 96 and one 3 inside gives 176; from 8 texels on the byte stays
        // at 0 or 255. A bitmap without any coverage keeps the far distance everywhere and comes
        // out as zeros.
        const double value = std::clamp(128.0 - (outside[i] - inside[i]) * 16.0, 0.0, 255.0);
        out[i] = static_cast<unsigned char>(value);
    }
    return out;
}

}  // namespace DistanceField

NS_QL_END
