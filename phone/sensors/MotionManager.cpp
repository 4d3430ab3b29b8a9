/*
 * Feeds accelerometer readings to a handler from a repeating timer. The source is one static
 * function shared by every manager, while the interval, handler, timer and last reading belong to
 * each instance. Starting, or changing the interval while running, rebuilds the timer; each tick
 * then asks the source for the current moment, stores the answer and passes it on.
 */
#include "phone/sensors/MotionManager.h"

#include <algorithm>
#include <utility>

#include "phone/foundation/RunLoop.h"
#include "phone/foundation/Timer.h"

namespace phone {

namespace {
constexpr double kMotionMinimumInterval = 0.01;

MotionManager::Source& motionDeviceSource() {
    static MotionManager::Source source;
    return source;
}

std::optional<AccelerometerData> restingMotionReading(Date at) { return AccelerometerData{at, 0, 0, -1}; }
}  // namespace

void MotionManager::setSource(Source source) { motionDeviceSource() = std::move(source); }

void MotionManager::resetSource() { motionDeviceSource() = nullptr; }

MotionManager::Source MotionManager::recorded(std::vector<AccelerometerData> samples) {
    // Stable, so of samples with equal timestamps the one listed last is the one found below.
    std::stable_sort(samples.begin(), samples.end(),
                     [](const AccelerometerData& a, const AccelerometerData& b) { return a.timestamp < b.timestamp; });
    // Copies of the returned function share this one read-only vector instead of duplicating the
    // recording.
    auto shared = std::make_shared<const std::vector<AccelerometerData>>(std::move(samples));
    return [shared](Date at) -> std::optional<AccelerometerData> {
        auto after = std::upper_bound(shared->begin(), shared->end(), at,
                                      [](Date d, const AccelerometerData& s) { return d < s.timestamp; });
        // With samples at 1 s and 2 s, asking for 1.5 s finds the 2 s sample and steps back to the
        // 1 s one; 0.5 s finds the first sample, so there is no reading. Past the end the last
        // sample goes on being returned.
        if (after == shared->begin()) return std::nullopt;
        AccelerometerData reading = *(after - 1);
        reading.timestamp = at;
        return reading;
    };
}

// The timer's callback captures this, so the timer must be invalidated before the members go.
MotionManager::~MotionManager() { stopAccelerometerUpdates(); }

void MotionManager::setAccelerometerUpdateInterval(double seconds) {
    interval_ = std::max(seconds, kMotionMinimumInterval);
    // A running timer keeps its old interval, so it is replaced; the wait starts afresh from here.
    if (handler_) schedule();
}

void MotionManager::startAccelerometerUpdates(AccelerometerHandler handler) {
    if (!handler) {
        stopAccelerometerUpdates();
        return;
    }
    handler_ = std::move(handler);
    schedule();
}

void MotionManager::stopAccelerometerUpdates() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    handler_ = nullptr;
}

void MotionManager::schedule() {
    if (timer_) timer_->invalidate();
    timer_ = Timer::scheduled(interval_, true, [this](Timer&) { tick(); });
}

void MotionManager::tick() {
    const Date now = Date::now();
    const Source& source = motionDeviceSource();
    std::optional<AccelerometerData> reading = source ? source(now) : restingMotionReading(now);
    if (!reading) return;
    // Stored before the handler runs, so accelerometerData() called inside it gives this same
    // reading. A moment without a reading leaves the previous one in place.
    latest_ = reading;
    // A copy: the handler may stop or restart the updates.
    AccelerometerHandler handler = handler_;
    handler(*reading, std::nullopt);
}

}  // namespace phone
