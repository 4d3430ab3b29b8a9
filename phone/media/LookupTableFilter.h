#pragma once
// The colour lookup-table filter: a table image of 512 x 512 pixels holds a 64-level colour
// cube in 8 x 8 tiles of 64 x 64 (tile k, counted row by row from the top left, is blue level
// k of 63; in a tile red rises left to right and green top to bottom). A colour is looked up
// between the cube's levels on all three axes (trilinear, as a GPU samples two tiles with
// linear filtering and mixes them by blue), then mixed with the input by the intensity:
// 0 keeps the input, 1 gives the table's colour, above 1 goes past it (clamped to 0..255).
// Alpha is kept. The filter is immutable; apply() may run on any thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "phone/graphics/Image.h"

namespace phone {

class LookupTableFilter {
public:
    static constexpr int kTableSide = 512;
    static constexpr int kLevels = 64;

    // nullptr unless the table is exactly 512 x 512 pixels.
    static std::shared_ptr<const LookupTableFilter> fromImage(const Image& table);

    // Filters straight RGBA bytes (rows of width * 4) from `in` into `out`; the two may be the
    // same buffer.
    void apply(const uint8_t* in, uint8_t* out, size_t pixelCount, double intensity) const;
    // The photo filtered, same size, scale and orientation; opaque when the photo is.
    ImagePtr apply(const Image& photo, double intensity) const;

    // The cube: kLevels^3 entries of (red, green, blue, unused), red fastest, then green, blue.
    const std::vector<uint32_t>& cube() const { return cube_; }

private:
    LookupTableFilter() = default;
    std::vector<uint32_t> cube_;
    std::vector<uint8_t> bytes_;  // the same cube, four bytes an entry, for the lookups
};

}  // namespace phone
