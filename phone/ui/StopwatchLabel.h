#pragma once
// A label that counts time up like a stopwatch: start() counts on (after pause() it continues
// from where it stopped), and every kTickInterval seconds on the main run loop, and once at
// once when started, the text becomes the counted time in the time format and the delegate
// hears of it. Paused time does not count. stop(), or taking the label out of its superview,
// ends its ticking for good (the count stays readable).
//
// The time format takes "HH" (whole hours, at least two digits: a run of 100 hours shows
// "100"), "mm", "ss" (minutes and seconds within the hour and minute, two digits) and "SS"
// (hundredths); other characters are copied. The default is "HH:mm:ss".
#include <functional>
#include <memory>
#include <string>

#include "phone/foundation/Timer.h"
#include "phone/ui/Label.h"

namespace phone {

class StopwatchLabel;

class StopwatchLabelDelegate {
public:
    virtual ~StopwatchLabelDelegate() = default;
    // The count in seconds (fractions included) at this tick.
    virtual void stopwatchLabelCountingTo(StopwatchLabel& label, double seconds) { (void)label; (void)seconds; }
};

class StopwatchLabel : public Label {
public:
    static constexpr double kTickInterval = 0.1;

    explicit StopwatchLabel(const Rect& frame = Rect::zero());
    ~StopwatchLabel() override;

    StopwatchLabelDelegate* delegate() const { return delegate_; }
    void setDelegate(StopwatchLabelDelegate* d) { delegate_ = d; }
    const std::string& timeFormat() const { return format_; }
    void setTimeFormat(std::string format);

    // The clock counted on, in seconds; the main run loop's when none is set (set it before
    // start()).
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }

    void start();
    void pause();
    // Back to zero (keeps counting when counting).
    void reset();
    // Ends the ticking for good: no more delegate calls, start() does nothing.
    void stop();
    bool isCounting() const { return counting_; }
    // Seconds counted so far, pauses left out.
    double timeCounted() const;
    // The count in the time format.
    static std::string format(double seconds, const std::string& format);

    void willMoveToSuperview(View* newSuperview) override;

private:
    void tick();
    void stopTicking();
    double clockNow() const;

    StopwatchLabelDelegate* delegate_ = nullptr;
    std::string format_ = "HH:mm:ss";
    bool counting_ = false;
    bool ended_ = false;
    double banked_ = 0;      // counted before the current run
    double runStart_ = 0;    // clock time the current run began
    std::function<double()> clock_;
    std::shared_ptr<Timer> timer_;
};

}  // namespace phone
