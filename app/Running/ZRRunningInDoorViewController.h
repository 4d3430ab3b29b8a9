#pragma once
// The screen of an indoor run, measured by the pedometer instead of GPS: a 3-2-1 countdown with
// voice, then the run clock; every pedometer update is counted by the indoor run's bookkeeping
// and shown as distance and pace; voice marks every distance milestone; the run pauses by
// itself after 15 s without steps and resumes with the next steps; the user pauses, resumes,
// locks, changes the voice settings and ends the run. A run of 100 m or more opens the result
// screen and is stored; a shorter one is dropped with a message. Coarse background location
// updates keep the app running for the whole run; their fixes are ignored. Main thread only.
//
// States: counting down → running ⇄ paused automatically / paused by the user → finished.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Category/ZRObserverGuard.h"
#include "app/Running/ZRRunScreenParts.h"
#include "phone/foundation/Date.h"
#include "phone/foundation/Timer.h"
#include "phone/sensors/LocationManager.h"
#include "phone/sensors/Pedometer.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/ViewController.h"

class ZRRunningBackgroundView;
class ZRRunningButtomView;
class ZRRunningInDoorData;
class ZRRunningInDoorTopView;
class ZRRunningMiddleView;
class ZRRunningTimer;

class ZRRunningInDoorViewController : public phone::ViewController, public phone::LocationManagerDelegate {
public:
    static constexpr const char* kShowCloseAutoPauseTipsKey = "ZRShowCloseAutoPauseTips";
    static constexpr const char* kStopQuestion = "确定要结束本次跑步吗?";
    static constexpr const char* kTooShortText = "再跑长一点，才能打跑步卡哦~";
    static constexpr const char* kVoiceTip = "点这里可以换个声音哦~";
    static constexpr double kAutoPauseSeconds = 15;
    static constexpr double kCountdownDelay = 0.3;
    static constexpr double kLockDelay = ZRRunScreenParts::kLockDelay;
    static constexpr double kButtomHeight = 156;
    static constexpr double kKeepAliveDistance = 3000;  // metres: the coarsest updates
    static constexpr int kCloseAutoPauseTipsTag = 10001;

    ZRRunningInDoorViewController();
    ~ZRRunningInDoorViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    void startRun();
    void startM7DistanceCount();
    // Auto-pause on: the 15 s checks run (at once when they had been resting); off: they rest.
    void pauseSwitch(bool on);
    void overRun();
    // The 15 s check (timer is nullptr when a pedometer update asks for it).
    void autoPause(phone::Timer* timer);
    // The one operation for every pause and resume; automatic for the check and the steps.
    void runWithAutoPause(bool automatic);
    void showAllElementView();
    void showCloseAutoPauseTips(const std::string& text);
    void hideCloseAutoPauseTips();
    void lockScreenAuto();
    void countdownAnimation();
    void showConfig();
    void makeTheAppRunningBackground();
    void applicationWillBecomeActive();
    void applicationWillResignActive();
    // One pedometer update, on the main queue.
    void handlePedometerData(const phone::PedometerData& data);
    // The stop button: asks before ending the run.
    void stopButtonClick();

    ZRRunningInDoorData& runningInDoorData();
    ZRRunningTimer* runningTimer() const { return runningTimer_.get(); }
    ZRRunningButtomView* buttomView() const { return buttomView_.get(); }
    ZRRunningMiddleView* middleView() const { return middleView_.get(); }
    ZRRunningInDoorTopView* topView() const { return topView_.get(); }
    ZRRunningBackgroundView* bigBackgroundView() const { return bigBackgroundView_.get(); }
    phone::View* closeAutoPauseTipsView() const { return closeAutoPauseTipsView_.get(); }
    phone::LocationManager* locationManager() const { return locationManager_.get(); }
    const std::shared_ptr<phone::Timer>& autoSuspendTimer() const { return autoSuspendTimer_; }
    const std::vector<std::string>& countdownTime() const { return countdown_.digits; }
    bool isPause() const { return isPause_; }
    bool isManualPause() const { return isManualPause_; }
    int playerFrequency() const { return playerFrequency_; }
    const std::vector<float>& playDistanceArray() const { return playDistanceArray_; }
    bool isFinished() const { return finished_; }
    phone::Date startDate();

private:
    void endCountdown();
    // The start clip, the run and the panels, once the countdown is over or cut short.
    void startAfterCountdown();

    std::shared_ptr<ZRRunningBackgroundView> bigBackgroundView_;
    std::shared_ptr<ZRRunningInDoorTopView> topView_;
    std::shared_ptr<ZRRunningMiddleView> middleView_;
    std::shared_ptr<ZRRunningButtomView> buttomView_;
    ZRRunCountdown countdown_;
    std::shared_ptr<ZRRunningTimer> runningTimer_;
    std::unique_ptr<phone::LocationManager> locationManager_;
    std::shared_ptr<phone::Timer> autoSuspendTimer_;
    bool isPause_ = false;
    bool isManualPause_ = false;
    std::optional<phone::Date> startDate_;
    std::unique_ptr<ZRRunningInDoorData> runningInDoorData_;
    std::vector<float> playDistanceArray_;
    int playerFrequency_ = 1000;
    std::shared_ptr<phone::View> closeAutoPauseTipsView_;
    bool countdownStarted_ = false;
    bool finished_ = false;
    ZRObserverGuard guard_;
};
