#pragma once
// One pedometer update of an indoor run (no primary key; linked to its run by resultId).
#include <cstdint>
#include <string>

#include "app/Foundation/ZRLogicEntity.h"
#include "phone/store/Schema.h"

class ZRRunningInDoorInfo : public ZRLogicEntity {
    PHONE_RECORD(ZRRunningInDoorInfo)
public:
    std::string resultId;
    double speed = 0;            // m/s since the previous counted update
    double currentDistance = 0;  // metres since the start, pauses excluded
    int64_t currentSteps = 0;
    int64_t timestamp = 0;       // whole seconds since 1970 × 1000

    // {"resultId", "speed", "currentDistance", "currentSteps", "timestamp"}, NaN sent as 0.
    std::optional<phone::Json> uploadParams() const override;

    static const phone::Schema& schema();
};
