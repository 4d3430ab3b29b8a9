#pragma once
// The walking card's result of one day; resultId is its card's.
#include <cstdint>
#include <string>

#include "app/Foundation/ZRLogicEntity.h"
#include "phone/foundation/Date.h"
#include "phone/store/Schema.h"

class ZRWalkResult : public ZRLogicEntity {
    PHONE_RECORD(ZRWalkResult)
public:
    std::string resultId;
    std::string serverResultId;
    int64_t currentValue = 0;  // steps
    int64_t targetValue = 0;   // the day's step target
    double storedDistance = 0; // metres, as stored
    phone::Date beginDate;
    std::string date;
    bool uploadSucceed = false;

    // The stored distance when above 0, else half a metre per step.
    double distance() const { return storedDistance > 0 ? storedDistance : currentValue * 0.5; }
    void setDistance(double metres) { storedDistance = metres; }
    // Also sets `date` to its day string.
    void setBeginDate(phone::Date d);
    bool complete() const { return currentValue > 0 && currentValue >= targetValue; }

    static const phone::Schema& schema();
};
