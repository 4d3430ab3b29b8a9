#pragma once
// The step counter, fed by a source of step samples (a list in a test, a recording in the host).
//
// Queries and live updates answer on the pedometer's own serial queue, never inside the caller
// and never on the main run loop: a caller that touches records or views moves to the main queue
// itself, and the main thread may wait for an answer. A pedometer that is not authorised answers
// every query and update with Pedometer::kNotAuthorized (105) of domain kErrorDomain; one without
// step counting answers kNotAvailable.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "phone/foundation/Date.h"
#include "phone/foundation/Error.h"

namespace phone {

class DispatchQueue;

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
    // A pedometer that is not responsive takes queries and update requests but never answers
    // them (a motion co-processor that hangs). Answers held back are dropped, not delivered later.
    bool isResponsive() const;
    void setResponsive(bool responsive);

    // The source: samples are kept in time order. Adding one sends live updates (on the
    // pedometer's queue) to the running handler when it lies after the update's start.
    void addSample(const StepSample& sample);
    void setSamples(std::vector<StepSample> samples);

    // The steps of [from, to], both included.
    void queryPedometerData(Date from, Date to, Handler handler);
    // Cumulative steps from `from` up to each new sample; one update at once for what is known.
    void startPedometerUpdates(Date from, Handler handler);
    // No update is sent for a sample added after this returns; one already being delivered on
    // the pedometer's queue may still arrive, as on the device.
    void stopPedometerUpdates();
    // Whether live updates are running.
    bool isUpdating() const;

    // Every [from, to] asked through queryPedometerData, oldest first (diagnostics and tests).
    std::vector<std::pair<Date, Date>> queries() const;

    // The queue answers arrive on.
    static DispatchQueue& queue();

    // Available, authorised, responsive, no samples, no updates, no recorded queries.
    void reset();

private:
    Pedometer() = default;
    PedometerData sum(Date from, Date to) const;  // caller holds mutex_
    std::optional<Error> refusal() const;          // caller holds mutex_

    mutable std::mutex mutex_;
    bool available_ = true;
    bool authorized_ = true;
    bool responsive_ = true;
    std::vector<StepSample> samples_;
    std::vector<std::pair<Date, Date>> queries_;
    std::optional<Date> updateFrom_;
    Handler updateHandler_;
    uint64_t updateGeneration_ = 0;
};

}  // namespace phone
