/*
 * Drives an indoor run from the countdown to the result. The first appearance posts the countdown,
 * which ends in startAfterCountdown(); startRun() then sets up location updates, clock, pedometer
 * and auto-pause checks. Pedometer updates hop to the main queue, pass through runningInDoorData()
 * and come out as labels and voice. isPause_ and isManualPause_ hold the pause state and change
 * only in runWithAutoPause(). overRun() sets finished_ once, and blocks still queued check it
 * before they act.
 */
#include "app/Running/ZRRunningInDoorViewController.h"

#include <cmath>

#include "app/Category/ZRTextFormat.h"
#include "app/Services/ZRRunAVAudioPlayer.h"
#include "app/Services/ZRRunConfigService.h"
#include "app/Running/ZRRunConfigView.h"
#include "app/Running/ZRRunScreenParts.h"
#include "app/Running/ZRRunningBackgroundView.h"
#include "app/Running/ZRRunningButtomView.h"
#include "app/Running/ZRRunningInDoorData.h"
#include "app/Running/ZRRunningInDoorTopView.h"
#include "app/Running/ZRRunningMiddleView.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Running/ZRRunningTimer.h"
#include "app/Services/ZRHealthDataService.h"
#include "phone/foundation/DispatchQueue.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/Application.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/Screen.h"

ZRRunningInDoorViewController::ZRRunningInDoorViewController() = default;

ZRRunningInDoorViewController::~ZRRunningInDoorViewController() {
    // The wrapped callbacks hold a raw this, so the guard ends before anything else is torn down.
    guard_.end();
    if (autoSuspendTimer_) autoSuspendTimer_->invalidate();
    if (locationManager_) {
        locationManager_->setDelegate(nullptr);
        locationManager_->stopUpdatingLocation();
    }
    // The clock is shared and may outlive this screen, so its callback is taken away.
    if (runningTimer_) runningTimer_->runningTimerBlok = nullptr;
}

ZRRunningInDoorData& ZRRunningInDoorViewController::runningInDoorData() {
    if (!runningInDoorData_) runningInDoorData_ = std::make_unique<ZRRunningInDoorData>();
    return *runningInDoorData_;
}

// Fixed at the first call and kept for the whole run. startM7DistanceCount() asks again whenever
// the app becomes active, and the same start keeps the pedometer's totals comparable with those
// already booked. A fresh date would make them begin again near zero.
phone::Date ZRRunningInDoorViewController::startDate() {
    if (!startDate_) startDate_ = phone::Date::now();
    return *startDate_;
}

void ZRRunningInDoorViewController::viewDidLoad() {
    playerFrequency_ = ZRRunConfigService::sharedService().voiceFrequencyValue();
    playDistanceArray_.clear();
    countdown_.digits = {"white_3", "white_2", "white_1"};

    const phone::Rect screen = phone::Screen::main().bounds();
    const double w = screen.width(), h = screen.height();
    view()->setBackgroundColor(phone::Color::white());
    bigBackgroundView_ = std::make_shared<ZRRunningBackgroundView>(phone::Rect{0, 0, w, h});
    view()->insertSubviewAtIndex(bigBackgroundView_, 0);
    // The panels start out of sight: the top bar 60 above the screen, the middle transparent, the
    // bottom panel just below the edge. On a 375 x 667 screen top is 134 and the middle view is
    // 667 - 134 - 156 = 377 high.
    topView_ = std::make_shared<ZRRunningInDoorTopView>(phone::Rect{0, -60, w, w * 60 / 375});
    const double top = w * 134 / 375;
    middleView_ = std::make_shared<ZRRunningMiddleView>(phone::Rect{0, top, w, h - top - kButtomHeight});
    middleView_->setAlpha(0);
    middleView_->updateUIByDistance("0.00", "00'00\"");
    buttomView_ = std::make_shared<ZRRunningButtomView>(phone::Rect{0, h, w, kButtomHeight});
    view()->insertSubviewAboveSubview(topView_, bigBackgroundView_.get());
    view()->insertSubviewAboveSubview(middleView_, bigBackgroundView_.get());
    view()->insertSubviewAboveSubview(buttomView_, bigBackgroundView_.get());
    topView_->start();

    topView_->settingClickBlock = guard_.wrap([this](phone::Button&) { showConfig(); });
    // Pause and start buttons both call the same toggle. The capsule follows these buttons and the
    // end of the run; an automatic pause leaves it stepping, and start() then finds it already
    // running.
    buttomView_->pauseBtnClickBlock = guard_.wrap([this](phone::Button&) {
        phone::Logger::shared().info("点击暂停");
        topView_->stop();
        runWithAutoPause(false);
    });
    buttomView_->startBtnClickBlock = guard_.wrap([this](phone::Button&) {
        topView_->start();
        runWithAutoPause(false);
    });
    buttomView_->stopBtnClickBlock = guard_.wrap([this](phone::Button&) { stopButtonClick(); });
}

void ZRRunningInDoorViewController::viewWillAppear(bool) {
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
    if (ZRRunConfigService::sharedService().screen()) phone::Application::shared().setIdleTimerDisabled(true);
    // Drops earlier registrations first, so returning to this screen does not make a notification
    // arrive twice.
    guard_.stopObserving();
    guard_.observe(phone::Application::kDidBecomeActiveNotification,
                   [this](const phone::Notification&) { applicationWillBecomeActive(); });
    guard_.observe(phone::Application::kWillResignActiveNotification,
                   [this](const phone::Notification&) { applicationWillResignActive(); });
    if (countdownStarted_ || runningTimer_ || finished_) return;  // back from a screen above
    countdownStarted_ = true;
    phone::RunLoop::main().postAfter(kCountdownDelay, guard_.wrap([this] { countdownAnimation(); }));
}

void ZRRunningInDoorViewController::viewWillDisappear(bool) { guard_.stopObserving(); }

void ZRRunningInDoorViewController::countdownAnimation() {
    const double w = phone::Screen::main().bounds().width();
    countdown_.showNext(*view(), {w * 0.5, 202}, guard_.watch(), [this] { return runningTimer_ != nullptr; }, [this] { startAfterCountdown(); });
}

void ZRRunningInDoorViewController::endCountdown() {
    // The countdown is cancelled before the run starts. startRun() keeps an existing clock and
    // location manager when called again, but the start clip and the sliding panels have no such
    // check.
    countdown_.cancel();
    startAfterCountdown();
}

void ZRRunningInDoorViewController::startAfterCountdown() {
    ZRRunAVAudioPlayer::sharedAudioPlayer().playStart();
    startRun();
    showAllElementView();
}

void ZRRunningInDoorViewController::showAllElementView() {
    // The distances 60 and kButtomHeight match the offsets at which viewDidLoad() parked the top
    // and bottom panels.
    ZRRunScreenParts::slideInPanels({topView_, middleView_, buttomView_, bigBackgroundView_}, 60, kButtomHeight, guard_.watch(),
                                    nullptr, [this] { showCloseAutoPauseTips(kVoiceTip); });
}

void ZRRunningInDoorViewController::makeTheAppRunningBackground() {
    locationManager_ = std::make_unique<phone::LocationManager>();
    locationManager_->setDistanceFilter(kKeepAliveDistance);
    locationManager_->setDesiredAccuracy(kKeepAliveDistance);
    // An automatic pause of the updates would take away what keeps the app running in the
    // background.
    locationManager_->setPausesLocationUpdatesAutomatically(false);
    locationManager_->setAllowsBackgroundLocationUpdates(true);
    locationManager_->setDelegate(this);  // its fixes and failures are ignored
    locationManager_->startUpdatingLocation();
}

void ZRRunningInDoorViewController::startRun() {
    if (!locationManager_) makeTheAppRunningBackground();
    // The run may be over by the time this fires, hence the check.
    ZRRunScreenParts::lockAfterStart(guard_.watch(), [this] {
        if (!finished_) lockScreenAuto();
    });
    if (!runningTimer_) {
        runningTimer_ = std::make_shared<ZRRunningTimer>(nullptr);
        runningTimer_->start();
        runningTimer_->runningTimerBlok = guard_.wrap([this](const std::string& h, const std::string& m, const std::string& s) {
            middleView_->updateUIByHour(h, m, s);
        });
    }
    startM7DistanceCount();
    // Comes last, so the clock exists before a check can pause it. With the setting off and no
    // timer yet, this does nothing.
    pauseSwitch(ZRRunConfigService::sharedService().suspend());
}

// The handler touches no member itself: it drops updates without data, copies the rest and moves
// to the main queue. finished_ is tested there, because the run can end while the block waits.
void ZRRunningInDoorViewController::startM7DistanceCount() {
    const auto alive = guard_.watch();
    ZRHealthDataService::sharedService().requestPedometerWithStartDate(
        startDate(), [this, alive](const std::optional<phone::PedometerData>& data, const std::optional<phone::Error>&) {
            if (!data) return;
            phone::PedometerData update = *data;
            phone::DispatchQueue::main().async(alive.wrap([this, update] {
                if (!finished_) handlePedometerData(update);
            }));
        });
}

void ZRRunningInDoorViewController::handlePedometerData(const phone::PedometerData& data) {
    // Steps during an automatic pause resume the run, but one run loop pass later. By then the
    // code below has booked this update as kPausedAutomatically, so isNeedPause() answers false
    // and autoPause() resumes; the next update is booked as kRunning. This path does not need the
    // timer, so the run also resumes with auto-pause switched off.
    if (isPause_ && !isManualPause_)
        phone::RunLoop::main().post(guard_.wrap([this] {
            if (!finished_) autoPause(nullptr);
        }));
    const int32_t state = isManualPause_ ? ZRRunningInDoorData::kPausedByUser
                          : !isPause_    ? ZRRunningInDoorData::kRunning
                                         : ZRRunningInDoorData::kPausedAutomatically;
    auto& run = runningInDoorData();
    run.processDataWithPedometerData(data, runningTimer_ ? runningTimer_->totalTime() : 0, state);
    // The distance is kept in metres: 1234 shows as 1.23.
    middleView_->updateUIByDistance(zrTextFormat("%0.2f", run.totalDistance / 1000), run.runPace());

    ZRRunScreenParts::announceDistance(static_cast<int>(run.totalDistance), playerFrequency_, run.totalTime,
                                       playDistanceArray_);
}

void ZRRunningInDoorViewController::pauseSwitch(bool on) {
    if (on) {
        // An existing timer is reused: a fire date of now brings the check forward, the distant
        // future rests it. Invalidating it would be final. A new timer fires first after 15 s.
        if (autoSuspendTimer_) {
            autoSuspendTimer_->setFireDate(phone::Date::now());
            return;
        }
        autoSuspendTimer_ = phone::Timer::scheduled(kAutoPauseSeconds, true, guard_.wrap([this](phone::Timer& t) { autoPause(&t); }));
    } else if (autoSuspendTimer_) {
        autoSuspendTimer_->setFireDate(phone::Date::distantFuture());
    }
}

void ZRRunningInDoorViewController::autoPause(phone::Timer* timer) {
    // A pause made by the user ends only through the start button.
    if (isManualPause_) return;
    auto& run = runningInDoorData();
    if (isPause_) {
        if (!run.isNeedPause()) runWithAutoPause(true);
        return;
    }
    (void)timer;  // measured at this firing
    const phone::Date fire = phone::Date::now();
    // No update has been booked yet, so a run without steps pauses at its first check.
    if (!run.timeStamp) {
        runWithAutoPause(true);
        return;
    }
    // To the nearest whole second, halves away from zero.
    const long quiet = std::lround(fire.timeIntervalSince(*run.timeStamp));
    // A gap of 14.5 s rounds to 15 and pauses. One of 14.4 s rounds to 14 and waits for the next
    // firing, so the pause can come almost 30 s after the time stamp.
    if (double(quiet) >= kAutoPauseSeconds) runWithAutoPause(true);
}

void ZRRunningInDoorViewController::runWithAutoPause(bool automatic) {
    // A toggle, so callers must know the present state. The automatic argument matters only when
    // pausing; a resume clears isManualPause_ whoever asked for it.
    isPause_ = !isPause_;
    ZRRunScreenParts::showPaused(*buttomView_, isPause_);
    if (isPause_) {
        if (runningTimer_) runningTimer_->pause();
        isManualPause_ = ZRRunScreenParts::announcePause(automatic);
    } else {
        if (runningTimer_) runningTimer_->restart();
        ZRRunAVAudioPlayer::sharedAudioPlayer().playRestart();
        isManualPause_ = false;
    }
}

void ZRRunningInDoorViewController::showConfig() {
    auto& defaults = phone::UserDefaults::standard();
    // Opening the settings retires the tip for good, since showCloseAutoPauseTips() looks for this
    // key.
    defaults.setBool(kShowCloseAutoPauseTipsKey, true);
    defaults.synchronize();
    hideCloseAutoPauseTips();
    auto sheet = std::make_shared<ZRRunConfigView>(view()->bounds(), 1);
    sheet->autoPauseSwitchBlock = guard_.wrap([this](bool on) { pauseSwitch(on); });
    sheet->changeVoiceBlock = guard_.wrap([this](int64_t index) {
        playerFrequency_ = ZRRunConfigService::voiceFrequencyValue(static_cast<int32_t>(index));
    });
    sheet->pop();
}

void ZRRunningInDoorViewController::showCloseAutoPauseTips(const std::string& text) {
    // The key's presence counts, not its value: a stored false would suppress the tip too.
    if (!phone::UserDefaults::standard().objectForKey(kShowCloseAutoPauseTipsKey).is_null()) return;
    if (closeAutoPauseTipsView_ && closeAutoPauseTipsView_->superview()) return;
    closeAutoPauseTipsView_ = ZRRunScreenParts::showTip(*view(), text, 40, kCloseAutoPauseTipsTag);
}

void ZRRunningInDoorViewController::hideCloseAutoPauseTips() {
    ZRRunScreenParts::hideTip(closeAutoPauseTipsView_, guard_.watch());
}

void ZRRunningInDoorViewController::lockScreenAuto() { buttomView_->showLockView(); }

void ZRRunningInDoorViewController::stopButtonClick() {
    ZRRunScreenParts::confirmStop(kStopQuestion, guard_.watch(), [this] { overRun(); });
}

void ZRRunningInDoorViewController::overRun() {
    if (finished_) return;
    // Set before anything is stopped, so a second call returns at once and waiting updates no
    // longer change the totals the result is made from.
    finished_ = true;
    if (runningTimer_) runningTimer_->stop();
    if (locationManager_) locationManager_->stopUpdatingLocation();
    ZRHealthDataService::sharedService().requestStopPedometerUpdates();
    auto& voice = ZRRunAVAudioPlayer::sharedAudioPlayer();
    voice.stopAllPlay();
    if (autoSuspendTimer_) autoSuspendTimer_->invalidate();
    autoSuspendTimer_.reset();
    topView_->stop();

    auto result = runningInDoorData().getRunningResult();
    if (result) return ZRRunScreenParts::openResult(*this, result);
    ZRRunScreenParts::endTooShort(*this, kTooShortText, nullptr);
}

void ZRRunningInDoorViewController::applicationWillResignActive() {
    // Leaving the app during the countdown starts the run at once, so the location updates are
    // requested before the app goes to the background.
    if (!countdown_.digits.empty() && !runningTimer_) endCountdown();
}

void ZRRunningInDoorViewController::applicationWillBecomeActive() {
    if (!runningTimer_ || finished_) return;
    // Asks again from the same start date, which brings in the steps taken in the meantime.
    startM7DistanceCount();
    if (ZRRunConfigService::sharedService().lock()) {
        phone::RunLoop::main().post(guard_.wrap([this] {
            if (!finished_) lockScreenAuto();
        }));
    }
}
