/*
 * Makes finished runs without a runner: outdoor ones by feeding fixes one at a time to a
 * ZRRunMaMapData and asking it for the result, the indoor one by filling in a record directly.
 * sampleOutdoorResult goes through resultFromFixes, while marathonFixes returns bare fixes for a
 * caller to pass there. The made-up data has fixed start times and no random numbers, so it can be
 * compared from one run of the program to the next.
 */
#include "app/Running/ZRRunResultDemoData.h"

#include <algorithm>
#include <cmath>

#include "app/Records/ZRConvertGPSData.h"
#include "app/Records/ZRLocation.h"
#include "app/Records/ZRRunningInDoorInfo.h"
#include "app/Running/ZRRunMaMapData.h"
#include "app/Records/ZRRunningResult.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Error.h"
#include "phone/sensors/GpxTrack.h"

// The clock given with each fix is the time since the first fix less the pause. With fixes a
// second apart and a pause from 3 to 6, fixes 3, 4 and 5 are dropped, paused is t6 - t2 = 4, and
// fix 6 gets clock 2, the same as fix 2; fix 7 gets 3.
std::shared_ptr<ZRRunningResult> ZRRunResultDemoData::resultFromFixes(const std::vector<phone::Location>& fixes,
                                                                      const std::string& resultId, size_t pauseFrom,
                                                                      size_t pauseTo) {
    if (fixes.empty()) return nullptr;
    ZRRunMaMapData data;
    data.resultId = resultId;
    data.startTime = fixes.front().timestamp.timeIntervalSince1970();
    double paused = 0;
    for (size_t i = 0; i < fixes.size(); ++i) {
        if (i >= pauseFrom && i < pauseTo) continue;
        ZRLocation fix(fixes[i]);
        // The second test matters for the default 0, 0, where the first fix would otherwise be
        // marked as following a gap.
        if (i == pauseTo && pauseTo > pauseFrom) {
            fix.lineDash = true;
            fix.pauseStatus = true;
            // Measured from the last fix kept before the pause, or from the first fix when the
            // pause begins at 0.
            paused = fixes[pauseTo].timestamp.timeIntervalSince1970() - fixes[pauseFrom > 0 ? pauseFrom - 1 : 0].timestamp.timeIntervalSince1970();
        }
        const double clock = fixes[i].timestamp.timeIntervalSince1970() - data.startTime - paused;
        data.addDataWithLocation(fix, clock);
    }
    auto result = data.getRunResult(false);
    return result;
}

std::shared_ptr<ZRRunningResult> ZRRunResultDemoData::sampleOutdoorResult() {
    const std::string path = phone::AppFolders::pathForResource("tracks/sample_run", "gpx");
    if (path.empty()) return nullptr;
    std::vector<phone::Location> fixes;
    try {
        fixes = phone::GpxTrack::readFile(path);
    } catch (const phone::Exception&) {
        // A track that cannot be read is treated like a missing one.
        return nullptr;
    }
    const size_t n = fixes.size();
    // Multiplied before dividing, so short tracks keep their proportions: 50 fixes pause from 27
    // to 30. An empty track gives nullptr in resultFromFixes.
    return resultFromFixes(fixes, "demo-run-sample", n * 55 / 100, n * 60 / 100);
}

std::vector<phone::Location> ZRRunResultDemoData::marathonFixes() {
    // Laps of an oval 3.1 km round at 3.2 m/s, drifting a little each lap as real laps do.
    const double lat0 = 39.99, lon0 = 116.39, metresPerDegLat = 111000, metresPerDegLon = 85300;
    const double a = 650, b = 330, speed = 3.2;
    // Ramanujan's approximation for the perimeter of an ellipse, about 3161 m for half-axes of 650
    // and 330.
    const double lap = M_PI * (3 * (a + b) - std::sqrt((3 * a + b) * (a + 3 * b)));
    const double total = 42195;
    std::vector<phone::Location> out;
    const double t0 = 1497484800;  // 2017-06-15 08:00 in Shanghai
    // Each step is one second and 3.2 m, so the last fix has s = 42192, the next being past the
    // total.
    for (double s = 0, t = 0; s <= total; s += speed, t += 1) {
        const double angle = 2 * M_PI * s / lap;
        const double drift = 6 * std::floor(s / lap);
        // A degree of longitude is shorter than one of latitude this far north, hence the two
        // divisors below.
        const double east = (a + drift) * std::cos(angle), north = (b + drift) * std::sin(angle);
        out.emplace_back(phone::Coordinate{lat0 + north / metresPerDegLat, lon0 + east / metresPerDegLon}, 45, 5, 5, 0,
                         speed, phone::Date(t0 + t));
    }
    return out;
}

std::shared_ptr<ZRRunningResult> ZRRunResultDemoData::indoorResult() {
    auto r = std::make_shared<ZRRunningResult>();
    r->resultId = "demo-run-indoor";
    r->type = ZRRunningResult::kIndoor;
    // In kilometres, whereas the average speed and the pace below are worked out from 3200 metres.
    // Start and end times are in milliseconds, and totalTime in seconds.
    r->distance = 3.2;
    r->totalTime = 1250;
    r->kcal = 215;
    r->avgSpeed = 3200 / r->totalTime;
    r->startTime = 1497490000.0 * 1000;
    r->endTime = r->startTime + r->totalTime * 1000;
    r->setRunPace(ZRConvertGPSData::paceSpeed(3200, r->totalTime));
    // A sample every 25 s: warming up, a steady middle, a faster finish.
    double metres = 0;
    // The end is included: 1250 / 25 gives 50 samples, the last one at the end of the run.
    for (double t = 25; t <= r->totalTime; t += 25) {
        // Rises from 2.2625 at 25 s to 2.6375 at 175 s, sways between 2.4 and 2.8 up to 1000 s,
        // then holds 3.4.
        const double speed = t < 200 ? 2.2 + t / 400 : t > 1000 ? 3.4 : 2.6 + 0.2 * std::sin(t / 90);
        metres += speed * 25;
        auto s = std::make_shared<ZRRunningInDoorInfo>();
        s->resultId = r->resultId;
        s->speed = speed;
        s->currentDistance = metres;
        s->currentSteps = int64_t(metres / 0.9);
        s->timestamp = int64_t(r->startTime + t * 1000);
        r->indoorRecords.push_back(s);
        r->maxSpeed = std::max(r->maxSpeed, speed);
    }
    return r;
}
