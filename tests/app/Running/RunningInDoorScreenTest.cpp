// The indoor run from pedometer samples: its countdown, steps counted as distance and pace, the
// milestones, the 15 s auto-pause and the steps that end it, the end under the 100 m rule; its
// status bar and tip screen; the speed curve of a finished run; the in-run settings sheet.
#include <gtest/gtest.h>

#include "app/Foundation/ZRHUD.h"
#include "app/Running/ZRRunAudioConfigView.h"
#include "app/Running/ZRRunAudioItemView.h"
#include "app/Running/ZRRunConfigSelectView.h"
#include "app/Running/ZRRunConfigView.h"
#include "app/Running/ZRRunningButtomView.h"
#include "app/Running/ZRRunningInDoorCurveView.h"
#include "app/Running/ZRRunningInDoorData.h"
#include "app/Records/ZRRunningInDoorInfo.h"
#include "app/Running/ZRRunningInDoorTipView.h"
#include "app/Running/ZRRunningInDoorTopView.h"
#include "app/Running/ZRRunningInDoorViewController.h"
#include "app/Running/ZRRunningMiddleView.h"
#include "app/Running/ZRRunningResultViewController2.h"
#include "app/Running/ZRRunningTimer.h"
#include "phone/foundation/DispatchQueue.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/sensors/Pedometer.h"
#include "phone/ui/Application.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Screen.h"
#include "tests/app/Running/RunScreenFixture.h"
#include "tests/phone/graphics/PixelAssertions.h"

namespace {

using zrtest::Clips;

// Runs the indoor run screen on the fixture's clock, feeding it pedometer samples, and compares
// labels, spoken clips, pause flags and the finished result. A run test calls presentIndoor, then
// countDownIndoor, then walk: a sample enters the shared pedometer, passes its queue and reaches
// the controller on the main queue. Buttons, app state changes and elapsed time drive the rest.
// Other tests build the status bar, tip screen, speed curve or settings sheet alone. Pedometer,
// screen size and run settings are shared by the process, so a test must set what it relies on,
// and those that change the screen size reset it.
class InDoorRun : public zrtest::RunScreenTest {
protected:
    void SetUp() override {
        RunScreenTest::SetUp();
        // The pedometer is shared by the process, so samples left by an earlier test would
        // otherwise count towards this run.
        phone::Pedometer::shared().reset();
    }
    void TearDown() override {
        // This drops only the fixture's own reference; nav was built around the same controller.
        indoor.reset();
        phone::Pedometer::shared().reset();
        RunScreenTest::TearDown();
    }
    // May be called again within a test: indoor and nav are then replaced, so pointers taken from
    // the earlier screen must not be used. The zero advance runs work that is already due without
    // moving the clock.
    void presentIndoor() {
        indoor = std::make_shared<ZRRunningInDoorViewController>();
        nav = std::make_shared<ZRNavigationController>(indoor);
        host->presentViewController(nav, false);
        advance(0);
    }
    void countDownIndoor() {
        advance(ZRRunningInDoorViewController::kCountdownDelay);
        // Steps of 0.05 s stop close to the moment the run starts, which the 15 s pause test
        // depends on. The bound of 200 steps (10 s) turns a stuck countdown into a failed
        // assertion instead of an endless loop.
        for (int i = 0; i < 200 && !indoor->runningTimer(); ++i) advance(0.05);
        ASSERT_TRUE(indoor->runningTimer());
    }
    // `metres` and `steps` more, walked now; the update reaches the screen on the main queue.
    void walk(double metres, int64_t steps = 0) {
        // Zero steps means "derive them": 40 metres become 40 * 1.3 = 52 steps. A sample with
        // truly no steps therefore can't be made through this helper.
        phone::Pedometer::shared().addSample({phone::Date::now(), steps ? steps : int64_t(metres * 1.3), metres});
        // The empty block waits its turn on the pedometer's queue, so work queued there before it
        // has run when sync returns.
        phone::Pedometer::queue().sync([] {});
        // Two turns of the main loop: the second picks up work that the first one queued.
        advance(0);
        advance(0);
    }
    std::shared_ptr<ZRRunningInDoorViewController> indoor;
};

TEST_F(InDoorRun, StepsBecomeDistanceAndPaceWithMilestonesPastTheirMultiple) {
    presentIndoor();
    // The bar waits exactly its own height, 60 points, above the screen's top edge.
    EXPECT_EQ(indoor->topView()->frame(), phone::Rect(0, -60, 375, 60));
    EXPECT_TRUE(indoor->topView()->isRunning());
    advance(ZRRunningInDoorViewController::kCountdownDelay);
    EXPECT_EQ(said(), Clips{"countdownthree"});
    // The delay has already passed once here, so the helper's own wait falls inside the countdown;
    // its loop then ends as soon as the timer exists.
    countDownIndoor();
    EXPECT_EQ(said(), (Clips{"jiangjiang", "startrun"}));
    ASSERT_TRUE(indoor->locationManager());
    // With a filter of 3000 metres, location takes no part in the distances checked below, which
    // come from the pedometer samples alone.
    EXPECT_DOUBLE_EQ(indoor->locationManager()->distanceFilter(), 3000);
    EXPECT_TRUE(indoor->locationManager()->allowsBackgroundLocationUpdates());
    EXPECT_TRUE(phone::Pedometer::shared().isUpdating());
    // The table below holds only for an announcement every 1000 metres, so another setting ends
    // the test here.
    ASSERT_EQ(indoor->playerFrequency(), 1000);
    // Each row gives the announced kilometres after reaching that total. Exactly 1000 adds
    // nothing, 1050 adds 1, and 1090 doesn't repeat it. The jump from 1950 to 2150 leaves 2 out
    // for good, while 3000 adds 3.
    struct Step {
        double total;  // metres so far
        std::vector<float> announced;
    } steps[] = {{500, {}}, {1000, {}}, {1050, {1}}, {1090, {1}}, {1950, {1}}, {2150, {1}}, {3000, {1, 3}}};
    double done = 0;
    for (const Step& s : steps) {
        advance(5);
        // walk takes an increment, not a total: from 1000 to 1050 it is given 50.
        walk(s.total - done);
        done = s.total;
        EXPECT_EQ(indoor->playDistanceArray(), s.announced) << s.total;
    }
    EXPECT_EQ(indoor->middleView()->distanceLabel()->text(), "3.00");
    // The pace depends on the time used by the countdown steps, so the label is compared with the
    // model's own text instead of a fixed one.
    EXPECT_EQ(indoor->middleView()->speedLabel()->text(), indoor->runningInDoorData().runPace());
}

TEST_F(InDoorRun, AutoPauseAfterFifteenQuietSecondsAndTheNextStepsResume) {
    // Set before the screen is built; the auto-pause timer is then expected as soon as the run has
    // started.
    ZRRunConfigService::sharedService().setSuspend(true);
    presentIndoor();
    countDownIndoor();
    ASSERT_TRUE(indoor->autoSuspendTimer());
    // 14.9 s and then 0.2 s more bracket the check at 15 s. The countdown loop can overshoot the
    // start by up to 0.05 s, and 14.95 s still lies before it.
    advance(14.9);
    EXPECT_FALSE(indoor->isPause());
    advance(0.2);  // the first check: no update yet
    EXPECT_TRUE(indoor->isPause());
    // The two kinds of pause must stay apart: steps may end an automatic one, but not one made by
    // hand.
    EXPECT_FALSE(indoor->isManualPause());
    // The countdown's clips were never read in this test and yet are absent, so said() gives the
    // latest announcement, not everything since the start.
    EXPECT_EQ(said(), (Clips{"ouch", "runningstop"}));
    EXPECT_TRUE(indoor->buttomView()->isPaused());

    walk(40);  // wakes the run; not counted
    EXPECT_FALSE(indoor->isPause());
    EXPECT_EQ(said(), (Clips{"smile", "continue"}));
    // The 40 metres only served as the signal to resume. After the next walk the total is 30, not
    // 70.
    EXPECT_DOUBLE_EQ(indoor->runningInDoorData().totalDistance, 0);
    walk(30);
    EXPECT_DOUBLE_EQ(indoor->runningInDoorData().totalDistance, 30);

    // Quiet again: paused at the first check 15 s (to the second) after the last update.
    const double lastUpdate = phone::RunLoop::main().now();
    while (!indoor->isPause() && phone::RunLoop::main().now() < lastUpdate + 40) advance(0.5);
    // The loop above gives up after 40 s, so a pause that never comes fails here and doesn't hang
    // the test.
    EXPECT_TRUE(indoor->isPause());
    // Half a second of slack, because the quiet time is counted in whole seconds.
    EXPECT_GE(phone::RunLoop::main().now() - lastUpdate, 14.5);

    // A pause by hand is ended by neither steps nor checks; the bar's pause stops the dots.
    walk(10);  // wakes it, not counted
    // The run must be going before the tap, or the pause that follows wouldn't be one made by
    // hand.
    ASSERT_FALSE(indoor->isPause());
    tap(*indoor->buttomView()->pauseBtn());
    EXPECT_TRUE(indoor->isManualPause());
    EXPECT_FALSE(indoor->topView()->isRunning());
    walk(50);
    // 31 s span two periods of 15 s, so a check that could wrongly end the manual pause has had
    // its chance.
    advance(31);
    EXPECT_TRUE(indoor->isPause());
    // Neither the 10 metres that woke the run nor the 50 walked during the manual pause were
    // added.
    EXPECT_DOUBLE_EQ(indoor->runningInDoorData().totalDistance, 30);
    tap(*indoor->buttomView()->startBtn());
    EXPECT_FALSE(indoor->isPause());
    EXPECT_TRUE(indoor->topView()->isRunning());

    // Off in the sheet: the checks rest; on again: a check at once.
    indoor->pauseSwitch(false);
    // Four quiet periods of 15 s pass without a pause while the switch is off.
    advance(60);
    EXPECT_FALSE(indoor->isPause());
    indoor->pauseSwitch(true);
    // The last step is more than 60 s old by now, so the check made on switching on pauses the run
    // without another 15 s of waiting.
    advance(0.1);
    EXPECT_TRUE(indoor->isPause());
}

TEST_F(InDoorRun, AShortRunIsDroppedAndALongerOneOpensItsResult) {
    presentIndoor();
    countDownIndoor();
    // 60 metres stay below the 100 metres a run needs to be kept.
    walk(60);
    tap(*indoor->buttomView()->pauseBtn());
    tap(*indoor->buttomView()->stopBtn());
    // The newest alert is the question raised by the stop button; the run ends only once it is
    // confirmed.
    zrtest::alertsOn(*window).back()->confirm();
    EXPECT_EQ(said(), Clips{"pity"});
    EXPECT_FALSE(phone::Pedometer::shared().isUpdating());
    advance(1);
    EXPECT_EQ(ZRHUD::sharedView()->statusLabel()->text(), "再跑长一点，才能打跑步卡哦~");
    EXPECT_FALSE(host->presentedViewController());
    // A dropped run must not announce a change to the stored runs.
    EXPECT_EQ(runsChanged, 0);

    presentIndoor();
    countDownIndoor();
    // Ten samples of 30 metres make 300, well past the limit. The gaps of 10 s stay under the 15 s
    // of quiet that would pause a run with auto-pause on, which would lose a sample.
    for (int i = 0; i < 10; ++i) {
        advance(10);
        walk(30);
    }
    tap(*indoor->buttomView()->pauseBtn());
    tap(*indoor->buttomView()->stopBtn());
    zrtest::alertsOn(*window).back()->confirm();
    auto* result = dynamic_cast<ZRRunningResultViewController2*>(nav->topViewController());
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->result());
    EXPECT_EQ(result->result()->type, 1);
    // The result holds kilometres while the samples were metres: 300 becomes 0.3. The tolerance
    // allows for rounding in the sum.
    EXPECT_NEAR(result->result()->distance, 0.3, 1e-9);
    EXPECT_EQ(result->result()->indoorRecords.size(), 10u);
    ASSERT_TRUE(result->calendarCard());
    // The calendar card is tied to its run by this id.
    EXPECT_EQ(result->calendarCard()->resultId, result->result()->resultId);
    // The counter covers both runs of the test, so the one change belongs to the second.
    EXPECT_EQ(runsChanged, 1);
}

TEST_F(InDoorRun, LeavingDuringTheCountdownStartsTheRunAndTheTipWaitsForTheSettings) {
    // The app must be active first, so that resigning below is a real change of state.
    phone::Application::shared().becomeActive();
    presentIndoor();
    // A tenth of a second past the delay, the countdown is showing but far from finished.
    advance(ZRRunningInDoorViewController::kCountdownDelay + 0.1);
    phone::Application::shared().resignActive();
    // Leaving the app cuts the countdown short: its text is cleared and the timer exists at once,
    // with no further time passing.
    EXPECT_TRUE(indoor->countdownTime().empty());
    ASSERT_TRUE(indoor->runningTimer());
    EXPECT_EQ(said(), (Clips{"jiangjiang", "startrun"}));
    advance(4);
    phone::Application::shared().becomeActive();
    EXPECT_TRUE(phone::Pedometer::shared().isUpdating());  // given back to the run
    ASSERT_TRUE(indoor->closeAutoPauseTipsView());
    EXPECT_EQ(indoor->closeAutoPauseTipsView()->frame().y(), 40);
    tap(*indoor->topView()->settingBtn());
    advance(1);
    EXPECT_FALSE(indoor->closeAutoPauseTipsView());
    ASSERT_FALSE(window->subviews().empty());
    // The sheet is added to the window itself, above the run screen, so it is the last subview.
    auto sheet = std::dynamic_pointer_cast<ZRRunConfigView>(window->subviews().back());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->runningType(), 1u);
    sheet->dismiss();
    advance(1);
    // Opening the settings has retired the tip: even a direct request no longer brings it up.
    indoor->showCloseAutoPauseTips("点这里可以换个声音哦~");
    EXPECT_FALSE(indoor->closeAutoPauseTipsView());
}

TEST_F(InDoorRun, TheStatusBarDotsStepTwiceASecondAndRestartFromNothing) {
    ZRRunningInDoorTopView bar({0, 0, 375, 60});
    bar.start();
    // A second timer would double the pace and give four steps in the next second instead of two.
    bar.start();  // once only
    // Steps fall at 0.5 and 1.0 s; the extra 0.01 s keeps the second one clear of rounding.
    advance(1.01);
    EXPECT_EQ(bar.count(), 2);
    EXPECT_EQ(bar.desLabel()->text(), "正在使用传感器记录中..");
    bar.stop();
    EXPECT_TRUE(bar.capsule()->isHidden());
    // Stopping hides the capsule but leaves the text as it was; the dots are cleared by the next
    // start.
    EXPECT_EQ(bar.desLabel()->text(), "正在使用传感器记录中..");
    bar.start();
    advance(0.51);
    // One step after the restart gives one dot. Had the count gone on from 2, there would be
    // three.
    EXPECT_EQ(bar.desLabel()->text(), "正在使用传感器记录中.");
    EXPECT_FALSE(bar.capsule()->isHidden());
    EXPECT_DOUBLE_EQ(bar.capsule()->frame().x(), 15);
    EXPECT_DOUBLE_EQ(bar.capsule()->frame().midY(), bar.settingBtn()->frame().midY());
    bar.stop();
}

TEST_F(InDoorRun, TheTipScreenSlidesInAndClosesBeforeTheRunStarts) {
    auto tip = std::make_shared<ZRRunningInDoorTipView>(phone::Rect{375, 0, 375, 667});
    bool started = false;
    // The block captures tip by reference. Capturing the shared pointer by value would make the
    // view own itself and never be freed.
    tip->startRunningBlock = [&] {
        started = true;
        EXPECT_FALSE(tip->superview());  // gone before the run screen comes
    };
    tip->show();
    advance(ZRRunningInDoorTipView::kSlideSeconds);
    EXPECT_EQ(tip->frame(), phone::Rect(0, 0, 375, 667));
    EXPECT_DOUBLE_EQ(tip->firstTipLabel()->frame().y(), tip->pictureView()->frame().maxY() + 57);
    // The point is in the button's own coordinates, so x = -19 lies outside its left edge and
    // still counts as a hit.
    EXPECT_TRUE(tip->backButton()->pointInside({-19, 36}));  // 20 points around the arrow
    tip->startButton()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
    // The check inside the block would pass unnoticed if the block never ran, so the flag proves
    // that it did.
    EXPECT_TRUE(started);

    // The view is laid out from the screen size, so the small screen must be set before the view
    // is built. Its picture shrinks by 320/375 and the gap below it drops from 57 to 20.
    phone::Screen::main().configure({320, 568}, 2);
    auto small = std::make_shared<ZRRunningInDoorTipView>(phone::Rect{320, 0, 320, 568});
    EXPECT_NEAR(small->pictureView()->frame().width(), phone::imageNamed("run_indoor_pic")->size().width * 320 / 375, 0.01);
    EXPECT_DOUBLE_EQ(small->firstTipLabel()->frame().y(), small->pictureView()->frame().maxY() + 20);
    small->show();
    small->backButton()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
    EXPECT_FALSE(small->superview());
    phone::Screen::main().reset();
}

// Builds a finished indoor run with evenly spaced samples: 40 over 1 km lie 25 metres apart and
// end at 1000. Speeds cycle through 1, 1.5, 2, 2.5 and 3, so the maximum is 3 from five samples
// on. Zero samples leave the list empty.
std::shared_ptr<ZRRunningResult> curveRun(size_t samples, double km = 1) {
    auto r = std::make_shared<ZRRunningResult>();
    r->type = 1;
    r->distance = km;
    for (size_t i = 0; i < samples; ++i) {
        auto s = std::make_shared<ZRRunningInDoorInfo>();
        s->speed = 1 + double(i % 5) * 0.5;
        s->currentDistance = km * 1000 * double(i + 1) / double(samples);
        r->indoorRecords.push_back(s);
        r->maxSpeed = std::max(r->maxSpeed, s->speed);
    }
    return r;
}

TEST_F(InDoorRun, TheSpeedCurveUsesAtMostFifteenSamples) {
    using V = std::vector<size_t>;
    EXPECT_EQ(ZRRunningInDoorCurveView::sampleIndexes(0), V{});
    EXPECT_EQ(ZRRunningInDoorCurveView::sampleIndexes(3), (V{0, 1, 2}));
    EXPECT_EQ(ZRRunningInDoorCurveView::sampleIndexes(15).size(), 15u);
    EXPECT_EQ(ZRRunningInDoorCurveView::sampleIndexes(16), (V{1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    // The list fits a whole-number step of 40 / 15 = 2, with two exceptions: the first index is 1
    // instead of 0, and the last is 40 - 2 = 38 instead of 28. With 16 samples the step is 1 and
    // the ends are 1 and 14, which is why 1 appears twice above.
    EXPECT_EQ(ZRRunningInDoorCurveView::sampleIndexes(40), (V{1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 38}));

    ZRRunningInDoorCurveView curve({15, 0, 345, 400}, curveRun(40));
    EXPECT_EQ(curve.distanceList(), (std::vector<std::string>{"0.00km", "0.25km", "0.50km", "0.75km", "1.00km"}));
    ASSERT_FALSE(curve.pointList().empty());
    // y grows downwards, so the fastest sample has the smallest y. The starting values lie outside
    // the curve's range and are replaced by the first point.
    double top = 1e9, bottom = 0;
    for (const auto& p : curve.pointList()) {
        EXPECT_GT(p.x, 20);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    EXPECT_DOUBLE_EQ(top, 3);          // the fastest sample, moved down from 0
    EXPECT_LE(bottom, 230 - 3);
    EXPECT_FALSE(curve.createBezierPath().isEmpty());
    curve.setFrameB();
    EXPECT_EQ(curve.curveAndDateView()->center(), curve.centerB());
    // The middle of what is left below the top 40 points: 360 / 2 + 40 = 220.
    EXPECT_DOUBLE_EQ(curve.centerB().y, (400 - 40) * 0.5 + 40);
    curve.setFrameA();
    EXPECT_EQ(curve.curveAndDateView()->center(), curve.centerA());

    ZRRunningInDoorCurveView empty({15, 0, 345, 400}, curveRun(0));
    EXPECT_TRUE(empty.pointList().empty());
    EXPECT_TRUE(empty.createBezierPath().isEmpty());
    // The distance axis comes from the run's length, not its samples, so its five labels remain
    // when there is no curve.
    EXPECT_EQ(empty.distanceList().size(), 5u);

    phone::Screen::main().configure({320, 568}, 2);
    ZRRunningInDoorCurveView small({15, 0, 290, 400}, curveRun(5));
    EXPECT_DOUBLE_EQ(small.maxCurveHeight(), 145);
    EXPECT_DOUBLE_EQ(small.curveViewHeight(), 170);
    phone::Screen::main().reset();
}

bool shows(phone::Button& b, const char* name) { return b.currentImage() == phone::imageNamed(name); }

TEST_F(InDoorRun, TheSettingsSheetStoresEveryToggleAtOnce) {
    auto& config = ZRRunConfigService::sharedService();
    // The settings are shared by the process, so each toggle starts from a known value.
    config.setVoice(true);
    config.setSuspend(false);
    config.setScreen(false);
    // Set to the opposite of what the sheet must apply, so the next check shows that building the
    // sheet wrote it.
    phone::Application::shared().setIdleTimerDisabled(true);
    auto sheet = std::make_shared<ZRRunConfigView>(phone::Rect{0, 0, 375, 667}, 0);
    EXPECT_FALSE(phone::Application::shared().isIdleTimerDisabled());  // screen-on off, applied
    EXPECT_TRUE(shows(*sheet->voiceButton(), "run_config_voice_select"));
    EXPECT_TRUE(shows(*sheet->suspendButton(), "run_config_clock"));
    EXPECT_EQ(sheet->contentView()->bounds().height(), 377);
    ASSERT_TRUE(sheet->mapSetView());
    std::vector<bool> told;
    sheet->autoPauseSwitchBlock = [&](bool on) { told.push_back(on); };
    tap(*sheet->suspendButton());
    EXPECT_TRUE(config.suspend());
    EXPECT_TRUE(shows(*sheet->suspendButton(), "run_config_clock_select"));
    tap(*sheet->suspendButton());
    EXPECT_FALSE(config.suspend());
    // Both taps are reported, in order, with the value after the change.
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    tap(*sheet->screenButton());
    EXPECT_TRUE(config.screen());
    EXPECT_TRUE(phone::Application::shared().isIdleTimerDisabled());
    tap(*sheet->voiceButton());
    EXPECT_FALSE(config.voice());
    // The settings are already stored while the sheet is still open.
    EXPECT_FALSE(phone::UserDefaults::standard().objectForKey(ZRRunConfigService::kConfigKey).is_null());

    // A tap on the card leaves it; a tap on the dimmed backdrop closes it.
    sheet->pop();
    advance(ZRRunConfigView::kAnimationSeconds);
    const phone::Point card = sheet->contentView()->convertPointToView({140, 150}, nullptr);
    window->touchDown(0, card);
    window->touchUp(0, card);
    advance(1);
    EXPECT_EQ(sheet->superview(), window.get());
    window->touchDown(0, {10, 10});
    window->touchUp(0, {10, 10});
    advance(ZRRunConfigView::kAnimationSeconds + 0.05);
    EXPECT_FALSE(sheet->superview());

    ZRRunConfigView indoorSheet({0, 0, 375, 667}, 1);
    EXPECT_FALSE(indoorSheet.mapSetView());
    // 50 points less than the outdoor sheet's 377, as the map row is missing; the voice row
    // follows the screen label directly.
    EXPECT_EQ(indoorSheet.contentView()->bounds().height(), 327);
    EXPECT_DOUBLE_EQ(indoorSheet.voiceSetView()->frame().y(), indoorSheet.screenLabel()->frame().maxY() + 26);
    EXPECT_DOUBLE_EQ(indoorSheet.voiceTypeView()->frame().y(), indoorSheet.voiceSetView()->frame().maxY() + 1);
    ASSERT_TRUE(config.voiceConfig());
    EXPECT_EQ(indoorSheet.voiceTypeDesLabel()->text(), config.voiceConfig()->name);

    phone::Screen::main().configure({320, 568}, 2);
    ZRRunConfigView small({0, 0, 320, 568}, 0);
    EXPECT_DOUBLE_EQ(small.voiceButton()->frame().x(), 35);
    EXPECT_DOUBLE_EQ(small.contentView()->bounds().width() - small.suspendButton()->frame().maxX(), 42);
    phone::Screen::main().reset();
}

// The yellow band along the card's top spans the card from edge to edge, outdoor and indoor, on
// both screen widths: in the top rows and down each side edge every pixel is the band's tint.
TEST_F(InDoorRun, TheSettingsSheetsBandSpansTheCard) {
    const phone::Color band(1, (0.35 * 0xDE + 0.65 * 0xFF) / 255, 0.65);  // #FFDE00 at 0.35 over white
    for (phone::Size screen : {phone::Size(375, 667), phone::Size(320, 568)})
        for (unsigned long type : {0ul, 1ul}) {
            SCOPED_TRACE(std::to_string(int(screen.width)) + (type ? " indoor" : " outdoor"));
            phone::Screen::main().configure(screen, 2);
            ZRRunConfigView sheet({{0, 0}, screen}, type);
            auto shot = sheet.contentView()->snapshotImage(2, true);
            ASSERT_TRUE(shot);
            // Whole pixels only: the card is 243.2 points wide on the narrow screen.
            const int width = int(sheet.contentView()->bounds().width() * 2);
            // Mismatches are counted, so a broken band gives one message with its extent instead
            // of one failure per pixel.
            int off = 0;
            for (int x = 0; x < width; ++x)
                if (!phone::test::pixelIs(*shot, x, 4, band, 4)) ++off;
            EXPECT_EQ(off, 0) << "of " << width << " columns; at the right edge "
                              << phone::test::describe(shot->pixelColor(width - 1, 4));
            for (int y = 0; y < 40; y += 8) {
                EXPECT_TRUE(phone::test::pixelIs(*shot, 0, y, band, 4));
                EXPECT_TRUE(phone::test::pixelIs(*shot, width - 1, y, band, 4));
            }
        }
    phone::Screen::main().reset();
}

// The rows open their pickers with the sheet's blocks; the voice chooser's choice shows on its row.
TEST_F(InDoorRun, TheSettingsRowsOpenTheirPickersAndTheVoiceChooser) {
    auto& config = ZRRunConfigService::sharedService();
    auto sheet = std::make_shared<ZRRunConfigView>(phone::Rect{0, 0, 375, 667}, 0);
    std::vector<int64_t> maps, voices;
    sheet->changeMapTypeBlock = [&](int64_t i) { maps.push_back(i); };
    sheet->changeVoiceBlock = [&](int64_t i) { voices.push_back(i); };
    sheet->pop();
    advance(1);
    // Sends a touch through the window at a point inside the row, so the sheet must already be on
    // screen and nothing may cover the row.
    auto tapRow = [&](phone::View& row) {
        const phone::Point p = row.convertPointToView({40, 25}, nullptr);
        window->touchDown(0, p);
        window->touchUp(0, p);
        advance(0.5);
    };
    auto frontPicker = [&]() -> std::shared_ptr<ZRRunConfigSelectView> {
        return std::dynamic_pointer_cast<ZRRunConfigSelectView>(window->subviews().back());
    };
    tapRow(*sheet->mapSetView());
    auto picker = frontPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->dataArray(), config.mapTypeArray());
    picker->chooseRow(1);
    EXPECT_EQ(maps, (std::vector<int64_t>{1}));
    EXPECT_EQ(config.mapTypeIndex(), std::optional<int64_t>(1));
    // The picker must be gone before the next row is tapped, or it would take the touch.
    advance(2);
    EXPECT_FALSE(picker->superview());

    tapRow(*sheet->voiceSetView());
    picker = frontPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->dataArray(), config.voiceFrequencyArray());
    picker->chooseRow(3);
    EXPECT_EQ(voices, (std::vector<int64_t>{3}));
    // The voice choice must reach only its own block; the map block still has its single call.
    EXPECT_TRUE(maps.size() == 1);
    advance(2);

    tapRow(*sheet->voiceTypeView());
    auto chooser = std::dynamic_pointer_cast<ZRRunAudioConfigView>(window->subviews().back());
    ASSERT_TRUE(chooser);
    ASSERT_GE(chooser->itemViews().size(), 2u);
    std::shared_ptr<ZRRunAudioItemView> other;
    for (const auto& item : chooser->itemViews())
        if (!item->isSelected()) other = item;
    ASSERT_TRUE(other);
    chooser->itemClick(*other);
    chooser->hide();
    // Read after the chooser has been hidden, so the test doesn't fix whether the click or the
    // hiding updates the row.
    EXPECT_EQ(sheet->voiceTypeDesLabel()->text(), other->config().name);
    EXPECT_EQ(sheet->superview(), window.get());  // the sheet stays open under them
}

}  // namespace
