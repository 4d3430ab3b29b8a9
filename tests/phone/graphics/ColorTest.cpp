/*
 * Turns hex text into colours and colours back into text. Parsing is driven by a table in which a
 * missing colour means the text must be refused, and formatting is checked against exact strings,
 * including a round trip.
 */
#include "phone/graphics/Color.h"

#include <gtest/gtest.h>

using namespace phone;

TEST(Color, HexParsing) {
    const Color product = Color::fromRGB255(255, 223, 72);
    // An empty `want` marks text that must not parse.
    struct Case {
        const char* text;
        std::optional<Color> want;
    };
    const Case cases[] = {
        {"#ffdf48", product},
        {"ffdf48", product},
        {"#FFDF48", product},
        {"  #ffdf48\n", product},
        {"0xFFDF48", product},
        {"#FFDF4880", product.withAlpha(128 / 255.0)},
        {"000000", Color::black()},
        {"#FFF", std::nullopt},
        {"FFDF4", std::nullopt},
        {"#FFDF488", std::nullopt},
        {"#GGDF48", std::nullopt},
        {"#1G2233", std::nullopt},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"0X#FFDF48", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto got = Color::fromHex(c.text);
        // Ends the test on a mismatch, so `want` is known to hold a colour wherever `got` does.
        ASSERT_EQ(got.has_value(), c.want.has_value());
        if (got) {
            EXPECT_TRUE(got->isClose(*c.want, 1e-9));
        }
    }
}

TEST(Color, HexTextAndAlpha) {
    EXPECT_EQ(Color::fromRGB255(255, 223, 72).hexString(), "#ffdf48");
    // Alpha digits appear only when the colour is not opaque. 0.5 * 255 is 127.5, which rounds up
    // to 128, or 80 in hex.
    EXPECT_EQ(Color(0, 0, 0, 0.5).hexString(), "#00000080");
    EXPECT_EQ(Color::fromHex("#12345678")->hexString(), "#12345678");
    Color c = Color::black().withAlpha(0.5);
    EXPECT_EQ(c.alpha, 0.5);
    EXPECT_EQ(c.red, 0);
    EXPECT_EQ(Color::clear().alpha, 0);
}
