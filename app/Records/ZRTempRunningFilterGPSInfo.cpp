/*
 * Describes a rejected fix to the store, pairing stored names with members.
 */
#include "app/Records/ZRTempRunningFilterGPSInfo.h"

const phone::Schema& ZRTempRunningFilterGPSInfo::schema() {
    // No primary key is named, so equal fixes can be stored side by side. A member left out of
    // this list would not be part of the described record, so a new field needs its line here too.
    static const phone::Schema s = phone::SchemaBuilder<ZRTempRunningFilterGPSInfo>("ZRTempRunningFilterGPSInfo")
                                       .property("latitude", &ZRTempRunningFilterGPSInfo::latitude)
                                       .property("longitude", &ZRTempRunningFilterGPSInfo::longitude)
                                       .property("timestamp", &ZRTempRunningFilterGPSInfo::timestamp)
                                       .property("reasonId", &ZRTempRunningFilterGPSInfo::reasonId)
                                       .property("speed", &ZRTempRunningFilterGPSInfo::speed)
                                       .property("compareValue", &ZRTempRunningFilterGPSInfo::compareValue)
                                       .property("horizontalAccuracy", &ZRTempRunningFilterGPSInfo::horizontalAccuracy)
                                       .build();
    return s;
}
