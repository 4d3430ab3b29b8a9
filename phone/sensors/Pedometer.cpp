/*
 * Keeps time-ordered step samples and answers range queries and one live subscription from them.
 * State is read and changed under one mutex, answers are worked out there, and handlers run later
 * on a serial queue with the mutex released, so they may call back into the pedometer. A
 * generation number ties each queued live update to the subscription that asked for it, so
 * stopping or restarting makes the older ones void.
 */
#include "phone/sensors/Pedometer.h"

#include <algorithm>

#include "phone/foundation/DispatchQueue.h"

namespace phone {

Pedometer& Pedometer::shared() {
    static Pedometer pedometer;
    return pedometer;
}

DispatchQueue& Pedometer::queue() {
    // Never destroyed: answers may still be queued while the process ends.
    static DispatchQueue* q = new DispatchQueue("phone.pedometer");
    return *q;
}

bool Pedometer::isStepCountingAvailable() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return available_;
}

void Pedometer::setStepCountingAvailable(bool available) {
    std::lock_guard<std::mutex> lock(mutex_);
    available_ = available;
}

bool Pedometer::isAuthorized() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return authorized_;
}

void Pedometer::setAuthorized(bool authorized) {
    std::lock_guard<std::mutex> lock(mutex_);
    authorized_ = authorized;
}

bool Pedometer::isResponsive() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return responsive_;
}

void Pedometer::setResponsive(bool responsive) {
    std::lock_guard<std::mutex> lock(mutex_);
    responsive_ = responsive;
}

std::optional<Error> Pedometer::refusal() const {
    // Availability is tested first, so a pedometer that is both unavailable and unauthorised
    // reports kNotAvailable.
    if (!available_) return Error{kErrorDomain, kNotAvailable, "step counting is not available"};
    if (!authorized_) return Error{kErrorDomain, kNotAuthorized, "not authorised"};
    return std::nullopt;
}

PedometerData Pedometer::sum(Date from, Date to) const {
    PedometerData d;
    d.startDate = from;
    d.endDate = to;
    for (const auto& s : samples_) {
        // Both ends count: a sample dated exactly from or to is included.
        if (s.date < from || s.date > to) continue;
        d.numberOfSteps += s.steps;
        d.distance += s.distance;
    }
    return d;
}

void Pedometer::addSample(const StepSample& sample) {
    Handler handler;
    PedometerData data;
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The insertion point lies after samples of the same date, so equal dates keep their order
        // of arrival and the vector stays sorted without a new sort.
        auto at = std::upper_bound(samples_.begin(), samples_.end(), sample,
                                   [](const StepSample& a, const StepSample& b) { return a.date < b.date; });
        samples_.insert(at, sample);
        // The sample is stored even when no update follows. One dated exactly at the start of the
        // updates does count.
        if (!updateHandler_ || !updateFrom_ || sample.date < *updateFrom_ || refusal() || !responsive_) return;
        handler = updateHandler_;
        // The total is cumulative, not the new sample alone: with 5 steps already stored after the
        // start and a later sample of 7, the handler gets 12.
        data = sum(*updateFrom_, sample.date);
        generation = updateGeneration_;
    }
    queue().async([this, handler, data, generation] {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Checked when the block runs, not when it was queued: an update queued under
            // generation 3 is dropped once a restart has made it 4.
            if (generation != updateGeneration_) return;  // stopped or restarted meanwhile
        }
        handler(data, std::nullopt);
    });
}

void Pedometer::setSamples(std::vector<StepSample> samples) {
    // Sorted before the lock is taken, as only the caller's own copy is touched. Replacing the
    // samples sends no live update.
    std::sort(samples.begin(), samples.end(), [](const StepSample& a, const StepSample& b) { return a.date < b.date; });
    std::lock_guard<std::mutex> lock(mutex_);
    samples_ = std::move(samples);
}

void Pedometer::queryPedometerData(Date from, Date to, Handler handler) {
    std::optional<PedometerData> data;
    std::optional<Error> error;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before the checks, so queries() also lists requests that were refused or never
        // answered.
        queries_.emplace_back(from, to);
        if (!responsive_) return;
        error = refusal();
        if (!error) data = sum(from, to);
    }
    queue().async([handler, data, error] {
        if (handler) handler(data, error);
    });
}

void Pedometer::startPedometerUpdates(Date from, Handler handler) {
    std::optional<PedometerData> data;
    std::optional<Error> error;
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Raised even when the request is then refused, so updates still queued for the previous
        // handler are dropped.
        generation = ++updateGeneration_;
        error = refusal();
        if (error) {
            updateHandler_ = nullptr;
            updateFrom_.reset();
        } else {
            updateHandler_ = handler;
            updateFrom_ = from;
            data = sum(from, Date::distantFuture());
            // The sum ran to the distant future, so the end is brought back to the last known
            // sample, but never before the start: from 100 with a last sample at 130 it is 130,
            // with a last sample at 90 it is 100.
            data->endDate = samples_.empty() ? from : std::max(from, samples_.back().date);
        }
        // The subscription is already registered, so samples added once the pedometer responds
        // again do reach the handler.
        if (!responsive_) return;
    }
    queue().async([this, handler, data, error, generation] {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // A refusal skips this test and is delivered even if updates were stopped or restarted
            // in between.
            if (!error && generation != updateGeneration_) return;  // replaced before the first update
        }
        if (handler) handler(data, error);
    });
}

void Pedometer::stopPedometerUpdates() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++updateGeneration_;
    updateHandler_ = nullptr;
    updateFrom_.reset();
}

bool Pedometer::isUpdating() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return updateHandler_ != nullptr;
}

std::vector<std::pair<Date, Date>> Pedometer::queries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queries_;
}

void Pedometer::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    available_ = true;
    authorized_ = true;
    responsive_ = true;
    samples_.clear();
    queries_.clear();
    updateHandler_ = nullptr;
    updateFrom_.reset();
    // Raised rather than set back to zero, so an update queued before the reset cannot match a
    // later subscription's number.
    ++updateGeneration_;
}

}  // namespace phone
