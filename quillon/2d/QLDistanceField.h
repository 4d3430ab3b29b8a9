#pragma once
// Distance images of glyphs: each texel tells how far it lies inside (above 128) or outside
// (below 128) the glyph's edge, 16 steps a texel, so the label shaders can draw crisp edges
// and glows at any scale. The distances come from the anti-aliased Euclidean distance
// transform: edge gradients estimated from the coverage, then nearest-edge vectors propagated
// between neighbours with sub-pixel edge distances.
#include <cstdint>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

namespace DistanceField {

// Texels kept around the glyph on each side.
constexpr int kSpread = 3;

// An image of (width + 6) x (height + 6) bytes (malloc; the caller frees it) from 8-bit
// coverage rows of `width` bytes; the glyph pixel (i, j) lands at column i + 3 of row j.
// Null for an empty bitmap.
unsigned char* makeDistanceMap(const unsigned char* bitmap, long width, long height);

// The gradient step: for interior pixels with partial coverage, a unit gradient.
void computeGradient(const double* image, int width, int height, double* gx, double* gy);

// The transform step: for every pixel the distance to the nearest edge and the offset to it.
void transformDistances(const double* image, const double* gx, const double* gy, int width, int height,
                        int16_t* distx, int16_t* disty, double* dist);

}  // namespace DistanceField

NS_QL_END
