/*
 * Describes one raw fix of an outdoor run to the store, with an index that ties the fixes to their
 * run.
 */
#include "app/Records/ZRTempRunningGPSInfo.h"

const phone::Schema& ZRTempRunningGPSInfo::schema() {
    // Many fixes carry the same resultId, so it is indexed and not made a primary key; as a key it
    // would let one fix stand for the whole run. currentDate goes in as a plain double of seconds,
    // unlike the phone::Date used by other records, so the two must not be compared without
    // converting.
    static const phone::Schema s = phone::SchemaBuilder<ZRTempRunningGPSInfo>("ZRTempRunningGPSInfo")
                                       .property("resultId", &ZRTempRunningGPSInfo::resultId)
                                       .property("latitude", &ZRTempRunningGPSInfo::latitude)
                                       .property("longitude", &ZRTempRunningGPSInfo::longitude)
                                       .property("altitude", &ZRTempRunningGPSInfo::altitude)
                                       .property("currentCostEnergy", &ZRTempRunningGPSInfo::currentCostEnergy)
                                       .property("toStartDistance", &ZRTempRunningGPSInfo::toStartDistance)
                                       .property("toStartCostTime", &ZRTempRunningGPSInfo::toStartCostTime)
                                       .property("toStartStep", &ZRTempRunningGPSInfo::toStartStep)
                                       .property("currentSpeed", &ZRTempRunningGPSInfo::currentSpeed)
                                       .property("isGPSEnable", &ZRTempRunningGPSInfo::isGPSEnable)
                                       .property("currentDate", &ZRTempRunningGPSInfo::currentDate)
                                       .property("gpsStates", &ZRTempRunningGPSInfo::gpsStates)
                                       .property("isFilter", &ZRTempRunningGPSInfo::isFilter)
                                       .property("horizontalAccuracy", &ZRTempRunningGPSInfo::horizontalAccuracy)
                                       .indexed("resultId")
                                       .build();
    // The static lives until the process ends, which makes returning a reference valid.
    return s;
}
