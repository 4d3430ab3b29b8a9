/*
 * Turns one pedometer update into an upload dictionary and maps it to the database.
 * ZRRunningResult gathers these dictionaries under "indoor_data".
 */
#include "app/Records/ZRRunningInDoorInfo.h"

#include "app/Records/ZRUploadNumber.h"

std::optional<phone::Json> ZRRunningInDoorInfo::uploadParams() const {
    // Only the two doubles go through the number helper; the step count and timestamp are integers
    // and cannot be NaN.
    return phone::Json{{"resultId", resultId},
                       {"speed", zrUploadNumber(speed)},
                       {"currentDistance", zrUploadNumber(currentDistance)},
                       {"currentSteps", currentSteps},
                       {"timestamp", timestamp}};
}

const phone::Schema& ZRRunningInDoorInfo::schema() {
    // The property names serve as JSON keys too, so no key table is needed. The index on resultId
    // serves lookups of one run's updates.
    static const phone::Schema s = phone::SchemaBuilder<ZRRunningInDoorInfo>("ZRRunningInDoorInfo")
                                       .property("resultId", &ZRRunningInDoorInfo::resultId)
                                       .property("speed", &ZRRunningInDoorInfo::speed)
                                       .property("currentDistance", &ZRRunningInDoorInfo::currentDistance)
                                       .property("currentSteps", &ZRRunningInDoorInfo::currentSteps)
                                       .property("timestamp", &ZRRunningInDoorInfo::timestamp)
                                       .indexed("resultId")
                                       .build();
    return s;
}
