#pragma once
// One kilometre split of a run (no primary key; linked to its run by resultId).
#include <cstdint>
#include <string>

#include "app/Foundation/ZRLogicEntity.h"
#include "phone/store/Schema.h"

class ZRRunningPerKMInfo : public ZRLogicEntity {
    PHONE_RECORD(ZRRunningPerKMInfo)
public:
    std::string resultId;
    int64_t kmNumber = 0;    // whole metres from the start when the split was taken
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    double costTime = 0;     // seconds since the previous split
    double speedPerKM = 0;   // the run's average speed so far, m/s
    double startTime = 0;    // ms, the run's start
    double endTime = 0;      // ms, the fix at the split

    // {"numKm", "longitude", "latitude", "altitude", "costTime", "everSpeedKm", "startTime",
    // "endTime"}, NaN sent as 0.
    std::optional<phone::Json> uploadParams() const override;
    std::optional<std::string> uploadJSON() const override;

    static const phone::Schema& schema();
};
