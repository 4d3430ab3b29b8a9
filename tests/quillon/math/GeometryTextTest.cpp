/*
 * Feeds well-formed and broken text to the point, size and rectangle parsers, which answer bad
 * input with zero values instead of an error, so a caller cannot tell it from a real zero.
 */
#include <gtest/gtest.h>

#include "quillon/math/QLGeometryText.h"

using quillon::PointFromString;
using quillon::Rect;
using quillon::RectFromString;
using quillon::Size;
using quillon::SizeFromString;
using quillon::Vec2;

TEST(GeometryText, PairsParseAndMalformedPairsGiveZero) {
    struct Case { const char* text; Vec2 expected; };
    // Text around the first brace pair is ignored, but the pair must hold exactly two values:
    // "{1,2,3}" and "{1,}" give zero as a whole, not in part. A closing brace in front or a nested
    // pair spoils it too.
    const Case cases[] = {
        {"{1.5,2}", Vec2(1.5f, 2)},
        {" {3, 4} ", Vec2(3, 4)},
        {"pre{1,2}post", Vec2(1, 2)},
        {"{1,2}{3,4}", Vec2(1, 2)},
        {"{a,b}", Vec2(0, 0)},
        {"{0.987654321,1}", Vec2(0.9876543f, 1)},
        {"{1,2,3}", Vec2(0, 0)},
        {"{1,}", Vec2(0, 0)},
        {"{,2}", Vec2(0, 0)},
        {"{}", Vec2(0, 0)},
        {"1,2", Vec2(0, 0)},
        {"{1,2", Vec2(0, 0)},
        {"}{1,2}", Vec2(0, 0)},
        {"", Vec2(0, 0)},
        {"{{1,2}}", Vec2(0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PointFromString(c.text), c.expected) << '"' << c.text << '"';
    }
    const Size s = SizeFromString("{-3,5}");
    EXPECT_EQ(s.width, -3);
    EXPECT_EQ(s.height, 5);
    EXPECT_TRUE(SizeFromString("{3}").equals(Size::ZERO));
}

TEST(GeometryText, RectanglesParseAndMalformedOnesGiveZero) {
    struct Case { const char* text; Rect expected; };
    // One missing brace, comma or number makes the whole rectangle zero; the half that could be
    // read is not kept.
    const Case cases[] = {
        {"{{1,2},{3,4}}", Rect(1, 2, 3, 4)},
        {"{{0,0},{64,32}} trailing {text}", Rect(0, 0, 64, 32)},
        {"{{-1.5, 2}, {3.25,4}}", Rect(-1.5f, 2, 3.25f, 4)},
        {"{{1,2},{3,4}", Rect::ZERO},
        {"{{1,2}{3,4}}", Rect::ZERO},
        {"{{1,2},{3}}", Rect::ZERO},
        {"", Rect::ZERO},
        {"}}}{", Rect::ZERO},
        {"{1,2},{3,4}}", Rect::ZERO},
    };
    for (const Case& c : cases) {
        const Rect r = RectFromString(c.text);
        EXPECT_EQ(r.origin, c.expected.origin) << '"' << c.text << '"';
        EXPECT_EQ(r.size.width, c.expected.size.width) << '"' << c.text << '"';
        EXPECT_EQ(r.size.height, c.expected.size.height) << '"' << c.text << '"';
    }
}
