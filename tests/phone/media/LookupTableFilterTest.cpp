// The lookup-table filter against tables made here: the identity cube keeps every colour, the
// intensity mixes (and past 1 extrapolates, clamped), blue between two tiles is mixed linearly,
// and only a 512 x 512 table is taken.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "phone/media/LookupTableFilter.h"

namespace {

using Entry = std::function<void(int r, int g, int b, uint8_t out[3])>;

phone::ImagePtr lookupTable(const Entry& entry) {
    std::vector<uint8_t> px(512 * 512 * 4);
    for (int b = 0; b < 64; ++b)
        for (int g = 0; g < 64; ++g)
            for (int r = 0; r < 64; ++r) {
                uint8_t* p = &px[(static_cast<size_t>((b / 8) * 64 + g) * 512 + (b % 8) * 64 + r) * 4];
                entry(r, g, b, p);
                p[3] = 255;
            }
    return phone::Image::fromRGBA(512, 512, px.data());
}

uint8_t level(int k) { return static_cast<uint8_t>(std::lround(k * 255.0 / 63.0)); }

std::shared_ptr<const phone::LookupTableFilter> identityFilter() {
    return phone::LookupTableFilter::fromImage(*lookupTable([](int r, int g, int b, uint8_t o[3]) {
        o[0] = level(r);
        o[1] = level(g);
        o[2] = level(b);
    }));
}

TEST(LookupTableFilterTest, TheIdentityTableKeepsEveryColourAtAnyIntensity) {
    auto filter = identityFilter();
    ASSERT_TRUE(filter);
    std::vector<uint8_t> in;
    for (int v = 0; v < 256; v += 3) in.insert(in.end(), {uint8_t(v), uint8_t(255 - v), uint8_t((v * 7) % 256), 200});
    for (double k : {0.0, 0.5, 1.0, 1.5}) {
        std::vector<uint8_t> out(in.size());
        filter->apply(in.data(), out.data(), in.size() / 4, k);
        for (size_t i = 0; i < in.size(); ++i) EXPECT_NEAR(out[i], in[i], 1) << "byte " << i << " at " << k;
    }
}

TEST(LookupTableFilterTest, IntensityMixesTheTableWithThePhotoAndGoesPastItClamped) {
    // The negative: the table's colour is 255 - input on every level.
    auto filter = phone::LookupTableFilter::fromImage(*lookupTable([](int r, int g, int b, uint8_t o[3]) {
        o[0] = 255 - level(r);
        o[1] = 255 - level(g);
        o[2] = 255 - level(b);
    }));
    ASSERT_TRUE(filter);
    const uint8_t in[4] = {255, 0, 255, 128};
    struct Case {
        double intensity;
        int r, g;
    } cases[] = {{0, 255, 0}, {1, 0, 255}, {0.5, 128, 128}, {0.25, 191, 64}, {1.5, 0, 255}};
    for (const Case& c : cases) {
        uint8_t out[4];
        filter->apply(in, out, 1, c.intensity);
        EXPECT_NEAR(out[0], c.r, 1) << c.intensity;
        EXPECT_NEAR(out[1], c.g, 1) << c.intensity;
        EXPECT_EQ(out[3], 128) << "alpha is kept";
    }
    // 1.5 goes past the table: a mid grey of 100 moves from 155 further away, to 182.5.
    const uint8_t grey[4] = {100, 100, 100, 255};
    uint8_t out[4];
    filter->apply(grey, out, 1, 1.5);
    EXPECT_NEAR(out[0], 100 * -0.5 + 155 * 1.5, 1.5);
}

TEST(LookupTableFilterTest, BlueBetweenTwoTilesMixesThemAndFullBlueUsesTheLastTile) {
    // Every tile one flat colour: red = 4 x the tile's blue level.
    auto filter = phone::LookupTableFilter::fromImage(
        *lookupTable([](int, int, int b, uint8_t o[3]) { o[0] = static_cast<uint8_t>(b * 4); o[1] = 0; o[2] = 0; }));
    ASSERT_TRUE(filter);
    for (int b8 : {0, 2, 100, 130, 254, 255}) {
        const uint8_t in[4] = {10, 20, uint8_t(b8), 255};
        uint8_t out[4];
        filter->apply(in, out, 1, 1.0);
        EXPECT_NEAR(out[0], 4 * 63.0 * b8 / 255.0, 0.51) << b8;
    }
}

TEST(LookupTableFilterTest, OnlyA512SquareIsATable) {
    EXPECT_FALSE(phone::LookupTableFilter::fromImage(*phone::Image::withColor(phone::Color(1, 1, 1, 1), phone::Size(512, 511))));
    EXPECT_FALSE(phone::LookupTableFilter::fromImage(*phone::Image::withColor(phone::Color(1, 1, 1, 1), phone::Size(64, 64))));
    // A photo keeps its size, scale and opacity.
    auto photo = phone::Image::withColor(phone::Color(0.2, 0.4, 0.6, 1), phone::Size(30, 20), 2);
    auto out = identityFilter()->apply(*photo, 1.0);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->pixelWidth(), 60);
    EXPECT_EQ(out->pixelHeight(), 40);
    EXPECT_EQ(out->scale(), 2);
    EXPECT_NEAR(out->pixelColor(5, 5).blue, 0.6, 0.01);
}

}  // namespace
