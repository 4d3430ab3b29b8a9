/*
 * Turns one track point into the dictionary that goes up with its run, and maps the same point to
 * the database. ZRRunningResult collects these dictionaries into the "gps_data" list of its track,
 * so the keys here are part of that upload's format.
 */
#include "app/Records/ZRRunningGPSInfo.h"

#include "app/Records/ZRUploadNumber.h"

std::optional<phone::Json> ZRRunningGPSInfo::uploadParams() const {
    // resultId, toStartStep and currentDate stay on the phone. The number helper wraps each double
    // because a single point is not checked again later: the run's own NaN pass covers only its
    // top-level fields. The key spellings "toStartCosttime" and "toStarDistance" must stay exactly
    // as they are, since the JSON names in the schema use them too.
    return phone::Json{{"isGPSGood", isGPSEnable},
                       {"longitude", zrUploadNumber(longitude)},
                       {"latitude", zrUploadNumber(latitude)},
                       {"altitude", zrUploadNumber(altitude)},
                       {"toStartCosttime", zrUploadNumber(toStartCostTime)},
                       {"toStarDistance", zrUploadNumber(toStartDistance)},
                       {"currentSpeed", zrUploadNumber(currentSpeed)},
                       {"currentTotalEnergy", zrUploadNumber(currentCostEnergy)}};
}

const phone::Schema& ZRRunningGPSInfo::schema() {
    // Without a primary key, many points can share one resultId; the index on it keeps finding a
    // run's points quick. Each jsonKeys pair gives the property first and its JSON key second, and
    // these four match the keys of uploadParams, so a renamed key has to change in both places.
    static const phone::Schema s = phone::SchemaBuilder<ZRRunningGPSInfo>("ZRRunningGPSInfo")
                                       .property("resultId", &ZRRunningGPSInfo::resultId)
                                       .property("latitude", &ZRRunningGPSInfo::latitude)
                                       .property("longitude", &ZRRunningGPSInfo::longitude)
                                       .property("altitude", &ZRRunningGPSInfo::altitude)
                                       .property("currentCostEnergy", &ZRRunningGPSInfo::currentCostEnergy)
                                       .property("toStartDistance", &ZRRunningGPSInfo::toStartDistance)
                                       .property("toStartCostTime", &ZRRunningGPSInfo::toStartCostTime)
                                       .property("toStartStep", &ZRRunningGPSInfo::toStartStep)
                                       .property("currentSpeed", &ZRRunningGPSInfo::currentSpeed)
                                       .property("isGPSEnable", &ZRRunningGPSInfo::isGPSEnable)
                                       .property("currentDate", &ZRRunningGPSInfo::currentDate)
                                       .indexed("resultId")
                                       .jsonKeys({{"isGPSEnable", "isGPSGood"},
                                                  {"toStartCostTime", "toStartCosttime"},
                                                  {"toStartDistance", "toStarDistance"},
                                                  {"currentCostEnergy", "currentTotalEnergy"}})
                                       .build();
    return s;
}
