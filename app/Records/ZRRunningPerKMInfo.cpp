/*
 * Turns one split into an upload dictionary, or into JSON text when sent alone, and maps it to the
 * database. ZRRunningResult places the dictionaries under "per_kilometer_pace_data".
 */
#include "app/Records/ZRRunningPerKMInfo.h"

#include "app/Category/JSONAdapter.h"
#include "app/Records/ZRUploadNumber.h"

std::optional<phone::Json> ZRRunningPerKMInfo::uploadParams() const {
    // numKm carries kmNumber unchanged, which counts metres: a split taken at 1003 m sends 1003,
    // not 1. Likewise everSpeedKm is a speed in metres per second, not a pace.
    return phone::Json{{"numKm", kmNumber},
                       {"longitude", zrUploadNumber(longitude)},
                       {"latitude", zrUploadNumber(latitude)},
                       {"altitude", zrUploadNumber(altitude)},
                       {"costTime", zrUploadNumber(costTime)},
                       {"everSpeedKm", zrUploadNumber(speedPerKM)},
                       {"startTime", zrUploadNumber(startTime)},
                       {"endTime", zrUploadNumber(endTime)}};
}

// The optional is dereferenced without a test because uploadParams above returns a dictionary on
// every path. If it ever gains a nullopt case, this line needs a check first.
std::optional<std::string> ZRRunningPerKMInfo::uploadJSON() const { return JSONAdapter::jsonString(*uploadParams()); }

const phone::Schema& ZRRunningPerKMInfo::schema() {
    // resultId is stored and indexed so a run can find its splits, but it is kept out of the JSON,
    // just as uploadParams leaves it out. The two renamed keys are the ones uploadParams uses.
    static const phone::Schema s = phone::SchemaBuilder<ZRRunningPerKMInfo>("ZRRunningPerKMInfo")
                                       .property("resultId", &ZRRunningPerKMInfo::resultId)
                                       .property("kmNumber", &ZRRunningPerKMInfo::kmNumber)
                                       .property("latitude", &ZRRunningPerKMInfo::latitude)
                                       .property("longitude", &ZRRunningPerKMInfo::longitude)
                                       .property("altitude", &ZRRunningPerKMInfo::altitude)
                                       .property("costTime", &ZRRunningPerKMInfo::costTime)
                                       .property("speedPerKM", &ZRRunningPerKMInfo::speedPerKM)
                                       .property("startTime", &ZRRunningPerKMInfo::startTime)
                                       .property("endTime", &ZRRunningPerKMInfo::endTime)
                                       .indexed("resultId")
                                       .jsonKeys({{"kmNumber", "numKm"}, {"speedPerKM", "everSpeedKm"}})
                                       .jsonExclude({"resultId"})
                                       .build();
    return s;
}
