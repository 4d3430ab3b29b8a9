#pragma once
// The step counter, fed by a source of step samples (a list in a test, a recording in the host).
//
// Queries and live updates answer on the main run loop, never inside the caller. A pedometer
// that is not authorised answers every query and update with Pedometer::kNotAuthorized (105) of
// domain kErrorDomain; one without step counting answers kNotAvailable.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "phone/foundation/Date.h"
#include "phone/foundation/Error.h"

namespace phone {

// Steps counted in [startDate, endDate].
struct PedometerData {
    Date startDate;
    Date endDate;
    int64_t numberOfSteps = 0;
    double distance = 0;  // metres
};

// One sample of the source: the steps and metres walked in the moment at `date`.
struct StepSample {
    Date date;
    int64_t steps = 0;
    double distance = 0;
};

class Pedometer {
public:
    static constexpr const char* kErrorDomain = "phone.pedometer";
    static constexpr int64_t kNotAvailable = 101;
    static constexpr int64_t kNotAuthorized = 105;

    using Handler = std::function<void(const std::optional<PedometerData>&, const std::optional<Error>&)>;

    // The device's pedometer; tests reset() it.
    static Pedometer& shared();

    bool isStepCountingAvailable() const;
    void setStepCountingAvailable(bool available);
    bool isAuthorized() const;
    void setAuthorized(bool authorized);

    // The source: samples are kept in time order. Adding one sends live updates (on the main
    // run loop) to the running handler when it lies after the update's start.
    void addSample(const StepSample& sample);
    void setSamples(std::vector<StepSample> samples);

    // The steps of [from, to], both included.
    void queryPedometerData(Date from, Date to, Handler handler);
    // Cumulative steps from `from` up to each new sample; one update at once for what is known.
    void startPedometerUpdates(Date from, Handler handler);
    void stopPedometerUpdates();

    // Available, authorised, no samples, no updates.
    void reset();

private:
    Pedometer() = default;
    PedometerData sum(Date from, Date to) const;  // caller holds mutex_
    std::optional<Error> refusal() const;          // caller holds mutex_

    mutable std::mutex mutex_;
    bool available_ = true;
    bool authorized_ = true;
    std::vector<StepSample> samples_;
    std::optional<Date> updateFrom_;
    Handler updateHandler_;
    uint64_t updateGeneration_ = 0;
};

}  // namespace phone
