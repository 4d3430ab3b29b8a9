// Geodesic distances, GPX track files and the location service fed by a replayed track.
#include <gtest/gtest.h>

#include <fstream>

#include "phone/foundation/Error.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/RunLoop.h"
#include "phone/sensors/GpxTrack.h"
#include "phone/sensors/LocationManager.h"
#include "tests/phone/foundation/TempDir.h"

namespace {

using phone::AuthorizationStatus;
using phone::Coordinate;
using phone::GpxTrack;
using phone::Location;
using phone::LocationFeed;
using phone::LocationManager;
using phone::RunLoop;

// Covers distances and bearings, reading and writing GPX tracks, and the way of a fix from the
// shared LocationFeed through the run loop to a manager's delegate. Tracks come from strings,
// files or northTrack(); replay() or deliver() feeds them in and LocationRecorder keeps what
// arrives. The feed and the main run loop are shared by the whole process, so the manager fixture
// resets both around each test. Time is virtual there: fixes arrive only when a test calls
// advance() or runPending().
constexpr double kLocationT0 = 1778000000;

TEST(GeodesicTest, DistancesAndBearingsOnTheEllipsoid) {
    // One degree of latitude at the equator and at 60° differ on the ellipsoid (not on a sphere).
    EXPECT_NEAR(phone::distanceBetween({0, 0}, {1, 0}), 110574.4, 0.5);
    EXPECT_NEAR(phone::distanceBetween({60, 10}, {61, 10}), 111420.7, 1.0);
    EXPECT_NEAR(phone::bearingBetween({0, 0}, {0, 1}), 90.0, 1e-9);
    EXPECT_NEAR(phone::bearingBetween({10, 10}, {9, 10}), 180.0, 1e-9);
    // Two equal points have no direction between them, and -1 says so, since a real bearing is not
    // negative.
    EXPECT_EQ(phone::bearingBetween({10, 10}, {10, 10}), -1);
    // An invalid coordinate gives a distance of 0, not NaN, so it cannot spoil a running total.
    EXPECT_EQ(phone::distanceBetween({91, 0}, {0, 0}), 0);
    // The outer parentheses keep the macro from taking the comma inside the braces as a separator
    // between arguments.
    EXPECT_FALSE((Coordinate{0, NAN}).isValid());
}

TEST(GpxTrackTest, ReadsPointsWithTimesSpeedsAndAccuracies) {
    const char* xml = R"(<?xml version="1.0"?>
<gpx version="1.1" xmlns="http://www.topografix.com/GPX/1/1"><trk><trkseg>
  <trkpt lat="0" lon="0"><ele>12.5</ele><time>2026-05-05T16:53:20Z</time><hdop>2</hdop></trkpt>
  <trkpt lat="0" lon="0.0001"><time>2026-05-06T00:53:22.5+08:00</time></trkpt>
  <trkpt lat="0.0001" lon="0.0001"></trkpt>
</trkseg></trk><rte><rtept lat="1" lon="1"/></rte></gpx>)";
    auto pts = GpxTrack::readString(xml);
    // Three track points and the route's one, in a single list.
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_EQ(pts[0].timestamp.timeIntervalSince1970(), kLocationT0);
    // 00:53:22.5 at +08:00 is 16:53:22.5 UTC on the day before, 2.5 s after the first point.
    EXPECT_EQ(pts[1].timestamp.timeIntervalSince1970(), kLocationT0 + 2.5);  // offset applied
    EXPECT_EQ(pts[2].timestamp.timeIntervalSince1970(), kLocationT0 + 3.5);  // no time: 1 s later
    EXPECT_EQ(pts[0].altitude, 12.5);
    // An hdop of 2 reads as 10 m; the next point has none and gets 5 m.
    EXPECT_EQ(pts[0].horizontalAccuracy, 10);
    EXPECT_EQ(pts[1].horizontalAccuracy, 5);
    EXPECT_EQ(pts[0].verticalAccuracy, 7.5);
    // This point has no ele, and a vertical accuracy of -1 marks its altitude as unknown.
    EXPECT_EQ(pts[1].verticalAccuracy, -1);
    // The file gives no speeds, so they follow from distance over time: 0.0001 degrees of
    // longitude at the equator is about 11.1 m, and over 2.5 s that makes about 4.5 m/s.
    double d01 = phone::distanceBetween(pts[0].coordinate, pts[1].coordinate);
    EXPECT_NEAR(pts[1].speed, d01 / 2.5, 1e-9);
    EXPECT_NEAR(pts[0].speed, pts[1].speed, 1e-9);  // the first takes the next step's speed
    // The course is that of the step leading to the point: first due east, then due north.
    EXPECT_NEAR(pts[1].course, 90, 1e-6);
    EXPECT_NEAR(pts[2].course, 0, 1e-6);
}

// A track that is well formed but empty gets its own code, NoPoints. The other cases are
// Malformed: broken XML, another root element, a missing or out-of-range coordinate, an unreadable
// time, and numbers that are not finite.
TEST(GpxTrackTest, RefusesWhatIsNotATrack) {
    struct Case {
        const char* xml;
        int64_t code;
    } cases[] = {
        {"not xml <", GpxTrack::Malformed},
        {"<kml/>", GpxTrack::Malformed},
        {"<gpx><trk><trkseg><trkpt lat='1'/></trkseg></trk></gpx>", GpxTrack::Malformed},
        {"<gpx><trk><trkseg><trkpt lat='95' lon='1'/></trkseg></trk></gpx>", GpxTrack::Malformed},
        {"<gpx><trk><trkseg><trkpt lat='1' lon='1'><time>yesterday</time></trkpt></trkseg></trk></gpx>",
         GpxTrack::Malformed},
        // sscanf reads "nan" seconds and tinyxml2 reads "inf"; 1e308 m overflows once scaled.
        {"<gpx><trk><trkseg><trkpt lat='1' lon='1'><time>2026-05-03T06:30:nanZ</time></trkpt></trkseg></trk></gpx>",
         GpxTrack::Malformed},
        {"<gpx><trk><trkseg><trkpt lat='1' lon='1'><hdop>1e308</hdop></trkpt></trkseg></trk></gpx>",
         GpxTrack::Malformed},
        {"<gpx><trk><trkseg><trkpt lat='1' lon='1'><ele>3</ele><vdop>inf</vdop></trkpt></trkseg></trk></gpx>",
         GpxTrack::Malformed},
        {"<gpx><trk><trkseg><trkpt lat='1' lon='1'><ele>nan</ele></trkpt></trkseg></trk></gpx>",
         GpxTrack::Malformed},
        {"<gpx><trk><trkseg/></trk></gpx>", GpxTrack::NoPoints},
    };
    for (const Case& c : cases) {
        try {
            GpxTrack::readString(c.xml);
            // Reached only when the text was accepted; the macro records the failure and the loop
            // goes on to the next case.
            ADD_FAILURE() << c.xml;
        } catch (const phone::Exception& e) {
            EXPECT_EQ(e.error().domain, GpxTrack::kErrorDomain);
            EXPECT_EQ(e.error().code, c.code) << c.xml;
        }
    }
    try {
        GpxTrack::readFile("/nonexistent/track.gpx");
        ADD_FAILURE();
    } catch (const phone::Exception& e) {
        EXPECT_EQ(e.error().code, GpxTrack::FileNotFound);
    }
}

// A track of a million points took 1.5 GB in the host. A track holds kMaxPoints at most (routes'
// points count with the track's); one more is refused, from a string or a file (whose message
// names it), before a document is built.
TEST(GpxTrackTest, ATrackPastTheMostPointsIsRefused) {
    // The loop starts at 1 and so writes one track point fewer than asked; the route point makes
    // up the count. For 200,000 that is 199,999 and 1, which fails to reach the limit if routes
    // are not counted.
    auto track = [](size_t points) {
        std::string xml = "<gpx><trk><trkseg>";
        for (size_t i = 1; i < points; ++i) xml += "<trkpt lat='1' lon='1'/>";
        return xml + "</trkseg></trk><rte><rtept lat='2' lon='2'/></rte></gpx>";
    };
    phone::testing::TempDir dir;
    for (size_t points : {GpxTrack::kMaxPoints, GpxTrack::kMaxPoints + 1}) {
        SCOPED_TRACE(points);
        const std::string xml = track(points);
        const std::string path = dir / "long.gpx";
        // The temporary stream is closed at the end of this statement, so the whole text is in the
        // file before readFile() opens it. The second round overwrites the first.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << xml;
        for (bool file : {false, true}) {
            try {
                const auto read = file ? GpxTrack::readFile(path) : GpxTrack::readString(xml);
                EXPECT_EQ(read.size(), GpxTrack::kMaxPoints);
                // Only the track exactly at the limit may get here; the one with a point more has
                // to land in the catch block.
                EXPECT_EQ(points, GpxTrack::kMaxPoints);
            } catch (const phone::Exception& e) {
                EXPECT_EQ(points, GpxTrack::kMaxPoints + 1) << e.what();
                EXPECT_EQ(e.error().code, GpxTrack::TooManyPoints);
                EXPECT_NE(e.error().message.find("more than 200000 points"), std::string::npos) << e.what();
                // The path must be in the message when the track came from the file, and must be
                // absent when it came from the string.
                EXPECT_EQ(e.error().message.find(path) != std::string::npos, file) << e.what();
            }
        }
    }
}

TEST(GpxTrackTest, WrittenTrackReadsBack) {
    std::vector<Location> pts;
    // Times 1.25 s apart have fractions of a second, so a writer that rounds to whole seconds
    // fails the exact comparison of timestamps below.
    for (int i = 0; i < 3; ++i)
        pts.emplace_back(Coordinate{40 + i * 1e-4, 116.0}, 40.0 + i, 8, 10, -1, -1, phone::Date(kLocationT0 + i * 1.25));
    phone::testing::TempDir dir;
    std::ofstream(dir / "t.gpx") << GpxTrack::write(pts, "三圈");
    auto back = GpxTrack::readFile(dir / "t.gpx");
    ASSERT_EQ(back.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(back[i].coordinate.latitude, pts[i].coordinate.latitude, 1e-7);
        EXPECT_EQ(back[i].altitude, pts[i].altitude);
        EXPECT_EQ(back[i].timestamp, pts[i].timestamp);
        EXPECT_NEAR(back[i].horizontalAccuracy, 8, 1e-9);
    }
}

// Records what a manager's delegate hears.
struct LocationRecorder : phone::LocationManagerDelegate {
    std::vector<Location> fixes;
    std::vector<double> arrivals;  // the loop's clock at each delivery
    std::vector<phone::Error> errors;
    std::vector<AuthorizationStatus> statuses;
    void didUpdateLocations(LocationManager&, const std::vector<Location>& l) override {
        // A delivery may hold several fixes but adds one arrival, so the two lists match index by
        // index only while fixes come one at a time, as the replay test expects.
        fixes.insert(fixes.end(), l.begin(), l.end());
        arrivals.push_back(RunLoop::main().now());
    }
    void didFailWithError(LocationManager&, const phone::Error& e) override { errors.push_back(e); }
    void didChangeAuthorization(LocationManager&, AuthorizationStatus s) override { statuses.push_back(s); }
};

class LocationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::main().reset();
        // The loop's clock starts 1000 s after the tracks' first stamp, so a fix that kept its
        // recorded time can be told from one stamped anew by a replay.
        RunLoop::main().useVirtualClock(kLocationT0 + 1000);
        LocationFeed::shared().reset();
        manager.setDelegate(&rec);
    }
    void TearDown() override {
        LocationFeed::shared().reset();
        RunLoop::main().reset();
    }
    // A straight track to the north, `step` metres (about) and `dt` seconds apart.
    static std::vector<Location> northTrack(int n, double stepMetres, double dt) {
        // Takes a degree of latitude as 111,000 m, so a step of 10 m adds about 0.00009 degrees.
        // The speed is set to match the step, and dt must not be 0 because it divides.
        std::vector<Location> t;
        for (int i = 0; i < n; ++i)
            t.emplace_back(Coordinate{40 + i * stepMetres / 111000.0, 116}, 50, 5, 5, 0, stepMetres / dt,
                           phone::Date(kLocationT0 + i * dt));
        return t;
    }
    // Declared before the manager, which is given a pointer to it, and therefore destroyed after
    // it.
    LocationRecorder rec;
    LocationManager manager;
};

TEST_F(LocationManagerTest, ReplayKeepsTheTracksTimeLineAtAnyRate) {
    manager.startUpdatingLocation();
    double start = RunLoop::main().now();
    // At rate 4 the track's 2 s steps take 0.5 s of loop time, so the five fixes come at 0, 0.5,
    // 1, 1.5 and 2 s.
    LocationFeed::shared().replay(northTrack(5, 10, 2), 4);
    RunLoop::main().advance(1.0);  // fixes at 0, 0.5, 1.0 s of loop time
    ASSERT_EQ(rec.fixes.size(), 3u);
    EXPECT_TRUE(LocationFeed::shared().isReplaying());
    RunLoop::main().advance(1.0);
    ASSERT_EQ(rec.fixes.size(), 5u);
    EXPECT_FALSE(LocationFeed::shared().isReplaying());
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(rec.arrivals[i], start + i * 0.5);
        // The replay moves the track's stamps to begin at its own start and keeps their spacing:
        // the last fix arrives at 2 s but is stamped 8 s.
        EXPECT_DOUBLE_EQ(rec.fixes[i].timestamp.timeIntervalSince1970(), start + i * 2.0);  // stamps keep 2 s
    }
    EXPECT_EQ(manager.location()->coordinate, rec.fixes.back().coordinate);
}

// What is timed against the fixes (a run's clock) reads the fixes' clock: it runs with a replay
// at its rate, keeps what it gained once the replay ends, and a later replay goes on from it.
TEST_F(LocationManagerTest, TheFixesClockRunsWithAReplayAndNeverFallsBack) {
    manager.startUpdatingLocation();
    const double start = RunLoop::main().now();
    EXPECT_DOUBLE_EQ(LocationManager::clockNow().timeIntervalSince1970(), start);
    LocationFeed::shared().replay(northTrack(5, 10, 2), 4);
    RunLoop::main().advance(1.0);
    EXPECT_DOUBLE_EQ(LocationManager::clockNow().timeIntervalSince1970(), rec.fixes.back().timestamp.timeIntervalSince1970());
    // One second of the loop at rate 4 moves the fixes' clock by 4 s, to the stamp of the fix just
    // delivered.
    EXPECT_DOUBLE_EQ(LocationManager::clockNow().timeIntervalSince1970(), start + 4);
    RunLoop::main().advance(2.0);  // the last fix came at 2 s (stamped 8 s); then the loop's pace
    EXPECT_FALSE(LocationFeed::shared().isReplaying());
    // The clock stood at 8 s when the replay ended, and the remaining second of the loop adds 1,
    // while the loop itself is only 3 s on.
    EXPECT_DOUBLE_EQ(LocationManager::clockNow().timeIntervalSince1970(), start + 9);
    LocationFeed::shared().replay(northTrack(3, 10, 2), 2);
    RunLoop::main().advance(0.5);
    ASSERT_EQ(rec.fixes.size(), 6u);
    // The new replay starts from the clock's 9 s, not from the loop's 3 s, so stamps do not go
    // backwards between replays.
    EXPECT_DOUBLE_EQ(rec.fixes[5].timestamp.timeIntervalSince1970(), start + 9);
    LocationFeed::shared().stopReplay();  // stopped half-way: the clock goes on from where it was
    RunLoop::main().advance(1.0);
    // Half a second at rate 2 had brought the clock to 10 s; after the stop it goes on at the
    // loop's pace for one more.
    EXPECT_DOUBLE_EQ(LocationManager::clockNow().timeIntervalSince1970(), start + 11);
    LocationFeed::shared().reset();
    // A reset, unlike a stop, gives up what was gained: the clock returns from 11 s to the loop's
    // 4.5 s.
    EXPECT_DOUBLE_EQ(LocationManager::clockNow().timeIntervalSince1970(), RunLoop::main().now());
}

TEST_F(LocationManagerTest, DistanceFilterAndStopDropWhatTheManagerShouldNotHear) {
    manager.setDistanceFilter(2.5);
    manager.startUpdatingLocation();
    auto track = northTrack(4, 2.0, 1);  // 2 m apart: every other one passes a 2.5 m filter
    for (auto& f : track) LocationFeed::shared().deliver(f);
    EXPECT_TRUE(rec.fixes.empty()) << "delivered inside the caller";
    RunLoop::main().runPending();
    // The filter measures from the last fix delivered, not from the last one seen. The first
    // passes, the second is 2 m away and is dropped, the third is 4 m away and passes, and the
    // fourth is again only 2 m on.
    ASSERT_EQ(rec.fixes.size(), 2u);
    EXPECT_EQ(rec.fixes[1].coordinate, track[2].coordinate);

    // This point is 4 m from the last one delivered and would pass the filter, so only the stop
    // can explain its absence.
    LocationFeed::shared().deliver(track[0]);
    manager.stopUpdatingLocation();  // the posted fix is dropped
    RunLoop::main().runPending();
    LocationFeed::shared().deliver(track[3]);
    RunLoop::main().runPending();
    EXPECT_EQ(rec.fixes.size(), 2u);
}

TEST_F(LocationManagerTest, BackgroundFixesNeedBackgroundUpdates) {
    manager.startUpdatingLocation();
    auto& nc = phone::NotificationCenter::defaultCenter();
    nc.post("ApplicationDidEnterBackgroundNotification");
    auto t = northTrack(3, 10, 1);
    LocationFeed::shared().deliver(t[0]);
    manager.setAllowsBackgroundLocationUpdates(true);
    LocationFeed::shared().deliver(t[1]);
    manager.setAllowsBackgroundLocationUpdates(false);
    nc.post("ApplicationWillEnterForegroundNotification");
    LocationFeed::shared().deliver(t[2]);
    // The loop runs only now, back in the foreground and with background updates off again. That
    // the first fix is still missing and the second still arrives shows that each was judged when
    // deliver() was called, not when it reached the delegate.
    RunLoop::main().runPending();
    ASSERT_EQ(rec.fixes.size(), 2u);
    EXPECT_EQ(rec.fixes[0].coordinate, t[1].coordinate);
    EXPECT_EQ(rec.fixes[1].coordinate, t[2].coordinate);
}

// Services switched off count as a refusal even when the app is authorised, and give the same
// Denied error as the two refusing statuses.
TEST_F(LocationManagerTest, RefusedAccessReportsDeniedAndDeliversNothing) {
    struct Case {
        bool servicesOn;
        AuthorizationStatus status;
    } cases[] = {{false, AuthorizationStatus::AuthorizedWhenInUse},
                 {true, AuthorizationStatus::Denied},
                 {true, AuthorizationStatus::Restricted}};
    for (const Case& c : cases) {
        // Assigning a fresh value empties the lists but keeps the address, so the manager's
        // delegate pointer still holds.
        rec = LocationRecorder();
        LocationFeed::shared().setServicesEnabled(c.servicesOn);
        LocationFeed::shared().setAuthorizationStatus(c.status);
        manager.startUpdatingLocation();
        LocationFeed::shared().deliver(northTrack(1, 0, 1)[0]);
        RunLoop::main().runPending();
        EXPECT_TRUE(rec.fixes.empty());
        ASSERT_EQ(rec.errors.size(), 1u);
        EXPECT_EQ(rec.errors[0].domain, phone::LocationError::kDomain);
        EXPECT_EQ(rec.errors[0].code, phone::LocationError::Denied);
        manager.stopUpdatingLocation();
        // Puts the shared feed back to its defaults, so one case's refusal does not carry over
        // into the next.
        LocationFeed::shared().reset();
    }
}

TEST_F(LocationManagerTest, AuthorisationIsAskedOnceAndNeverGrantsMoreThanAsked) {
    LocationFeed::shared().setAuthorizationStatus(AuthorizationStatus::NotDetermined);
    LocationFeed::shared().setAuthorizationAnswer(AuthorizationStatus::AuthorizedAlways);
    // Lets any notice of the status set above arrive first, so that clearing the list leaves only
    // what the request brings.
    RunLoop::main().runPending();
    rec.statuses.clear();
    manager.startUpdatingLocation();  // waits for the answer, no error
    manager.requestWhenInUseAuthorization();
    // The request returns before it is answered; the status changes when the loop runs.
    EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::NotDetermined);
    RunLoop::main().runPending();
    // The prepared answer was AuthorizedAlways, but the request was for use while open, so the
    // lesser grant is what results.
    EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::AuthorizedWhenInUse);
    EXPECT_EQ(rec.statuses, std::vector<AuthorizationStatus>{AuthorizationStatus::AuthorizedWhenInUse});
    EXPECT_TRUE(rec.errors.empty());
    // The first answer is final: asking for more later neither raises the status nor notifies the
    // delegate.
    manager.requestAlwaysAuthorization();  // already answered: nothing happens
    RunLoop::main().runPending();
    EXPECT_EQ(rec.statuses.size(), 1u);
    EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::AuthorizedWhenInUse);
}

TEST_F(LocationManagerTest, TheSampleRunReplaysAsFiveKilometres) {
    auto track = GpxTrack::readFile(std::string(ZESTREL_SOURCE_DIR) + "/resources/tracks/sample_run.gpx");
    ASSERT_GT(track.size(), 1500u);
    double metres = 0;
    for (size_t i = 1; i < track.size(); ++i) metres += track[i].distanceFromLocation(track[i - 1]);
    EXPECT_GT(metres, 5000);  // the run plus the one fix thrown off
    manager.startUpdatingLocation();
    bool finished = false;
    LocationFeed::shared().replay(track, 100, [&] { finished = true; });
    // The track's length divided by the rate, plus a second to spare: a track of 1800 s would need
    // 18 s of virtual time and gets 19.
    RunLoop::main().advance(track.back().timestamp.timeIntervalSince(track.front().timestamp) / 100 + 1);
    EXPECT_TRUE(finished);
    // No distance filter is set, so each point of the track must arrive, even those closely
    // spaced.
    EXPECT_EQ(rec.fixes.size(), track.size());
}

}  // namespace
