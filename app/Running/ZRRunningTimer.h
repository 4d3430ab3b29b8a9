#pragma once
// The clock of a run: running time with the pauses left out, plus the time already run when a
// stored unfinished run is resumed, told to the owner as hour, minute and second texts about ten
// times a second. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "phone/ui/StopwatchLabel.h"

class ZRRunningResult;

class ZRRunningTimer : public phone::StopwatchLabelDelegate {
public:
    using Block = std::function<void(const std::string& hour, const std::string& minute, const std::string& second)>;

    // With a stored run, its totalTime is counted on from.
    explicit ZRRunningTimer(std::shared_ptr<ZRRunningResult> temRunningResult = nullptr);
    ~ZRRunningTimer() override;

    // Counts on the clock the location fixes are stamped by (the outdoor run, whose distance
    // and pace come from the fixes): a track replayed faster runs the clock as fast. Before
    // start().
    void countOnFixClock();
    void start();
    void pause();
    void restart() { start(); }
    // Ends the ticking for good; totalTime() stays readable.
    void stop();
    // Seconds counted plus the resumed run's time.
    double totalTime() const;
    // Two digits at least each: 36000 → "10", "00", "00"; 360000 → "100", "00", "00".
    static std::vector<std::string> getHourMinuteSecond(long seconds);

    Block runningTimerBlok;
    double tempTotalTime() const { return tempTotalTime_; }
    const std::shared_ptr<ZRRunningResult>& runningResult() const { return runningResult_; }
    phone::StopwatchLabel& timerLabel() { return *timerLabel_; }

    void stopwatchLabelCountingTo(phone::StopwatchLabel& label, double seconds) override;

private:
    std::shared_ptr<phone::StopwatchLabel> timerLabel_;
    double tempTotalTime_ = 0;
    std::shared_ptr<ZRRunningResult> runningResult_;
};
