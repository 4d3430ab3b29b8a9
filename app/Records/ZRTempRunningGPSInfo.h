#pragma once
// One raw fix stored as it arrives during an outdoor run, kept or rejected by the track filter
// (no primary key, never uploaded). `currentDate` is in seconds since 1970 here.
#include <cstdint>
#include <string>

#include "app/Foundation/ZRLogicEntity.h"
#include "phone/store/Schema.h"

class ZRTempRunningGPSInfo : public ZRLogicEntity {
    PHONE_RECORD(ZRTempRunningGPSInfo)
public:
    std::string resultId;
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    double currentCostEnergy = 0;
    double toStartDistance = 0;
    double toStartCostTime = 0;
    int32_t toStartStep = 0;
    double currentSpeed = 0;      // the fix's own speed, m/s
    bool isGPSEnable = false;
    double currentDate = 0;       // seconds
    int32_t gpsStates = 0;        // GPS grade: 0 good, 1 fair, 2 poor
    bool isFilter = false;        // rejected by the track filter
    double horizontalAccuracy = 0;

    static const phone::Schema& schema();
};
