/*
 * Lays out attributed strings, reads back sizes, line counts, baselines and runs, and draws them
 * into small bitmaps whose pixels are then counted. Most expectations compare two layouts with
 * each other, such as narrow with wide or kerned with plain, so they depend little on the exact
 * metrics of the installed fonts. Text is built by one helper, and ink is found by alpha
 * thresholds in pixel coordinates, which equal points only at scale 1. Ranges are given in UTF-16
 * units.
 */
#include "phone/graphics/AttributedString.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "phone/graphics/GraphicsContext.h"
#include "tests/phone/graphics/PixelAssertions.h"

using namespace phone;
using phone::test::inkPixels;

namespace {

// Gives the whole string one system font and one paragraph style, so a test that needs mixed
// attributes adds them to a range afterwards.
AttributedString text(const std::string& s, double size = 17, ParagraphStyle ps = {}) {
    TextAttributes a;
    a.font = Font::systemFont(size);
    a.paragraphStyle = ps;
    return AttributedString(s, a);
}

const std::string kLong =
    "The quick brown fox jumps over the lazy dog while the cat watches from a warm windowsill.";

// Leftmost and rightmost columns holding ink, -1 when none.
std::pair<int, int> inkColumns(const Image& img) {
    // Columns are scanned from left to right, so the first inked one fixes lo while hi is
    // overwritten until the last.
    int lo = -1, hi = -1;
    for (int x = 0; x < img.pixelWidth(); ++x)
        for (int y = 0; y < img.pixelHeight(); ++y)
            if (img.pixelColor(x, y).alpha > 0.3) {
                if (lo < 0) lo = x;
                hi = x;
                // One inked pixel settles the column, so the rest of it need not be read.
                break;
            }
    return {lo, hi};
}

}  // namespace

TEST(Text, OneLineWidthGrowsWithTextAndFontSize) {
    double previous = 0;
    // Each string extends the one before it, so the width must grow strictly, while the height
    // stays that of a single line.
    for (const char* s : {"a", "ab", "abc", "abcd", "abcd efgh"}) {
        Size sz = text(s).size();
        EXPECT_GT(sz.width, previous) << s;
        previous = sz.width;
        EXPECT_NEAR(sz.height, Font::systemFont(17).lineHeight(), 0.5);
    }
    // Doubling the size should about double the width; the factor 1.8 leaves room for advances
    // that do not scale exactly.
    EXPECT_GT(text("abc", 30).size().width, text("abc", 15).size().width * 1.8);
    TextAttributes bold;
    bold.font = Font::boldSystemFont(17);
    EXPECT_GT(AttributedString("Running", bold).size().width, text("Running").size().width);
    // Empty text measures zero in both directions and does not keep the height of an empty line.
    EXPECT_EQ(text("").size(), Size());
    EXPECT_EQ(Size(10.2, 3.0).ceiled(), Size(11, 3));
}

TEST(Text, WrappedHeightGrowsAsWidthShrinksAndStaysInside) {
    double previousHeight = 0;
    int previousLines = 0;
    // The widths must run from wide to narrow, because each pass compares its height and line
    // count with those of the pass before. After the loop previousLines holds the count at 80
    // points.
    for (double width : {1000.0, 300.0, 150.0, 80.0}) {
        AttributedString s = text(kLong);
        Size sz = s.boundingSize(Size(width, 1e9));
        int lines = s.lineCount(Size(width, 1e9));
        EXPECT_LE(sz.width, width + 0.01) << width;
        EXPECT_GE(sz.height, previousHeight) << width;
        EXPECT_GE(lines, previousLines) << width;
        previousHeight = sz.height;
        previousLines = lines;
    }
    EXPECT_GE(previousLines, 4);
    EXPECT_EQ(text(kLong).lineCount(Size(1000, 1e9)), 1);
}

TEST(Text, LimitsByHeightAndLineCountAndTruncates) {
    ParagraphStyle tail;
    tail.lineBreakMode = LineBreakMode::TruncatingTail;
    AttributedString s = text(kLong, 17, tail);
    EXPECT_EQ(s.lineCount(Size(100, 1e9), 2), 2);
    double line = s.boundingSize(Size(100, 1e9), 1).height;
    // Room for two and a half lines holds two whole ones: the half line is dropped, so the height
    // equals that of an explicit limit of two.
    EXPECT_NEAR(s.boundingSize(Size(100, line * 2.5)).height, s.boundingSize(Size(100, 1e9), 2).height, 0.01);
    // Truncated to one line, the text fits the width.
    Size one = s.boundingSize(Size(100, 1e9), 1);
    EXPECT_LE(one.width, 100.01);
    // The lower bound matters as much as the upper one: a result cut down to almost nothing would
    // also fit into 100 points.
    EXPECT_GT(one.width, 50);
    // A height smaller than a line still keeps one line.
    EXPECT_EQ(s.lineCount(Size(100, 3)), 1);
    // Every truncating mode fits its last line into the width; clipping just drops lines.
    for (LineBreakMode mode : {LineBreakMode::TruncatingHead, LineBreakMode::TruncatingMiddle,
                               LineBreakMode::TruncatingTail, LineBreakMode::Clipping}) {
        ParagraphStyle ps;
        ps.lineBreakMode = mode;
        AttributedString t = text(kLong, 17, ps);
        EXPECT_EQ(t.lineCount(Size(100, 1e9), 2), 2) << int(mode);
        EXPECT_LE(t.boundingSize(Size(100, 1e9), 2).width, 100.01) << int(mode);
    }
}

TEST(Text, CharacterWrappingFillsLinesAtLeastAsWellAsWordWrapping) {
    ParagraphStyle chars;
    chars.lineBreakMode = LineBreakMode::CharWrapping;
    std::string t = "aaaa bbbbbbbbbbbb cccccccccccc dddd";
    int words = text(t).lineCount(Size(90, 1e9));
    int wrapped = text(t, 17, chars).lineCount(Size(90, 1e9));
    EXPECT_LE(wrapped, words);
    EXPECT_GE(wrapped, 2);
    // Breaking inside a word adds no hyphen: ten x's fit a line ten and a half x's wide.
    double x = text("xxxxxxxxxx", 17, chars).size().width / 10;
    // The width comes from ten measured x's, so 30 letters need 30 / 10 = 3 lines. The spare half
    // x absorbs rounding but cannot hold an eleventh letter.
    EXPECT_EQ(text(std::string(30, 'x'), 17, chars).lineCount(Size(x * 10.5, 1e9)), 3);
}

TEST(Text, LineSpacingAddsBetweenLinesAndKerningWidens) {
    ParagraphStyle spaced;
    spaced.lineSpacing = 10;
    Size plain = text("one\ntwo").boundingSize();
    Size wide = text("one\ntwo", 17, spaced).boundingSize();
    // Two lines have one gap between them, so the spacing counts once. The single line below has
    // no gap and must keep its height.
    EXPECT_NEAR(wide.height - plain.height, 10, 0.01);
    EXPECT_NEAR(text("one").boundingSize().height, text("one", 17, spaced).boundingSize().height, 0.01);

    AttributedString kerned = text("abcdefgh");
    TextAttributes k;
    k.kern = 1.5;
    kerned.addAttributes(k);
    double extra = kerned.size().width - text("abcdefgh").size().width;
    // Eight letters have seven gaps, and the layout may or may not also widen after the last
    // letter. That allows 10.5 or 12 points, and with the half point of slack the accepted range
    // is 10 to 12.5.
    EXPECT_GT(extra, 7 * 1.5 - 0.5);
    EXPECT_LT(extra, 8 * 1.5 + 0.5);
}

TEST(Text, ChineseGlyphsLeaveInk) {
    AttributedString s = text("中国抵达城市", 20);
    Size sz = s.size();
    EXPECT_GT(sz.width, 6 * 20 * 0.8);  // each Han character is about one em wide
    EXPECT_LT(sz.width, 6 * 20 * 1.2);
    // Two pixels per point: the bitmap is 320 by 80 pixels, which is why the cell edges below are
    // multiplied by 2.
    GraphicsContext ctx(Size(160, 40), 2.0);
    ctx.drawText(s, Point(4, 4));
    auto img = ctx.makeImage();
    int ink = inkPixels(*img, 0, 0, img->pixelWidth(), img->pixelHeight());
    EXPECT_GT(ink, 1500);
    // Each character's cell has ink of its own (no missing-glyph gaps).
    for (int i = 0; i < 6; ++i) {
        // The 4 is the x at which the text was drawn. If the text were 120 points wide, the cell
        // for i = 1 would span points 24 to 44, that is pixels 48 to 88.
        int x0 = int((4 + i * sz.width / 6) * 2), x1 = int((4 + (i + 1) * sz.width / 6) * 2);
        EXPECT_GT(inkPixels(*img, x0, 0, x1, img->pixelHeight()), 100) << i;
    }
}

// Chinese in the system font is drawn in its fallback face, which stands taller than the Latin
// one: a line holding it has its baseline lower.
TEST(Text, BaselineIsSetByTheTallestFaceOfTheLine) {
    const double latin = text("GO", 20).baseline(), han = text("按钮", 20).baseline();
    EXPECT_NEAR(latin, Font::systemFont(20).ascender(), 0.5);
    EXPECT_GT(han, latin + 1);
    // One Han face in the line is enough to lower the baseline for the Latin letters too, and to
    // exactly the same place as in a line of Han alone.
    EXPECT_DOUBLE_EQ(text("GO按钮", 20).baseline(), han);
    EXPECT_LE(han, text("按钮", 20).size().height);
    EXPECT_EQ(text("").baseline(), 0);
}

TEST(Text, RangeColoursAndAlignment) {
    AttributedString s = text("AAAA BBBB", 20);
    TextAttributes red;
    red.color = Color(1, 0, 0, 1);
    // The range is location 5 and length 4, which covers "BBBB" and leaves the space in the
    // default colour.
    s.addAttributes(red, {5, 4});
    GraphicsContext ctx(Size(200, 30));
    ctx.drawText(s, Point(0, 0));
    auto img = ctx.makeImage();
    // Measured with the trailing space, so this is the x where the first B starts. At the
    // context's default scale it can be compared directly with pixel columns.
    double half = text("AAAA ", 20).size().width;
    int redLeft = 0, redRight = 0, blackRight = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x) {
            Color c = img->pixelColor(x, y);
            // Only nearly opaque pixels are judged, so that the faint edges of glyphs are not
            // counted as either colour.
            if (c.alpha < 0.8) continue;
            bool isRed = c.red > 0.8 && c.green < 0.2;
            if (x < half && isRed) ++redLeft;
            if (x >= half && isRed) ++redRight;
            if (x >= half && c.red < 0.2) ++blackRight;
        }
    EXPECT_EQ(redLeft, 0);
    EXPECT_GT(redRight, 50);
    EXPECT_EQ(blackRight, 0);

    for (TextAlignment a : {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right}) {
        ParagraphStyle ps;
        ps.alignment = a;
        GraphicsContext c(Size(200, 30));
        c.drawText(text("Hi", 17, ps), Rect(0, 0, 200, 30));
        auto [lo, hi] = inkColumns(*c.makeImage());
        // A blank image gives lo = -1, which would pass the Left check below, so the test has to
        // stop here.
        ASSERT_GE(lo, 0);
        if (a == TextAlignment::Left) {
            EXPECT_LT(lo, 10);
        } else if (a == TextAlignment::Center) {
            EXPECT_NEAR((lo + hi) / 2.0, 100, 4);
        } else {
            EXPECT_GT(hi, 189);
        }
    }
}

// The rect has room for two lines and one point more. A third line must be left out altogether,
// not drawn in part or past the lower edge; the row at the boundary is skipped because line
// heights may be fractional.
TEST(Text, DrawnLinesStayWithinTheRectHeight) {
    GraphicsContext ctx(Size(100, 200));
    double line = text("x").size().height;
    ctx.drawText(text(kLong), Rect(0, 0, 100, line * 2 + 1));
    auto img = ctx.makeImage();
    EXPECT_GT(inkPixels(*img, 0, 0, 100, int(line * 2)), 100);
    EXPECT_EQ(inkPixels(*img, 0, int(line * 2 + 2), 100, 200), 0);
}

TEST(Text, RangesCountUtf16Units) {
    // "Get能量12点!": the number starts at unit 5, as the app's ranges count.
    AttributedString s = text("Get能量12点!", 12);
    EXPECT_EQ(s.length(), 9u);
    TextAttributes big;
    big.font = Font::systemFont(15);
    s.addAttributes(big, {5, 2});
    auto runs = s.runs();
    // Adding attributes to the middle splits the one run into three: units 0 to 4, 5 to 6 and 7 to
    // 8. The outer two keep size 12.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].range.location, 5u);
    EXPECT_EQ(runs[1].range.length, 2u);
    EXPECT_EQ(runs[1].attributes.font->pointSize(), 15);
    EXPECT_EQ(runs[2].attributes.font->pointSize(), 12);
    EXPECT_EQ(AttributedString("a😀b").length(), 4u);  // the emoji is a surrogate pair
    s.addAttributes(big, {100, 3});  // past the end: ignored
    EXPECT_EQ(s.runs().size(), 3u);
}

// A substring takes the code points its range touches: a surrogate pair it cuts comes whole, and
// the attributes keep their places.
TEST(Text, ASubstringTakesWholeCodePointsWithTheirAttributes) {
    AttributedString s = text("a😀b能c", 12);  // units: a 0, 😀 1-2, b 3, 能 4, c 5
    TextAttributes big;
    big.font = Font::systemFont(15);
    s.addAttributes(big, {3, 2});
    // The length is counted in UTF-16 units after the range has been widened, so it can exceed the
    // length asked for.
    struct Case {
        TextRange range;
        const char* text;
        size_t length;
    } cases[] = {
        {{0, 2}, "a😀", 3}, {{2, 2}, "😀b", 3}, {{3, 3}, "b能c", 3}, {{0, 6}, "a😀b能c", 6}, {{6, 2}, "", 0}, {{1, 0}, "", 0},
    };
    for (const auto& c : cases) {
        // The range {2, 2} starts on the second half of the emoji, so its start moves back to unit
        // 1 and the result has 3 units. Ranges that are empty or start at the end of the string
        // touch no code point and give an empty string.
        const AttributedString sub = s.substring(c.range);
        EXPECT_EQ(sub.string(), c.text) << c.range.location << "+" << c.range.length;
        EXPECT_EQ(sub.length(), c.length) << c.text;
    }
    // Units 2 to 4 are asked for and 1 to 4 are taken. The big font sat on units 3 and 4, and
    // counted from the new start it sits on 2 and 3.
    const auto runs = s.substring({2, 3}).runs();  // "😀b能": the big font from unit 2
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].range.length, 2u);
    EXPECT_EQ(runs[1].range.location, 2u);
    EXPECT_EQ(runs[1].range.length, 2u);
    EXPECT_EQ(runs[1].attributes.font->pointSize(), 15);
}

TEST(Font, NamedFontsMapToInstalledFamilies) {
    struct Case {
        const char* name;
        int weight;
        bool condensed;
    };
    const Case cases[] = {
        {"DINCondensedC", 700, true},   {"DINCondensed-Bold", 700, true}, {"HelveticaNeue", 400, false},
        {"HelveticaNeue-Light", 200, false}, {"Helvetica-Bold", 700, false}, {"PingFangSC-Regular", 400, false},
        {"PingFangSC-Medium", 500, false},   {"Thonburi", 400, false},
    };
    for (const Case& c : cases) {
        auto f = Font::named(c.name, 20);
        ASSERT_TRUE(f) << c.name;
        EXPECT_EQ(f->weight(), c.weight) << c.name;
        EXPECT_EQ(f->isCondensed(), c.condensed) << c.name;
        // The font reports the name it was asked for, whichever installed family serves it.
        EXPECT_EQ(f->name(), c.name);
        EXPECT_EQ(f->pointSize(), 20);
    }
    // An unknown name gives no font instead of a silent substitute, so callers have to test the
    // result before using it.
    EXPECT_FALSE(Font::named("NoSuchFont-Bold", 12));
    EXPECT_TRUE(Font::named("DejaVu Sans", 12));
    // Condensed really is narrower.
    TextAttributes din, plain;
    din.font = Font::named("DINCondensedC", 30);
    plain.font = Font::boldSystemFont(30);
    EXPECT_LT(AttributedString("12.34km", din).size().width, AttributedString("12.34km", plain).size().width);
}

TEST(Font, MetricsScaleWithSize) {
    Font f = Font::systemFont(10), g = f.withSize(20);
    EXPECT_GT(f.ascender(), 0);
    EXPECT_LT(f.descender(), 0);
    // The descender is negative, so subtracting it adds the depth below the baseline to the height
    // above it.
    EXPECT_NEAR(f.lineHeight(), f.ascender() - f.descender(), 1e-9);
    EXPECT_NEAR(g.lineHeight(), 2 * f.lineHeight(), 0.05);
    EXPECT_NEAR(f.lineHeight(), 10 * 1.16, 1.0);
}

TEST(Text, StrokeWidthOutlinesOrFillsAndOutlines) {
    // Draws one bold letter with the given stroke width, or with the attribute left unset for
    // nullopt, and returns the ink count together with the image so that the colour can be checked
    // later.
    auto inkFor = [](std::optional<double> width) {
        TextAttributes a;
        a.font = Font::boldSystemFont(60);
        a.strokeColor = Color(0, 0, 1, 1);
        if (width) a.strokeWidth = *width;
        GraphicsContext ctx(Size(80, 80));
        ctx.drawText(AttributedString("O", a), Point(5, 0));
        auto img = ctx.makeImage();
        return std::make_pair(inkPixels(*img, 0, 0, 80, 80), img);
    };
    auto [filled, filledImg] = inkFor(std::nullopt);
    auto [outlined, outlinedImg] = inkFor(3.0);   // positive: outline only
    auto [both, bothImg] = inkFor(-3.0);          // negative: fill and outline
    // An outline leaves the inside of the letter's strokes empty and so inks fewer pixels than a
    // fill. Fill and outline together cover at least what the fill covers.
    EXPECT_LT(outlined, filled);
    EXPECT_GT(outlined, 100);
    EXPECT_GE(both, filled);
    // The outline is drawn in the stroke colour.
    bool blue = false;
    for (int y = 0; y < 80 && !blue; ++y)
        for (int x = 0; x < 80 && !blue; ++x) {
            Color c = outlinedImg->pixelColor(x, y);
            blue = c.alpha > 0.9 && c.blue > 0.9 && c.red < 0.1;
        }
    EXPECT_TRUE(blue);
}

TEST(Text, ContextAlphaAppliesToTextAsAWhole) {
    TextAttributes a;
    a.font = Font::boldSystemFont(40);
    a.color = Color(0, 0.5, 0, 1);
    GraphicsContext ctx(Size(60, 60));
    ctx.setAlpha(0.5);
    ctx.drawText(AttributedString("IH", a), Point(2, 2));
    auto img = ctx.makeImage();
    double maxAlpha = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) maxAlpha = std::max(maxAlpha, img->pixelColor(x, y).alpha);
    // The maximum shows whether the alpha was applied once: a pixel painted twice at half strength
    // would reach 0.5 + 0.5 × 0.5 = 0.75.
    EXPECT_NEAR(maxAlpha, 0.5, 0.02);
}

TEST(Text, MeasuringOnSeveralThreadsAgrees) {
    // The reference is measured before any thread starts, so each result is compared with a layout
    // made without concurrency.
    const Size want = text(kLong).boundingSize(Size(120, 1e9));
    std::vector<std::thread> threads;
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                Size got = text(kLong).boundingSize(Size(120, 1e9));
                if (std::fabs(got.width - want.width) > 1e-6 || std::fabs(got.height - want.height) > 1e-6)
                    ++mismatches;
            }
        });
    // The threads hold references to want and mismatches, so they must be joined before the count
    // is read and before these locals go away.
    for (auto& th : threads) th.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST(Text, UnderlineDrawsBelowTheBaseline) {
    auto inkBelowBaseline = [](bool underline) {
        TextAttributes a;
        a.font = Font::systemFont(20);
        if (underline) {
            a.underline = UnderlineStyle::Single;
            a.underlineColor = Color(1, 0, 0, 1);
        }
        GraphicsContext ctx(Size(60, 40));
        ctx.drawText(AttributedString("ace", a), Point(0, 0));
        auto img = ctx.makeImage();
        // The text is drawn at y = 0, so its baseline lies one ascender below the top. Rounding
        // down and then starting one row lower keeps the row that holds the baseline out of the
        // count.
        int baseline = int(std::floor(Font::systemFont(20).ascender()));
        return inkPixels(*img, 0, baseline + 1, 60, 40);
    };
    // "ace" has no descenders: only anti-aliasing reaches below the baseline without a line.
    int plain = inkBelowBaseline(false), underlined = inkBelowBaseline(true);
    EXPECT_LT(plain, 10);
    EXPECT_GT(underlined, plain + 20);
}

TEST(Text, ATextDrawnAgainAtAnotherScaleOrColourDrawsAsIfNew) {
    // Labels are drawn again every frame from kept layouts: a layout kept from a drawing at one
    // scale must not leak into a drawing at another, nor one colour into another.
    auto draw = [](double scale, Color colour) {
        TextAttributes a;
        a.font = Font::systemFont(15);
        a.color = colour;
        GraphicsContext ctx(Size(120, 24), scale);
        ctx.drawText(AttributedString("Running 跑友 42", a), Rect(0, 0, 120, 24), 1);
        return ctx.makeImage();
    };
    // Compares exactly, without a tolerance, since a repeated drawing should give the very same
    // pixels.
    auto same = [](const Image& a, const Image& b) {
        if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
        for (int y = 0; y < a.pixelHeight(); ++y)
            for (int x = 0; x < a.pixelWidth(); ++x)
                if (a.pixelColor(x, y) != b.pixelColor(x, y)) return false;
        return true;
    };
    const Color blue(0, 0, 1, 1), red(1, 0, 0, 1);
    auto first = draw(2, blue);
    // The order matters: the drawing at scale 1 comes between two equal ones at scale 2, so a
    // layout it left behind would show up as a difference between first and again.
    auto small = draw(1, blue);
    auto again = draw(2, blue);
    EXPECT_EQ(small->pixelWidth(), 120);
    EXPECT_GT(inkPixels(*small, 0, 0, 120, 24), 50);
    EXPECT_TRUE(same(*first, *again));
    // The other colour's ink is red, not the kept blue.
    auto other = draw(2, red);
    double redInk = 0, blueInk = 0;
    for (int y = 0; y < other->pixelHeight(); ++y)
        for (int x = 0; x < other->pixelWidth(); ++x) {
            // Weighting by alpha keeps the colour stored in transparent pixels out of the sums,
            // which lets the blue sum be compared with exactly 0.
            redInk += other->pixelColor(x, y).red * other->pixelColor(x, y).alpha;
            blueInk += other->pixelColor(x, y).blue * other->pixelColor(x, y).alpha;
        }
    EXPECT_GT(redInk, 50);
    EXPECT_EQ(blueInk, 0);
}

// Breaking a run without a break opportunity, the layout measured the whole rest of the run for
// every line: 20,000 letters took seconds and 100,000 minutes. Lines are as full as before.
TEST(Text, ALongUnbrokenRunWrapsIntoFullLines) {
    auto repeat = [](const std::string& unit, size_t times) {
        std::string s;
        for (size_t i = 0; i < times; ++i) s += unit;
        return s;
    };
    // How many units a line of 300 points holds.
    auto perLine = [&](const std::string& unit) {
        // Grows an unwrapped string one unit at a time until the next unit would pass 300 points,
        // so the expected line count comes from measured widths and not from a fixed number.
        size_t k = 1;
        while (text(repeat(unit, k + 1)).size().width <= 300) ++k;
        return k;
    };
    // A unit can be several bytes long and is counted as one, so the expected count also requires
    // that no unit is split between lines.
    struct Case {
        std::string unit;
        size_t times;
    } cases[] = {{"W", 100000}, {"W", 700}, {"e\xCC\x81", 3000}, {"7", 5000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit + " x" + std::to_string(c.times));
        const size_t k = perLine(c.unit);
        const int lines = text(repeat(c.unit, c.times)).lineCount(Size(300, 1e9));
        // Division rounded up: if a line held 18 units, 700 units would need (700 + 17) / 18 = 39
        // lines, the last one partly filled. Any line broken too early could push the count above
        // this.
        EXPECT_EQ(lines, int((c.times + k - 1) / k));
    }
}
