/*
 * Draws small scenes into bitmap contexts and reads single pixels back from the resulting image.
 * Drawing calls take points while the pixel checks take device pixels, so at scale 2 the
 * coordinates in the checks are twice those in the calls. Most tests follow one path: set state,
 * draw, make the image, then probe just inside and just outside the expected shape. State such as
 * colour, clip, alpha and blend mode persists between calls, so the order of the calls is part of
 * what is tested.
 */
#include "phone/graphics/GraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

#include "phone/foundation/Error.h"
#include "tests/phone/graphics/PixelAssertions.h"

using namespace phone;
using phone::test::inkPixels;
using phone::test::pixelIs;

namespace {
const Color kRed(1, 0, 0, 1);
const Color kBlue(0, 0, 1, 1);
const Color kClear = Color::clear();
}  // namespace

TEST(GraphicsContext, FilledRectCoversPointsTimesScalePixels) {
    GraphicsContext ctx(Size(10, 8), 2.0);
    EXPECT_EQ(ctx.pixelWidth(), 20);
    EXPECT_EQ(ctx.pixelHeight(), 16);
    ctx.setFillColor(kRed);
    ctx.fillRect(Rect(2, 2, 3, 4));  // pixels 4..9 x 4..11
    auto img = ctx.makeImage();
    // The image reports its size in points, as the context was given it, not in pixels.
    EXPECT_EQ(img->size(), Size(10, 8));
    EXPECT_EQ(img->scale(), 2.0);
    EXPECT_TRUE(pixelIs(*img, 4, 4, kRed));
    EXPECT_TRUE(pixelIs(*img, 9, 11, kRed));
    EXPECT_TRUE(pixelIs(*img, 3, 4, kClear));
    // Point 5 is pixel 10 and point 6 is pixel 12, and the far edges are outside. These probes
    // would catch a fill that is one pixel too large.
    EXPECT_TRUE(pixelIs(*img, 10, 4, kClear));
    EXPECT_TRUE(pixelIs(*img, 4, 12, kClear));
}

TEST(GraphicsContext, EmptySizeIsRefused) {
    // The constructor throws for a size it can't use, while create() reports the same problem with
    // null.
    EXPECT_THROW(GraphicsContext(Size(0, 10)), Exception);
    EXPECT_EQ(GraphicsContext::create(Size(10, -1)), nullptr);
    EXPECT_NE(GraphicsContext::create(Size(0.5, 0.5)), nullptr);  // rounds up to one pixel
    // An oversized bitmap is refused in the same way as an empty one.
    EXPECT_EQ(GraphicsContext::create(Size(100000, 10)), nullptr);

    auto px = GraphicsContext::createWithPixels(100, 50, 3.0);
    ASSERT_TRUE(px);
    EXPECT_EQ(px->pixelWidth(), 100);
    EXPECT_EQ(px->pixelHeight(), 50);
    // With the pixel count given, the size in points follows from it and need not be whole: 100 /
    // 3 is 33.33.
    EXPECT_NEAR(px->size().width, 100 / 3.0, 1e-12);
    EXPECT_EQ(GraphicsContext::createWithPixels(0, 5), nullptr);
}

TEST(GraphicsContext, OpaqueContextStartsBlackAndGivesOpaqueImage) {
    GraphicsContext ctx(Size(4, 4), 1.0, true);
    // Half-transparent white over the black start gives mid grey at full alpha, so blending can't
    // make an opaque context see-through.
    ctx.setFillColor(Color(1, 1, 1, 0.5));
    ctx.fillRect(Rect(0, 0, 2, 4));
    auto img = ctx.makeImage();
    EXPECT_TRUE(img->isOpaque());
    EXPECT_TRUE(pixelIs(*img, 3, 0, Color::black()));
    EXPECT_TRUE(pixelIs(*img, 0, 0, Color(0.5, 0.5, 0.5, 1)));
}

TEST(GraphicsContext, ATakenImageIsTheSnapshotAndLaterDrawingLeavesItAlone) {
    for (bool opaque : {true, false}) {
        SCOPED_TRACE(opaque ? "opaque" : "transparent");
        GraphicsContext ctx(Size(6, 5), 2.0, opaque);
        // A half-transparent ellipse has soft edges, so the comparison covers partial alpha as
        // well as solid areas.
        ctx.setFillColor(Color(0.2, 0.6, 1, 0.5));
        ctx.fillEllipse(Rect(0.5, 0.5, 4, 3.5));
        // The copy has to be made before takeImage(), as it is the reference for what the context
        // held at that moment.
        auto copy = ctx.makeImage();
        auto taken = ctx.takeImage();
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->size(), copy->size());
        EXPECT_EQ(taken->scale(), 2.0);
        EXPECT_EQ(taken->isOpaque(), opaque);
        ctx.setFillColor(kRed);
        // Covers the whole bitmap, so if the taken image still shared the context's memory, its
        // pixels would turn red.
        ctx.fillRect(Rect(0, 0, 6, 5));
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 12; ++x) {
                const Color a = copy->pixelColor(x, y), b = taken->pixelColor(x, y);
                // Compared exactly and not with a tolerance, because both images come from the
                // same drawing and no rounding may creep in between.
                ASSERT_TRUE(a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha) << x << "," << y;
            }
        }
        if (opaque) {
            // The last pixel of 12 x 10 lies outside the ellipse, so it shows the untouched
            // background.
            EXPECT_TRUE(pixelIs(*taken, 11, 9, Color::black()));
        }
    }
}

// Walks through three frames: the first stays held while the second is drawn, then the second is
// given up so the third can use its memory. Each new frame must start empty, whichever memory it
// gets.
TEST(GraphicsContext, AFrameDrawnOverTheLastStartsCleanAndSparesAnImageStillHeld) {
    for (bool opaque : {true, false}) {
        SCOPED_TRACE(opaque ? "opaque" : "transparent");
        const Color empty = opaque ? Color::black() : kClear;
        GraphicsContext first(Size(4, 3), 2.0, opaque);
        first.setFillColor(kRed);
        first.fillRect(Rect(0, 0, 4, 3));
        std::shared_ptr<Image> last = first.takeImage();
        // A second owner means the memory can't be drawn over, so the next context has to leave
        // this image intact.
        std::shared_ptr<Image> held = last;  // someone keeps the first frame
        auto second = GraphicsContext::reusing(std::move(last), Size(4, 3), 2.0, opaque);
        ASSERT_TRUE(second);
        second->setFillColor(kBlue);
        second->fillRect(Rect(0, 0, 1, 1));
        last = second->takeImage();
        EXPECT_TRUE(pixelIs(*held, 7, 5, kRed));
        EXPECT_TRUE(pixelIs(*last, 1, 1, kBlue));
        // This pixel was red in the first frame and the second did not draw there, so red here
        // would mean old content had leaked through.
        EXPECT_TRUE(pixelIs(*last, 7, 5, empty));
        // Nobody else holds the second frame now: the third draws in its memory, from clean.
        held.reset();
        auto third = GraphicsContext::reusing(std::move(last), Size(4, 3), 2.0, opaque);
        // The caller's pointer has been emptied, so the old frame can't be read while new drawing
        // replaces it.
        EXPECT_FALSE(last);
        third->setFillColor(kRed);
        third->fillRect(Rect(3, 2, 1, 1));
        auto shown = third->takeImage();
        // Blue in the second frame and not drawn in the third, so this shows that reused memory
        // was cleared.
        EXPECT_TRUE(pixelIs(*shown, 1, 1, empty));
        EXPECT_TRUE(pixelIs(*shown, 7, 5, kRed));
        EXPECT_EQ(shown->isOpaque(), opaque);
        // Another size or opacity gets a context of its own.
        auto other = GraphicsContext::reusing(std::move(shown), Size(5, 3), 2.0, opaque);
        EXPECT_EQ(other->pixelWidth(), 10);
        EXPECT_TRUE(pixelIs(*other->makeImage(), 9, 5, empty));
    }
}

TEST(GraphicsContext, StrokedRoundedRectLeavesCornersAndInsideEmpty) {
    GraphicsContext ctx(Size(40, 40), 1.0);
    ctx.setStrokeColor(kBlue);
    // The line is centred on its path: with the edge at 4 it covers 2 to 6, half of it outside the
    // rect.
    ctx.setLineWidth(4);
    ctx.strokePath(Path::roundedRect(Rect(4, 4, 32, 32), 10));
    auto img = ctx.makeImage();
    EXPECT_TRUE(pixelIs(*img, 20, 4, kBlue));   // middle of the top edge
    EXPECT_TRUE(pixelIs(*img, 4, 20, kBlue));   // middle of the left edge
    EXPECT_TRUE(pixelIs(*img, 20, 20, kClear)); // inside
    EXPECT_TRUE(pixelIs(*img, 3, 3, kClear));   // the square corner is cut off by the radius
    EXPECT_TRUE(pixelIs(*img, 6, 6, kBlue));    // the arc passes through (6.9, 6.9)
}

TEST(GraphicsContext, PerCornerRoundingOnlyRoundsChosenCorners) {
    GraphicsContext ctx(Size(20, 20), 1.0);
    ctx.setFillColor(kRed);
    // Corners are chosen by bit flags. The two left out must stay square right up to their last
    // pixel.
    ctx.fillPath(Path::roundedRect(Rect(0, 0, 20, 20), RectCornerTopLeft | RectCornerBottomRight, Size(8, 8)));
    auto img = ctx.makeImage();
    EXPECT_TRUE(pixelIs(*img, 0, 0, kClear));
    EXPECT_TRUE(pixelIs(*img, 19, 19, kClear));
    EXPECT_TRUE(pixelIs(*img, 19, 0, kRed));
    EXPECT_TRUE(pixelIs(*img, 0, 19, kRed));
}

TEST(GraphicsContext, EvenOddFillLeavesHoleNonZeroDoesNot) {
    Path p = Path::rect(Rect(0, 0, 20, 20));
    // The paths wind the same way, so the centre has winding number 2. That is not zero, so the
    // non-zero rule fills it, but it is even, so the even-odd rule leaves a hole.
    p.addRect(Rect(5, 5, 10, 10));  // same winding direction
    for (FillRule rule : {FillRule::EvenOdd, FillRule::NonZero}) {
        GraphicsContext ctx(Size(20, 20));
        ctx.setFillColor(kRed);
        ctx.fillPath(p, rule);
        auto img = ctx.makeImage();
        EXPECT_TRUE(pixelIs(*img, 1, 1, kRed));
        EXPECT_TRUE(pixelIs(*img, 10, 10, rule == FillRule::EvenOdd ? kClear : kRed));
    }
}

TEST(GraphicsContext, DashedLineAlternatesAndCapsExtendEnds) {
    GraphicsContext ctx(Size(40, 10));
    ctx.setStrokeColor(kRed);
    ctx.setLineWidth(2);
    // Starting at phase 0, the dashes cover x 0..4, 8..12 and so on, with gaps at 4..8 and 12..16.
    // The probes at 1, 5, 9 and 13 hit each in turn.
    ctx.setLineDash(0, {4, 4});
    ctx.strokeLine(Point(0, 5), Point(40, 5));
    // An empty pattern goes back to a solid line; otherwise the dashes would carry over to the
    // next stroke.
    ctx.setLineDash(0, {});
    ctx.setLineCap(LineCap::Square);
    // Two points wide around y = 1, this fills rows 0 and 1. The dashed line fills rows 4 and 5,
    // so the two can't disturb each other's probes.
    ctx.strokeLine(Point(10, 1), Point(20, 1));  // square caps reach x 9..21
    auto img = ctx.makeImage();
    EXPECT_TRUE(pixelIs(*img, 1, 5, kRed));
    EXPECT_TRUE(pixelIs(*img, 5, 5, kClear));
    EXPECT_TRUE(pixelIs(*img, 9, 5, kRed));
    EXPECT_TRUE(pixelIs(*img, 13, 5, kClear));
    EXPECT_TRUE(pixelIs(*img, 9, 0, kRed));
    EXPECT_TRUE(pixelIs(*img, 20, 0, kRed));
    EXPECT_TRUE(pixelIs(*img, 22, 0, kClear));
}

TEST(GraphicsContext, LinearGradientEndColoursAndExtension) {
    // Red to blue from x 20 to x 80 across a 100 x 4 bitmap.
    const auto drawn = [](unsigned options) {
        GraphicsContext ctx(Size(100, 4));
        ctx.drawLinearGradient(Gradient({kRed, kBlue}), Point(20, 0), Point(80, 0), options);
        return ctx.makeImage();
    };
    auto img = drawn(GradientDrawsNeither);
    // Pixel centres sit half a pixel past the start and before the end, so the colours are only
    // close to pure. The tolerance allows for that.
    EXPECT_TRUE(pixelIs(*img, 20, 1, kRed, 8));
    EXPECT_TRUE(pixelIs(*img, 79, 1, kBlue, 8));
    EXPECT_TRUE(pixelIs(*img, 50, 1, Color(0.5, 0, 0.5, 1), 8));
    EXPECT_TRUE(pixelIs(*img, 5, 1, kClear));   // nothing before the start
    EXPECT_TRUE(pixelIs(*img, 95, 1, kClear));  // nor after the end
    img = drawn(GradientDrawsAfterEnd);
    EXPECT_TRUE(pixelIs(*img, 5, 1, kClear));
    // Past its end the gradient continues with its last colour unchanged, so no tolerance is
    // needed.
    EXPECT_TRUE(pixelIs(*img, 95, 1, kBlue));
    img = drawn(GradientDrawsBoth);
    EXPECT_TRUE(pixelIs(*img, 5, 1, kRed));
    EXPECT_TRUE(pixelIs(*img, 95, 1, kBlue));
}

TEST(GraphicsContext, RadialGradientRunsFromCentreToRim) {
    GraphicsContext ctx(Size(41, 41));
    // 20.5 is the middle of pixel 20, so the centre probe reads almost pure white.
    ctx.drawRadialGradient(Gradient({Color::white(), kBlue}), Point(20.5, 20.5), 0, Point(20.5, 20.5), 20);
    auto img = ctx.makeImage();
    EXPECT_TRUE(pixelIs(*img, 20, 20, Color::white(), 8));
    // This pixel's centre is 19 from the middle with a radius of 20, so 5% white is left, about 13
    // levels. That is why the tolerance is wider here.
    EXPECT_TRUE(pixelIs(*img, 1, 20, kBlue, 20));
    EXPECT_TRUE(pixelIs(*img, 0, 0, kClear));  // outside the end circle
}

TEST(GraphicsContext, ClipLimitsDrawingUntilRestore) {
    GraphicsContext ctx(Size(20, 20));
    // Clipping can only narrow the area, so save and restore are what bring back the full bitmap
    // for the second half of the test.
    ctx.save();
    ctx.clipToRect(Rect(5, 5, 5, 5));
    EXPECT_EQ(ctx.clipBoundingBox(), Rect(5, 5, 5, 5));
    ctx.setFillColor(kRed);
    ctx.fillRect(Rect(0, 0, 20, 20));
    ctx.restore();
    EXPECT_EQ(ctx.fillColor(), Color::black());  // restore brings the colour back too
    Path ring = Path::ellipse(Rect(10, 10, 10, 10));
    ring.addEllipse(Rect(13, 13, 4, 4));
    // The even-odd rule turns the two nested ellipses into a ring. It spans 10 to 20 with a hole
    // from 13 to 17, so the blue fill reaches neither the hole nor the red square.
    ctx.clip(ring, FillRule::EvenOdd);
    ctx.setFillColor(kBlue);
    ctx.fillRect(Rect(0, 0, 20, 20));
    auto img = ctx.makeImage();
    EXPECT_TRUE(pixelIs(*img, 7, 7, kRed));
    EXPECT_TRUE(pixelIs(*img, 2, 2, kClear));
    EXPECT_TRUE(pixelIs(*img, 11, 15, kBlue));  // in the ring
    EXPECT_TRUE(pixelIs(*img, 15, 15, kClear)); // in its hole
}

TEST(GraphicsContext, RotatedAndScaledDrawingAtScaleTwo) {
    GraphicsContext ctx(Size(100, 100), 2.0);
    // The last call applies first to what is drawn. The corner (10, 5) is scaled to (20, 5),
    // turned to (-5, 20) and moved to (45, 70).
    ctx.translate(50, 50);
    ctx.rotate(M_PI / 2);  // clockwise: +x goes to +y
    ctx.scaleBy(2, 1);
    ctx.setFillColor(kRed);
    ctx.fillRect(Rect(0, 0, 10, 5));  // lands on x 45..50, y 50..70 (points)
    // The transform leaves out the bitmap's own scale of 2, so the mapped point is in points and
    // not pixels.
    AffineTransform t = ctx.transform();
    Point p = t.apply(Point(10, 5));
    EXPECT_NEAR(p.x, 45, 1e-9);
    EXPECT_NEAR(p.y, 70, 1e-9);
    auto img = ctx.makeImage();
    // In pixels the shape covers x 90..99 and y 100..139. The two red probes lie inside and the
    // three clear ones just past its right, top and bottom edges.
    EXPECT_TRUE(pixelIs(*img, 95, 120, kRed));
    EXPECT_TRUE(pixelIs(*img, 91, 101, kRed));
    EXPECT_TRUE(pixelIs(*img, 101, 120, kClear));
    EXPECT_TRUE(pixelIs(*img, 95, 98, kClear));
    EXPECT_TRUE(pixelIs(*img, 95, 141, kClear));
}

TEST(GraphicsContext, ConcatAppliesBeforeCurrentTransform) {
    GraphicsContext ctx(Size(20, 20));
    ctx.translate(10, 0);
    // Points are scaled first and then moved, so the corner (2, 2) goes to (4, 4) and then (14,
    // 4). The other order would start the rect at x 20, outside the bitmap.
    ctx.concat(AffineTransform::scale(2, 2));
    ctx.setFillColor(kRed);
    ctx.fillRect(Rect(0, 0, 2, 2));  // x 10..14, y 0..4
    auto img = ctx.makeImage();
    EXPECT_TRUE(pixelIs(*img, 13, 3, kRed));
    EXPECT_TRUE(pixelIs(*img, 9, 1, kClear));
    EXPECT_TRUE(pixelIs(*img, 15, 1, kClear));
}

TEST(GraphicsContext, BlendModesOnKnownColours) {
    // `dst` fills the whole bitmap and `src` its left half. `want` is the plain colour, not
    // multiplied by alpha, so half-transparent red is written (1, 0, 0, 0.5).
    struct Case {
        const char* name;
        BlendMode mode;
        Color dst, src, want;
    };
    const Case cases[] = {
        // Overlay: 2·S·D where D <= 0.5, else 1 - 2(1-S)(1-D).
        {"overlay dark", BlendMode::Overlay, Color(0.25, 0.25, 0.25, 1), Color(0.8, 0.8, 0.8, 1), Color(0.4, 0.4, 0.4, 1)},
        {"overlay light", BlendMode::Overlay, Color(0.75, 0.75, 0.75, 1), Color(0.2, 0.2, 0.2, 1), Color(0.6, 0.6, 0.6, 1)},
        {"multiply", BlendMode::Multiply, Color(0.5, 1, 1, 1), Color(0.5, 0.5, 0, 1), Color(0.25, 0.5, 0, 1)},
        // Destination-in keeps the destination's colour with its alpha times the source's.
        {"destination-in", BlendMode::DestinationIn, Color(1, 0, 0, 1), Color(0, 0, 1, 0.5), Color(1, 0, 0, 0.5)},
        {"source-in", BlendMode::SourceIn, Color(1, 0, 0, 0.5), Color(0, 0, 1, 1), Color(0, 0, 1, 0.5)},
        {"copy", BlendMode::Copy, Color(1, 0, 0, 1), Color(0, 0, 1, 0.5), Color(0, 0, 1, 0.5)},
        {"clear", BlendMode::Clear, Color(1, 0, 0, 1), Color(0, 0, 1, 1), Color::clear()},
        {"normal half alpha", BlendMode::Normal, Color(1, 0, 0, 1), Color(0, 0, 1, 0.5), Color(0.5, 0, 0.5, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicsContext ctx(Size(10, 10));
        ctx.setFillColor(c.dst);
        ctx.fillRect(Rect(0, 0, 10, 10));
        // Set only after the background is down, which needs the default mode. In destination-in,
        // for instance, a fill on the empty bitmap would leave nothing to blend with.
        ctx.setBlendMode(c.mode);
        ctx.setFillColor(c.src);
        // As worked numbers, overlay gives 2 * 0.8 * 0.25 = 0.4 on the dark background and 1 - 2 *
        // 0.8 * 0.25 = 0.6 on the light one.
        ctx.fillRect(Rect(0, 0, 5, 10));
        auto img = ctx.makeImage();
        EXPECT_TRUE(pixelIs(*img, 2, 5, c.want, 3));
        // Outside the drawn rect the destination stays, whatever the mode.
        EXPECT_TRUE(pixelIs(*img, 8, 5, c.dst, 3));
    }
}

TEST(GraphicsContext, TintRecipeOverlayThenDestinationInKeepsPictureShape) {
    // A half-transparent picture tinted: fill with the colour, overlay the picture, cut to it.
    GraphicsContext pic(Size(10, 10));
    pic.setFillColor(Color(0.5, 0.5, 0.5, 1));
    pic.fillRect(Rect(0, 0, 5, 10));
    auto picture = pic.makeImage();

    GraphicsContext ctx(Size(10, 10));
    ctx.setFillColor(Color(1, 0, 0, 1));
    ctx.fillRect(Rect(0, 0, 10, 10));
    ctx.setBlendMode(BlendMode::Overlay);
    // Mid grey is neutral for overlay: on a red channel of 1 it gives 1 and on a green or blue of
    // 0 it gives 0, so the tint stays pure red. Where the picture is clear, the red stays too,
    // which is why a second step is needed.
    ctx.drawImage(*picture, Rect(0, 0, 10, 10));
    ctx.setBlendMode(BlendMode::DestinationIn);
    // Drawing the picture again multiplies the alpha by its own, so the right half, where it is
    // clear, vanishes.
    ctx.drawImage(*picture, Rect(0, 0, 10, 10));
    auto img = ctx.makeImage();
    EXPECT_TRUE(pixelIs(*img, 2, 2, Color(1, 0, 0, 1), 4));
    EXPECT_TRUE(pixelIs(*img, 8, 2, kClear));
}

TEST(GraphicsContext, AlphaAndTransparencyLayer) {
    GraphicsContext ctx(Size(30, 10));
    ctx.setAlpha(0.5);
    ctx.setFillColor(kRed);
    // Without a layer two overlapping rects add up.
    ctx.fillRect(Rect(0, 0, 10, 10));
    // The overlap, x 5 to 10, gets 0.5 + 0.5 * 0.5 = 0.75.
    ctx.fillRect(Rect(5, 0, 10, 10));
    // In a layer the group is composited once at the alpha.
    ctx.beginTransparencyLayer();
    // Inside the layer alpha starts again at 1. Keeping 0.5 would apply it twice, once to each
    // shape and once to the whole group.
    EXPECT_EQ(ctx.alpha(), 1.0);
    ctx.fillRect(Rect(15, 0, 10, 10));
    ctx.fillRect(Rect(20, 0, 10, 10));
    ctx.endTransparencyLayer();
    EXPECT_EQ(ctx.alpha(), 0.5);
    auto img = ctx.makeImage();
    EXPECT_TRUE(pixelIs(*img, 2, 5, Color(1, 0, 0, 0.5)));
    EXPECT_TRUE(pixelIs(*img, 7, 5, Color(1, 0, 0, 0.75)));
    EXPECT_TRUE(pixelIs(*img, 17, 5, Color(1, 0, 0, 0.5)));
    // This pixel is in the overlap of the two rects, yet it has the same alpha as the rest of the
    // group, not 0.75.
    EXPECT_TRUE(pixelIs(*img, 22, 5, Color(1, 0, 0, 0.5)));
}

TEST(GraphicsContext, ShadowIsOffsetInContextPointsAndBlurred) {
    GraphicsContext ctx(Size(40, 40), 2.0);
    ctx.translate(5, 5);
    ctx.scaleBy(2, 2);  // the offset ignores the transform
    // With no blur the shadow has a hard edge, so its offset can be checked to the pixel. If the
    // offset were scaled with the drawing it would be (8, 12).
    ctx.setShadow(Size(4, 6), 0, kBlue);
    ctx.setFillColor(kRed);
    ctx.fillRect(Rect(0, 0, 5, 5));  // shape at points 5..15; shadow at 9..19 x 11..21
    auto img = ctx.makeImage();
    EXPECT_TRUE(pixelIs(*img, 20, 20, kRed));
    EXPECT_TRUE(pixelIs(*img, 35, 40, kBlue));  // points (17.5, 20)
    EXPECT_TRUE(pixelIs(*img, 39, 23, kClear)); // right of the shape, above the shadow

    GraphicsContext soft(Size(40, 40));
    soft.setShadow(Size(0, 0), 6, Color(0, 0, 0, 1));
    soft.setFillColor(kRed);
    soft.fillRect(Rect(15, 15, 10, 10));
    auto blurred = soft.makeImage();
    // The pixel lies just left of the shape's edge at 15, so what it holds comes from the shadow
    // alone. The wide bounds ask only that it be partly faded, without fixing a falloff curve.
    double a = blurred->pixelColor(13, 20).alpha;  // just outside the shape
    EXPECT_GT(a, 0.05);
    EXPECT_LT(a, 0.9);
    EXPECT_TRUE(pixelIs(*blurred, 20, 20, kRed));
    EXPECT_TRUE(pixelIs(*blurred, 0, 0, kClear));
}

TEST(GraphicsContext, CurrentPathIsEmptiedByDrawing) {
    GraphicsContext ctx(Size(10, 10));
    // The path becomes a triangle over the upper right half of the bitmap, so (8, 2) is inside and
    // (2, 8) outside.
    ctx.currentPath().moveTo(Point(0, 0));
    ctx.currentPath().lineTo(Point(10, 0));
    ctx.currentPath().lineTo(Point(10, 10));
    ctx.currentPath().close();
    ctx.setFillColor(kRed);
    ctx.fillCurrentPath();
    // Drawing uses up the current path; if it stayed, the next shape would be added to the old
    // one.
    EXPECT_TRUE(ctx.currentPath().isEmpty());
    ctx.strokeCurrentPath();  // nothing left to stroke
    auto img = ctx.makeImage();
    EXPECT_TRUE(pixelIs(*img, 8, 2, kRed));
    EXPECT_TRUE(pixelIs(*img, 2, 8, kClear));
}

TEST(GraphicsContext, ClearRectMakesTransparent) {
    GraphicsContext ctx(Size(10, 10));
    ctx.setFillColor(kRed);
    ctx.fillRect(Rect(0, 0, 10, 10));
    // A reduced alpha must not weaken the clearing: the pixels have to become fully transparent,
    // not lose just 30%.
    ctx.setAlpha(0.3);
    ctx.clearRect(Rect(0, 0, 5, 10));
    auto img = ctx.makeImage();
    EXPECT_TRUE(pixelIs(*img, 2, 2, kClear));
    EXPECT_TRUE(pixelIs(*img, 7, 2, kRed));
}

TEST(GraphicsContext, UnbalancedStateInsideALayerDoesNotBreakTheContext) {
    GraphicsContext ctx(Size(20, 10));
    ctx.setFillColor(kRed);
    ctx.beginTransparencyLayer();
    // Popping the state that the layer itself relies on would upset its end call, so a restore
    // with no matching save inside the layer has to do nothing.
    ctx.restore();  // reaches past the layer's start: ignored
    ctx.save();
    // This clip sits in a save that the test never restores. It holds for the red fill, which
    // stops at x 5, and must be gone once the layer ends.
    ctx.clipToRect(Rect(0, 0, 5, 10));
    ctx.fillRect(Rect(0, 0, 20, 10));
    ctx.endTransparencyLayer();  // closes the open save
    ctx.setFillColor(kBlue);
    // Lies wholly outside the layer's clip, so blue can only show if ending the layer also undid
    // the open save.
    ctx.fillRect(Rect(15, 0, 5, 10));  // no clip left over
    auto img = ctx.makeImage();
    EXPECT_TRUE(pixelIs(*img, 2, 5, kRed));
    EXPECT_TRUE(pixelIs(*img, 8, 5, kClear));
    EXPECT_TRUE(pixelIs(*img, 17, 5, kBlue));
}

TEST(GraphicsContext, DestinationInLayerMasksEverythingOutsideTheMask) {
    // How layer masks are drawn: the mask composited as a layer with destination-in clears
    // what it does not cover, while a destination-in shape leaves the outside alone.
    GraphicsContext ctx(Size(20, 10));
    ctx.setFillColor(kRed);
    ctx.fillRect(Rect(0, 0, 20, 10));
    // Set before the layer begins, so it governs how the finished layer is combined with the red.
    // Drawing inside the layer has to start in the normal mode, as a destination-in shape on an
    // empty layer would leave nothing.
    ctx.setBlendMode(BlendMode::DestinationIn);
    ctx.beginTransparencyLayer();
    // Only the mask's alpha counts, so the black never shows and red remains under the ellipse.
    ctx.setFillColor(Color(0, 0, 0, 1));
    ctx.fillEllipse(Rect(0, 0, 10, 10));
    ctx.endTransparencyLayer();
    auto img = ctx.makeImage();
    EXPECT_TRUE(pixelIs(*img, 5, 5, kRed));
    EXPECT_TRUE(pixelIs(*img, 0, 0, kClear));
    // Well outside the ellipse's bounds, yet cleared, because the layer acts on the whole bitmap
    // and not only on the area drawn in it.
    EXPECT_TRUE(pixelIs(*img, 15, 5, kClear));
}
