#pragma once
// A fix rejected by the track filter, with the reason and the compared value. Part of the
// user's database schema; nothing creates one yet.
#include <cstdint>

#include "app/Foundation/ZRLogicEntity.h"
#include "phone/foundation/Date.h"
#include "phone/store/Schema.h"

class ZRTempRunningFilterGPSInfo : public ZRLogicEntity {
    PHONE_RECORD(ZRTempRunningFilterGPSInfo)
public:
    double latitude = 0;
    double longitude = 0;
    phone::Date timestamp;
    int64_t reasonId = 0;
    double speed = 0;
    double compareValue = 0;
    double horizontalAccuracy = 0;

    static const phone::Schema& schema();
};
