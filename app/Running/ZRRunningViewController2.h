#pragma once
// The outdoor run screen's control: a run from the countdown (or from a stored unfinished run)
// to the result. It starts the location source, the clock and the 2-second auto-pause or signal
// timer; it pauses and resumes by hand and by itself; every accepted point goes to the run data,
// the distance and pace panel and the voice milestones; every 10 s of clock time the run is saved
// as a temporary result, so that an interrupted run can be resumed; the stop ends it in the
// result screen, or closes the screen for a run of 100 m or less. Nothing of a run stops in the
// background. Main thread only.
//
// States: countdown (no clock) → running ⇄ paused automatically / paused by hand → finished.
#include <memory>
#include <string>
#include <vector>

#include "app/Category/ZRObserverGuard.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "app/Running/ZRRunScreenParts.h"
#include "app/Services/ZRRunningLocationManager.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/Timer.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/ViewController.h"

class ZRRunConfigView;
class ZRRunMaMapData;
class ZRRunningAMapView;
class ZRRunningBackgroundView;
class ZRRunningButtomView;
class ZRRunningTopView;
class ZRRunningGPSInfo;
class ZRRunningMiddleView;
class ZRRunningResult;
class ZRRunningTimer;

class ZRRunningViewController2 : public phone::ViewController, public ZRRunningLocationManagerDelegate {
public:
    static constexpr const auto& kDidDismissNotification = kZRRunningResultViewDidDismissNotification;
    static constexpr const char* kShowCloseAutoPauseTipsKey = "ZRShowCloseAutoPauseTips";
    static constexpr const char* kServicesOffMessage = "定位服务未开启";
    static constexpr const char* kAccessDeniedMessage = "无法访问您的位置信息";
    static constexpr const char* kLocationSettingsURL = "prefs:root=LOCATION_SERVICES";
    static constexpr const char* kStopQuestion = "确定要结束本次跑步吗?";
    static constexpr const char* kTooShortText = "再跑长一点，才能打跑步卡哦~";
    static constexpr const char* kVoiceTip = "点这里可以换个声音哦~";
    static constexpr const char* kAutoPauseTip = "点这里关掉自动暂停~";
    static constexpr double kTimerInterval = 2;          // the auto-pause and signal timers
    static constexpr double kAutoPauseSeconds = 12;      // without a moving fix
    static constexpr double kSaveEverySeconds = 10;
    static constexpr double kCountdownDelay = 0.3;
    // One digit of the countdown at most: its spring in (about 1.1 s) and its 0.5 s burst out.
    static constexpr double kCountdownStepSeconds = 1.7;
    static constexpr double kCountdownBurstSeconds = ZRRunCountdown::kBurstSeconds;
    static constexpr double kCountdownCentreY = 202;
    static constexpr double kShowPanelsSeconds = ZRRunScreenParts::kShowPanelsSeconds;
    static constexpr double kTipSeconds = ZRRunScreenParts::kTipSeconds;
    static constexpr double kTopHeight = 60;
    static constexpr int kMapDotBlinks = 5;
    static constexpr const char* kBadGPSText = "信号不太好，跑去更开阔的地方吧";
    static constexpr double kLockDelay = ZRRunScreenParts::kLockDelay;
    static constexpr double kButtomHeight = 156;
    static constexpr int kCloseAutoPauseTipsTag = 10001;

    // YES when location services are on and access is not denied; otherwise shows the alert
    // that leads to the settings and answers NO.
    static bool gpsServiceEnabled();

    ZRRunningViewController2();
    ~ZRRunningViewController2() override;

    // The stored unfinished run to resume; set by the presenter before the view loads.
    std::shared_ptr<ZRRunningResult> tempRunningResult;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }
    bool canBecomeFirstResponder() const override { return true; }

    void startRun();
    // The one operation for every pause and resume.
    void runWithAutoPause(bool automatic);
    // Auto-pause on or off: one 2-second timer refreshes the signal either way.
    void pauseSwitch(bool on);
    void autoPause(phone::Timer& timer);
    void updateGPS(phone::Timer& timer);
    // On every clock tick, with the clock's whole seconds (rounded up).
    void tempSaveRunningResult(long seconds);
    // The stop confirmed.
    void overRun();
    void lockScreenAuto();
    void applicationWillResignActive();
    void applicationWillBecomeActive();
    // The stop button: asks before ending the run.
    void stopButtonClick();
    // The in-run settings sheet's announcement interval (an index of the run configuration).
    void changeVoiceFrequency(int32_t index);

    // ZRRunningLocationManagerDelegate
    void updateGPSData(const ZRLocationPtr& point) override;
    void didReceiveFix(const phone::Location& fix, bool isFilter) override;
    void polyline(ZRMaMapRecord& record, bool forceRedraw) override;
    void updateCenterCoordinate(const ZRLocationPtr& location) override;

    // The screen's face: the countdown digits springing in, the panels sliding in after it,
    // the signal indicator and its tip, the tip under the settings button, the map dot.
    void setUpBadGPSTipView();
    void countdownAnimation();
    void showAllElementView();
    void updateGPSSign(int grade);
    void showCloseAutoPauseTips(const std::string& text);
    void hideCloseAutoPauseTips();
    void mapHotAnimation();
    // The map button: the live map, made on the first tap, fed with the whole track so far.
    void showMap();
    // The stored groups of a resumed run (one solid pair per two stored points), then the
    // recorder's own groups.
    std::vector<ZRCoordinateGroupPtr> getTempGPSDataWithMapRecord(ZRMaMapRecord& record);
    // The settings button: the in-run settings sheet.
    void showConfig();

    ZRRunningLocationManager* locationManager() const { return locationManager_.get(); }
    ZRRunningTimer* runningTimer() const { return runningTimer_.get(); }
    ZRRunMaMapData& runData();
    bool hasRunData() const { return runData_ != nullptr; }
    const std::shared_ptr<phone::Timer>& autoPausetimer() const { return autoPausetimer_; }
    const std::shared_ptr<phone::Timer>& updateGPSTimer() const { return updateGPSTimer_; }
    bool isPause() const { return isPause_; }
    bool isManualPause() const { return isManualPause_; }
    int playerFrequency() const { return playerFrequency_; }
    const std::vector<float>& playDistanceArray() const { return playDistanceArray_; }
    long count() const { return count_; }
    long lastTotalSeconds() const { return lastTotalSeconds_; }
    const std::vector<std::string>& countdownTime() const { return countdown_.digits; }
    const std::vector<std::shared_ptr<ZRRunningGPSInfo>>& tempGpsRecords() const { return tempGpsRecords_; }
    ZRMaMapRecord* mapRecord() const { return mapRecord_; }
    ZRRunningButtomView* buttomView() const { return buttomView_.get(); }
    ZRRunningMiddleView* middleView() const { return middleView_.get(); }
    ZRRunningTopView* topView() const { return topView_.get(); }
    ZRRunningBackgroundView* bigBackgroundView() const { return bigBackgroundView_.get(); }
    phone::View* gpsPromptView() const { return gpsPromptView_.get(); }
    phone::View* closeAutoPauseTipsView() const { return closeAutoPauseTipsView_.get(); }
    phone::ImageView* countdownImage() const { return countdown_.image().get(); }
    phone::View* mapAnimateView() const { return mapAnimateView_.get(); }
    ZRRunningAMapView* mapView() const { return mapView_.get(); }
    // The blinks of the map dot so far in this process (0 once the five have run).
    static int mapHotCount();
    // The grade the signal indicator shows (2, weak, until the first refresh).
    int gpsSign() const { return gpsSign_; }
    bool isFinished() const { return finished_; }

private:
    void endCountdown();
    // The start clip, the run and the panels, once the countdown is over or cut short.
    void startAfterCountdown();
    std::shared_ptr<ZRRunningViewController2> self();

    std::unique_ptr<ZRRunningLocationManager> locationManager_;
    std::shared_ptr<ZRRunningTimer> runningTimer_;
    std::unique_ptr<ZRRunMaMapData> runData_;
    std::shared_ptr<phone::Timer> autoPausetimer_;
    std::shared_ptr<phone::Timer> updateGPSTimer_;
    bool isPause_ = false;
    bool isManualPause_ = false;
    int playerFrequency_ = 1000;
    std::vector<float> playDistanceArray_;
    long count_ = 0;
    bool saveFailed_ = false;  // a save of this run failed: the next one updates instead of adding
    long lastTotalSeconds_ = 0;
    ZRRunCountdown countdown_;
    bool countdownStarted_ = false;
    std::vector<std::shared_ptr<ZRRunningGPSInfo>> tempGpsRecords_;
    ZRMaMapRecord* mapRecord_ = nullptr;
    std::shared_ptr<ZRRunningButtomView> buttomView_;
    std::shared_ptr<ZRRunningMiddleView> middleView_;
    std::shared_ptr<phone::View> closeAutoPauseTipsView_;
    std::shared_ptr<ZRRunningTopView> topView_;
    std::shared_ptr<ZRRunningBackgroundView> bigBackgroundView_;
    std::shared_ptr<phone::View> gpsPromptView_;
    std::shared_ptr<phone::View> mapAnimateView_;
    std::shared_ptr<ZRRunningAMapView> mapView_;
    std::vector<ZRCoordinateGroupPtr> tempGroups_;
    bool tempGroupsBuilt_ = false;
    int gpsSign_ = 2;
    bool finished_ = false;
    ZRObserverGuard guard_;
};
