// Text sizes from outside: a TrueType font past the largest size drawn is cut to it, as the
// system font's text is, with one line; sizes no int holds reach neither path as an undefined
// conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TextTestSupport.h"
#include "quillon/2d/QLFontFreeType.h"
#include "quillon/2d/QLLabel.h"
#include "tests/quillon/base/LogTestSupport.h"

namespace quillon::testing {
namespace {

class TextSizeLimitsTest : public TextSceneTest {};

// One "W" at 20,000 points took seconds and 600 MB; it is drawn at 1,024 pixels, and so is an
// outline that wide. Sizes under a point, NaN among them, are drawn at one.
TEST_F(TextSizeLimitsTest, TrueTypeSizesPastTheLargestAreCut) {
    LogLines log;
    FontFreeType* huge = FontFreeType::create(kLatinFont, 20000, GlyphCollection::Dynamic, nullptr);
    ASSERT_NE(huge, nullptr);
    FontFreeType* outlined = FontFreeType::create(kLatinFont, 20, GlyphCollection::Dynamic, nullptr, false, 20000);
    ASSERT_NE(outlined, nullptr);
    EXPECT_EQ(outlined->getOutlineSize(), 1024);
    outlined->release();
    FontFreeType* largest = FontFreeType::create(kLatinFont, 1024, GlyphCollection::Dynamic, nullptr);
    ASSERT_NE(largest, nullptr);
    EXPECT_EQ(huge->getFontMaxHeight(), largest->getFontMaxHeight());
    EXPECT_LT(huge->getFontMaxHeight(), 2048);
    long w = 0, h = 0;
    Rect rect;
    int advance = 0;
    ASSERT_NE(huge->getGlyphBitmap(u'W', w, h, rect, advance), nullptr);
    EXPECT_LT(w, 2048);
    EXPECT_LT(h, 2048);
    EXPECT_TRUE(log.has("FontFreeType: " + kLatinFont + " at 20000 points is cut to 1024 pixels")) << log.text();
    EXPECT_TRUE(log.has("FontFreeType: the outline of 20000 is cut to 1024 pixels")) << log.text();
    huge->release();
    largest->release();

    for (float size : {std::numeric_limits<float>::quiet_NaN(), -5.0f, 0.0f}) {
        FontFreeType* tiny = FontFreeType::create(kLatinFont, size, GlyphCollection::Dynamic, nullptr);
        ASSERT_NE(tiny, nullptr) << size;
        EXPECT_LE(tiny->getFontMaxHeight(), 2) << size;
        tiny->release();
    }
}

// A label asked for sizes past any int, or NaN, draws (cut) without an undefined conversion on
// either path.
TEST_F(TextSizeLimitsTest, LabelSizesNoIntHoldsAreCut) {
    const float sizes[] = {3e9f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    for (float size : sizes) {
        LogLines log;
        Label* system = Label::createWithSystemFont("W", "", size);
        ASSERT_NE(system, nullptr) << size;
        Label* trueType = Label::createWithTTF("W", kLatinFont, size);
        ASSERT_NE(trueType, nullptr) << size;
        for (Label* label : {system, trueType}) {
            const Size content = label->getContentSize();
            EXPECT_LE(content.width, 8192) << size;
            EXPECT_LE(content.height, 8192) << size;
        }
        if (!std::isnan(size)) {
            EXPECT_TRUE(log.has("cut to")) << size << ": " << log.text();
        }
    }
}

}  // namespace
}  // namespace quillon::testing
