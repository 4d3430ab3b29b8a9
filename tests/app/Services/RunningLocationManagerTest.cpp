// The run's location source: grades, the 2 s spacing, the resume window while paused, the
// auto-pause clock, the pause mark of the first point after a resume, the background, the
// centring timer and the refused-access alert.
#include <gtest/gtest.h>

#include "app/Foundation/ZRAlertView.h"
#include "app/Services/ZRRunningLocationManager.h"
#include "app/Shell/ZRShellWiring.h"
#include "phone/foundation/RunLoop.h"
#include "phone/sensors/LocationManager.h"
#include "phone/ui/Window.h"
#include "phone/ui/Application.h"
#include "phone/ui/UiState.h"
#include "tests/app/Running/RunTrackTestSupport.h"

namespace {

using zrtest::fixAt;

// Stands in for the run screen and records what the manager reports: the points passed on, the
// force flag of each redraw, and the number of centrings.
struct LocationScreen : ZRRunningLocationManagerDelegate {
    std::vector<ZRLocationPtr> points;
    std::vector<bool> redraws;
    int centred = 0;
    void polyline(ZRMaMapRecord&, bool force) override { redraws.push_back(force); }
    void updateGPSData(const ZRLocationPtr& p) override { points.push_back(p); }
    void updateCenterCoordinate(const ZRLocationPtr&) override { ++centred; }
};

// Runs the real manager, recorder and shell against a simulated location feed and a virtual clock,
// with a key window for the alerts.
class RunningLocation : public ::testing::Test {
protected:
    void SetUp() override {
        phone::RunLoop::main().reset();
        phone::RunLoop::main().useVirtualClock(zrtest::kRunT0);
        phone::UiState::shared().reset();
        phone::LocationFeed::shared().reset();
        // The recorder drops the first fix of a process and remembers that in static state. The
        // reset gives each test that first fix again, which startRecording() relies on.
        ZRMaMapRecord::resetProcessState();
        ZRShellWiring::install();  // the shell shows the service's alert
        window = std::make_shared<phone::Window>();
        window->makeKeyAndVisible();
        manager = std::make_unique<ZRRunningLocationManager>();
        // The delegate is set before the start, so no report is missed.
        manager->setDelegate(&screen);
        manager->startLocation();
    }
    void TearDown() override {
        // The manager goes first, while the screen it reports to and the feed it listens to still
        // exist.
        manager.reset();
        window.reset();
        phone::LocationFeed::shared().reset();
        phone::UiState::shared().reset();
        phone::RunLoop::main().reset();
    }
    void feed(const phone::Location& f) {
        phone::LocationFeed::shared().deliver(f);
        // Fixes reach the manager through the run loop, so without this the checks would run too
        // early.
        phone::RunLoop::main().runPending();
    }
    // Past the process's first fix, with an accepted point at 0 m, t = 0. (Fixes of these tests
    // lie at least 2.5 m apart, or the service's distance filter keeps them back.)
    void startRecording() {
        feed(fixAt(-10, -3));
        feed(fixAt(0, 0));
        ASSERT_EQ(screen.points.size(), 1u);
    }
    LocationScreen screen;
    std::unique_ptr<ZRRunningLocationManager> manager;
    std::shared_ptr<phone::Window> window;
};

TEST_F(RunningLocation, GradesFollowTheHorizontalAccuracy) {
    // Grade 0 is below 10 m, grade 1 runs from 10 to 100 m with both ends included, and grade 2 is
    // the rest. Zero and negative accuracies count as weak, not as perfect.
    struct Case {
        double accuracy;
        int grade;
    } cases[] = {{9.9, 0}, {10, 1}, {100, 1}, {100.1, 2}, {0, 2}, {-1, 2}};
    for (const Case& c : cases) EXPECT_EQ(gpsGrade(fixAt(0, 0, 3, c.accuracy)), c.grade) << c.accuracy;
}

TEST_F(RunningLocation, AWeakFirstFixOnlyStartsTheCentringClock) {
    feed(fixAt(0, 0, 3, 150));
    ASSERT_TRUE(manager->centerCoordinateTimer());
    // The manager keeps the weak fix for centring the map, while the recorder and the screen do
    // not get it.
    ASSERT_TRUE(manager->lastLocation());
    EXPECT_TRUE(screen.points.empty());
    EXPECT_FALSE(manager->mapRecord().lastLocation());
    phone::RunLoop::main().advance(12);
    // Two centrings from a single fix: the timer repeats without new fixes.
    EXPECT_EQ(screen.centred, 2);
}

TEST_F(RunningLocation, FixesWithinTwoSecondsOfTheLastPointAreIgnored) {
    startRecording();
    // 10 m in 2 s at 5 m/s would satisfy the recorder, so it is the spacing that refuses it.
    // Exactly 2.0 s is still too soon.
    feed(fixAt(10, 2.0, 5));
    EXPECT_EQ(screen.points.size(), 1u);
    // The speed equals the step from the last accepted point, 13 m in 2.1 s, so the recorder's
    // speed check passes.
    feed(fixAt(13, 2.1, 13 / 2.1));
    EXPECT_EQ(screen.points.size(), 2u);
    // One unforced redraw for each accepted point, none for the ignored fix.
    EXPECT_EQ(screen.redraws, (std::vector<bool>{false, false}));
}

TEST_F(RunningLocation, ARejectedMovingFixStillPostponesAutoPause) {
    startRecording();
    // Moves the clock away from the start, so the time checked below can come only from the
    // rejected fix.
    phone::RunLoop::main().advance(5);
    feed(fixAt(15, 5, 0.5));  // 15 m whose speed says 2.5 m: rejected by the recorder
    EXPECT_EQ(screen.points.size(), 1u);
    EXPECT_EQ(manager->lastLocationTime(), phone::Date::now());
}

TEST_F(RunningLocation, PausedFixesFillTheResumeWindowAndTheNextPointCarriesThePause) {
    startRecording();
    manager->pauseLocation();
    // The fixes are 3 m apart, just over the 2.5 m distance filter. They fill the window but do
    // not reach the screen.
    for (int i = 1; i <= 4; ++i) feed(fixAt(3.0 * i, 3.0 * i, 1));
    EXPECT_EQ(manager->autoResumeLocationArray().size(), 4u);
    EXPECT_EQ(screen.points.size(), 1u);
    feed(fixAt(16, 13, 0));  // a fix without speed at a full window: the oldest goes, it is not added
    EXPECT_EQ(manager->autoResumeLocationArray().size(), 3u);

    manager->restartLocation();
    EXPECT_TRUE(manager->autoResumeLocationArray().empty());
    // 40 m in the 20 s since the origin is 2 m/s, matching the given speed, so the long step is
    // accepted.
    feed(fixAt(40, 20, 2));
    feed(fixAt(50, 25, 2));
    ASSERT_EQ(screen.points.size(), 3u);
    // Index 0 is the origin. The first point after the resume takes the pause mark and uses it up,
    // so the next one is plain.
    EXPECT_TRUE(screen.points[1]->pauseStatus);
    EXPECT_TRUE(screen.points[1]->lineDash);
    EXPECT_FALSE(screen.points[2]->pauseStatus);
}

TEST_F(RunningLocation, InTheBackgroundPointsGoOnWithoutRedrawsAndTheReturnRedraws) {
    startRecording();
    auto& app = phone::Application::shared();
    app.launch(std::make_shared<phone::ApplicationDelegate>());
    phone::RunLoop::main().runPending();
    screen.centred = 0;
    screen.redraws.clear();  // the launch's becoming active redraws too
    app.enterBackground();
    // Recording has to go on here, or the track would lose the stretch run with the app in the
    // background.
    feed(fixAt(10, 3, 10 / 3.0));
    EXPECT_EQ(screen.points.size(), 2u);
    EXPECT_TRUE(screen.redraws.empty());
    // Much longer than the 12 s that bring two centrings in the foreground.
    phone::RunLoop::main().advance(30);
    EXPECT_EQ(screen.centred, 0);  // the centring clock rests
    app.enterForeground();
    // The redraw is forced because the map has not yet been given the points recorded in the
    // background.
    EXPECT_EQ(screen.redraws.back(), true);
    phone::RunLoop::main().runPending();
    EXPECT_EQ(screen.centred, 1);  // fires at once on the return
}

TEST_F(RunningLocation, RefusedAccessShowsTheSettingsAlertEachTimeOtherErrorsNothing) {
    // Code 0 is not the refusal code, so no alert appears.
    phone::LocationFeed::shared().deliverError(phone::Error(phone::LocationError::kDomain, 0, "no fix"));
    phone::RunLoop::main().runPending();
    EXPECT_TRUE(zrtest::alertsOn(*window).empty());
    // The first alert is still open in the second round, so the count grows to 2: an open alert
    // does not hold back the next.
    for (size_t i = 1; i <= 2; ++i) {
        phone::LocationFeed::shared().deliverError(
            phone::Error(phone::LocationError::kDomain, phone::LocationError::Denied, "refused"));
        phone::RunLoop::main().runPending();
        auto alerts = zrtest::alertsOn(*window);
        ASSERT_EQ(alerts.size(), i);
        EXPECT_EQ(alerts.back()->messageLabel()->text(), "无法访问您的位置信息");
        EXPECT_EQ(alerts.back()->confirmButton()->titleForState(phone::ControlStateNormal), "设置");
        EXPECT_EQ(alerts.back()->cancelButton()->titleForState(phone::ControlStateNormal), "取消");
    }
    auto& app = phone::Application::shared();
    // The application object is shared, so the check counts from the URLs opened so far.
    size_t opened = app.openedURLs().size();
    zrtest::alertsOn(*window).back()->confirm();
    ASSERT_EQ(app.openedURLs().size(), opened + 1);
    EXPECT_EQ(app.openedURLs().back(), phone::Application::kOpenSettingsURLString);
    // Cancelling the older alert opens nothing, so the count stays at one more than before.
    zrtest::alertsOn(*window).front()->cancel();
    EXPECT_EQ(app.openedURLs().size(), opened + 1);
}

}  // namespace
