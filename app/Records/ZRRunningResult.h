#pragma once
// A run: the result record (primary key resultId) that uploads itself to "card/result/run".
// Times in milliseconds since 1970 (totalTime in seconds), distance in kilometres, speeds in
// metres per second. Its samples are linked by resultId; the three lists are in-memory views
// filled by the run service's loaders and the accumulators, never stored with the result.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Foundation/ZRLogicEntity.h"
#include "app/Foundation/ZRUploadStatus.h"
#include "phone/store/Schema.h"

class ZRRunningGPSInfo;
class ZRRunningPerKMInfo;
class ZRRunningInDoorInfo;

class ZRRunningResult : public ZRLogicEntity {
    PHONE_RECORD(ZRRunningResult)
public:
    enum Type : int64_t { kOutdoor = 0, kIndoor = 1 };

    std::string resultId;
    std::string serverResultId;
    int64_t type = kOutdoor;
    int64_t style = 0;
    int64_t mode = 0;
    double totalTime = 0;  // seconds, pauses excluded
    double avgSpeed = 0;
    double maxSpeed = 0;
    double distance = 0;   // km
    double kcal = 0;
    double maxAltitude = 0;
    double minAltitude = 0;
    double startTime = 0;  // ms
    double endTime = 0;    // ms
    std::string targetValue;
    std::string storedRunPace;  // the "runPace" property as stored; read it through runPace()
    bool isCheat = false;
    int64_t uploadStatus = ZRUploadStatus::kNone;
    bool isTempResult = false;
    std::string cityName;

    // Not stored.
    std::vector<std::shared_ptr<ZRRunningGPSInfo>> gpsRecords;
    std::vector<std::shared_ptr<ZRRunningPerKMInfo>> perKMRecords;
    std::vector<std::shared_ptr<ZRRunningInDoorInfo>> indoorRecords;

    // The stored pace when there is one, else the pace of the distance and time (not stored).
    std::string runPace() const;
    void setRunPace(const std::string& pace) { storedRunPace = pace; }

    // "card/result/run".
    std::optional<std::string> uploadURL() const override;
    // The upload's fields in the server's order, with "track_data" (the samples as JSON text)
    // only when there are samples.
    std::optional<phone::Json> uploadParams() const override;
    std::optional<std::string> uploadJSON() const override;

    // Every run record type the user's database holds (the result, its samples, the raw fixes).
    static std::vector<const phone::Schema*> recordSchemas();

    static const phone::Schema& schema();
};
