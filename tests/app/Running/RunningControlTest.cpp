// The outdoor run's control: entering (the location check, the countdown, a stored run resumed),
// pausing and resuming by hand and by itself, the voice milestones, the 10 s saves, and the end:
// the result screen with the run stored and uploaded, or the screen closed under the 100 m rule.
// The recorded 5 km sample run goes through it whole, and a run killed half-way is found again.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Services/ZRRunAVAudioPlayer.h"
#include "app/Services/ZRRunConfigService.h"
#include "app/Running/ZRRunMaMapData.h"
#include "app/Services/ZRRunService.h"
#include "app/Running/ZRRunningButtomView.h"
#include "app/Records/ZRRunningGPSInfo.h"
#include "app/Running/ZRRunningMiddleView.h"
#include "app/Records/ZRRunningPerKMInfo.h"
#include "app/Records/ZRTempRunningGPSInfo.h"
#include "app/Running/ZRRunningResultViewController2.h"
#include "app/Running/ZRRunningResultWithMapView.h"
#include "app/Running/ZRRunningTimer.h"
#include "app/Running/ZRRunningViewController2.h"
#include "app/Services/ZRCardService.h"
#include "app/Records/ZRConvertGPSData.h"
#include "phone/media/AudioSession.h"
#include "phone/sensors/GpxTrack.h"
#include "phone/sensors/LocationManager.h"
#include "phone/services/AnalyticsClient.h"
#include "phone/ui/AnimationDriver.h"
#include "phone/ui/Application.h"
#include "phone/ui/UiState.h"
#include "phone/ui/Window.h"
#include "tests/app/Running/RunScreenFixture.h"
#include "tests/app/Running/RunTrackTestSupport.h"
#include "tests/app/Services/BodyFixture.h"

namespace {

using zestrel::testing::ApiDouble;
using zrtest::fixAt;
using Clips = std::vector<std::string>;

using RunControl = zrtest::RunScreenTest;

TEST_F(RunControl, TheLocationCheckLeadsToTheSettingsWhenItFails) {
    auto& feed = phone::LocationFeed::shared();
    auto& app = phone::Application::shared();
    struct Case {
        bool servicesOn;
        phone::AuthorizationStatus status;
        bool enabled;
        const char* message;
        const char* url;
    } cases[] = {
        {true, phone::AuthorizationStatus::AuthorizedWhenInUse, true, nullptr, nullptr},
        {true, phone::AuthorizationStatus::NotDetermined, true, nullptr, nullptr},
        {false, phone::AuthorizationStatus::AuthorizedWhenInUse, false, "定位服务未开启", "prefs:root=LOCATION_SERVICES"},
        {true, phone::AuthorizationStatus::Denied, false, "无法访问您的位置信息", phone::Application::kOpenSettingsURLString},
    };
    for (const Case& c : cases) {
        feed.setServicesEnabled(c.servicesOn);
        feed.setAuthorizationStatus(c.status);
        size_t alertsBefore = zrtest::alertsOn(*window).size();
        EXPECT_EQ(ZRRunningViewController2::gpsServiceEnabled(), c.enabled);
        auto alerts = zrtest::alertsOn(*window);
        if (!c.message) {
            EXPECT_EQ(alerts.size(), alertsBefore);
            continue;
        }
        ASSERT_EQ(alerts.size(), alertsBefore + 1);
        EXPECT_EQ(alerts.back()->messageLabel()->text(), c.message);
        EXPECT_EQ(alerts.back()->cancelButton()->titleForState(phone::ControlStateNormal), "取消");
        size_t opened = app.openedURLs().size();
        alerts.back()->confirm();
        ASSERT_EQ(app.openedURLs().size(), opened + 1);
        EXPECT_EQ(app.openedURLs().back(), c.url);
    }
}

TEST_F(RunControl, ANewRunCountsDownWithItsVoiceAndLeavingTheAppStartsItAtOnce) {
    present();
    EXPECT_EQ(screen->countdownTime(), (Clips{"white_3", "white_2", "white_1"}));
    EXPECT_FALSE(screen->locationManager()->mapLocationManager().isUpdating());
    advance(ZRRunningViewController2::kCountdownDelay);
    EXPECT_EQ(said(), Clips{"countdownthree"});
    advance(ZRRunningViewController2::kCountdownStepSeconds);
    EXPECT_EQ(said(), Clips{"countdowntwo"});
    EXPECT_FALSE(screen->runningTimer());
    advance(ZRRunningViewController2::kCountdownStepSeconds);
    EXPECT_EQ(said(), Clips{"countdownone"});
    advance(ZRRunningViewController2::kCountdownStepSeconds);
    EXPECT_EQ(said(), (Clips{"jiangjiang", "startrun"}));
    ASSERT_TRUE(screen->runningTimer());
    EXPECT_TRUE(screen->locationManager()->mapLocationManager().isUpdating());

    // The second screen: switched away after the first digit.
    screen.reset();
    nav->dismissViewControllerAnimated(false);
    advance(1);
    phone::Application::shared().becomeActive();
    present();
    advance(ZRRunningViewController2::kCountdownDelay);
    phone::Application::shared().resignActive();
    EXPECT_TRUE(screen->countdownTime().empty());
    ASSERT_TRUE(screen->runningTimer());
    EXPECT_EQ(said(), (Clips{"jiangjiang", "startrun"}));
    EXPECT_TRUE(screen->isFirstResponder());
    advance(3);  // the countdown's pending steps do nothing more
    EXPECT_EQ(said(), (Clips{"jiangjiang", "startrun"}));
    phone::Application::shared().becomeActive();
    EXPECT_FALSE(screen->isFirstResponder());
}

TEST_F(RunControl, MilestonesAreAnnouncedOnlyWithin100MetresPastTheirMultiple) {
    present();
    countDown();
    ASSERT_EQ(screen->playerFrequency(), 1000);
    struct Step {
        double metres;
        std::vector<float> announced;  // all milestones so far
    } steps[] = {
        {0, {}},       {998, {}},          {1000, {}},        {1003, {1}},       {1090, {1}},
        {1950, {1}},   {2120, {1}},        {2990, {1}},       {3000.5, {1, 3}},  {3050, {1, 3}},
    };
    double t = 0;
    for (const Step& s : steps) {
        pointAt(s.metres, t += 60);
        EXPECT_EQ(screen->playDistanceArray(), s.announced) << s.metres << " m";
    }
    EXPECT_EQ(screen->middleView()->distanceLabel()->text(), "3.05");

    // The interval becomes 500 m at 3.3 km: 3.5 km comes at the first point from 3500 to 3600 m;
    // 3.0 km is not said again.
    pointAt(3300, t += 60);
    screen->changeVoiceFrequency(0);
    pointAt(3400, t += 30);
    pointAt(3501, t += 30);
    EXPECT_EQ(screen->playDistanceArray(), (std::vector<float>{1, 3, 3.5f}));
    EXPECT_EQ(said().front(), "alert");
    EXPECT_EQ(said()[1], "three");
}

TEST_F(RunControl, AutoPauseComesAfterTwelveStillSecondsAndAMovingWindowResumes) {
    ZRRunConfigService::sharedService().setSuspend(true);
    // A moving fix 11.4 s or 11.5 s before a tick of the 2 s timer.
    for (double before : {11.4, 11.5}) {
        present();
        countDown();
        ASSERT_TRUE(screen->autoPausetimer());
        EXPECT_FALSE(screen->updateGPSTimer());
        double tick = screen->autoPausetimer()->fireDate().timeIntervalSince1970() + 10;
        advance(tick - before - phone::RunLoop::main().now());
        phone::LocationFeed::shared().deliver(fixAt(0, phone::RunLoop::main().now() - zrtest::kRunT0));
        advance(tick - phone::RunLoop::main().now());
        EXPECT_EQ(screen->isPause(), before >= 11.5) << before;
        if (before >= 11.5) {
            EXPECT_FALSE(screen->isManualPause());
            EXPECT_EQ(said(), (Clips{"ouch", "runningstop"}));
            EXPECT_TRUE(screen->buttomView()->isPaused());
        }
        screen->overRun();
        advance(1);
        screen.reset();
    }

    present();
    countDown();
    screen->runWithAutoPause(true);
    ASSERT_TRUE(screen->isPause());
    auto* location = screen->locationManager();
    struct Window {
        std::vector<double> metres;  // the later fixes' distances from the oldest
        bool resumes;
    } windows[] = {
        {{3, 6, 8}, true}, {{2, 6, 9}, false}, {{3, 6, 7}, false}, {{3, 6}, false},
    };
    for (const Window& w : windows) {
        screen->locationManager()->pauseLocation();  // an empty window
        location->addAutoResumeLocationArray(fixAt(0, 0));
        for (double m : w.metres) location->addAutoResumeLocationArray(fixAt(0, 0, 3, 5, m));
        screen->autoPause(*screen->autoPausetimer());
        EXPECT_EQ(!screen->isPause(), w.resumes) << w.metres.size() << " " << w.metres.back();
        if (!screen->isPause()) {
            EXPECT_EQ(said(), (Clips{"smile", "continue"}));
            screen->runWithAutoPause(true);
        }
    }

    // A pause by hand is never ended by the window; turning auto-pause off keeps the run paused.
    screen->runWithAutoPause(true);  // running again
    tap(*screen->buttomView()->pauseBtn());
    ASSERT_TRUE(screen->isManualPause());
    EXPECT_EQ(said(), Clips{"stop"});
    location->addAutoResumeLocationArray(fixAt(0, 0));
    for (double m : {3, 6, 8}) location->addAutoResumeLocationArray(fixAt(0, 0, 3, 5, m));
    screen->autoPause(*screen->autoPausetimer());
    EXPECT_TRUE(screen->isPause());
    screen->pauseSwitch(false);
    EXPECT_TRUE(screen->updateGPSTimer());
    advance(10);
    EXPECT_TRUE(screen->isPause());
    tap(*screen->buttomView()->startBtn());
    EXPECT_FALSE(screen->isPause());
    EXPECT_FALSE(screen->isManualPause());
}

TEST_F(RunControl, TheLockSettingCoversTheButtonsAndTheirLayoutFollowsThePauses) {
    ZRRunConfigService::sharedService().setLock(true);
    present();
    countDown();
    auto* panel = screen->buttomView();
    EXPECT_FALSE(panel->isLocked());
    advance(ZRRunningViewController2::kLockDelay);
    EXPECT_TRUE(panel->isLocked());  // locked by the setting, not by the panel's button
    EXPECT_FALSE(panel->isLockSereen());
    panel->hideLockView();
    tap(*panel->lockScreenBtn());
    ASSERT_TRUE(panel->isLockSereen());
    screen->runWithAutoPause(true);  // paused while locked: every button stays hidden
    for (auto* b : {panel->pauseBtn(), panel->startBtn(), panel->stopBtn(), panel->lockScreenBtn()})
        EXPECT_TRUE(b->isHidden());
    advance(1);
    zrtest::slideKnob(*window, *panel, panel->anchorImageView()->center().x);
    EXPECT_FALSE(panel->isLockSereen());
    EXPECT_FALSE(panel->stopBtn()->isHidden());  // the paused layout comes back
    EXPECT_FALSE(panel->startBtn()->isHidden());
    EXPECT_TRUE(panel->pauseBtn()->isHidden());
    phone::Application::shared().becomeActive();
    phone::Application::shared().resignActive();
    phone::Application::shared().becomeActive();  // back in front: locked again at once
    EXPECT_TRUE(panel->isLocked());
}

TEST_F(RunControl, SavesComeOnTheFirstTickOfEveryTenthClockSecond) {
    present();
    countDown();
    auto& clock = *screen->runningTimer();
    auto clockTo = [&](double seconds) { advance(seconds - clock.totalTime()); };
    auto id = screen->runData().resultId;
    clockTo(8.95);  // nothing at 0 s, nor before the clock's 10th second begins
    EXPECT_EQ(screen->count(), 0);
    EXPECT_FALSE(storedRun(id));
    clockTo(9.15);  // rounded up: 10
    EXPECT_EQ(screen->count(), 1);
    EXPECT_EQ(screen->lastTotalSeconds(), 10);
    ASSERT_TRUE(storedRun(id));
    EXPECT_TRUE(storedRun(id)->isTempResult);
    clockTo(9.95);  // the same second's later ticks
    EXPECT_EQ(screen->count(), 1);
    pointAt(0, 0);
    pointAt(20, 8);
    clockTo(19.15);
    EXPECT_EQ(screen->count(), 2);  // an update of the stored run, with the new points
    EXPECT_EQ(store()->objects<ZRRunningResult>().count(), 1u);
    EXPECT_EQ(storedPoints(id), 2u);
    screen->runWithAutoPause(false);
    advance(30);  // the clock rests while paused: no save
    EXPECT_EQ(screen->count(), 2);
}

// The wait for the first fix is the run's time, as the clock shows it, and not its pace.
TEST_F(RunControl, ANewRunsWaitForItsFirstPointIsLeftOutOfThePaceOnly) {
    present();
    countDown();
    advance(5);  // waiting for a fix (the first save, at 10 s, would start the run data)
    ASSERT_FALSE(screen->hasRunData());
    pointAt(0, 0);
    advance(10);
    pointAt(300, 10);
    EXPECT_NEAR(screen->runData().excludePaceTime, 5, 0.2);
    EXPECT_NEAR(screen->runData().totalTime, screen->runningTimer()->totalTime(), 1e-6);
    EXPECT_NEAR(screen->runData().totalTime, 15, 0.2);
    EXPECT_NEAR(screen->runData().paceTime(), 10, 0.2);
    EXPECT_EQ(screen->middleView()->speedLabel()->text(), ZRConvertGPSData::paceSpeed(300, screen->runData().paceTime()));
}

// A recorded run whose fixes come back 1.5 km aside half-way (a jump): the jump adds no metres,
// but its seconds stay the run's, so the splits end at the clock's time of their points, and the
// result page and the upload give the time the run's clock showed where it stopped, past the last
// point.
TEST_F(RunControl, ARunWithAJumpKeepsTheTimeItsClockShowed) {
    auto track = phone::GpxTrack::readFile(std::string(ZESTREL_SOURCE_DIR) + "/resources/tracks/sample_run.gpx");
    ASSERT_GT(track.size(), 700u);
    track.resize(700);
    for (size_t i = 350; i < track.size(); ++i) {
        phone::Location& f = track[i];
        f = phone::Location({f.coordinate.latitude + 1500 / 111000.0, f.coordinate.longitude}, f.altitude,
                            f.horizontalAccuracy, f.verticalAccuracy, f.course, f.speed, f.timestamp);
    }
    present();
    countDown();
    auto& clock = *screen->runningTimer();
    // The fixes (on whole seconds of the track) come at 0.45 s past the clock's seconds, so the
    // clock read a tenth of a second later shows the same second.
    advance(0.45 - clock.totalTime());
    const double replayStart = phone::Date::now().timeIntervalSince1970(), clockAtStart = clock.totalTime();
    phone::LocationFeed::shared().replay(track);
    double clockAtLastPoint = 0;
    size_t points = 0;
    while (phone::LocationFeed::shared().pendingReplayFixes() > 0) {
        advance(0.1);
        if (!screen->hasRunData() || screen->runData().gpsArray.size() == points) continue;
        points = screen->runData().gpsArray.size();
        if (screen->runData().gpsArray.back()->isGPSEnable) clockAtLastPoint = clock.totalTime();
    }
    size_t dashed = 0;
    for (const auto& p : screen->runData().gpsArray) dashed += p->isGPSEnable ? 0 : 1;
    ASSERT_EQ(dashed, 1u) << "the jump is one dashed step";
    EXPECT_GT(screen->runData().excludePaceTime, 2) << "the seconds of the jump are left out of the pace";
    advance(1.2);  // the clock runs on past the last point
    const double clockAtStop = clock.totalTime();
    ASSERT_GT(clockAtStop, clockAtLastPoint + 1);
    const auto hms = ZRRunningTimer::getHourMinuteSecond(long(clockAtStop));

    tap(*screen->buttomView()->pauseBtn());
    tap(*screen->buttomView()->stopBtn());
    zrtest::alertsOn(*window).back()->confirm();
    auto* result = dynamic_cast<ZRRunningResultViewController2*>(nav->topViewController());
    ASSERT_TRUE(result);
    result->view();
    advance(1);
    auto run = result->result();
    ASSERT_TRUE(run);
    ASSERT_TRUE(result->runningResultWithMapView());
    EXPECT_EQ(result->runningResultWithMapView()->durationLabel()->text(), hms[0] + ":" + hms[1] + ":" + hms[2]);
    EXPECT_NEAR(run->totalTime, clockAtStop, 1e-6);
    // Each split ends at the clock's time of its point.
    ASSERT_FALSE(run->perKMRecords.empty());
    double sum = 0;
    for (const auto& k : run->perKMRecords) {
        sum += k->costTime;
        EXPECT_NEAR(sum, clockAtStart + (k->endTime / 1000 - replayStart), 0.15) << k->kmNumber;
    }
    ASSERT_TRUE(waitFor([&] { return run->uploadStatus == ZRUploadStatus::kUploaded; }));
    auto sent = api.lastRequest(ApiDouble::api("card/result/run"));
    EXPECT_NEAR(sent.params.value("total_time", 0.0), clockAtStop * 1000, 1);
}

TEST_F(RunControl, AShortRunClosesTheScreenWithoutAResult) {
    present();
    countDown();
    for (int i = 0; i <= 8; ++i) pointAt(i * 10, i * 4);  // 80 m
    advance(12);  // a save stores the run under way
    auto id = screen->runData().resultId;
    ASSERT_TRUE(storedRun(id));
    tap(*screen->buttomView()->pauseBtn());
    tap(*screen->buttomView()->stopBtn());
    auto alerts = zrtest::alertsOn(*window);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->messageLabel()->text(), "确定要结束本次跑步吗?");
    EXPECT_EQ(alerts[0]->confirmButton()->titleForState(phone::ControlStateNormal), "确定");
    EXPECT_EQ(alerts[0]->cancelButton()->titleForState(phone::ControlStateNormal), "继续跑步");
    alerts[0]->cancel();  // stays paused as it was
    EXPECT_TRUE(screen->isPause());
    EXPECT_FALSE(screen->isFinished());
    tap(*screen->buttomView()->stopBtn());
    zrtest::alertsOn(*window).back()->confirm();
    EXPECT_TRUE(screen->isFinished());
    EXPECT_EQ(said(), Clips{"pity"});
    advance(1);
    EXPECT_EQ(ZRHUD::sharedView()->statusLabel()->text(), "再跑长一点，才能打跑步卡哦~");
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(host->presentedViewController());
    EXPECT_FALSE(storedRun(id));
    EXPECT_EQ(storedPoints(id), 0u);
    EXPECT_EQ(runsChanged, 0);
    bool logged = false;
    for (const auto& e : phone::AnalyticsClient::shared().loggedEvents())
        logged |= e.dump().find("running_distance_lessthan100") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_TRUE(api.requestsTo(ApiDouble::api("card/result/run")).empty());
}

// Ended before its first save, a short run stored nothing so far: the end stores and at once
// deletes its points, so no point, split or raw fix of it is left without a result.
TEST_F(RunControl, AShortRunEndedBeforeItsFirstSaveLeavesNoRecordsBehind) {
    present();
    countDown();
    auto& feed = phone::LocationFeed::shared();
    for (int i = 0; i <= 3; ++i) {
        feed.deliver(fixAt(i * 8.0, phone::RunLoop::main().now() - zrtest::kRunT0));
        advance(2.2);
    }
    ASSERT_EQ(screen->count(), 0);
    ASSERT_TRUE(screen->hasRunData());
    auto id = screen->runData().resultId;
    tap(*screen->buttomView()->pauseBtn());
    tap(*screen->buttomView()->stopBtn());
    zrtest::alertsOn(*window).back()->confirm();
    advance(1);
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(storedRun(id));
    EXPECT_EQ(storedPoints(id), 0u);
    EXPECT_EQ(store()->objects<ZRRunningPerKMInfo>().where("resultId == %@", id).count(), 0u);
    EXPECT_EQ(store()->objects<ZRTempRunningGPSInfo>().where("resultId == %@", id).count(), 0u);
}

// Every raw fix of the run is stored as it comes, with the track filter's verdict, and goes with
// the run.
TEST_F(RunControl, EveryRawFixIsStoredWithTheFiltersVerdict) {
    present();
    auto& feed = phone::LocationFeed::shared();
    countDown();
    auto now = [] { return phone::RunLoop::main().now() - zrtest::kRunT0; };
    const struct {
        double east, accuracy, after;
        bool filtered;
    } fixes[] = {
        {4, 5, 2.2, true},     // the very first fix is never trusted
        {8, 5, 2.2, false},    // the first point
        {16, 150, 2.2, true},  // a weak signal
        {20, 5, 0.5, false},   // 4.4 s after the last kept one: kept
        {23, 5, 2.2, true},    // within 2 s of it: dropped
    };
    for (const auto& f : fixes) {
        feed.deliver(fixAt(f.east, now(), 3, f.accuracy));
        advance(f.after);
    }
    const std::string id = screen->runData().resultId;
    auto raw = store()->objects<ZRTempRunningGPSInfo>().where("resultId == %@", id).sorted("currentDate", true).toVector();
    ASSERT_EQ(raw.size(), std::size(fixes));
    for (size_t i = 0; i < raw.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(raw[i]->isFilter, fixes[i].filtered);
        EXPECT_DOUBLE_EQ(raw[i]->horizontalAccuracy, fixes[i].accuracy);
        EXPECT_EQ(raw[i]->gpsStates, fixes[i].accuracy > 100 ? 2 : 0);
        EXPECT_TRUE(raw[i]->isGPSEnable);
        EXPECT_NEAR(raw[i]->currentSpeed, 3, 1e-9);
    }
    EXPECT_NEAR(raw[1]->currentDate - raw[0]->currentDate, 2.2, 1e-6);  // the fix's time, in seconds
    // A run this short is dropped at the end, and its raw fixes with it.
    tap(*screen->buttomView()->pauseBtn());
    tap(*screen->buttomView()->stopBtn());
    zrtest::alertsOn(*window).back()->confirm();
    advance(1);
    EXPECT_EQ(store()->objects<ZRTempRunningGPSInfo>().where("resultId == %@", id).count(), 0u);
}

// The recorded 5 km sample run, replayed at its own pace on the virtual clock, with auto-pause
// on: it stands 40 s half-way, throws one fix 300 m off and has 20 s of weak signal.
TEST_F(RunControl, TheSampleRunFromCountdownToItsUploadedCard) {
    ZRRunConfigService::sharedService().setSuspend(true);
    auto track = phone::GpxTrack::readFile(std::string(ZESTREL_SOURCE_DIR) + "/resources/tracks/sample_run.gpx");
    present();
    countDown();
    EXPECT_EQ(screen->gpsSign(), 2);  // weak until the first refresh
    phone::LocationFeed::shared().replay(track);
    double span = track.back().timestamp.timeIntervalSince(track.front().timestamp);

    std::vector<Clips> milestoneClips;
    std::vector<Clips> pauseVoices;
    bool sawPause = false, sawTempSave = false;
    size_t milestones = 0;
    std::string id;
    for (double t = 0; t < span + 2; t += 0.5) {
        advance(0.5);
        if (screen->playDistanceArray().size() > milestones) {
            milestones = screen->playDistanceArray().size();
            milestoneClips.push_back(said());
        }
        if (screen->isPause() != sawPause) {
            sawPause = screen->isPause();
            pauseVoices.push_back(said());
        }
        if (!sawTempSave && screen->hasRunData()) {
            id = screen->runData().resultId;
            auto stored = storedRun(id);
            sawTempSave = stored && stored->isTempResult && storedPoints(id) > 0;
        }
    }
    EXPECT_TRUE(sawTempSave);
    EXPECT_EQ(screen->gpsSign(), 0);
    // Paused at the stand and in the weak signal (its fixes are dropped, so nothing moves), and
    // resumed after each.
    std::vector<Clips> pauseAndResume = {{"ouch", "runningstop"}, {"smile", "continue"}};
    EXPECT_EQ(pauseVoices.size(), 4u);
    for (size_t i = 0; i < pauseVoices.size(); ++i) EXPECT_EQ(pauseVoices[i], pauseAndResume[i % 2]) << i;
    EXPECT_EQ(screen->playDistanceArray(), (std::vector<float>{1, 2, 3, 4}));
    ASSERT_FALSE(milestoneClips.empty());
    EXPECT_EQ(milestoneClips[0].front(), "alert");
    EXPECT_EQ(milestoneClips[0][1], "one");
    EXPECT_EQ(milestoneClips[0][2], "runkilometer");
    EXPECT_EQ(milestoneClips[0].back(), "yeah");
    EXPECT_GE(screen->count(), long(span / 10) - 6);  // every 10 s of clock time, the pause apart

    // The end: paused by hand, stopped and confirmed; the first upload fails, the retry succeeds.
    api.failWithServerError(ApiDouble::api("card/result/run"), 1);
    tap(*screen->buttomView()->pauseBtn());
    tap(*screen->buttomView()->stopBtn());
    zrtest::alertsOn(*window).back()->confirm();
    EXPECT_EQ(said(), (Clips{"jiangjiang", "complete", "victorylaugh"}));
    auto* result = dynamic_cast<ZRRunningResultViewController2*>(nav->topViewController());
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->fromRunning());
    ASSERT_TRUE(result->result());
    ASSERT_TRUE(result->calendarCard());
    EXPECT_EQ(result->calendarCard()->resultId, id);
    EXPECT_EQ(result->calendarCard()->date, "2017-06-15");
    auto run = result->result();
    EXPECT_FALSE(run->isTempResult);
    // 5 km less the filter's rejections and the few metres before each resume.
    EXPECT_NEAR(run->distance, 4.92, 0.08);
    EXPECT_EQ(run->perKMRecords.size(), size_t(run->distance));
    EXPECT_LT(run->maxSpeed, 6);
    // The run's time is the clock's, without the pauses.
    EXPECT_NEAR(run->totalTime, screen->runningTimer()->totalTime(), 5);
    EXPECT_LT(run->totalTime, span - 30);
    EXPECT_EQ(runsChanged, 1);
    EXPECT_EQ(storedPoints(id), screen->runData().gpsArray.size());

    ASSERT_TRUE(waitFor([&] { return run->uploadStatus == ZRUploadStatus::kFailed; }));
    auto card = ZRCardService::sharedService().getCardWithResultId(id);
    ASSERT_TRUE(card);
    card->runResult = run;
    ZRRunService::sharedService().uploadRunResultWithCard(card);
    ASSERT_TRUE(waitFor([&] { return run->uploadStatus == ZRUploadStatus::kUploaded; }));
    auto sent = api.lastRequest(ApiDouble::api("card/result/run"));
    EXPECT_GT(sent.body.size(), 64u * 1024);  // the whole track went, well past 8 KiB
    EXPECT_NEAR(sent.params.value("total_distance", 0.0), run->distance, 1e-6);
    EXPECT_TRUE(sent.params.contains("track_data"));
    EXPECT_FALSE(run->serverResultId.empty());
}

TEST_F(RunControl, ARunKilledHalfWayIsFoundAndGoesOnFromItsLastSave) {
    present();
    countDown();
    for (int i = 0; i <= 60; ++i) {
        phone::LocationFeed::shared().deliver(fixAt(i * 10, phone::RunLoop::main().now() - zrtest::kRunT0, 2.5));
        advance(4);
    }
    auto id = screen->runData().resultId;
    size_t saved = storedPoints(id);
    ASSERT_GT(saved, 40u);
    // The app is killed: nothing more is written, the screen and its run go.
    host->dismissViewControllerAnimated(false);
    screen.reset();
    nav.reset();
    advance(1);
    ZRDataService::sharedService().setUser(nullptr);
    logIn();

    auto temp = ZRRunService::sharedService().getTempRunningResult();
    ASSERT_TRUE(temp);
    EXPECT_EQ(temp->resultId, id);
    EXPECT_EQ(temp->gpsRecords.size(), saved);
    double storedTime = temp->totalTime, storedMetres = temp->distance * 1000;
    present(temp);
    // No countdown: at once running, from the stored time, with the resume voice.
    EXPECT_TRUE(screen->countdownTime().empty());
    ASSERT_TRUE(screen->runningTimer());
    EXPECT_EQ(said(), (Clips{"smile", "continue"}));
    EXPECT_EQ(screen->count(), 1);
    EXPECT_EQ(screen->tempGpsRecords().size(), saved);
    char shown[16];
    std::snprintf(shown, sizeof shown, "%.2f", temp->distance);
    EXPECT_EQ(screen->middleView()->distanceLabel()->text(), shown);
    EXPECT_GE(screen->runningTimer()->totalTime(), storedTime);
    for (int i = 61; i <= 100; ++i) {
        phone::LocationFeed::shared().deliver(fixAt(i * 10, phone::RunLoop::main().now() - zrtest::kRunT0, 2.5));
        advance(4);
    }
    EXPECT_EQ(store()->objects<ZRRunningResult>().count(), 1u);  // the saves update the one run
    screen->runWithAutoPause(false);
    screen->overRun();
    auto run = storedRun(id);
    ASSERT_TRUE(run);
    EXPECT_FALSE(run->isTempResult);
    // The stored part and the 40 new points (the step across the restart adds nothing).
    EXPECT_NEAR(run->distance * 1000, storedMetres + 390, 15);
    EXPECT_EQ(storedPoints(id), screen->runData().gpsArray.size());
    EXPECT_FALSE(ZRRunService::sharedService().getTempRunningResult());
}

}  // namespace
