#include "app/Running/ZRRunMaMapData.h"

#include <algorithm>

#include "app/Category/UUIDString.h"
#include "app/Records/ZRTempRunningGPSInfo.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Foundation/ZRUploadStatus.h"
#include "app/Records/ZRConvertGPSData.h"
#include "app/Services/ZRRunService.h"
#include "app/Records/ZRRunningGPSInfo.h"
#include "app/Records/ZRRunningPerKMInfo.h"
#include "app/Records/ZRRunningResult.h"
#include "phone/sensors/LocationManager.h"

ZRRunMaMapData::ZRRunMaMapData(const std::shared_ptr<ZRRunningResult>& r) {
    if (r) {
        resultId = r->resultId;
        startTime = r->startTime / 1000;
        endTime = r->endTime / 1000;
        gpsArray = r->gpsRecords;
        gpsIndex = int64_t(gpsArray.size());
        kmArray = r->perKMRecords;
        perKMIndex = int64_t(kmArray.size());
        totalTime = r->totalTime;
        totalDistance = r->distance * 1000;
        kcal = r->kcal;
        maxAltitude = r->maxAltitude;
        minAltitude = r->minAltitude;
        maxSpeed = r->maxSpeed;
        altitudeRangeEmpty_ = gpsArray.empty();
    } else {
        resultId = newObjectUDID();
        // On the clock of the fixes, whose stamps give the run its end.
        startTime = phone::LocationManager::clockNow().timeIntervalSince1970();
        endTime = startTime;
    }
}

void ZRRunMaMapData::addDataWithLocation(const ZRLocation& fix, double timeCounted) {
    auto p = std::make_shared<ZRRunningGPSInfo>();
    p->resultId = resultId;
    p->latitude = fix.coordinate.latitude;
    p->longitude = fix.coordinate.longitude;
    p->altitude = fix.altitude;
    p->isGPSEnable = !fix.lineDash;
    p->currentDate = fix.timestamp.timeIntervalSince1970() * 1000;

    if (altitudeRangeEmpty_) {
        minAltitude = maxAltitude = p->altitude;
        altitudeRangeEmpty_ = false;
    } else {
        if (p->altitude < minAltitude) minAltitude = p->altitude;
        if (p->altitude > maxAltitude) maxAltitude = p->altitude;
    }

    if (!lastLocation && gpsArray.empty()) {
        // A new run's first point: the clock time before it is the wait for a fix, which the
        // screen leaves out of the pace.
        paceExcludedUpTo_ = std::max(paceExcludedUpTo_, timeCounted);
    }
    if (lastLocation) {
        double d = lastLocation->distanceFromLocation(fix);
        // A fix counted before the last (a clock or track whose time runs back) counts no time:
        // a negative step made runs of -1,999 s and -40 kcal.
        double dt = std::max(0.0, timeCounted - totalTime);
        // A jump (not the way back from a pause): the clock time it took stays the run's, but the
        // distance is lost, so that time is left out of the pace (once, over several jumps).
        if (fix.lineDash && !fix.pauseStatus) {
            const double lost = timeCounted - std::max(totalTime, paceExcludedUpTo_);
            if (lost > 0) excludePaceTime += lost;
            paceExcludedUpTo_ = std::max(paceExcludedUpTo_, timeCounted);
        }
        double v = (dt > 0 && d > 0) ? d / dt : 0;
        auto user = ZRDataService::sharedService().user();
        double weight = user ? user->weight() : 0;
        double c = ZRConvertGPSData::convertCal(dt, d, v, 0, weight);
        if (!fix.lineDash) {
            totalDistance += d;
            totalTime += dt;
            kcal += c;
            if (v > maxSpeed) maxSpeed = v;
        }
        p->toStartDistance = totalDistance;
        p->toStartCostTime = totalTime;
        p->currentSpeed = v;
        p->currentCostEnergy = c;
    }
    endTime = fix.timestamp.timeIntervalSince1970();
    lastLocation = std::make_shared<ZRLocation>(fix);
    gpsArray.push_back(p);
    addKmInfo(fix);
}

void ZRRunMaMapData::endAtClock(double timeCounted) {
    if (!(timeCounted > totalTime)) return;
    const double lost = timeCounted - std::max(totalTime, paceExcludedUpTo_);
    if (lost > 0) excludePaceTime += lost;
    paceExcludedUpTo_ = std::max(paceExcludedUpTo_, timeCounted);
    // It ended that much later too: the clock runs on the fixes' clock.
    endTime += timeCounted - totalTime;
    totalTime = timeCounted;
}

void ZRRunMaMapData::addKmInfo(const ZRLocation& fix) {
    double n = double(kmArray.size());
    if (totalDistance < n * 1000 + 1000) return;
    auto s = std::make_shared<ZRRunningPerKMInfo>();
    s->resultId = resultId;
    s->kmNumber = static_cast<int64_t>(totalDistance);
    s->latitude = fix.coordinate.latitude;
    s->longitude = fix.coordinate.longitude;
    s->altitude = fix.altitude;
    s->costTime = kmArray.empty() ? totalTime : totalTime - totalCostTime();
    s->startTime = startTime * 1000;
    s->endTime = endTime * 1000;
    s->speedPerKM = totalTime > 0 ? totalDistance / totalTime : 0;
    kmArray.push_back(s);
}

double ZRRunMaMapData::totalCostTime() const {
    double sum = 0;
    for (const auto& k : kmArray) sum += k->costTime;
    return sum;
}

bool ZRRunMaMapData::saveAllLocation(const phone::Location& fix, bool isFilter) {
    auto raw = std::make_shared<ZRTempRunningGPSInfo>();
    raw->resultId = resultId;
    raw->latitude = fix.coordinate.latitude;
    raw->longitude = fix.coordinate.longitude;
    raw->altitude = fix.altitude;
    raw->currentSpeed = fix.speed;
    raw->isGPSEnable = true;
    raw->currentDate = fix.timestamp.timeIntervalSince1970();
    raw->gpsStates = gpsGrade(fix);
    raw->isFilter = isFilter;
    raw->horizontalAccuracy = fix.horizontalAccuracy;
    // After a failed write (a full disk) the fixes wait for the next save of the run instead of
    // trying the disk once a second.
    if (unsavedFixes_.empty() && ZRDataService::sharedService().addObject(raw)) return true;
    unsavedFixes_.push_back(raw);
    return false;
}

double ZRRunMaMapData::paceTime() const {
    // What is left out past the last solid point comes off only once a solid point counts it.
    const double ahead = std::max(0.0, paceExcludedUpTo_ - totalTime);
    return std::max(0.0, totalTime - std::max(0.0, excludePaceTime - ahead));
}

std::string ZRRunMaMapData::runPace() const { return ZRConvertGPSData::paceSpeed(totalDistance, paceTime()); }

const std::shared_ptr<ZRRunningResult>& ZRRunMaMapData::getRunResult(bool isTemporary) {
    if (!runResult) {
        runResult = std::make_shared<ZRRunningResult>();
        runResult->uploadStatus = ZRUploadStatus::kUploading;
    }
    auto& r = *runResult;
    fillResult(r, isTemporary);
    r.gpsRecords = splitSubArrayFrom(size_t(gpsIndex), gpsArray).value_or(decltype(gpsArray){});
    gpsIndex = int64_t(gpsArray.size());
    r.perKMRecords = splitSubArrayFrom(size_t(perKMIndex), kmArray).value_or(decltype(kmArray){});
    return runResult;
}

void ZRRunMaMapData::fillResult(ZRRunningResult& r, bool isTemporary) const {
    r.resultId = resultId;
    r.avgSpeed = totalTime > 0 ? totalDistance / totalTime : 0;
    r.distance = totalDistance / 1000;
    r.maxAltitude = maxAltitude;
    r.minAltitude = minAltitude;
    r.maxSpeed = maxSpeed;
    r.kcal = kcal;
    r.startTime = startTime * 1000;
    r.endTime = endTime * 1000;
    r.totalTime = totalTime;
    r.setRunPace(runPace());
    r.isTempResult = isTemporary;
}

bool ZRRunMaMapData::updateRunResult(bool isTemporary) {
    auto& ds = ZRDataService::sharedService();
    auto store = ds.database();
    if (!store) return false;
    // What the database lacks, in one write: the result (made when an earlier save could not
    // store it), then the points and splits it does not hold yet. The database is the account of
    // what was saved, so after a failed save (a full disk) the next one catches up; the stored
    // result alone is read, not its samples, so a long run's saves do not grow slower.
    const bool saved = ds.updateObjectWithBlock([&] {
        auto stored = store->objectForPrimaryKey<ZRRunningResult>(resultId);
        if (!stored) {
            stored = std::make_shared<ZRRunningResult>();
            stored->uploadStatus = ZRUploadStatus::kUploading;
            fillResult(*stored, isTemporary);
            store->add(stored);
        } else {
            fillResult(*stored, isTemporary);
        }
        size_t held = store->objects<ZRRunningGPSInfo>().where("resultId == %@", resultId).count();
        // The database gets copies: the run's own points stay plain values, so a long run does
        // not keep thousands of live stored records for the store to watch at every later save.
        for (size_t i = held; i < gpsArray.size(); ++i) store->add(std::make_shared<ZRRunningGPSInfo>(*gpsArray[i]));
        held = store->objects<ZRRunningPerKMInfo>().where("resultId == %@", resultId).count();
        for (size_t i = held; i < kmArray.size(); ++i)
            if (!kmArray[i]->isManaged()) store->add(kmArray[i]);
        for (auto& raw : unsavedFixes_) store->add(raw);
    });
    if (!saved) return false;
    auto points = splitSubArrayFrom(size_t(gpsIndex), gpsArray).value_or(decltype(gpsArray){});
    gpsIndex = int64_t(gpsArray.size());
    unsavedFixes_.clear();
    if (runResult) {
        runResult->gpsRecords = points;
        runResult->perKMRecords = splitSubArrayFrom(size_t(perKMIndex), kmArray).value_or(decltype(kmArray){});
    }
    if (!isTemporary && !ZRRunService::isLongEnough(totalDistance))
        ZRRunService::sharedService().deleteTempRunningResult(resultId);
    return true;
}

std::shared_ptr<ZRRunningResult> ZRRunMaMapData::unsavedResult() const {
    auto r = std::make_shared<ZRRunningResult>();
    r->uploadStatus = ZRUploadStatus::kUploading;
    fillResult(*r, false);
    // Copies of the points: those the database holds are found there by count, not by object.
    r->gpsRecords.reserve(gpsArray.size());
    for (const auto& p : gpsArray) r->gpsRecords.push_back(std::make_shared<ZRRunningGPSInfo>(*p));
    r->perKMRecords = kmArray;
    return r;
}

std::shared_ptr<ZRRunningResult> ZRRunMaMapData::getLastResult() {
    auto r = ZRRunService::sharedService().getRunningResultByResultId(resultId);
    if (r && ZRRunService::isLongEnough(r->distance * 1000)) return r;
    return nullptr;
}
