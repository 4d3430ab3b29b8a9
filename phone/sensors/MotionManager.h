#pragma once
// The motion co-processor's accelerometer, fed by a source (a recording in the host, a function
// or a list in a test). Main thread only.
//
// While updates run, the manager reads the source every `accelerometerUpdateInterval` seconds on
// the main run loop's clock (virtual under test) and hands each reading to the handler from the
// run loop, never inside the caller. A source that has nothing for a moment (nullopt) sends no
// update then. The source is the device's: every manager reads the same one.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "phone/foundation/Date.h"
#include "phone/foundation/Error.h"

namespace phone {

class Timer;

// One reading: acceleration along the device's axes, in g (lying flat, face up: z = -1), and
// when it was taken.
struct AccelerometerData {
    Date timestamp;
    double x = 0;
    double y = 0;
    double z = 0;
};

class MotionManager {
public:
    // What the accelerometer measures at a moment.
    using Source = std::function<std::optional<AccelerometerData>(Date)>;
    using AccelerometerHandler = std::function<void(const AccelerometerData&, const std::optional<Error>&)>;

    MotionManager() = default;
    ~MotionManager();
    MotionManager(const MotionManager&) = delete;
    MotionManager& operator=(const MotionManager&) = delete;

    // The device's source. Without one (and after resetSource) the device lies still, face up.
    static void setSource(Source source);
    static void resetSource();
    // A recorded source: the latest sample at or before each moment, stamped with that moment's
    // time; nothing before the first sample. Samples are sorted by their timestamps.
    static Source recorded(std::vector<AccelerometerData> samples);

    bool isAccelerometerAvailable() const { return true; }
    bool isAccelerometerActive() const { return handler_ != nullptr; }
    // Seconds between readings (0.01 until set; at least 0.01). A change while updates run takes
    // effect from the next reading.
    double accelerometerUpdateInterval() const { return interval_; }
    void setAccelerometerUpdateInterval(double seconds);
    // The latest reading while updates ran; nullopt before the first.
    const std::optional<AccelerometerData>& accelerometerData() const { return latest_; }

    // Starts (or restarts, replacing the handler) the readings; the first comes one interval on.
    void startAccelerometerUpdates(AccelerometerHandler handler);
    // No update arrives after this returns.
    void stopAccelerometerUpdates();

private:
    void schedule();
    void tick();

    double interval_ = 0.01;
    AccelerometerHandler handler_;
    std::optional<AccelerometerData> latest_;
    std::shared_ptr<Timer> timer_;
};

}  // namespace phone
