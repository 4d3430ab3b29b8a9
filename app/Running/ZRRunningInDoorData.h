#pragma once
// The bookkeeping of one indoor run from the pedometer's running totals: only what changed since
// the previous update counts, and nothing while the run is paused; samples, top speed, pace, the
// quiet check for auto-pause and the result at the end. Writes nothing itself. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "phone/foundation/Date.h"
#include "phone/sensors/Pedometer.h"

class ZRRunningInDoorInfo;
class ZRRunningResult;

class ZRRunningInDoorData {
public:
    enum PauseType : int32_t { kPausedByUser = 0, kPausedAutomatically = 1, kRunning = 2 };
    static constexpr double kQuietSeconds = 15;

    ZRRunningInDoorData();

    void processDataWithPedometerData(const phone::PedometerData& update, double totalTime, int32_t pauseType);
    std::string runPace() const;
    // Whether the run has gone quiet (no steps for 15 s, or none yet); never right after an update
    // that came during an automatic pause.
    bool isNeedPause() const;
    // The result when the run counts (more than 100 m, the rule of every run), else nullptr.
    std::shared_ptr<ZRRunningResult> getRunningResult() const;

    std::string resultId;
    double startTime = 0;
    std::optional<phone::Date> timeStamp;
    int32_t runningInDoorPauseType = kRunning;
    double totalTime = 0;
    double totalDistance = 0;
    int64_t totalSteps = 0;
    double totalKcal = 0;
    double maxSpeed = 0;
    double lastDistance = 0;
    int64_t lastSteps = 0;
    double lastTotalTime = 0;
    std::vector<std::shared_ptr<ZRRunningInDoorInfo>> runningRecordArr;
};
