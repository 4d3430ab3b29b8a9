/*
 * Keeps at most one firing per timer scheduled on the main run loop. The scheduled function holds
 * a shared pointer to the timer and leads to onFire, which books the next firing of a repeating
 * timer before calling the block, or invalidates a one-shot timer after it.
 */
#include "phone/foundation/Timer.h"

#include "phone/foundation/RunLoop.h"

#include <cmath>

namespace phone {

namespace {
constexpr double kMinInterval = 0.0001;
}

// The comparison also turns a NaN interval into the minimum. onFire divides by the interval, so it
// must stay above zero.
Timer::Timer(double interval, bool repeats, Block block)
    : interval_(interval > kMinInterval ? interval : kMinInterval), repeats_(repeats), block_(std::move(block)) {}

Timer::~Timer() = default;

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, Block block) {
    std::shared_ptr<Timer> t(new Timer(interval, repeats, std::move(block)));
    t->schedule(Date::now().addingTimeInterval(t->interval_));
    return t;
}

std::shared_ptr<Timer> Timer::scheduled(Date fireDate, double interval, bool repeats, Block block) {
    std::shared_ptr<Timer> t(new Timer(interval, repeats, std::move(block)));
    t->schedule(fireDate);
    return t;
}

void Timer::schedule(Date date) {
    auto& loop = RunLoop::main();
    if (pending_) loop.cancel(pending_);
    pending_ = 0;
    fireDate_ = date;
    if (!valid_ || date >= Date::distantFuture()) return;
    // The loop holds the timer (and so its block's captures) until it fires or is cancelled.
    pending_ = loop.postAt(date.timeIntervalSince1970(), [self = shared_from_this()] { self->onFire(); });
}

void Timer::onFire() {
    // The loop has already removed this item, so its id is spent.
    pending_ = 0;
    if (!valid_) return;
    auto keep = shared_from_this();
    if (repeats_) {
        // Fires missed while the loop was busy are skipped, keeping the original cadence.
        double now = RunLoop::main().now();
        double next = fireDate_.timeIntervalSince1970() + interval_;
        // Last due at 10, interval 2, now 15: next is 12, and ceil(3 / 2) = 2 steps make it 16. At
        // exactly 14 the result is 14, so the line below adds one more step.
        if (next <= now) next += std::ceil((now - next) / interval_) * interval_;
        if (next <= now) next += interval_;
        schedule(Date(next));
    }
    Block b = block_;  // the block may invalidate the timer and release block_
    if (b) b(*this);
    if (!repeats_) invalidate();
}

Date Timer::fireDate() const { return fireDate_; }

void Timer::setFireDate(Date date) {
    if (valid_) schedule(date);
}

double Timer::timeInterval() const { return interval_; }
bool Timer::repeats() const { return repeats_; }

void Timer::fire() {
    if (!valid_) return;
    // Keeps the timer alive if the block drops the last other reference to it.
    auto keep = shared_from_this();
    Block b = block_;
    if (b) b(*this);
    if (!repeats_) invalidate();
}

void Timer::invalidate() {
    if (!valid_) return;
    valid_ = false;
    if (pending_) RunLoop::main().cancel(pending_);
    pending_ = 0;
    block_ = nullptr;
}

bool Timer::isValid() const { return valid_; }

}  // namespace phone
