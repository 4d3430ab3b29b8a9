#pragma once
// Finished runs for the gallery, the benchmarks and the demo day: the project's sample track
// (resources/tracks/sample_run.gpx) or a made-up marathon put through the run's own bookkeeping
// (ZRRunMaMapData), so points, splits, pace and gaps are what a real run records.
#include <memory>
#include <string>
#include <vector>

#include "phone/sensors/Location.h"

class ZRRunningResult;

class ZRRunResultDemoData {
public:
    // The run of `fixes`; the fixes from `pauseFrom` to `pauseTo` (exclusive) were taken while
    // paused (left out; the fix after them comes across a dashed gap). No pause when equal.
    static std::shared_ptr<ZRRunningResult> resultFromFixes(const std::vector<phone::Location>& fixes,
                                                            const std::string& resultId, size_t pauseFrom = 0,
                                                            size_t pauseTo = 0);
    // The sample track with a pause in its middle; nullptr when the track is not in the bundle.
    static std::shared_ptr<ZRRunningResult> sampleOutdoorResult();
    // A 42.2 km run in laps around a park, one fix a second.
    static std::vector<phone::Location> marathonFixes();
    // An indoor run of 3.2 km (no track).
    static std::shared_ptr<ZRRunningResult> indoorResult();
};
