// Rendering view and layer trees to images, checked pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>

#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/GradientLayer.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/ShapeLayer.h"
#include "phone/ui/TextLayer.h"
#include "phone/ui/View.h"
#include "tests/phone/graphics/PixelAssertions.h"

using namespace phone;
using phone::test::inkPixels;
using phone::test::pixelIs;

namespace {

// Builds small trees of views or layers, renders them with snapshotImage or renderToImage, and
// compares single pixels, counts of inked pixels or whole pixel buffers with what the geometry
// predicts. The first argument of both calls is the scale, so a point is multiplied by it to find
// its pixel: at scale 2 the point (50, 50) is pixel (100, 100). An image keeps the state of its
// moment, so a test that changes the tree renders again before it checks. Text is judged by its
// ink or against another rendering, since exact glyph shapes depend on the font.
const Color kRed(1, 0, 0, 1), kGreen(0, 1, 0, 1), kBlue(0, 0, 1, 1), kWhite(1, 1, 1, 1), kClear(0, 0, 0, 0);

// The only thing a box draws is its background, so a pixel's colour tells which box it came from.
ViewPtr box(Rect frame, Color color) {
    auto v = std::make_shared<View>(frame);
    v->setBackgroundColor(color);
    return v;
}

}  // namespace

TEST(RenderViews, SmallScreenComesOutAsExpectedPixels) {
    auto screen = box(Rect(0, 0, 40, 30), kWhite);
    auto header = box(Rect(0, 0, 40, 10), kRed);
    auto veil = box(Rect(20, 10, 20, 20), kBlue);
    // Half blue over white gives 0.5 * (0, 0, 1) + 0.5 * (1, 1, 1) = (0.5, 0.5, 1).
    veil->setAlpha(0.5);
    auto hidden = box(Rect(0, 10, 10, 10), kGreen);
    hidden->setHidden(true);
    auto nested = box(Rect(5, 5, 10, 10), kGreen);  // inside the veil: fades with it
    screen->addSubview(header);
    screen->addSubview(veil);
    screen->addSubview(hidden);
    veil->addSubview(nested);

    ImagePtr img = screen->snapshotImage(1, true);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixelWidth(), 40);
    EXPECT_EQ(img->pixelHeight(), 30);
    EXPECT_TRUE(pixelIs(*img, 5, 5, kRed));
    EXPECT_TRUE(pixelIs(*img, 5, 15, kWhite)) << "hidden views are not drawn";
    EXPECT_TRUE(pixelIs(*img, 22, 12, Color(0.5, 0.5, 1, 1), 3)) << "half blue over white";
    // The veil and its child are merged first and faded once, as a group, so opaque green gives
    // (0.5, 1, 0.5). Fading each by itself would let the blue through: 0.5 * (0, 1, 0) + 0.5 *
    // (0.5, 0.5, 1) = (0.25, 0.75, 0.5). The child covers (25, 15) to (35, 25) on the screen, so
    // (30, 20) is its middle.
    EXPECT_TRUE(pixelIs(*img, 30, 20, Color(0.5, 1, 0.5, 1), 3)) << "the child fades with its parent";

    // Scrolling the bounds moves the content, not the view.
    screen->setBounds(Rect(0, 5, 40, 30));
    // Content row y now lands on image row y - 5: the red header's rows 0 to 9 go to -5 to 4, so
    // row 2 is still red and row 7 is white.
    img = screen->snapshotImage(1, true);
    EXPECT_TRUE(pixelIs(*img, 5, 2, kRed));
    EXPECT_TRUE(pixelIs(*img, 5, 7, kWhite));
}

TEST(RenderViews, RotatedAndScaledViewIsCompositedAtScaleTwo) {
    auto root = box(Rect(0, 0, 100, 100), kWhite);
    auto bar = box(Rect(40, 45, 20, 10), kGreen);
    // The transform works about the bar's centre, (50, 50). 20 by 10 doubles to 40 by 20 and turns
    // to 20 by 40, which at scale 2 covers pixels 80 to 120 across and 60 to 140 down. The scale
    // is the same both ways, so the order of the two steps does not change the shape.
    bar->setTransform(AffineTransform::scale(2, 2).concat(AffineTransform::rotation(M_PI / 2)));
    root->addSubview(bar);
    ImagePtr img = root->snapshotImage(2, false);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixelWidth(), 200);
    // Upright now: 20 points wide, 40 tall, around (50, 50).
    EXPECT_TRUE(pixelIs(*img, 100, 70, kGreen));
    EXPECT_TRUE(pixelIs(*img, 100, 130, kGreen));
    EXPECT_TRUE(pixelIs(*img, 70, 100, kWhite)) << "where the unturned bar would be";
    // Five pixels right of the turned bar's edge at 120, but well within the 60 to 140 that an
    // unturned one would cover.
    EXPECT_TRUE(pixelIs(*img, 125, 100, kWhite));
}

TEST(RenderViews, CornerMasksLeaveCornersTransparent) {
    auto card = box(Rect(0, 0, 40, 40), kRed);
    // Radius 12 is 24 pixels at scale 2, so the pixels one step in from each corner of the 80 by
    // 80 image lie outside the arcs.
    card->layer()->setCornerRadius(12);
    card->setClipsToBounds(true);
    card->addSubview(box(Rect(0, 0, 40, 40), kBlue));  // clipped by the rounded corners too
    ImagePtr img = card->snapshotImage(2, false);
    for (auto [x, y] : {std::pair{1, 1}, {78, 1}, {1, 78}, {78, 78}})
        EXPECT_TRUE(pixelIs(*img, x, y, kClear)) << x << "," << y;
    EXPECT_TRUE(pixelIs(*img, 40, 40, kBlue));
    EXPECT_TRUE(pixelIs(*img, 40, 1, kBlue)) << "edges between the corners stay";

    // Only the top corners rounded.
    card->layer()->setMaskedCorners(RectCornerTopLeft | RectCornerTopRight);
    // The bottom corners are square again while clipping stays on, so the child's blue reaches
    // pixels that were clear before.
    img = card->snapshotImage(2, false);
    EXPECT_TRUE(pixelIs(*img, 1, 1, kClear));
    EXPECT_TRUE(pixelIs(*img, 78, 1, kClear));
    EXPECT_TRUE(pixelIs(*img, 1, 78, kBlue));
    EXPECT_TRUE(pixelIs(*img, 78, 78, kBlue));

    // Without clipping the radius rounds only the background; the child keeps its corners.
    card->layer()->setMaskedCorners(RectCornerAll);
    card->setClipsToBounds(false);
    img = card->snapshotImage(2, false);
    EXPECT_TRUE(pixelIs(*img, 1, 1, kBlue));
}

TEST(RenderViews, BorderShadowAndOverflow) {
    auto root = box(Rect(0, 0, 60, 60), kWhite);
    auto framed = box(Rect(10, 10, 20, 20), kBlue);
    framed->layer()->setBorderWidth(2);
    framed->layer()->setBorderColor(kRed);
    framed->layer()->setShadowOpacity(1);
    // With radius 0 the shadow is a sharp copy of the box moved 6 down: it covers rows 16 to 35,
    // and rows 30 to 35 stick out below. Column 12 keeps clear of `overflow`, which starts at
    // column 25.
    framed->layer()->setShadowOffset(Size(0, 6));
    framed->layer()->setShadowRadius(0);
    framed->layer()->setShadowColor(Color::black());
    // The frame is in the coordinates of `framed`, so on the root it runs from (25, 25) to (45,
    // 45), and (40, 40) lies beyond the parent's edge at 30.
    auto overflow = box(Rect(15, 15, 20, 20), kGreen);  // sticks out of `framed`
    framed->addSubview(overflow);
    root->addSubview(framed);
    ImagePtr img = root->snapshotImage(1, true);
    EXPECT_TRUE(pixelIs(*img, 20, 10, kRed)) << "border on the edge";
    EXPECT_TRUE(pixelIs(*img, 13, 13, kBlue)) << "inside the border";
    EXPECT_TRUE(pixelIs(*img, 12, 33, Color::black())) << "shadow below";
    EXPECT_TRUE(pixelIs(*img, 40, 40, kGreen)) << "overflow shows without clipping";

    framed->setClipsToBounds(true);
    img = root->snapshotImage(1, true);
    EXPECT_TRUE(pixelIs(*img, 40, 40, kWhite)) << "overflow cut by clipping";
    // The last pixel inside the border, which takes 28 and 29: clipping cuts the child at the
    // parent's edge but does not remove it.
    EXPECT_TRUE(pixelIs(*img, 27, 27, kGreen));
    EXPECT_TRUE(pixelIs(*img, 12, 33, kWhite)) << "a clipping layer casts no shadow";
}

TEST(RenderViews, ChineseTextInALabelLeavesInk) {
    auto label = std::make_shared<Label>(Rect(0, 0, 120, 30));
    label->setText("抵达城市");
    label->setFont(Font::systemFont(20));
    label->setTextColor(Color::black());
    ImagePtr img = label->snapshotImage(2, false);
    ASSERT_TRUE(img);
    // No background is set, so whatever ink is counted was left by the glyphs.
    int ink = inkPixels(*img, 0, 0, img->pixelWidth(), img->pixelHeight());
    EXPECT_GT(ink, 300);
    // Centred vertically: the top rows stay empty.
    EXPECT_EQ(inkPixels(*img, 0, 0, img->pixelWidth(), 6), 0);
}

TEST(RenderViews, ALineTallerThanItsLabelIsCentredNotCutAtTheBottom) {
    // An 18-point label with an 18-point bold Chinese line: the line box is taller than the
    // label, so both edges lose the same, and the glyphs' lower halves stay on screen.
    auto label = std::make_shared<Label>(Rect(0, 0, 200, 18));
    label->setText("与你邂逅的第11天");
    label->setFont(Font::boldSystemFont(18));
    label->setTextColor(Color::black());
    ImagePtr img = label->snapshotImage(2, false);
    ASSERT_TRUE(img);
    const int w = img->pixelWidth(), h = img->pixelHeight();
    // The image has 36 rows, split at 18. A line cut at the bottom would leave little ink in the
    // lower half, so the counts must stay within a factor of two: with 400 above, 201 to 799
    // below.
    int upper = inkPixels(*img, 0, 0, w, h / 2), lower = inkPixels(*img, 0, h / 2, w, h);
    EXPECT_GT(upper, 200);
    EXPECT_GT(lower, upper / 2);
    EXPECT_LT(lower, upper * 2);
}

TEST(RenderViews, LayerKindsMaskAndPresentationValues) {
    auto root = std::make_shared<Layer>();
    root->setBounds(Rect(0, 0, 40, 40));
    root->setBackgroundColor(kWhite);

    auto gradient = std::make_shared<GradientLayer>();
    gradient->setFrame(Rect(0, 0, 40, 40));
    gradient->setColors({kRed, kBlue});
    auto circle = std::make_shared<ShapeLayer>();
    circle->setFrame(Rect(0, 0, 40, 40));
    circle->setPath(Path::ellipse(Rect(0, 0, 40, 40)));
    // The circle is not added as a sublayer: as a mask it only limits where the gradient shows.
    // Pixel (1, 1) is about 26 from the centre (20, 20), past the radius of 20.
    gradient->setMask(circle);
    root->addSublayer(gradient);

    auto line = std::make_shared<ShapeLayer>();
    line->setPath(Path::line(Point(0, 20), Point(40, 20)));
    line->setFillColor(kClear);
    line->setStrokeColor(kGreen);
    line->setLineWidth(4);
    // The stroke runs from left to right, so one half ends it at x = 20: (10, 20) is painted and
    // (30, 20) is not. Width 4 covers rows 18 to 21.
    line->setStrokeEnd(0.5);
    root->addSublayer(line);

    ImagePtr img = root->renderToImage(1, false);
    EXPECT_TRUE(pixelIs(*img, 1, 1, kWhite)) << "the mask cuts the gradient's corner";
    // The gradient runs downwards over 40 rows, so row 3 is 3 / 40, about 7 percent, of the way to
    // blue. The wide tolerance leaves room for where inside the row the colour is taken.
    EXPECT_TRUE(pixelIs(*img, 20, 3, Color(0.93, 0, 0.07, 1), 12)) << "red at the top";
    EXPECT_TRUE(pixelIs(*img, 20, 37, Color(0.07, 0, 0.93, 1), 12)) << "blue at the bottom";
    EXPECT_TRUE(pixelIs(*img, 10, 20, kGreen)) << "the first half of the line";
    EXPECT_FALSE(pixelIs(*img, 30, 20, kGreen)) << "stroke end at one half";

    // What animations show is drawn; the model stays.
    line->setPresentationValue("strokeEnd", 1.0);
    line->setPresentationValue("position", Point(0, -10));
    img = root->renderToImage(1, false);
    EXPECT_TRUE(pixelIs(*img, 30, 10, kGreen));
    EXPECT_FALSE(pixelIs(*img, 10, 20, kGreen));
    EXPECT_DOUBLE_EQ(line->strokeEnd(), 0.5);
    line->removeAllPresentationValues();
    img = root->renderToImage(1, false);
    EXPECT_TRUE(pixelIs(*img, 10, 20, kGreen));
}

TEST(RenderViews, ImageViewContentModes) {
    ImagePtr wide = Image::withColor(kRed, Size(20, 10));
    auto root = box(Rect(0, 0, 40, 40), kWhite);
    auto iv = std::make_shared<ImageView>(Rect(10, 10, 20, 20));
    iv->setImage(wide);
    root->addSubview(iv);
    struct Case {
        ContentMode mode;
        Point red, white;
    };
    // The 20 by 10 image sits in a view covering (10, 10) to (30, 30). Aspect fit keeps its size
    // in rows 15 to 25; aspect fill doubles it to 40 by 20 and spills over columns 0 to 40; top
    // uses rows 10 to 20 and bottom right rows 20 to 30. Each case pairs a pixel that must be
    // covered with one that must not.
    for (const Case& c : {Case{ContentMode::ScaleToFill, {12, 12}, {5, 5}},
                          Case{ContentMode::ScaleAspectFit, {20, 18}, {20, 12}},
                          Case{ContentMode::ScaleAspectFill, {5, 20}, {20, 5}},
                          Case{ContentMode::Top, {20, 12}, {20, 25}},
                          Case{ContentMode::BottomRight, {28, 28}, {20, 15}}}) {
        iv->setContentMode(c.mode);
        ImagePtr img = root->snapshotImage(1, true);
        EXPECT_TRUE(pixelIs(*img, int(c.red.x), int(c.red.y), kRed)) << int(c.mode);
        EXPECT_TRUE(pixelIs(*img, int(c.white.x), int(c.white.y), kWhite)) << int(c.mode);
    }
    iv->setClipsToBounds(true);  // aspect fill no longer spills
    iv->setContentMode(ContentMode::ScaleAspectFill);
    ImagePtr img = root->snapshotImage(1, true);
    EXPECT_TRUE(pixelIs(*img, 5, 20, kWhite));
}

TEST(RenderViews, CustomDrawingAndEmptyViews) {
    struct Dot : View {
        using View::View;
        // Counts the calls, to show that one snapshot draws the view once even after an explicit
        // setNeedsDisplay.
        int draws = 0;
        void draw(GraphicsContext& ctx, const Rect& rect) override {
            ++draws;
            ctx.setFillColor(Color(0, 0, 1, 1));
            ctx.fillEllipse(rect);
            ctx.fillRect(Rect(-50, -50, 10, 10));  // outside the bounds: clipped
        }
    };
    auto root = box(Rect(0, 0, 20, 20), kWhite);
    auto dot = std::make_shared<Dot>(Rect(5, 5, 10, 10));
    root->addSubview(dot);
    dot->setNeedsDisplay();
    EXPECT_TRUE(dot->needsDisplay());
    ImagePtr img = root->snapshotImage(1, true);
    EXPECT_TRUE(pixelIs(*img, 10, 10, kBlue));
    EXPECT_TRUE(pixelIs(*img, 5, 5, kWhite)) << "the disc's corner";
    EXPECT_EQ(dot->draws, 1);
    EXPECT_FALSE(dot->needsDisplay());

    View empty;
    // A view without a size gives a null image, so a caller that cannot rule this out has to test
    // the result, as Mirror::draw does further down.
    EXPECT_EQ(empty.snapshotImage(2), nullptr);
}

TEST(RenderViews, FadedParentKeepsItsChildsShadowAndTextLayersDraw) {
    auto root = box(Rect(0, 0, 60, 60), kWhite);
    auto faded = box(Rect(10, 10, 20, 20), kBlue);
    faded->setAlpha(0.5);
    auto child = box(Rect(0, 0, 20, 20), kBlue);
    child->layer()->setShadowOpacity(1);
    child->layer()->setShadowRadius(0);
    // The shadow lands on rows 30 to 49 of the root, while the faded parent ends at 30. The group
    // has to be composed over an area that takes in the shadow; a buffer the size of the parent
    // would lose it. Black at half strength over white gives (0.5, 0.5, 0.5).
    child->layer()->setShadowOffset(Size(0, 20));  // falls wholly outside the faded parent
    faded->addSubview(child);
    root->addSubview(faded);
    ImagePtr img = root->snapshotImage(1, true);
    EXPECT_TRUE(pixelIs(*img, 20, 40, Color(0.5, 0.5, 0.5, 1), 4)) << "half-faded black shadow";

    auto text = std::make_shared<TextLayer>();
    text->setFrame(Rect(0, 0, 80, 30));
    text->setString("中国");
    text->setFontSize(20);
    text->setForegroundColor(Color::black());
    // Two Chinese characters one em wide take 2 * 20 = 40 of the 80 points, so centred they span
    // 20 to 60. The empty strip from 0 to 15 leaves 5 points to spare.
    text->setAlignmentMode(TextLayerAlignment::Center);
    ImagePtr t = text->renderToImage(1, false);
    EXPECT_GT(inkPixels(*t, 20, 0, 60, 30), 40);
    EXPECT_EQ(inkPixels(*t, 0, 0, 15, 30), 0) << "centred: the left edge stays empty";
}

TEST(RenderViews, SuccessiveAndNestedSnapshotsStayIndependent) {
    auto red = box(Rect(0, 0, 10, 10), kRed);
    auto empty = std::make_shared<View>(Rect(0, 0, 10, 10));
    ImagePtr first = red->snapshotImage(2, false);
    // Same size and scale as the first and nothing to draw, so leftover pixels would show. `first`
    // is read only after this, which also proves that the second drawing left it alone.
    ImagePtr second = empty->snapshotImage(2, false);
    EXPECT_TRUE(pixelIs(*first, 5, 5, kRed));
    EXPECT_TRUE(pixelIs(*second, 5, 5, kClear)) << "nothing left over from the previous picture";

    // A view that snapshots another one while it is itself being drawn.
    struct Mirror : View {
        ViewPtr source;
        using View::View;
        void draw(GraphicsContext& ctx, const Rect& rect) override {
            // The inner snapshot begins and ends while `ctx` is in use, so it must leave the outer
            // drawing as it found it, or the drawImage after it would go astray.
            if (ImagePtr img = source->snapshotImage(2, false)) ctx.drawImage(*img, rect);
        }
    };
    auto mirror = std::make_shared<Mirror>(Rect(0, 0, 10, 10));
    mirror->source = box(Rect(0, 0, 10, 10), kGreen);
    auto frame = box(Rect(0, 0, 10, 10), kBlue);
    frame->addSubview(mirror);
    ImagePtr img = frame->snapshotImage(2, false);
    EXPECT_TRUE(pixelIs(*img, 10, 10, kGreen));
}

// A label of several lines, or of any number, laid out a whole megabyte from a reply to measure
// and draw it (two seconds on the main thread). It lays out what its lines can show, and a label
// of any number of lines its first Label::kMaxLaidOutUnits: the pictures are those of a text just
// longer than what is shown, and the height measured is that of what is kept.
TEST(RenderViews, ALabelOfSeveralLinesWithAHugeTextDrawsAsItsShownPart) {
    // The count rises by two for the emoji, which takes two UTF-16 units, so 1900 gives 950 of
    // them. For the others each step adds the whole unit and counts one, so \"run \" comes out
    // four characters long per count.
    auto repeat = [](const std::string& unit, size_t units) {
        std::string s;
        for (size_t n = 0; n < units; n += unit == "😀" ? 2 : 1) s += unit;
        return s;
    };
    auto label = [](const std::string& text, int lines, LineBreakMode mode) {
        auto l = std::make_shared<Label>(Rect(0, 0, 150, 120));
        l->setFont(Font::systemFont(12));
        l->setTextColor(Color::black());
        l->setNumberOfLines(lines);
        l->setLineBreakMode(mode);
        l->setText(text);
        return l;
    };
    auto drawn = [&](const std::string& text, int lines, LineBreakMode mode) {
        auto l = label(text, lines, mode);
        // Two blank pictures would compare equal too; the width makes sure that there is text to
        // compare.
        EXPECT_GT(l->sizeThatFits(Size(150, 0)).width, 100);
        return l->snapshotImage(1, false)->rgbaPixels();
    };
    const LineBreakMode modes[] = {LineBreakMode::TruncatingTail, LineBreakMode::WordWrapping,
                                   LineBreakMode::CharWrapping, LineBreakMode::TruncatingMiddle};
    // Each text is one unit repeated, so its start and its end look the same at any length. That
    // lets a short text match the huge one even when the ellipsis is in the middle and the end of
    // the text shows.
    for (const std::string& unit : {std::string("run "), std::string("跑"), std::string("😀")}) {
        const std::string huge = repeat(unit, 1u << 20);
        for (LineBreakMode mode : modes) {
            SCOPED_TRACE(unit + " mode " + std::to_string(static_cast<int>(mode)));
            // At font size 12 a line of 150 points holds about 12 Chinese characters, so 1900
            // units overflow three lines by far and both texts are cut.
            EXPECT_EQ(drawn(huge, 3, mode), drawn(repeat(unit, 1900), 3, mode));
            EXPECT_EQ(drawn(huge, 0, mode), drawn(repeat(unit, Label::kMaxLaidOutUnits), 0, mode));
        }
        // Any number of lines measures as tall as what it keeps, not as the megabyte.
        EXPECT_EQ(label(huge, 0, LineBreakMode::WordWrapping)->sizeThatFits(Size(150, 0)),
                  label(repeat(unit, Label::kMaxLaidOutUnits), 0, LineBreakMode::WordWrapping)->sizeThatFits(Size(150, 0)));
    }
}

// A one-line label laid out its whole text, which costs the square of an unbroken run's
// length: a 100 KB name never finished drawing. It draws what it shows, ellipsis where it was.
TEST(RenderViews, AOneLineLabelWithAHugeTextDrawsAsItsShownPart) {
    auto drawn = [](const std::string& text, LineBreakMode mode, TextAlignment alignment) {
        auto label = std::make_shared<Label>(Rect(0, 0, 150, 24));
        label->setFont(Font::systemFont(14));
        label->setTextColor(Color::black());
        label->setLineBreakMode(mode);
        label->setTextAlignment(alignment);
        label->setText(text);
        Size fits = label->sizeThatFits(Size(150, 24));
        // The width measured exceeds the 150 points offered, so the long and the short text both
        // overflow, and the comparison is between two lines that had to be cut.
        EXPECT_GT(fits.width, 150);
        return label->snapshotImage(1, false)->rgbaPixels();
    };
    // Counts UTF-8 bytes and stops at the first whole unit that reaches the number: 200 gives 67
    // of the three-byte character, 201 bytes, and 50 of the four-byte emoji.
    auto repeat = [](const std::string& unit, size_t bytes) {
        std::string s;
        while (s.size() < bytes) s += unit;
        return s;
    };
    const std::string units[] = {"W", "跑", "a1", "😀"};
    const LineBreakMode modes[] = {LineBreakMode::TruncatingTail, LineBreakMode::TruncatingHead,
                                   LineBreakMode::Clipping, LineBreakMode::CharWrapping};
    for (const std::string& unit : units) {
        for (LineBreakMode mode : modes) {
            SCOPED_TRACE(unit + " mode " + std::to_string(static_cast<int>(mode)));
            // The short text overflows the line too, and is shorter than what the label keeps.
            EXPECT_EQ(drawn(repeat(unit, 100000), mode, TextAlignment::Natural),
                      drawn(repeat(unit, 200), mode, TextAlignment::Natural));
        }
        EXPECT_EQ(drawn(repeat(unit, 100000), LineBreakMode::TruncatingTail, TextAlignment::Center),
                  drawn(repeat(unit, 200), LineBreakMode::TruncatingTail, TextAlignment::Center));
    }
    // The label keeps the whole text; the part drawn keeps its attributes.
    auto label = std::make_shared<Label>(Rect(0, 0, 150, 24));
    AttributedString styled("ab" + repeat("跑", 3000));
    TextAttributes red;
    red.color = Color(1, 0, 0, 1);
    styled.addAttributes(red, TextRange{0, 1});
    label->setAttributedText(styled);
    // 3000 bytes make 1000 Chinese characters, and \"ab\" brings them to 1002: the length is not
    // in bytes, and the text given back is not shortened to the part drawn.
    EXPECT_EQ(label->displayedText().length(), 1002u);
    ImagePtr img = label->snapshotImage(1, false);
    int reddish = 0;
    for (int x = 0; x < img->pixelWidth(); ++x)
        for (int y = 0; y < img->pixelHeight(); ++y) {
            Color c = img->pixelColor(x, y);
            // Glyph edges are blended, so clearly red and mostly opaque pixels are counted instead
            // of an exact colour.
            if (c.alpha > 0.5 && c.red > 0.6 && c.green < 0.3) ++reddish;
        }
    EXPECT_GT(reddish, 5) << "the first letter keeps its colour";
}
