/*
 * Counts a run on a stopwatch label that serves as a clock only. Each tick comes back through the
 * delegate method, which cuts the time into three texts and hands them to runningTimerBlok. A
 * stored run adds its earlier seconds to totalTime() and changes how the texts are made.
 */
#include "app/Running/ZRRunningTimer.h"

#include <cstdio>

#include "app/Records/ZRRunningResult.h"
#include "phone/sensors/LocationManager.h"

ZRRunningTimer::ZRRunningTimer(std::shared_ptr<ZRRunningResult> temRunningResult)
    : timerLabel_(std::make_shared<phone::StopwatchLabel>()) {
    timerLabel_->setDelegate(this);
    // totalTime is read before the move, which leaves the parameter empty.
    if (temRunningResult) {
        tempTotalTime_ = temRunningResult->totalTime;
        runningResult_ = std::move(temRunningResult);
    }
}

ZRRunningTimer::~ZRRunningTimer() {
    // The label holds a plain pointer to this object, so it is cleared before the label is
    // stopped.
    timerLabel_->setDelegate(nullptr);
    timerLabel_->stop();
}

void ZRRunningTimer::countOnFixClock() {
    timerLabel_->setClock([] { return phone::LocationManager::clockNow().timeIntervalSince1970(); });
}

void ZRRunningTimer::start() { timerLabel_->start(); }
// A pause shows the time it stopped at: the last tick may lie up to a tick before it.
void ZRRunningTimer::pause() {
    timerLabel_->pause();
    stopwatchLabelCountingTo(*timerLabel_, timerLabel_->timeCounted());
}

void ZRRunningTimer::stop() {
    timerLabel_->removeFromSuperview();
    timerLabel_->stop();  // the label is never on screen: end its ticking directly too
}

double ZRRunningTimer::totalTime() const { return timerLabel_->timeCounted() + tempTotalTime_; }

// Each part gets a leading zero by hand below ten: 3725 gives 1 hour and a rest of 125, so "01",
// "02", "05".
std::vector<std::string> ZRRunningTimer::getHourMinuteSecond(long s) {
    char h[32], m[8], sec[8];
    long hours = s / 3600, rest = s % 3600;
    std::snprintf(h, sizeof h, s >= 36000 ? "%ld" : "0%ld", hours);
    std::snprintf(m, sizeof m, rest >= 600 ? "%ld" : "0%ld", rest / 60);
    std::snprintf(sec, sizeof sec, rest % 60 > 9 ? "%ld" : "0%ld", rest % 60);
    return {h, m, sec};
}

void ZRRunningTimer::stopwatchLabelCountingTo(phone::StopwatchLabel& label, double) {
    if (!runningTimerBlok) return;
    // The label knows only its own count. With 600 s stored and 65.9 s counted, 665 whole seconds
    // give "00", "11", "05".
    if (runningResult_) {
        auto hms = getHourMinuteSecond(static_cast<long>(totalTime()));
        runningTimerBlok(hms[0], hms[1], hms[2]);
        return;
    }
    // A new run: the three pieces of the stopwatch's own "HH:mm:ss" text.
    std::string text = phone::StopwatchLabel::format(label.timeCounted(), "HH:mm:ss");
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t colon = text.find(':', start);
        parts.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    while (parts.size() < 3) parts.push_back("00");
    runningTimerBlok(parts[0], parts[1], parts[2]);
}
