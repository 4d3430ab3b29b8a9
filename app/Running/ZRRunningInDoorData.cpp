/*
 * Collects a live indoor run from cumulative pedometer readings and turns it into a result at the
 * end. Each reading is compared with the previous one, and the difference is added to the totals
 * and kept as a sample only while the run is in the running state. The time of the last reading
 * with new steps also drives isNeedPause.
 */
#include "app/Running/ZRRunningInDoorData.h"

#include <cmath>

#include "app/Category/UUIDString.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Records/ZRConvertGPSData.h"
#include "app/Services/ZRRunService.h"
#include "app/Records/ZRRunningInDoorInfo.h"
#include "app/Records/ZRRunningResult.h"

ZRRunningInDoorData::ZRRunningInDoorData() : resultId(newObjectUDID()) {}

void ZRRunningInDoorData::processDataWithPedometerData(const phone::PedometerData& u, double t, int32_t pauseType) {
    // A reading without new steps changes nothing, not even timeStamp, which lets isNeedPause
    // measure how long the runner has been still.
    if (u.numberOfSteps == lastSteps) return;
    runningInDoorPauseType = pauseType;
    totalTime = t;
    if (startTime == 0) startTime = u.startDate.timeIntervalSince1970();
    timeStamp = u.endDate;
    double dd = u.distance - lastDistance;
    int64_t ds = u.numberOfSteps - lastSteps;
    if (pauseType == kRunning) {
        // Speed over this interval alone: 10 m more in 4 s gives 2.5 m/s. No progress in distance
        // or time gives 0 and avoids a division by zero.
        double dt = totalTime - lastTotalTime;
        double v = (dd > 0 && dt > 0) ? dd / dt : 0;
        if (v > maxSpeed) maxSpeed = v;
        auto user = ZRDataService::sharedService().user();
        totalKcal += ZRConvertGPSData::convertCal(dt, dd, v, 0, user ? user->weight() : 0);
        totalDistance += dd;
        totalSteps += ds;
        auto s = std::make_shared<ZRRunningInDoorInfo>();
        s->resultId = resultId;
        s->currentDistance = totalDistance;
        s->currentSteps = totalSteps;
        s->timestamp = static_cast<int64_t>(std::floor(timeStamp->timeIntervalSince1970())) * 1000;
        s->speed = v;
        runningRecordArr.push_back(s);
    }
    // The baselines move on while paused too, so steps and distance made during a pause are not
    // added by the first reading after it.
    lastDistance = u.distance;
    lastSteps = u.numberOfSteps;
    lastTotalTime = totalTime;
}

std::string ZRRunningInDoorData::runPace() const { return ZRConvertGPSData::paceSpeed(totalDistance, totalTime); }

// Before the first reading this is true. After one, an automatic pause is not asked for twice.
bool ZRRunningInDoorData::isNeedPause() const {
    if (runningInDoorPauseType == kPausedAutomatically && timeStamp) return false;
    if (!timeStamp) return true;
    return phone::Date::now().timeIntervalSince(*timeStamp) >= kQuietSeconds;
}

// Returns nullptr for a run that is too short, so callers must check. Totals are kept in metres
// and seconds; the result takes kilometres, and milliseconds for its start and end.
std::shared_ptr<ZRRunningResult> ZRRunningInDoorData::getRunningResult() const {
    if (!ZRRunService::isIndoorLongEnough(totalDistance)) return nullptr;
    auto r = std::make_shared<ZRRunningResult>();
    r->resultId = resultId;
    r->type = ZRRunningResult::kIndoor;
    r->totalTime = totalTime;
    r->setRunPace(runPace());
    r->avgSpeed = totalTime > 0 ? totalDistance / totalTime : 0;
    r->maxSpeed = maxSpeed;
    r->distance = totalDistance / 1000;
    r->kcal = totalKcal;
    r->startTime = startTime * 1000;
    r->endTime = timeStamp ? timeStamp->timeIntervalSince1970() * 1000 : 0;
    r->indoorRecords = runningRecordArr;
    return r;
}
