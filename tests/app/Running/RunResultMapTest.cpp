// The result map: which stretches of a track become solid, dashed or undrawn lines (each stretch
// once), the speed colours, the zoom that fits a run, and what the map makes for the share flows
// (the trace image, kilometre marks, the start's address).
#include <gtest/gtest.h>

#include <set>

#include "app/Category/ColorHelper.h"
#include "app/Records/ZRRunningPerKMInfo.h"
#include "app/Running/ZRRunResultDemoData.h"
#include "app/Running/ZRRunningResultMaMapView.h"
#include "phone/graphics/Image.h"
#include "tests/app/Running/RunResultFixture.h"

namespace {

using zrtest::RunResultTest;

// A track point `east` metres east of the start, `t` seconds into the run.
std::shared_ptr<ZRRunningGPSInfo> mapPoint(double east, double t, bool enabled = true) {
    auto fix = zrtest::fixAt(east, t);
    auto p = std::make_shared<ZRRunningGPSInfo>();
    p->latitude = fix.coordinate.latitude;
    p->longitude = fix.coordinate.longitude;
    p->toStartDistance = east;
    p->toStartCostTime = t;
    p->isGPSEnable = enabled;
    return p;
}

struct Drawn {
    std::vector<std::pair<size_t, size_t>> solid, dashed;  // consecutive point pairs, by index
};

// The consecutive pairs each group draws, as indexes into `points`.
Drawn drawnPairs(const std::vector<std::shared_ptr<ZRRunningGPSInfo>>& points,
                 const std::vector<ZRRunGPSInfoGroupPtr>& groups) {
    Drawn d;
    auto index = [&](const std::shared_ptr<ZRRunningGPSInfo>& p) {
        return size_t(std::find(points.begin(), points.end(), p) - points.begin());
    };
    for (const auto& g : groups)
        for (size_t i = 1; i < g->gpsInfos.size(); ++i)
            (g->gradient ? d.solid : d.dashed).emplace_back(index(g->gpsInfos[i - 1]), index(g->gpsInfos[i]));
    return d;
}

using Pairs = std::vector<std::pair<size_t, size_t>>;

TEST(RunResultMapGrouping, EveryStretchIsDrawnOnceAndGapsOnlyDashed) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<ZRRunningGPSInfo>> points;
        Pairs solid, dashed;
    };
    const std::vector<Case> cases = {
        {"plain run", {mapPoint(0, 0), mapPoint(10, 3), mapPoint(20, 6), mapPoint(30, 9)}, {{0, 1}, {1, 2}, {2, 3}}, {}},
        // A pause: the point after it is reached across a gap.
        {"pause", {mapPoint(0, 0), mapPoint(10, 3), mapPoint(60, 4, false), mapPoint(70, 7), mapPoint(80, 10)},
         {{0, 1}, {2, 3}, {3, 4}}, {{1, 2}}},
        // A jump of 300 m that took 100 s: dashed; the line resumes at its second point.
        {"slow jump", {mapPoint(0, 0), mapPoint(10, 3), mapPoint(310, 103), mapPoint(320, 106)}, {{0, 1}, {2, 3}}, {{1, 2}}},
        // A jump of 300 m within 2 s: not drawn at all.
        {"quick jump", {mapPoint(0, 0), mapPoint(10, 3), mapPoint(310, 4), mapPoint(320, 7)}, {{0, 1}, {2, 3}}, {}},
        // A pause early and a jump later: the stretch before the pause is not drawn again.
        {"pause then jump",
         {mapPoint(0, 0), mapPoint(10, 3), mapPoint(40, 5, false), mapPoint(50, 8), mapPoint(400, 200), mapPoint(410, 203)},
         {{0, 1}, {2, 3}, {4, 5}}, {{1, 2}, {3, 4}}},
        {"one point", {mapPoint(0, 0)}, {}, {}},
    };
    for (const auto& c : cases) {
        auto groups = ZRRunningResultMaMapView::gpsInfoGroup(c.points);
        auto d = drawnPairs(c.points, groups);
        EXPECT_EQ(d.solid, c.solid) << c.name;
        EXPECT_EQ(d.dashed, c.dashed) << c.name;
        for (const auto& g : groups) {
            if (!g->gradient) {
                EXPECT_EQ(g->gpsInfos.size(), 2u) << c.name;
            }
        }
    }
}

TEST(RunResultMapColours, WindowSpeedAgainstTheRunAverage) {
    ZRRunningResultMaMapView map(phone::Rect(0, 0, 100, 100));
    struct Case {
        double average, speed;
        phone::Color expected;
    };
    const std::vector<Case> cases = {{3, 1.9, map.slowColor},  {3, 1.94, map.slowColor}, {3, 2.0, map.middleColor},
                                     {3, 3.0, map.middleColor}, {3, 3.5, map.fastColor},  {1.5, 1.9, map.slowColor}};
    for (const auto& c : cases) EXPECT_EQ(map.colorWithAvgSpeed(c.average, c.speed), c.expected) << c.speed << " at " << c.average;
    EXPECT_EQ(map.fastColor, ColorHelper::rgbColorWithRed(255, 148, 87));
}

TEST(RunResultMapColours, OneStopPerHundredMetresOfTheRun) {
    ZRRunningResultMaMapView map(phone::Rect(0, 0, 100, 100));
    // 0..350 m, first slowly (1 m/s), then fast (5 m/s) from 200 m.
    ZRRunGPSInfoGroup group;
    double t = 0;
    for (double m = 0; m <= 350; m += 25) {
        group.gpsInfos.push_back(mapPoint(m, t));
        t += m < 200 ? 25 : 5;
    }
    auto stops = map.colourStops(group, 3);
    // Windows end past 100, 200 and 300 m, and at the last point, which is a window of its own
    // and so takes its own speed (0 here).
    EXPECT_EQ(stops.endIndexes, (std::vector<size_t>{5, 9, 13, 14}));
    EXPECT_EQ(stops.colours, (std::vector<phone::Color>{map.slowColor, map.slowColor, map.fastColor, map.slowColor}));
}

TEST(RunResultMapZoom, TheScaleTableFitsTheDiagonal) {
    const std::vector<std::pair<double, double>> cases = {{3000, 13.2}, {5000, 13.2}, {5000.9, 13.2}, {5001, 12.2},
                                                          {2000, 14.2}, {10, 21.2},   {2e6, 4.2}};
    for (const auto& [metres, zoom] : cases)
        EXPECT_NEAR(ZRRunningResultMaMapView::zoomLevelForDiagonal(metres), zoom, 1e-5) << metres;
}

TEST_F(RunResultTest, InitMapDataFitsThenDrawsTheRouteOverTheVeil) {
    auto run = ZRRunResultDemoData::resultFromFixes(eastFixes(2500), "map-run", 100, 120);
    ASSERT_GT(run->perKMRecords.size(), 1u);
    auto map = std::make_shared<ZRRunningResultMaMapView>(phone::Rect(0, 0, 345, 400));
    window->addSubview(map);
    map->setResult(run);
    map->initMapData();
    EXPECT_NEAR(map->centerCoordinate().longitude, (run->gpsRecords.front()->longitude + run->gpsRecords.back()->longitude) / 2, 1e-9);
    EXPECT_EQ(map->overlays().size(), 1u);  // the veil alone until the route comes
    advance(0);
    auto trace = map->drawLine();
    ASSERT_TRUE(trace);
    EXPECT_EQ(map->drawLine(), trace);  // made once
    advance(1);
    ASSERT_EQ(map->overlays().size(), 4u);  // veil, solid, dashed across the pause, solid
    EXPECT_EQ(map->overlays()[0], map->polygone());
    EXPECT_EQ(map->overlays()[2]->kind(), phone::MapOverlay::Kind::Polyline);
    auto dashed = map->rendererForOverlay(map->overlays()[2]);
    EXPECT_TRUE(dashed->lineDash);
    EXPECT_DOUBLE_EQ(dashed->lineWidth, 7);
    auto solid = map->rendererForOverlay(map->overlays()[1]);
    EXPECT_TRUE(solid->gradient);
    EXPECT_FALSE(solid->strokeColors.empty());
    EXPECT_EQ(map->annotations().size(), 2u);
    EXPECT_EQ(map->startPointAnnotation()->coordinate.longitude, run->gpsRecords.front()->longitude);
    advance(2);
    EXPECT_NEAR(map->cameraDegree(), 15, 1e-6);

    // Kilometre marks carry 1, 2, ... on the start image; hiding keeps them for the next show.
    map->showKM();
    EXPECT_EQ(map->annotations().size(), 2 + run->perKMRecords.size());
    map->layoutIfNeeded();
    auto first = map->viewForAnnotation(map->kmPointAnnotation()[0]);
    ASSERT_TRUE(first && first->image());
    map->hiddenKM();
    EXPECT_EQ(map->annotations().size(), 2u);
    EXPECT_EQ(map->kmPointAnnotation().size(), run->perKMRecords.size());
    map->removeFromSuperview();
}

// The sample run goes round a loop more than once: its marks 1 and 4 (and 2 and 5) fall on
// one spot. Shown, they never cover one another nor the start and end marks, at the fitted
// camera and after a zoom out; a mark with room stays on its point.
TEST_F(RunResultTest, KilometreMarksOfALoopNeverCoverOneAnother) {
    auto run = ZRRunResultDemoData::sampleOutdoorResult();
    ASSERT_TRUE(run);
    ASSERT_GE(run->perKMRecords.size(), 4u);
    auto map = std::make_shared<ZRRunningResultMaMapView>(phone::Rect(0, 0, 375, 667));
    window->addSubview(map);
    map->setResult(run);
    map->initMapData();
    advance(3);
    map->showKM();
    for (double zoomOut : {0.0, 1.0}) {
        SCOPED_TRACE(zoomOut);
        if (zoomOut > 0) map->setZoomLevel(map->zoomLevel() - zoomOut);
        map->layoutIfNeeded();
        std::vector<phone::Rect> marks;
        for (const auto& a : {map->startPointAnnotation(), map->endPointAnnotation()}) marks.push_back(map->viewForAnnotation(a)->frame());
        const size_t fixed = marks.size();
        for (const auto& a : map->kmPointAnnotation()) {
            auto v = map->viewForAnnotation(a);
            ASSERT_TRUE(v);
            marks.push_back(v->frame());
        }
        for (size_t i = fixed; i < marks.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(marks[i].intersects(marks[j]))
                    << "mark " << i - fixed + 1 << " over " << (j < fixed ? std::string(j ? "the end" : "the start") : "mark " + std::to_string(j - fixed + 1));
        const phone::Point first = map->convertCoordinateToPoint(map->kmPointAnnotation()[0]->coordinate, map.get());
        EXPECT_NEAR(marks[fixed].midX(), first.x, 1e-6);
        EXPECT_NEAR(marks[fixed].midY(), first.y, 1e-6);
    }
    map->removeFromSuperview();
}

TEST_F(RunResultTest, TraceImageIsAWhiteOutlineCroppedToTheRoute) {
    auto run = runOf(1500);
    auto map = std::make_shared<ZRRunningResultMaMapView>(phone::Rect(0, 0, 345, 400));
    map->setResult(run);
    map->backLocation();
    auto trace = map->drawLine();
    ASSERT_TRUE(trace);
    // An east-west line: as wide as the route and the stroke, only the stroke high.
    const auto a = map->convertCoordinateToPoint({run->gpsRecords.front()->latitude, run->gpsRecords.front()->longitude}, map.get());
    const auto b = map->convertCoordinateToPoint({run->gpsRecords.back()->latitude, run->gpsRecords.back()->longitude}, map.get());
    EXPECT_NEAR(trace->size().width, std::abs(b.x - a.x) + 3, 1.5);
    EXPECT_LE(trace->size().height, 5);
    const auto mid = trace->pixelColor(trace->pixelWidth() / 2, trace->pixelHeight() / 2);
    EXPECT_GT(mid.alpha, 0.9);
    EXPECT_GT(mid.red, 0.9);

    auto empty = std::make_shared<ZRRunningResult>();
    ZRRunningResultMaMapView other(phone::Rect(0, 0, 100, 100));
    other.setResult(empty);
    EXPECT_FALSE(other.drawLine());
}

TEST_F(RunResultTest, TheStartsAddressArrivesFromTheGeocoder) {
    auto run = runOf(500);
    auto map = std::make_shared<ZRRunningResultMaMapView>(phone::Rect(0, 0, 345, 400));
    map->setResult(run);
    map->requestLocationAddress();
    EXPECT_FALSE(map->addressComponent());
    advance(0.1);
    ASSERT_TRUE(map->addressComponent());
    EXPECT_FALSE(map->addressText().empty());
}

}  // namespace
