/*
 * Keeps the elapsed time as a banked sum plus the stretch since runStart_, so the count comes from
 * the clock and not from the number of timer ticks. start() opens a stretch, while pause() and
 * stop() bank it. In between, a repeating timer refreshes the text and tells the delegate.
 */
#include "phone/ui/StopwatchLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "phone/foundation/RunLoop.h"

namespace phone {

StopwatchLabel::StopwatchLabel(const Rect& frame) : Label(frame) { setText(format(0, format_)); }

StopwatchLabel::~StopwatchLabel() { stopTicking(); }

void StopwatchLabel::setTimeFormat(std::string format) {
    format_ = std::move(format);
    // The parameter hides the static method of the same name, hence the qualified call.
    setText(StopwatchLabel::format(timeCounted(), format_));
}

std::string StopwatchLabel::format(double seconds, const std::string& fmt) {
    if (!(seconds > 0)) seconds = 0;
    // The small addend undoes binary rounding: 0.29 * 100 comes out just under 29 and would be
    // floored to 28.
    long long hundredths = static_cast<long long>(std::floor(seconds * 100 + 1e-6));
    long long whole = hundredths / 100;
    char buf[32];
    std::string out;
    for (size_t i = 0; i < fmt.size();) {
        std::string token = fmt.substr(i, 2);
        if (token == "HH") std::snprintf(buf, sizeof buf, "%02lld", whole / 3600);
        else if (token == "mm") std::snprintf(buf, sizeof buf, "%02lld", whole % 3600 / 60);
        else if (token == "ss") std::snprintf(buf, sizeof buf, "%02lld", whole % 60);
        else if (token == "SS") std::snprintf(buf, sizeof buf, "%02lld", hundredths % 100);
        else {
            // Copies one character, not two, so "Hmm" gives an "H" followed by the minutes.
            out += fmt[i++];
            continue;
        }
        out += buf;
        i += 2;
    }
    return out;
}

double StopwatchLabel::clockNow() const { return clock_ ? clock_() : RunLoop::main().now(); }

double StopwatchLabel::timeCounted() const {
    return banked_ + (counting_ ? std::max(0.0, clockNow() - runStart_) : 0);
}

void StopwatchLabel::start() {
    if (counting_ || ended_) return;
    counting_ = true;
    runStart_ = clockNow();
    std::weak_ptr<View> weak = weak_from_this();
    timer_ = Timer::scheduled(kTickInterval, true, [this, weak](Timer&) {
        // Holds the label through the tick, in case the delegate drops the last other reference to
        // it.
        if (auto keep = weak.lock()) tick();
    });
    tick();
}

void StopwatchLabel::pause() {
    if (!counting_) return;
    // Banked while counting_ is still true, since timeCounted() leaves out the current run
    // afterwards.
    banked_ = timeCounted();
    counting_ = false;
    stopTicking();
    setText(format(banked_, format_));
}

void StopwatchLabel::reset() {
    banked_ = 0;
    runStart_ = clockNow();
    setText(format(timeCounted(), format_));
}

void StopwatchLabel::tick() {
    if (!counting_) return;
    double t = timeCounted();
    setText(format(t, format_));
    if (delegate_) delegate_->stopwatchLabelCountingTo(*this, t);
}

void StopwatchLabel::stopTicking() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void StopwatchLabel::stop() {
    if (counting_) banked_ = timeCounted();
    counting_ = false;
    ended_ = true;
    stopTicking();
}

void StopwatchLabel::willMoveToSuperview(View* newSuperview) {
    Label::willMoveToSuperview(newSuperview);
    // Only leaving a parent ends the count; a null parent for a label that had none does not.
    if (!newSuperview && superview()) stop();
}

}  // namespace phone
