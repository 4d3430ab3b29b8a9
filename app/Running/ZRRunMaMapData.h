#pragma once
// The bookkeeping of one outdoor run: every fix the filter kept becomes a track point; counted
// (solid) steps add distance, time and kilocalories; the altitude range, the top speed and a split
// at every whole kilometre follow. It builds the run's result record and writes points and splits
// in batches (at most once per save), never one write per fix. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Records/ZRLocation.h"

class ZRRunningGPSInfo;
class ZRRunningPerKMInfo;
class ZRRunningResult;
class ZRTempRunningGPSInfo;

class ZRRunMaMapData {
public:
    // A stored unfinished run to continue, or nullptr for a new run starting now.
    explicit ZRRunMaMapData(const std::shared_ptr<ZRRunningResult>& runningResult = nullptr);

    void addDataWithLocation(const ZRLocation& fix, double timeCounted);
    // The run ends at the clock's time, which ran on past the last solid point (to the pause or
    // the stop): that stretch is the run's time too, its distance lost, so it stays out of the
    // pace. The result then shows the time the stopped clock showed.
    void endAtClock(double timeCounted);
    // Stores the raw fix as a ZRTempRunningGPSInfo of this run, with whether the track filter
    // rejected it (answers whether it was stored; one that was not goes with the next save).
    bool saveAllLocation(const phone::Location& fix, bool isFilter);
    void addKmInfo(const ZRLocation& fix);
    double totalCostTime() const;
    // The pace from the distance and the run's time less what is left out of the pace.
    std::string runPace() const;
    double paceTime() const;
    const std::shared_ptr<ZRRunningResult>& getRunResult(bool isTemporary);
    // Stores what the database lacks of the run (the result, new points, splits and raw fixes) in
    // one write; false, with nothing stored, when the write failed: the next call stores it all.
    bool updateRunResult(bool isTemporary);
    // The finished run as a record that is not stored, with every point (copies) and split: what
    // the result screen shows and the run service keeps when the final save failed.
    std::shared_ptr<ZRRunningResult> unsavedResult() const;
    size_t unsavedFixCount() const { return unsavedFixes_.size(); }
    // The stored result when the run counts (more than 100 m), else nullptr.
    std::shared_ptr<ZRRunningResult> getLastResult();
    template <class T>
    static std::optional<std::vector<T>> splitSubArrayFrom(size_t index, const std::vector<T>& source) {
        if (index >= source.size()) return std::nullopt;
        return std::vector<T>(source.begin() + long(index), source.end());
    }

    std::string resultId;
    double startTime = 0;  // seconds since 1970
    double endTime = 0;    // seconds since 1970
    double totalTime = 0;  // the run clock's seconds at the last solid point (at its end, once ended)
    // Clock seconds left out of the pace (not of the run's time): a new run's wait for its first
    // point, and the stretches that end in a jump.
    double excludePaceTime = 0;
    double totalDistance = 0;  // metres
    double kcal = 0;
    double maxAltitude = 0;
    double minAltitude = 0;
    // The top speed of counted steps. Dashed steps (a jump or the stretch of a pause) are left
    // out: their "speed" is a teleport, not running.
    double maxSpeed = 0;
    std::shared_ptr<ZRLocation> lastLocation;
    std::vector<std::shared_ptr<ZRRunningGPSInfo>> gpsArray;
    std::vector<std::shared_ptr<ZRRunningPerKMInfo>> kmArray;
    int64_t gpsIndex = 0;
    int64_t perKMIndex = 0;
    std::shared_ptr<ZRRunningResult> runResult;

private:
    void fillResult(ZRRunningResult& r, bool isTemporary) const;
    bool altitudeRangeEmpty_ = true;
    // The clock second up to which time is counted or left out of the pace.
    double paceExcludedUpTo_ = 0;
    std::vector<std::shared_ptr<ZRTempRunningGPSInfo>> unsavedFixes_;
};
