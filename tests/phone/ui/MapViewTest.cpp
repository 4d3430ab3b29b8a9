// The map view: Web Mercator projection and its conversions, overlays in order with their
// renderers (solid, dashed, multi-colour with blending, polygons), annotation views and their
// reuse, animated camera changes on the run loop's clock, snapshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/MapView.h"
#include "tests/phone/graphics/PixelAssertions.h"
#include "tests/phone/ui/UIFixture.h"

namespace {

using phone::Color;
using phone::Coordinate;
using phone::MapView;
using phone::Point;
using phone::Rect;
using phone::test::pixelIs;

const Coordinate kMapPark{40.0130, 116.3900};
const Color kMapRed(1, 0, 0, 1), kMapBlue(0, 0, 1, 1);

struct MapTestDelegate : phone::MapViewDelegate {
    std::map<const phone::MapOverlay*, phone::OverlayRendererPtr> renderers;
    int rendererAsks = 0;
    int regionChanges = 0;
    bool lastAnimated = false;
    phone::OverlayRendererPtr rendererForOverlay(MapView&, const phone::MapOverlayPtr& o) override {
        ++rendererAsks;
        auto it = renderers.find(o.get());
        return it == renderers.end() ? nullptr : it->second;
    }
    phone::AnnotationViewPtr viewForAnnotation(MapView& map, const phone::PointAnnotationPtr&) override {
        auto v = map.dequeueReusableAnnotationView("mark");
        if (!v) {
            v = std::make_shared<phone::AnnotationView>("mark");
            phone::GraphicsContext ctx(phone::Size(10, 10), 1);
            ctx.setFillColor(Color(0, 0.6, 0, 1));
            ctx.fillRect(Rect(0, 0, 10, 10));
            v->setAnnotationImage(ctx.makeImage());
        }
        return v;
    }
    void regionDidChange(MapView&, bool animated) override {
        ++regionChanges;
        lastAnimated = animated;
    }
};

class MapViewTest : public phone::testing::UiScreensTest {
protected:
    void SetUp() override {
        UiScreensTest::SetUp();
        map = std::make_shared<MapView>(Rect(0, 0, 200, 200));
        map->setDelegate(&delegate);
        map->setShowsLabels(false);
        map->setCenterCoordinate(kMapPark);
        map->setZoomLevel(16);
        window->addSubview(map);
    }
    // A coordinate `east`/`north` metres from the park (small offsets).
    static Coordinate offset(double east, double north) {
        return {kMapPark.latitude + north / 111034.0, kMapPark.longitude + east / (111320.0 * std::cos(40.013 * M_PI / 180))};
    }
    phone::ImagePtr render() { return map->snapshotImage(1, true); }
    // Where the grid label's ink lies: the pixels a render with labels changes.
    Rect labelInk() {
        map->setShowsLabels(false);
        auto plain = render();
        map->setShowsLabels(true);
        auto labelled = render();
        const int w = plain->pixelWidth(), h = plain->pixelHeight();
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (plain->pixelColor(x, y).red != labelled->pixelColor(x, y).red) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        return x1 < 0 ? Rect() : Rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    }
    MapTestDelegate delegate;
    std::shared_ptr<MapView> map;
};

TEST_F(MapViewTest, ProjectionAndConversionsRoundTrip) {
    Point o = MapView::worldPoint({0, 0});
    EXPECT_DOUBLE_EQ(o.x, 128);
    EXPECT_NEAR(o.y, 128, 1e-9);
    EXPECT_NEAR(MapView::worldPoint({85.05112878, 180}).y, 0, 1e-6);

    Point c = map->convertCoordinateToPoint(kMapPark, map.get());
    EXPECT_NEAR(c.x, 100, 1e-9);
    EXPECT_NEAR(c.y, 100, 1e-9);
    // At zoom 16 one point is 156543 / 2^16 × cos(lat) metres.
    double metresPerPoint = 156543.034 / 65536 * std::cos(kMapPark.latitude * M_PI / 180);
    Point east = map->convertCoordinateToPoint(offset(100, 0), map.get());
    EXPECT_NEAR(east.x - 100, 100 / metresPerPoint, 0.2);
    for (double tilt : {0.0, 30.0}) {
        map->setCameraDegree(tilt);
        for (Point p : {Point(0, 0), Point(37, 150), Point(200, 200)}) {
            Point back = map->convertCoordinateToPoint(map->convertPointToCoordinate(p, map.get()), map.get());
            EXPECT_NEAR(back.x, p.x, 1e-6);
            EXPECT_NEAR(back.y, p.y, 1e-6);
        }
    }
    // A tilt draws the north half closer to the centre.
    Point north = map->convertCoordinateToPoint(offset(0, 200), map.get());
    EXPECT_NEAR(100 - north.y, 200 / metresPerPoint * std::cos(30 * M_PI / 180), 0.5);
    // Window coordinates follow the view's place.
    map->setFrame(Rect(10, 20, 200, 200));
    Point w = map->convertCoordinateToPoint(kMapPark);
    EXPECT_NEAR(w.x, 110, 1e-6);
    EXPECT_NEAR(w.y, 120, 1e-6);
    EXPECT_EQ(MapView::kMaxZoom, (map->setZoomLevel(40), map->zoomLevel()));
}

TEST_F(MapViewTest, OverlaysKeepTheirOrderAndAskForARendererOnce) {
    auto a = phone::Polyline::withCoordinates({offset(-50, 0), offset(50, 0)});
    auto b = phone::Polyline::withCoordinates({offset(-50, 0), offset(50, 0)});
    auto c = phone::Polygon::withCoordinates({offset(-20, -20), offset(20, -20), offset(0, 20)});
    map->addOverlay(a);
    map->addOverlay(b);
    map->insertOverlay(c, 0);
    map->insertOverlay(a, 0);  // already there: ignored
    ASSERT_EQ(map->overlays().size(), 3u);
    EXPECT_EQ(map->overlays()[0], c);
    EXPECT_EQ(map->overlays()[2], b);
    render();
    render();
    EXPECT_EQ(delegate.rendererAsks, 3);
    map->removeOverlay(a);
    EXPECT_EQ(map->overlays(), (std::vector<phone::MapOverlayPtr>{c, b}));
    map->removeAllOverlays();
    EXPECT_TRUE(map->overlays().empty());
}

TEST_F(MapViewTest, DrawsSolidDashedMultiColourAndFilledOverlays) {
    auto solid = phone::Polyline::withCoordinates({offset(-60, 40), offset(60, 40)});
    auto dashed = phone::Polyline::withCoordinates({offset(-60, 0), offset(60, 0)});
    std::vector<Coordinate> line;
    for (int i = 0; i <= 12; ++i) line.push_back(offset(-60 + i * 10, -40));
    auto multi = phone::MultiColorPolyline::withCoordinates(line, {0, 6});
    auto square = phone::Polygon::withCoordinates({offset(-60, -60), offset(-40, -60), offset(-40, -80), offset(-60, -80)});
    auto mk = [](Color stroke, bool dash) {
        auto r = std::make_shared<phone::OverlayRenderer>();
        r->strokeColor = stroke;
        r->lineWidth = 5;
        r->lineDash = dash;
        r->lineDashPattern = {6, 6};
        r->roundCaps = false;
        return r;
    };
    delegate.renderers[solid.get()] = mk(kMapRed, false);
    delegate.renderers[dashed.get()] = mk(kMapRed, true);
    auto mr = mk(kMapRed, false);
    mr->strokeColors = {kMapRed, kMapBlue};
    mr->gradient = true;
    delegate.renderers[multi.get()] = mr;
    auto pr = mk(Color(0, 0, 0, 0), false);
    pr->fillColor = Color(0, 0.5, 0, 1);
    pr->lineWidth = 0;
    delegate.renderers[square.get()] = pr;
    map->addOverlays({solid, dashed, multi, square});
    auto img = render();

    auto y = [&](double north) { return int(std::lround(map->convertCoordinateToPoint(offset(0, north), map.get()).y)); };
    int ySolid = y(40), yDashed = y(0), yMulti = y(-40);
    int x0 = int(map->convertCoordinateToPoint(offset(-50, 0), map.get()).x);
    int x1 = int(map->convertCoordinateToPoint(offset(50, 0), map.get()).x);
    int solidInk = 0, dashedInk = 0;
    for (int x = x0; x < x1; ++x) {
        solidInk += img->pixelColor(x, ySolid).red > 0.9 && img->pixelColor(x, ySolid).green < 0.1;
        dashedInk += img->pixelColor(x, yDashed).red > 0.9 && img->pixelColor(x, yDashed).green < 0.1;
    }
    EXPECT_EQ(solidInk, x1 - x0);
    EXPECT_GT(dashedInk, (x1 - x0) / 3);
    EXPECT_LT(dashedInk, (x1 - x0) * 2 / 3);
    // The multi-colour line: red up to point 5, blue from point 6, a blend between them.
    auto at = [&](double east) { return int(std::lround(map->convertCoordinateToPoint(offset(east, -40), map.get()).x)); };
    EXPECT_TRUE(pixelIs(*img, at(-40), yMulti, kMapRed, 3));
    EXPECT_TRUE(pixelIs(*img, at(30), yMulti, kMapBlue, 3));
    Color mid = img->pixelColor(at(-5), yMulti);
    EXPECT_GT(mid.red, 0.3);
    EXPECT_GT(mid.blue, 0.3);
    Point inSquare = map->convertCoordinateToPoint(offset(-50, -70), map.get());
    EXPECT_TRUE(pixelIs(*img, int(inSquare.x), int(inSquare.y), Color(0, 0.5, 0, 1), 3));
    // Without blending the colour switches at the point.
    mr->gradient = false;
    map->setNeedsDisplay();
    img = render();
    EXPECT_TRUE(pixelIs(*img, at(-5), yMulti, kMapRed, 3));
    EXPECT_TRUE(pixelIs(*img, at(5), yMulti, kMapBlue, 3));
    img->writeToFile(::testing::TempDir() + "map_overlays.png");
}

TEST_F(MapViewTest, AnnotationViewsSitOnTheirPointsAndAreReused) {
    auto a = std::make_shared<phone::PointAnnotation>(phone::PointAnnotation{offset(30, 0), "start", ""});
    map->addAnnotation(a);
    auto v = map->viewForAnnotation(a);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->superview(), map.get());
    map->layoutIfNeeded();
    Point p = map->convertCoordinateToPoint(a->coordinate, map.get());
    EXPECT_NEAR(v->center().x, p.x, 1e-6);
    EXPECT_NEAR(v->center().y, p.y, 1e-6);
    auto img = render();
    EXPECT_TRUE(pixelIs(*img, int(p.x), int(p.y), Color(0, 0.6, 0, 1), 3));
    map->setCenterCoordinate(offset(30, 0));  // the view follows the camera
    map->layoutIfNeeded();
    EXPECT_NEAR(v->center().x, 100, 1e-6);

    map->removeAnnotation(a);
    EXPECT_EQ(v->superview(), nullptr);
    auto b = std::make_shared<phone::PointAnnotation>(phone::PointAnnotation{offset(0, 0), "end", ""});
    map->addAnnotation(b);
    EXPECT_EQ(map->viewForAnnotation(b), v);  // dequeued, not made again
    EXPECT_EQ(v->annotation(), b);
}

TEST_F(MapViewTest, AnimatedCameraChangesRunOnTheClockAndReportOnce) {
    delegate.regionChanges = 0;
    Coordinate target = offset(500, 0);
    map->setCenterCoordinate(target, true);
    EXPECT_TRUE(map->isAnimating());
    EXPECT_EQ(map->centerCoordinate(), kMapPark);
    advance(0.15);
    double lon = map->centerCoordinate().longitude;
    EXPECT_GT(lon, kMapPark.longitude);
    EXPECT_LT(lon, target.longitude);
    EXPECT_EQ(delegate.regionChanges, 0);
    advance(0.3);
    EXPECT_FALSE(map->isAnimating());
    EXPECT_EQ(map->centerCoordinate(), target);
    EXPECT_EQ(delegate.regionChanges, 1);
    EXPECT_TRUE(delegate.lastAnimated);

    map->setCameraDegree(15, true, 1.5);
    advance(1.0);
    EXPECT_GT(map->cameraDegree(), 0);
    EXPECT_LT(map->cameraDegree(), 15);
    advance(1.0);
    EXPECT_EQ(map->cameraDegree(), 15);
}

TEST_F(MapViewTest, FitsBoundsAndSnapshotsARect) {
    Coordinate sw = offset(-1500, -800), ne = offset(1500, 800);
    map->showCoordinateBounds(sw, ne, 10);
    Point a = map->convertCoordinateToPoint(sw, map.get()), b = map->convertCoordinateToPoint(ne, map.get());
    EXPECT_GE(a.x, 10 - 1e-6);
    EXPECT_LE(b.x, 190 + 1e-6);
    EXPECT_NEAR(std::max(b.x - a.x, a.y - b.y), 180, 1e-6);  // the wider side fills the room
    auto shot = map->takeSnapshotInRect(Rect(50, 50, 100, 40), 2);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->pixelWidth(), 200);
    EXPECT_EQ(shot->pixelHeight(), 80);
}

// The label is part of the ground: beside a grid corner near the middle, moving as the map pans,
// never pinned to the top edge where screens lay their bars over the map.
TEST_F(MapViewTest, TheLabelSitsBesideAGridCornerAndMovesWithTheGround) {
    map->setFrame(Rect(0, 0, 300, 300));
    const Rect first = labelInk();
    ASSERT_GT(first.width(), 60);
    EXPECT_GT(first.minY(), 24);
    EXPECT_LT(first.maxY(), 300);
    // Panned so that the ground moves 12 points right and 9 down (its corner nearer the middle).
    map->setCenterCoordinate(map->convertPointToCoordinate(Point(150 - 12, 150 - 9), map.get()));
    const Rect moved = labelInk();
    EXPECT_NEAR(moved.minX(), first.minX() + 12, 1.5);
    EXPECT_NEAR(moved.minY(), first.minY() + 9, 1.5);
}

// What lies on the map keeps the label off: a marker where it stood (a screen that follows the
// user has its dot there) sends it to the next corner, a line across that one too leaves it no
// room and none is drawn; a hidden marker covers nothing; a control laid on the map counts too.
TEST_F(MapViewTest, TheLabelKeepsClearOfMarkersAndLines) {
    map->setFrame(Rect(0, 0, 375, 667));  // a screen: two corners with room for the label
    const Rect alone = labelInk();
    ASSERT_GT(alone.width(), 60);
    auto dot = std::make_shared<phone::PointAnnotation>();
    dot->coordinate = map->convertPointToCoordinate(Point(alone.midX(), alone.midY()), map.get());
    map->addAnnotation(dot);
    const Rect besideMarker = labelInk();
    const Rect marker = map->viewForAnnotation(dot)->frame();
    ASSERT_GT(besideMarker.width(), 60) << "the other corner takes it";
    EXPECT_FALSE(besideMarker.intersects(marker)) << "under the marker";

    const double y = besideMarker.midY();
    auto line = phone::Polyline::withCoordinates({map->convertPointToCoordinate(Point(-10, y), map.get()),
                                                  map->convertPointToCoordinate(Point(385, y), map.get())});
    map->addOverlay(line);
    EXPECT_EQ(labelInk(), Rect()) << "no corner is clear";

    map->viewForAnnotation(dot)->setHidden(true);
    EXPECT_EQ(labelInk(), alone);

    // A control a screen lays on the map (its close button) keeps it off as well.
    map->removeOverlay(line);
    auto control = std::make_shared<phone::View>(alone.inset(-2, -2));
    map->addSubview(control);
    const Rect besideControl = labelInk();
    ASSERT_GT(besideControl.width(), 60);
    EXPECT_FALSE(besideControl.intersects(control->frame())) << "under the control";
    ASSERT_TRUE(map->gridLabelFrame());
    EXPECT_TRUE(map->gridLabelFrame()->intersects(besideControl)) << "the frame it reports is where it drew";
}

}  // namespace

namespace {

// The kit's mark in the bottom-left corner: a picture (a folded map with its pin, and a word),
// not an empty box.
TEST_F(MapViewTest, TheCornerMarkIsADrawnPicture) {
    auto* logo = dynamic_cast<phone::ImageView*>(map->logoView());
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->frame(), Rect(5, 182, 55, 13));
    ASSERT_TRUE(logo->image());
    const phone::Image& picture = *logo->image();
    EXPECT_EQ(picture.size(), phone::Size(55, 13));
    const auto pixels = picture.premultipliedRGBAPixels();
    const int w = picture.pixelWidth(), h = picture.pixelHeight();
    const double s = picture.scale();
    int red = 0, green = 0, ink = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
            if (p[3] < 200) continue;
            if (p[0] > 180 && p[1] < 110 && p[2] < 110) ++red;
            if (p[1] > p[0] + 30 && p[1] > p[2] + 10) ++green;
            if (x > 20 * s && p[0] < 150 && p[1] < 150 && p[2] < 150) ++ink;
        }
    }
    EXPECT_GT(red, 4 * s * s) << "the pin";
    EXPECT_GT(green, 30 * s * s) << "the folded map";
    EXPECT_GT(ink, 10 * s * s) << "the word";
    // Its corners stay clear: a pill, not a box.
    EXPECT_LT(pixels[3], 40);
}

}  // namespace
