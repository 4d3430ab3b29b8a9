// The track recorder's filter (too close, no speed, speed disagreeing with the step, isolated
// jumps, dashed gaps) and its line groups, and the live map's incremental overlays.
#include <gtest/gtest.h>

#include "app/Services/ZRMaMapRecord.h"
#include "app/Running/ZRMaMutablePolyline.h"
#include "phone/ui/MapView.h"
#include "tests/app/Running/RunTrackTestSupport.h"

namespace {

using zrtest::fixAt;

class TrackFilter : public ::testing::Test {
protected:
    void SetUp() override {
        ZRMaMapRecord::resetProcessState();
        ZRMaMutablePolyline::resetRedrawCounter();
    }
    // A recorder past the process's first fix, holding an accepted point at 0 m, t = 0.
    void startAtOrigin() {
        EXPECT_FALSE(rec.addCoordinates(fixAt(0, -2), false));  // the process's first fix
        ASSERT_TRUE(rec.addCoordinates(fixAt(0, 0), false));
    }
    ZRMaMapRecord rec;
};

TEST_F(TrackFilter, TheFirstFixOfTheProcessIsDroppedOnceOnly) {
    EXPECT_FALSE(rec.addCoordinates(fixAt(0, 0), false));
    EXPECT_TRUE(ZRMaMapRecord::firstFixSeen());
    EXPECT_TRUE(rec.addCoordinates(fixAt(0, 1), false));
    ZRMaMapRecord later;  // a later run of the same process
    EXPECT_TRUE(later.addCoordinates(fixAt(0, 0), false));
    EXPECT_TRUE(later.coordinates().empty());  // one point makes no group yet
    EXPECT_EQ(later.count(), 1);
}

TEST_F(TrackFilter, StepsAreJudgedByDistanceAndTheirOwnSpeed) {
    struct Case {
        const char* what;
        double east, dt, speed;
        bool paused, accepted;
    } cases[] = {
        {"2.5 m passes the minimum", 2.5001, 1, 2.5, false, true},
        {"2.4 m is too close, even paused", 2.4, 1, 2.4, true, false},
        {"no valid speed", 10, 2, -1, false, false},
        {"15 m at speed 0 while running", 15, 2, 0, false, false},
        {"15 m at speed 0 after a pause", 15, 2, 0, true, true},
        {"10 m in 2 s at 5 m/s (r = 0)", 10, 2, 5, false, true},
        {"10 m in 2 s at 2 m/s (r = 0.6)", 10, 2, 2, false, false},
    };
    for (const Case& c : cases) {
        ZRMaMapRecord::resetProcessState();
        ZRMaMapRecord r;
        r.addCoordinates(fixAt(0, -2), false);
        ASSERT_TRUE(r.addCoordinates(fixAt(0, 0), false));
        EXPECT_EQ(r.addCoordinates(fixAt(c.east, c.dt, c.speed), c.paused), c.accepted) << c.what;
    }
}

TEST_F(TrackFilter, ThreeJumpsInARowAreRejectedAndTheFourthIsTaken) {
    startAtOrigin();
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(rec.addCoordinates(fixAt(25, 2.0 * i, 25 / (2.0 * i)), false)) << i;
    EXPECT_EQ(ZRMaMapRecord::jumpCount(), 3);
    EXPECT_TRUE(rec.addCoordinates(fixAt(25, 8, 25 / 8.0), false));
    EXPECT_EQ(ZRMaMapRecord::jumpCount(), 0);
    // An accepted point in between starts the count again.
    EXPECT_FALSE(rec.addCoordinates(fixAt(50, 10, 12.5), false));
    EXPECT_TRUE(rec.addCoordinates(fixAt(35, 12, 2.5), false));
    EXPECT_EQ(ZRMaMapRecord::jumpCount(), 0);
}

TEST_F(TrackFilter, LongJumpsAndPausesBecomeDashedGapsAndSolidStretchesRestartAfterThem) {
    startAtOrigin();
    ASSERT_TRUE(rec.addCoordinates(fixAt(10, 2, 5), false));
    ASSERT_TRUE(rec.addCoordinates(fixAt(20, 4, 5), false));
    ASSERT_EQ(rec.coordinates().size(), 1u);
    EXPECT_EQ(rec.coordinates()[0]->count(), 3);
    EXPECT_FALSE(rec.coordinates()[0]->lineDash);

    // A 1500 m jump accepted at the fourth try: a two-point dashed group.
    for (int i = 0; i < 3; ++i) rec.addCoordinates(fixAt(1520, 6 + i, 1), false);
    ASSERT_TRUE(rec.addCoordinates(fixAt(1520, 300, 1500 / 296.0), false));
    EXPECT_TRUE(rec.lastLocation()->lineDash);
    ASSERT_EQ(rec.coordinates().size(), 2u);
    EXPECT_TRUE(rec.coordinates()[1]->lineDash);
    EXPECT_EQ(rec.coordinates()[1]->count(), 2);
    EXPECT_EQ(rec.count(), 0);
    // The next solid point starts a new stretch at the end of the gap.
    ASSERT_TRUE(rec.addCoordinates(fixAt(1530, 302, 5), false));
    ASSERT_EQ(rec.coordinates().size(), 3u);
    EXPECT_EQ(rec.coordinates()[2]->coordinates.front(), fixAt(1520, 0).coordinate);
    EXPECT_EQ(rec.coordinates()[2]->count(), 2);

    // Two paused points in a row: two separate dashed gaps.
    ASSERT_TRUE(rec.addCoordinates(fixAt(1570, 310, 5), true));
    ASSERT_TRUE(rec.addCoordinates(fixAt(1580, 312, 5), true));
    ASSERT_EQ(rec.coordinates().size(), 5u);
    EXPECT_TRUE(rec.coordinates()[3]->lineDash);
    EXPECT_TRUE(rec.coordinates()[4]->lineDash);
    EXPECT_TRUE(rec.lastLocation()->pauseStatus);
}

TEST_F(TrackFilter, TheLiveMapAddsSegmentsAndRedrawsEveryFourthUpdate) {
    phone::MapView map(phone::Rect(0, 0, 200, 200));
    ZRMaMutablePolyline lines;
    lines.polyline(map, {}, false);  // nothing yet: nothing drawn, the counter stays
    EXPECT_EQ(ZRMaMutablePolyline::redrawCounter(), 0);

    startAtOrigin();
    rec.addCoordinates(fixAt(10, 2, 5), false);
    rec.addCoordinates(fixAt(20, 4, 5), true);  // a 10 m pause gap: shown dashed
    for (int i = 0; i < 3; ++i) lines.polyline(map, rec.coordinates(), false);
    EXPECT_EQ(map.overlays().size(), 3u);
    EXPECT_TRUE(lines.lineDescWith(ZRMaMutablePolyline::hashOf(map.overlays().back().get())));
    EXPECT_EQ(map.overlays().back()->pointCount(), 2u);
    lines.polyline(map, rec.coordinates(), false);  // the fourth: the whole track again
    ASSERT_EQ(map.overlays().size(), 2u);
    EXPECT_FALSE(lines.lineDescWith(ZRMaMutablePolyline::hashOf(map.overlays()[0].get())));
    EXPECT_TRUE(lines.lineDescWith(ZRMaMutablePolyline::hashOf(map.overlays()[1].get())));
    EXPECT_FALSE(lines.lineDescWith(12345));
    EXPECT_EQ(ZRMaMutablePolyline::redrawCounter(), 0);

    // A gap of 50 m or more is not shown.
    rec.addCoordinates(fixAt(80, 6, 5), true);
    lines.polyline(map, rec.coordinates(), true);
    EXPECT_EQ(map.overlays().size(), 2u);
    EXPECT_EQ(lines.reconstructeCoordinates(rec.coordinates()).size(), 2u);
}

}  // namespace
