#pragma once
// One track point of a run (no primary key; linked to its run by resultId). Times in
// milliseconds since 1970, distances in metres, speeds in metres per second.
#include <cstdint>
#include <string>

#include "app/Foundation/ZRLogicEntity.h"
#include "phone/store/Schema.h"

class ZRRunningGPSInfo : public ZRLogicEntity {
    PHONE_RECORD(ZRRunningGPSInfo)
public:
    std::string resultId;
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    double currentCostEnergy = 0;  // kcal of the step that ended here
    double toStartDistance = 0;
    double toStartCostTime = 0;    // seconds
    int32_t toStartStep = 0;
    double currentSpeed = 0;
    bool isGPSEnable = false;      // NO: reached across a pause or a jump, drawn dashed
    double currentDate = 0;        // ms

    // {"isGPSGood", "longitude", "latitude", "altitude", "toStartCosttime", "toStarDistance",
    // "currentSpeed", "currentTotalEnergy"}, NaN sent as 0.
    std::optional<phone::Json> uploadParams() const override;

    static const phone::Schema& schema();
};
