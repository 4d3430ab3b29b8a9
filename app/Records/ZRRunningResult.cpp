/*
 * Builds the upload of a finished run and maps the run to the database. uploadParams first fills
 * the run's own fields and clears NaN from them, then asks each sample in the three in-memory
 * lists for its dictionary and packs the results as JSON text into one field. Those lists are not
 * stored, so they have to be filled before the upload is built, or the track goes out without
 * samples.
 */
#include "app/Records/ZRRunningResult.h"

#include <cmath>

#include "app/Category/DateHelper.h"
#include "app/Category/DictionaryHelper.h"
#include "app/Category/JSONAdapter.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRConvertGPSData.h"
#include "app/Records/ZRRunningGPSInfo.h"
#include "app/Records/ZRRunningInDoorInfo.h"
#include "app/Records/ZRRunningPerKMInfo.h"
#include "app/Records/ZRTempRunningFilterGPSInfo.h"
#include "app/Records/ZRTempRunningGPSInfo.h"
#include "app/Records/ZRUploadNumber.h"

namespace {
constexpr const char* kTimeFormat = "yyyy-MM-dd HH:mm:ss";

// The record keeps milliseconds while phone::Date takes seconds; dividing a double by 1000 keeps
// the fraction.
std::string timeText(double ms) { return DateHelper::stringWithFormat(phone::Date(ms / 1000), kTimeFormat); }

// NaN as 0 for every number of a finished dictionary.
void zeroNaNs(phone::Json& params) {
    // Only the top level is visited, and nested objects or arrays are left as they are. The values
    // are taken by reference, so the assignment changes the dictionary itself.
    for (auto& [key, value] : params.items()) {
        (void)key;
        // The type test comes first so that get<double> is called only on floating-point values;
        // text, integers and booleans pass by untouched.
        if (value.is_number_float() && std::isnan(value.get<double>())) value = 0;
    }
}

template <class T>
phone::Json uploadList(const std::vector<std::shared_ptr<T>>& records) {
    // Starting from an explicit array makes an empty result an empty list rather than null, which
    // the caller's empty() tests rely on. Null pointers and records without parameters are
    // skipped, and the rest keep their order.
    phone::Json list = phone::Json::array();
    for (const auto& r : records) {
        if (!r) continue;
        if (auto p = r->uploadParams()) list.push_back(*p);
    }
    return list;
}
}  // namespace

std::string ZRRunningResult::runPace() const {
    if (!storedRunPace.empty()) return storedRunPace;
    // distance is in kilometres and paceSpeed expects metres: 5 km in 1500 s is passed as 5000 and
    // 1500, which makes 300 seconds per kilometre. The result is computed on each call, so it
    // follows later changes of distance or time until a pace is stored.
    return ZRConvertGPSData::paceSpeed(distance * 1000, totalTime);
}

std::optional<std::string> ZRRunningResult::uploadURL() const { return std::string("card/result/run"); }

std::optional<phone::Json> ZRRunningResult::uploadParams() const {
    phone::Json params = phone::Json::object();
    params["card_id"] = ZRCalendarCard::kRunCardId;
    params["start_time"] = timeText(startTime);
    params["end_time"] = timeText(endTime);
    // Seconds become whole milliseconds, rounded up: 61.2345 s is 61234.5 ms and goes out as
    // 61235.
    double ms = std::ceil(totalTime * 1000);
    // Converting NaN or infinity to an integer is undefined in C++, so the finite test has to come
    // before the cast; such a time is sent as 0.
    params["total_time"] = std::isfinite(ms) ? static_cast<int64_t>(ms) : 0;
    params["speed"] = avgSpeed;
    params["fast_speed"] = maxSpeed;
    params["kcal"] = kcal;
    // A run record has no step total of its own, so this field is a constant; an indoor run's
    // steps travel in its samples.
    params["step_number"] = 0;
    params["altitude_max"] = maxAltitude;
    params["altitude_min"] = minAltitude;
    params["run_style"] = style;
    // The target is kept as text but sent as a number, and an empty target means 0.
    params["run_target_value"] = targetValue.empty() ? 0 : DictionaryHelper::stringIntValue(targetValue);
    params["total_distance"] = distance;
    params["run_pace"] = runPace();
    params["is_cheat"] = isCheat ? 1 : 0;
    params["run_type"] = type;
    params["city_name"] = cityName;
    // This runs once the plain number fields are in place. The samples added below need no pass
    // here, because their doubles went through zrUploadNumber in their own uploadParams.
    zeroNaNs(params);

    phone::Json indoor = uploadList(indoorRecords);
    phone::Json gps = uploadList(gpsRecords);
    phone::Json splits = uploadList(perKMRecords);
    phone::Json track = phone::Json::object();
    // A list with no entries gets no key at all, so an outdoor run without pedometer updates has
    // no "indoor_data".
    if (!gps.empty()) track["gps_data"] = gps;
    if (!splits.empty()) track["per_kilometer_pace_data"] = splits;
    if (!indoor.empty()) track["indoor_data"] = indoor;
    // The track is embedded as a string, not as a nested object, so a reader has to parse it a
    // second time. Without text from the adapter the field is left out.
    if (auto text = JSONAdapter::jsonString(track)) params["track_data"] = *text;
    return params;
}

// Dereferencing is fine here because uploadParams has a single return, and it always carries an
// object.
std::optional<std::string> ZRRunningResult::uploadJSON() const { return JSONAdapter::jsonString(*uploadParams()); }

std::vector<const phone::Schema*> ZRRunningResult::recordSchemas() {
    // The pointers refer to function-local statics that live until the program ends, so callers
    // must not delete them. A new kind of run sample has to be added to this list as well.
    return {&ZRRunningResult::schema(),      &ZRRunningGPSInfo::schema(),     &ZRRunningPerKMInfo::schema(),
            &ZRRunningInDoorInfo::schema(), &ZRTempRunningGPSInfo::schema(), &ZRTempRunningFilterGPSInfo::schema()};
}

const phone::Schema& ZRRunningResult::schema() {
    // The "runPace" property is bound to storedRunPace, so only a pace that was set is saved,
    // never one that runPace() computed. The sample lists are ignored because their records are
    // stored on their own under resultId. startTime and endTime are excluded from the mapper's
    // JSON; uploadParams sends them as formatted text under start_time and end_time instead.
    static const phone::Schema s = phone::SchemaBuilder<ZRRunningResult>("ZRRunningResult")
                                       .property("resultId", &ZRRunningResult::resultId)
                                       .property("serverResultId", &ZRRunningResult::serverResultId)
                                       .property("type", &ZRRunningResult::type)
                                       .property("style", &ZRRunningResult::style)
                                       .property("mode", &ZRRunningResult::mode)
                                       .property("totalTime", &ZRRunningResult::totalTime)
                                       .property("avgSpeed", &ZRRunningResult::avgSpeed)
                                       .property("maxSpeed", &ZRRunningResult::maxSpeed)
                                       .property("distance", &ZRRunningResult::distance)
                                       .property("kcal", &ZRRunningResult::kcal)
                                       .property("maxAltitude", &ZRRunningResult::maxAltitude)
                                       .property("minAltitude", &ZRRunningResult::minAltitude)
                                       .property("startTime", &ZRRunningResult::startTime)
                                       .property("endTime", &ZRRunningResult::endTime)
                                       .property("targetValue", &ZRRunningResult::targetValue)
                                       .property("runPace", &ZRRunningResult::storedRunPace)
                                       .property("isCheat", &ZRRunningResult::isCheat)
                                       .property("uploadStatus", &ZRRunningResult::uploadStatus)
                                       .property("isTempResult", &ZRRunningResult::isTempResult)
                                       .property("cityName", &ZRRunningResult::cityName)
                                       .primaryKey("resultId")
                                       .indexed("serverResultId")
                                       .ignore("gpsRecords")
                                       .ignore("perKMRecords")
                                       .ignore("indoorRecords")
                                       .jsonKeys({{"distance", "total_distance"},
                                                  {"avgSpeed", "speed"},
                                                  {"maxSpeed", "fast_speed"},
                                                  {"totalTime", "total_time"},
                                                  {"serverResultId", "card_result_id"},
                                                  {"runPace", "run_pace"},
                                                  {"isCheat", "is_cheat"},
                                                  {"type", "run_type"},
                                                  {"cityName", "city_name"}})
                                       .jsonExclude({"startTime", "endTime"})
                                       .build();
    return s;
}
