/*
 * Runs the outdoor run screen by joining the location source, the clock, the run data and the
 * panels. viewDidLoad builds the parts, viewWillAppear starts the countdown or the resumed run,
 * and startRun sets location, clock and timers going. From then on fixes arrive through the
 * delegate methods and feed the run data and the map, while clock ticks refresh the time and
 * trigger the saves. The flags isPause_, isManualPause_ and finished_ decide which of these events
 * still count, and overRun closes everything down once.
 */
#include "app/Running/ZRRunningViewController2.h"

#include <cmath>

#include "app/Category/ColorHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Category/ZRTextFormat.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Services/ZRRunAVAudioPlayer.h"
#include "app/Services/ZRRunConfigService.h"
#include "app/Running/ZRRunMaMapData.h"
#include "app/Services/ZRRunService.h"
#include "app/Running/ZRRunConfigView.h"
#include "app/Running/ZRRunScreenParts.h"
#include "app/Running/ZRRunningAMapView.h"
#include "app/Running/ZRRunningBackgroundView.h"
#include "app/Running/ZRRunningButtomView.h"
#include "app/Records/ZRRunningGPSInfo.h"
#include "app/Running/ZRRunningTopView.h"
#include "app/Running/ZRRunningMiddleView.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Running/ZRRunningTimer.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/sensors/LocationManager.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Application.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Label.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/Screen.h"

// The services switch is asked first, then this application's own permission. Only Denied stops
// the run here; any other status, such as one not yet determined, answers true. The alert's action
// runs after this method has returned, and it can hold the application by reference because that
// is the shared instance.
bool ZRRunningViewController2::gpsServiceEnabled() {
    auto& app = phone::Application::shared();
    if (!phone::LocationManager::locationServicesEnabled()) {
        auto alert = std::make_shared<ZRAlertView>(kServicesOffMessage, "设置", std::string("取消"),
                                                   [&app] { app.openURL(kLocationSettingsURL); });
        alert->present();
        return false;
    }
    if (phone::LocationManager::authorizationStatus() == phone::AuthorizationStatus::Denied) {
        auto alert = std::make_shared<ZRAlertView>(kAccessDeniedMessage, "设置", std::string("取消"), [&app] {
            if (app.canOpenURL(phone::Application::kOpenSettingsURLString))
                app.openURL(phone::Application::kOpenSettingsURLString);
        });
        alert->present();
        return false;
    }
    return true;
}

ZRRunningViewController2::ZRRunningViewController2() = default;

// The location source and the clock's block both point back to this screen, so they are cut off
// here. The null checks matter because a screen whose view never loaded has no location source,
// and one that never left the countdown has no clock.
ZRRunningViewController2::~ZRRunningViewController2() {
    guard_.end();
    if (autoPausetimer_) autoPausetimer_->invalidate();
    if (updateGPSTimer_) updateGPSTimer_->invalidate();
    if (locationManager_) {
        locationManager_->setDelegate(nullptr);
        locationManager_->stopLocation();
    }
    if (runningTimer_) runningTimer_->runningTimerBlok = nullptr;
}

// Made at first use, by whichever comes first, a fix, a save or the end of the run. If the clock
// of a new run reads 8 s then, those 8 s are added to excludePaceTime. For a resumed run
// viewDidLoad already calls this while there is no clock, so nothing is added; tempRunningResult
// must therefore be set before the view loads.
ZRRunMaMapData& ZRRunningViewController2::runData() {
    if (!runData_) {
        runData_ = std::make_unique<ZRRunMaMapData>(tempRunningResult);
        // A new run's clock time before its first point is no running.
        runData_->excludePaceTime += runningTimer_ ? runningTimer_->totalTime() : 0;
    }
    return *runData_;
}

void ZRRunningViewController2::viewDidLoad() {
    locationManager_ = std::make_unique<ZRRunningLocationManager>();
    locationManager_->setDelegate(this);
    playerFrequency_ = ZRRunConfigService::sharedService().voiceFrequencyValue();
    playDistanceArray_.clear();
    // Only a new run gets digits. applicationWillResignActive later tests them to tell whether
    // there is a countdown to cut short.
    if (!tempRunningResult) countdown_.digits = {"white_3", "white_2", "white_1"};

    phone::Rect screen = phone::Screen::main().bounds();
    double w = screen.width(), h = screen.height();
    view()->setBackgroundColor(phone::Color::white());
    // The tip is added first and all later views are inserted beneath it, which is what keeps it
    // in front.
    setUpBadGPSTipView();
    bigBackgroundView_ = std::make_shared<ZRRunningBackgroundView>(view()->bounds());
    view()->insertSubviewAtIndex(bigBackgroundView_, 0);
    // The panels start out of sight: the top strip above the screen, the bottom one below it, the
    // middle one transparent. showAllElementView brings them in. On a 375 by 667 screen the middle
    // panel starts at 134 and is 667 - 134 - 156 = 377 high.
    topView_ = std::make_shared<ZRRunningTopView>(phone::Rect{0, -kTopHeight, w, w * kTopHeight / 375});
    double top = w * 134 / 375;
    middleView_ = std::make_shared<ZRRunningMiddleView>(phone::Rect{0, top, w, h - top - kButtomHeight});
    middleView_->setAlpha(0);
    buttomView_ = std::make_shared<ZRRunningButtomView>(phone::Rect{0, h, w, kButtomHeight});
    // Back to front: background, bottom, middle, top, the bad-signal tip.
    view()->insertSubviewAboveSubview(buttomView_, bigBackgroundView_.get());
    view()->insertSubviewAboveSubview(middleView_, buttomView_.get());
    view()->insertSubviewAboveSubview(topView_, middleView_.get());
    if (tempRunningResult)
        middleView_->updateUIByDistance(zrTextFormat("%.2f", runData().totalDistance / 1000), runData().runPace());
    else
        middleView_->updateUIByDistance("0.00", "00'00\"");

    topView_->mapBtnClickBlock = guard_.wrap([this](phone::Button&) { showMap(); });
    topView_->settingClickBlock = guard_.wrap([this](phone::Button&) { showConfig(); });
    buttomView_->pauseBtnClickBlock = guard_.wrap([this](phone::Button&) { runWithAutoPause(false); });
    buttomView_->startBtnClickBlock = guard_.wrap([this](phone::Button&) { runWithAutoPause(false); });
    buttomView_->stopBtnClickBlock = guard_.wrap([this](phone::Button&) { stopButtonClick(); });
}

void ZRRunningViewController2::setUpBadGPSTipView() {
    const double sw = phone::Screen::main().bounds().width();
    const phone::Font font = phone::Font::systemFont(15);
    const double tw = StringHelper::textSizeWithFont(kBadGPSText, font).width;
    gpsPromptView_ = std::make_shared<phone::View>(phone::Rect{(sw - tw - 20) / 2, 43, tw + 28, 42});
    gpsPromptView_->setBackgroundColor(phone::Color::clear());
    // The arrow is centred over the box and is 7 high, so the label begins at 7 and the two touch.
    // The whole tip stays hidden until the panels have been brought in or a signal refresh calls
    // for it.
    auto arrow = std::make_shared<phone::ImageView>(phone::Rect{(tw + 28 - 11) / 2, 0, 11, 7});
    arrow->setImage(phone::imageNamed("arrow_top"));
    gpsPromptView_->addSubview(arrow);
    auto label = std::make_shared<phone::Label>(phone::Rect{0, 7, tw + 28, 35});
    label->setText(kBadGPSText);
    label->setFont(font);
    label->setTextAlignment(phone::TextAlignment::Center);
    label->setTextColor(ColorHelper::rgbColorWithRed(34, 34, 34, 0.8f));
    label->setBackgroundColor(phone::Color(1, 1, 1, 0.8));
    label->layer()->setCornerRadius(4);
    label->setClipsToBounds(true);
    gpsPromptView_->addSubview(label);
    gpsPromptView_->setHidden(true);
    view()->addSubview(gpsPromptView_);
}

void ZRRunningViewController2::viewWillAppear(bool) {
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
    phone::Application::shared().setIdleTimerDisabled(ZRRunConfigService::sharedService().screen());
    // This method runs on every appearance, so the old registrations go first; otherwise a
    // notification could be handled twice.
    guard_.stopObserving();
    guard_.observe(phone::Application::kDidBecomeActiveNotification,
                   [this](const phone::Notification&) { applicationWillBecomeActive(); });
    guard_.observe(phone::Application::kWillResignActiveNotification,
                   [this](const phone::Notification&) { applicationWillResignActive(); });
    // countdownStarted_ is set for resumed runs too, so what follows happens once in the life of
    // the screen.
    if (countdownStarted_ || runningTimer_ || finished_) return;  // back from a screen above
    countdownStarted_ = true;
    if (tempRunningResult) {
        tempGpsRecords_ = tempRunningResult->gpsRecords;
        // The resumed run already has its stored record. A count_ of 1 makes tempSaveRunningResult
        // update that record where a new run would add one.
        count_ = 1;
        ZRRunAVAudioPlayer::sharedAudioPlayer().playRestart();
        startRun();
        showAllElementView();
        return;
    }
    phone::RunLoop::main().postAfter(kCountdownDelay, guard_.wrap([this] { countdownAnimation(); }));
}

void ZRRunningViewController2::viewWillDisappear(bool) {
    if (locationManager_) locationManager_->setDelegate(nullptr);
    if (mapView_) mapView_->setDelegate(nullptr);
    guard_.stopObserving();
}

void ZRRunningViewController2::countdownAnimation() {
    const double w = phone::Screen::main().bounds().width();
    // The countdown is given a test for an existing clock because leaving the application can
    // start the run between two digits.
    countdown_.showNext(*view(), {w / 2, kCountdownCentreY}, guard_.watch(), [this] { return runningTimer_ != nullptr; }, [this] { startAfterCountdown(); });
}

void ZRRunningViewController2::endCountdown() {
    // The countdown is cancelled before the run starts, so that its own ending does not play the
    // start clip a second time.
    countdown_.cancel();
    startAfterCountdown();
}

void ZRRunningViewController2::startAfterCountdown() {
    ZRRunAVAudioPlayer::sharedAudioPlayer().playStart();
    startRun();
    showAllElementView();
}

void ZRRunningViewController2::showAllElementView() {
    // The closure holds the tip view itself rather than this screen, so it can run whatever has
    // become of the screen.
    auto prompt = gpsPromptView_;
    ZRRunScreenParts::slideInPanels({topView_, middleView_, buttomView_, bigBackgroundView_}, kTopHeight, kButtomHeight, guard_.watch(),
                                    [prompt] { prompt->setHidden(false); }, [this] { showCloseAutoPauseTips(kVoiceTip); });
}

// Grade 0 shows the strongest image, 1 the middle one and any other value the weakest. The
// bad-signal tip needs grade 2 and gives way to the tip under the settings button, so the two are
// not shown together. The map, once made, gets the same grade.
void ZRRunningViewController2::updateGPSSign(int grade) {
    gpsSign_ = grade;
    topView_->gpsImageView()->setImage(phone::imageNamed(grade == 0 ? "gps_3" : grade == 1 ? "gps_2" : "gps_1"));
    const bool tipShown = closeAutoPauseTipsView_ && closeAutoPauseTipsView_->superview();
    gpsPromptView_->setHidden(grade != 2 || tipShown);
    if (mapView_) mapView_->updateGPSSign(grade);
}

void ZRRunningViewController2::showCloseAutoPauseTips(const std::string& text) {
    // showConfig writes this key, so once the user has opened the settings sheet no more of these
    // tips appear. Until then a tip still on screen is kept and the new text dropped.
    if (!phone::UserDefaults::standard().objectForKey(kShowCloseAutoPauseTipsKey).is_null()) return;
    if (closeAutoPauseTipsView_ && closeAutoPauseTipsView_->superview()) return;
    // The bad-signal tip makes room at once; a later signal refresh brings it back if the signal
    // is still weak and this tip has gone.
    gpsPromptView_->setHidden(true);
    const double y = topView_->frame().y() + topView_->gpsImageView()->frame().maxY() + 7;
    closeAutoPauseTipsView_ = ZRRunScreenParts::showTip(*view(), text, y, kCloseAutoPauseTipsTag);
}

void ZRRunningViewController2::hideCloseAutoPauseTips() {
    ZRRunScreenParts::hideTip(closeAutoPauseTipsView_, guard_.watch());
}

namespace {
// One counter for the whole process: two blink chains running at the same time would share it.
int zrRunningMapHotCount = 0;
}  // namespace

int ZRRunningViewController2::mapHotCount() { return zrRunningMapHotCount; }

namespace {
// One blink of the dot; the animations hold the dot, so the count goes on to its end even when
// the screen has gone meanwhile, as the platform's animation blocks do.
void zrRunningMapHotBlink(const std::shared_ptr<phone::View>& dot) {
    phone::animateWithDuration(1, [dot] { dot->setAlpha(0); }, [dot](bool) {
        phone::animateWithDuration(1, [dot] { dot->setAlpha(1); }, [dot](bool) {
            // The count is raised before the test, so 1 to 4 start another blink and the fifth
            // resets it to 0 for the next run. At 2 s a blink, that is 10 s.
            if (++zrRunningMapHotCount <= ZRRunningViewController2::kMapDotBlinks - 1) return zrRunningMapHotBlink(dot);
            zrRunningMapHotCount = 0;
        });
    });
}
}  // namespace

void ZRRunningViewController2::mapHotAnimation() { zrRunningMapHotBlink(topView_->mapDotImageView()->shared_from_this()); }

// Joins each stored point to the next: A, B, C give the pairs A-B and B-C, while none or one point
// gives no pair. The stored points do not change during the run, so the pairs are built once. The
// flag records that, since an empty list may also be the finished answer. Nothing here links the
// last stored point to the first live one, so the break between the two parts of the run gets no
// line of its own.
std::vector<ZRCoordinateGroupPtr> ZRRunningViewController2::getTempGPSDataWithMapRecord(ZRMaMapRecord& record) {
    if (!tempGroupsBuilt_) {
        tempGroupsBuilt_ = true;
        for (size_t i = 1; i < tempGpsRecords_.size(); ++i) {
            auto g = std::make_shared<ZRCoordinateGroup>();
            g->coordinates = {{tempGpsRecords_[i - 1]->latitude, tempGpsRecords_[i - 1]->longitude},
                              {tempGpsRecords_[i]->latitude, tempGpsRecords_[i]->longitude}};
            tempGroups_.push_back(g);
        }
    }
    std::vector<ZRCoordinateGroupPtr> all = tempGroups_;
    const auto& live = record.coordinates();
    all.insert(all.end(), live.begin(), live.end());
    return all;
}

void ZRRunningViewController2::showMap() {
    if (!mapView_) {
        const phone::Rect screen = phone::Screen::main().bounds();
        mapAnimateView_ = std::make_shared<phone::View>(screen);
        mapView_ = std::make_shared<ZRRunningAMapView>(screen);
        // The recorder is unknown until the first polyline callback, so a map opened earlier
        // starts without a track. When it is known, the whole track is drawn with a forced redraw,
        // as this new map has missed all the earlier updates.
        if (mapRecord_) {
            mapView_->polyline().polyline(*mapView_, getTempGPSDataWithMapRecord(*mapRecord_), true);
            if (const auto& last = mapRecord_->lastLocation()) mapView_->updateGPSSign(gpsGrade(*last));
        }
        updateCenterCoordinate(locationManager_->lastLocation());
        mapAnimateView_->addSubview(mapView_);
    }
    mapView_->pop();
}

void ZRRunningViewController2::polyline(ZRMaMapRecord& record, bool forceRedraw) {
    // The record is remembered even while there is no map, so that showMap can draw the track
    // later. The pointer is borrowed: this screen does not own the record.
    mapRecord_ = &record;
    if (!mapView_) return;
    mapView_->polyline().polyline(*mapView_, getTempGPSDataWithMapRecord(record), forceRedraw);
    if (const auto& pin = mapView_->pointAnnotation())
        if (const auto& last = record.lastLocation()) {
            pin->coordinate = last->coordinate;
            mapView_->setNeedsLayout();
        }
}

void ZRRunningViewController2::updateCenterCoordinate(const ZRLocationPtr& location) {
    if (!mapView_) return;
    // The pin is made with the first known location. Past the null check below there is therefore
    // a pin to move, whether it was there before or has just been added.
    if (!mapView_->pointAnnotation() && location) {
        auto pin = std::make_shared<phone::PointAnnotation>();
        pin->coordinate = location->coordinate;
        mapView_->setPointAnnotation(pin);
        mapView_->addAnnotation(pin);
    }
    if (!location) return;
    mapView_->setCenterCoordinate(location->coordinate, true);
    mapView_->pointAnnotation()->coordinate = location->coordinate;
    mapView_->setNeedsLayout();
}

void ZRRunningViewController2::showConfig() {
    auto& defaults = phone::UserDefaults::standard();
    // Opening the sheet is what the tips ask for, so the key that ends them is written before the
    // visible one is taken away.
    defaults.setBool(kShowCloseAutoPauseTipsKey, true);
    defaults.synchronize();
    hideCloseAutoPauseTips();
    auto sheet = std::make_shared<ZRRunConfigView>(view()->bounds(), 0);
    sheet->changeMapTypeBlock = guard_.wrap([this](int64_t index) {
        if (mapView_) mapView_->setMapType(index == 1 ? phone::MapType::Satellite : phone::MapType::Standard);
    });
    sheet->autoPauseSwitchBlock = guard_.wrap([this](bool on) { pauseSwitch(on); });
    sheet->changeVoiceBlock = guard_.wrap([this](int64_t index) { changeVoiceFrequency(static_cast<int32_t>(index)); });
    sheet->pop();
}

// The order matters here: the clock is given its time source and its block before it starts, and
// the timers come last because autoPause reaches for the clock. A second call leaves the existing
// clock and timers as they are.
void ZRRunningViewController2::startRun() {
    ZRRunScreenParts::lockAfterStart(guard_.watch(), [this] {
        // This runs some time after the start, when the run may already be over.
        if (!finished_) lockScreenAuto();
    });
    mapHotAnimation();
    locationManager_->startLocation();
    if (runningTimer_) return;
    runningTimer_ = std::make_shared<ZRRunningTimer>(tempRunningResult);
    runningTimer_->countOnFixClock();
    runningTimer_->runningTimerBlok = guard_.wrap([this](const std::string& h, const std::string& m, const std::string& s) {
        middleView_->updateUIByHour(h, m, s);
        // Rounding up brings the save forward: the first tick past 9 s, say 9.1, already counts as
        // 10.
        tempSaveRunningResult(static_cast<long>(std::ceil(runningTimer_->totalTime())));
    });
    runningTimer_->start();
    pauseSwitch(ZRRunConfigService::sharedService().suspend());
}

// Keeps one of the two timers at work, so the signal is not refreshed twice. The auto-pause timer
// is kept and parked in the distant future while off; switching it on again makes it fire at once
// instead of after 2 s. The signal timer is thrown away and made anew.
void ZRRunningViewController2::pauseSwitch(bool on) {
    if (on) {
        if (autoPausetimer_)
            autoPausetimer_->setFireDate(phone::Date::now());
        else
            autoPausetimer_ = phone::Timer::scheduled(kTimerInterval, true, guard_.wrap([this](phone::Timer& t) { autoPause(t); }));
        if (updateGPSTimer_) updateGPSTimer_->invalidate();
        updateGPSTimer_.reset();
    } else {
        if (autoPausetimer_) autoPausetimer_->setFireDate(phone::Date::distantFuture());
        if (!updateGPSTimer_)
            updateGPSTimer_ = phone::Timer::scheduled(kTimerInterval, true, guard_.wrap([this](phone::Timer& t) { updateGPS(t); }));
    }
}

void ZRRunningViewController2::updateGPS(phone::Timer&) {
    const auto& last = locationManager_->lastLocation();
    updateGPSSign(last ? gpsGrade(*last) : 2);
}

// A pause made by hand is left alone until the user ends it. In an automatic pause this looks for
// movement, and in a running run it refreshes the signal and looks for standstill.
void ZRRunningViewController2::autoPause(phone::Timer&) {
    if (isManualPause_) return;
    if (isPause_) {
        const auto& window = locationManager_->autoResumeLocationArray();
        if (window.size() != ZRRunningLocationManager::kResumeWindow) return;
        // Each fix must lie at least its index times the distance filter from the first one: the
        // second fix one filter length away, the third two, and so on. Steady movement in one
        // direction passes, while fixes scattered around one spot keep the run paused.
        for (size_t i = 1; i < window.size(); ++i)
            if (window[i].distanceFromLocation(window[0]) < ZRRunningLocationManager::kDistanceFilter * double(i))
                return;
        runWithAutoPause(true);
        return;
    }
    const auto& last = locationManager_->lastLocation();
    updateGPSSign(last ? gpsGrade(*last) : 2);
    // Measured at this tick, to the nearest second (halves away from zero).
    long still = std::lround(phone::LocationManager::clockNow().timeIntervalSince(locationManager_->lastLocationTime()));
    // With the rounding, 11.5 s without movement counts as 12 and pauses, 11.4 s does not. As the
    // check comes every 2 s, the pause can follow the limit by up to that long.
    if (double(still) >= kAutoPauseSeconds) runWithAutoPause(true);
}

// Flips the state rather than setting it, so the caller must know which way it will go; autoPause
// checks isPause_ first. The clock must exist, which holds once startRun has run.
void ZRRunningViewController2::runWithAutoPause(bool automatic) {
    isPause_ = !isPause_;
    ZRRunScreenParts::showPaused(*buttomView_, isPause_);
    if (isPause_) {
        showCloseAutoPauseTips(kAutoPauseTip);
        locationManager_->pauseLocation();
        // Pausing the clock calls its block straight away, so the panel is refreshed and a save
        // may happen inside this call.
        runningTimer_->pause();
        // Whether the pause counts as made by hand decides if autoPause may end it. Resuming
        // clears the flag, so the next standstill is handled automatically again.
        isManualPause_ = ZRRunScreenParts::announcePause(automatic);
    } else {
        locationManager_->restartLocation();
        runningTimer_->restart();
        ZRRunAVAudioPlayer::sharedAudioPlayer().playRestart();
        isManualPause_ = false;
    }
}

void ZRRunningViewController2::didReceiveFix(const phone::Location& fix, bool isFilter) {
    if (!runningTimer_ || finished_) return;  // the countdown's fixes belong to no run yet
    runData().saveAllLocation(fix, isFilter);
}

void ZRRunningViewController2::updateGPSData(const ZRLocationPtr& point) {
    if (!point) return;
    auto& data = runData();
    data.addDataWithLocation(*point, runningTimer_ ? runningTimer_->totalTime() : 0);
    // The metres are cut to a whole number first, and the panel and the voice both work from it:
    // 1234.9 becomes 1234 and shows as "1.23".
    const int d = static_cast<int>(data.totalDistance);
    middleView_->updateUIByDistance(zrTextFormat("%.2f", d / 1000.0), data.runPace());
    ZRRunScreenParts::announceDistance(d, playerFrequency_, data.totalTime, playDistanceArray_);
}

// Ticks come several times a second, so one second arrives repeatedly: the first 20 saves, the
// other 20s are stopped by lastTotalSeconds_ and 21 to 29 by the remainder. Second 0 saves nothing
// because lastTotalSeconds_ starts at 0. If the ticks stall across a whole save second, the save
// waits for the next multiple of ten.
void ZRRunningViewController2::tempSaveRunningResult(long seconds) {
    if (seconds % long(kSaveEverySeconds) != 0 || seconds == lastTotalSeconds_) return;
    // Noted before the attempt, so a failed save is tried again ten seconds on and not at the very
    // next tick.
    lastTotalSeconds_ = seconds;
    auto& service = ZRRunService::sharedService();
    // After a failed first save the result is not stored: the update stores it with everything
    // since the start.
    const bool saved = count_ == 0 && !saveFailed_ ? service.addTempRunningResultToDB(runData().getRunResult(true))
                                                   : runData().updateRunResult(true);
    if (!saved) {
        // The run goes on in memory; the next save point tries again.
        saveFailed_ = true;
        service.saveFailed();
        return;
    }
    service.saveSucceeded();
    // From the first success on, count_ alone selects the update, whatever saveFailed_ says.
    ++count_;
}

void ZRRunningViewController2::stopButtonClick() {
    ZRRunScreenParts::confirmStop(kStopQuestion, guard_.watch(), [this] { overRun(); });
}

void ZRRunningViewController2::changeVoiceFrequency(int32_t index) {
    // Takes effect for the coming announcements of this run; the configuration is not written
    // here.
    playerFrequency_ = ZRRunConfigService::voiceFrequencyValue(index);
}

void ZRRunningViewController2::overRun() {
    if (finished_) return;
    // Set before anything is stopped, so a second call returns at once and fixes that still arrive
    // are not added to the run.
    finished_ = true;
    if (runningTimer_) runningTimer_->stop();
    locationManager_->stopLocation();
    auto& voice = ZRRunAVAudioPlayer::sharedAudioPlayer();
    voice.stopAllPlay();
    if (autoPausetimer_) autoPausetimer_->invalidate();
    if (updateGPSTimer_) updateGPSTimer_->invalidate();
    autoPausetimer_.reset();
    updateGPSTimer_.reset();

    auto& data = runData();
    // The clock has stopped but its total stays readable, and the run data is closed at that time
    // before the result is built.
    if (runningTimer_) data.endAtClock(runningTimer_->totalTime());
    // Three endings: a stored run opens its saved result, a run that could not be stored but is
    // long enough opens the unsaved one, and otherwise the pointer stays null and the too-short
    // text closes the screen.
    std::shared_ptr<ZRRunningResult> result;
    if (data.updateRunResult(false))
        result = data.getLastResult();
    else if (ZRRunService::isLongEnough(data.totalDistance))
        result = data.unsavedResult();  // shown all the same; the run service keeps it until it is stored
    if (result) return ZRRunScreenParts::openResult(*this, result);
    ZRRunScreenParts::endTooShort(*this, kTooShortText, [] { kDidDismissNotification.post(nullptr); });
}

void ZRRunningViewController2::lockScreenAuto() { buttomView_->showLockView(); }

// The clock test keeps a run already under way from being started again, and a resumed run has no
// countdown to end.
void ZRRunningViewController2::applicationWillResignActive() {
    becomeFirstResponder();
    // The application leaves during the countdown: the run starts at once.
    if (!tempRunningResult && !countdown_.digits.empty() && !runningTimer_) endCountdown();
}

void ZRRunningViewController2::applicationWillBecomeActive() {
    // The lock setting is asked again at each return to the foreground.
    if (ZRRunConfigService::sharedService().lock()) lockScreenAuto();
    resignFirstResponder();
}
