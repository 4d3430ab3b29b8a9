// The run's upload: field order and types, the track inside "track_data", NaN as 0, and the
// server key table used when a run comes back from the server.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Category/JSONAdapter.h"
#include "app/Records/ZRRunningGPSInfo.h"
#include "app/Records/ZRRunningInDoorInfo.h"
#include "app/Records/ZRRunningPerKMInfo.h"
#include "app/Records/ZRRunningResult.h"
#include "phone/foundation/TimeZone.h"
#include "phone/store/JsonMapper.h"

namespace {

// Checks both directions of a run's JSON. Going out, run() supplies a plain run, a test changes
// some fields or adds sample lists, and uploadParams turns it into the server's fields; track()
// then unpacks the samples, which travel as JSON text inside a field. Coming back, JsonMapper
// fills the run, point and split types from the server's key names. Dates are formatted in the
// process's default time zone, so SetUp must fix it before any test compares them.
class RunningResultUpload : public ::testing::Test {
protected:
    // The start, 1497481200000 ms, is 23:00 UTC on 14 June; only with Shanghai's eight hours added
    // does it read 07:00 on the 15th.
    void SetUp() override { phone::TimeZone::setDefaultTimeZone(phone::TimeZone("Asia/Shanghai")); }

    // A 5 km outdoor run on 2017-06-15 from 07:00:00 to 07:30:00 (Shanghai).
    static ZRRunningResult run() {
        ZRRunningResult r;
        r.resultId = "R1";
        // Start and end are in milliseconds, totalTime in seconds: the difference of 1800000
        // matches 1800. Keep them in step when changing one.
        r.startTime = 1497481200000;
        r.endTime = 1497483000000;
        r.totalTime = 1800;
        r.avgSpeed = 2.78;
        r.maxSpeed = 4.1;
        r.kcal = 320.5;
        r.distance = 5;
        r.maxAltitude = 30;
        r.minAltitude = 12;
        return r;
    }

    static phone::Json track(const phone::Json& params) {
        auto text = params.find("track_data");
        // A missing track gives null instead of an error, so a test can check for an object before
        // reading it.
        if (text == params.end()) return nullptr;
        // The field is a string holding JSON, not a nested object, so it takes a second parse.
        return *JSONAdapter::jsonValue(text->get<std::string>());
    }
};

TEST_F(RunningResultUpload, FieldsInTheServersOrderWithoutTrackWhenThereAreNoSamples) {
    auto params = *run().uploadParams();
    std::vector<std::string> keys;
    // Keys are collected by walking the object, so the comparison covers their order as well as
    // their presence. With no sample lists, "track_data" is left out altogether.
    for (const auto& [k, v] : params.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"card_id", "start_time", "end_time", "total_time", "speed", "fast_speed",
                                              "kcal", "step_number", "altitude_max", "altitude_min", "run_style",
                                              "run_target_value", "total_distance", "run_pace", "is_cheat", "run_type",
                                              "city_name"}));
    EXPECT_EQ(params["card_id"], "2");
    EXPECT_EQ(params["start_time"], "2017-06-15 07:00:00");
    EXPECT_EQ(params["end_time"], "2017-06-15 07:30:00");
    // Seconds become whole milliseconds: 1800 * 1000.
    EXPECT_EQ(params["total_time"], 1800000);
    EXPECT_TRUE(params["total_time"].is_number_integer());
    EXPECT_DOUBLE_EQ(params["speed"].get<double>(), 2.78);
    EXPECT_DOUBLE_EQ(params["kcal"].get<double>(), 320.5);
    EXPECT_EQ(params["step_number"], 0);
    EXPECT_EQ(params["run_target_value"], 0);
    // No pace was stored, so it is worked out: 1800 s over 5 km is 360 s a kilometre, or 6
    // minutes.
    EXPECT_EQ(params["run_pace"], "06'00\"");
    EXPECT_EQ(params["is_cheat"], 0);
    EXPECT_EQ(params["run_type"], 0);
    EXPECT_EQ(params["city_name"], "");
    EXPECT_EQ(run().uploadURL(), "card/result/run");
}

TEST_F(RunningResultUpload, ValuesThatNeedConverting) {
    // Each case changes one thing in the plain run and names the field it affects. 1.0001 s is
    // 1000.1 ms and rounds up to 1001. A stored pace of 05'30" replaces the computed 06'00", and a
    // distance of zero gives a zero pace instead of a division by zero.
    struct Case {
        const char* what;
        std::function<void(ZRRunningResult&)> change;
        const char* key;
        phone::Json expected;
    } cases[] = {
        {"total time rounds up", [](ZRRunningResult& r) { r.totalTime = 1.0001; }, "total_time", 1001},
        {"no time", [](ZRRunningResult& r) { r.totalTime = 0; }, "total_time", 0},
        {"NaN speed", [](ZRRunningResult& r) { r.avgSpeed = NAN; }, "speed", 0},
        {"NaN altitude", [](ZRRunningResult& r) { r.minAltitude = NAN; }, "altitude_min", 0},
        {"stored pace wins", [](ZRRunningResult& r) { r.setRunPace("05'30\""); }, "run_pace", "05'30\""},
        {"no distance, no pace", [](ZRRunningResult& r) { r.distance = 0; }, "run_pace", "00'00\""},
        {"numeric target", [](ZRRunningResult& r) { r.targetValue = "5"; }, "run_target_value", 5},
        {"text target", [](ZRRunningResult& r) { r.targetValue = "abc"; }, "run_target_value", 0},
        {"cheat", [](ZRRunningResult& r) { r.isCheat = true; }, "is_cheat", 1},
        {"indoor", [](ZRRunningResult& r) { r.type = ZRRunningResult::kIndoor; }, "run_type", 1},
        {"style", [](ZRRunningResult& r) { r.style = 3; }, "run_style", 3},
        {"city", [](ZRRunningResult& r) { r.cityName = "上海"; }, "city_name", "上海"},
    };
    for (const auto& c : cases) {
        // A fresh run for every case, so that changes don't add up.
        auto r = run();
        c.change(r);
        auto params = *r.uploadParams();
        EXPECT_EQ(params[c.key], c.expected) << c.what;
        // Comparing numbers by value need not tell 0 from 0.0, so the type is checked separately;
        // NaN must arrive as the integer 0.
        EXPECT_EQ(params[c.key].type(), c.expected.type()) << c.what;
    }
}

TEST_F(RunningResultUpload, TrackDataHoldsEachNonEmptyListWithItsKeys) {
    auto r = run();
    auto point = std::make_shared<ZRRunningGPSInfo>();
    point->resultId = "R1";
    point->latitude = 31.2;
    point->longitude = 121.5;
    point->altitude = 12;
    point->toStartCostTime = 5;
    point->toStartDistance = 14;
    // JSON has no NaN, so this speed and the split's below must be replaced before the text is
    // written.
    point->currentSpeed = NAN;
    point->currentCostEnergy = 0.9;
    point->isGPSEnable = true;
    auto split = std::make_shared<ZRRunningPerKMInfo>();
    split->kmNumber = 1000;
    split->costTime = 360;
    split->speedPerKM = NAN;
    split->startTime = r.startTime;
    split->endTime = r.startTime + 360000;
    // The same point twice is enough, as the test looks only at the list's size and its first
    // entry.
    r.gpsRecords = {point, point};
    r.perKMRecords = {split};

    auto t = track(*r.uploadParams());
    ASSERT_TRUE(t.is_object());
    // A list without entries leaves its key out; it isn't sent as an empty array.
    EXPECT_FALSE(t.contains("indoor_data"));
    ASSERT_EQ(t["gps_data"].size(), 2u);
    std::vector<std::string> keys;
    for (const auto& [k, v] : t["gps_data"][0].items()) keys.push_back(k);
    // The names are fixed by the server and differ from the members', as in "toStarDistance" for
    // toStartDistance. The point's resultId is not sent.
    EXPECT_EQ(keys, (std::vector<std::string>{"isGPSGood", "longitude", "latitude", "altitude", "toStartCosttime",
                                              "toStarDistance", "currentSpeed", "currentTotalEnergy"}));
    EXPECT_EQ(t["gps_data"][0]["isGPSGood"], true);
    EXPECT_EQ(t["gps_data"][0]["toStarDistance"], 14.0);
    EXPECT_EQ(t["gps_data"][0]["currentSpeed"], 0);  // NaN
    // The whole object is compared, so an added, missing or renamed field fails here.
    EXPECT_EQ(t["per_kilometer_pace_data"][0],
              (phone::Json{{"numKm", 1000}, {"longitude", 0.0}, {"latitude", 0.0}, {"altitude", 0.0}, {"costTime", 360.0},
                           {"everSpeedKm", 0}, {"startTime", r.startTime}, {"endTime", r.startTime + 360000}}));
    EXPECT_EQ(*split->uploadJSON(), JSONAdapter::jsonString(*split->uploadParams()));
}

TEST_F(RunningResultUpload, IndoorRunCarriesOnlyIndoorData) {
    auto r = run();
    r.type = ZRRunningResult::kIndoor;
    auto sample = std::make_shared<ZRRunningInDoorInfo>();
    sample->resultId = "R1";
    sample->speed = 2.5;
    sample->currentDistance = 150;
    sample->currentSteps = 210;
    sample->timestamp = 1497481260000;
    r.indoorRecords = {sample};
    auto t = track(*r.uploadParams());
    ASSERT_TRUE(t.is_object());
    // Only the indoor list has entries, so the track has a single key.
    EXPECT_EQ(t.size(), 1u);
    // Unlike a GPS point, an indoor sample does send its resultId.
    EXPECT_EQ(t["indoor_data"][0], (phone::Json{{"resultId", "R1"},
                                                {"speed", 2.5},
                                                {"currentDistance", 150.0},
                                                {"currentSteps", 210},
                                                {"timestamp", 1497481260000}}));
}

TEST_F(RunningResultUpload, ServerRunMapsThroughTheKeyTableAndLeavesTimesToTheCaller) {
    // The last two keys carry the members' own names, to show that such values are not picked up.
    phone::Json reply = {{"card_result_id", "88"}, {"total_distance", 3.2}, {"speed", 2.9},  {"fast_speed", 4.4},
                         {"total_time", 1100},     {"kcal", 210},           {"run_pace", "05'43\""},
                         {"is_cheat", 1},          {"run_type", 1},         {"city_name", "杭州"},
                         {"startTime", 5},         {"endTime", 6}};
    auto r = phone::JsonMapper::fromJson<ZRRunningResult>(reply);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->serverResultId, "88");
    EXPECT_DOUBLE_EQ(r->distance, 3.2);
    EXPECT_DOUBLE_EQ(r->avgSpeed, 2.9);
    EXPECT_DOUBLE_EQ(r->maxSpeed, 4.4);
    // The number is copied as it stands, with no scaling, whereas the upload multiplies the
    // seconds by 1000.
    EXPECT_DOUBLE_EQ(r->totalTime, 1100);
    EXPECT_EQ(r->runPace(), "05'43\"");
    EXPECT_TRUE(r->isCheat);
    EXPECT_EQ(r->type, 1);
    EXPECT_EQ(r->cityName, "杭州");
    // The reply held 5 and 6 for these, yet both stay 0: whoever maps a server run has to set its
    // start and end.
    EXPECT_EQ(r->startTime, 0);
    EXPECT_EQ(r->endTime, 0);

    // The same key names work in reverse, and an object holding only some of them still gives a
    // point.
    auto point = phone::JsonMapper::fromJson<ZRRunningGPSInfo>(
        {{"isGPSGood", false}, {"toStartCosttime", 12}, {"toStarDistance", 40}, {"currentTotalEnergy", 1.5}});
    ASSERT_TRUE(point);
    EXPECT_FALSE(point->isGPSEnable);
    EXPECT_EQ(point->toStartCostTime, 12);
    EXPECT_EQ(point->toStartDistance, 40);
    EXPECT_EQ(point->currentCostEnergy, 1.5);
    auto split = phone::JsonMapper::fromJson<ZRRunningPerKMInfo>({{"numKm", 2000}, {"everSpeedKm", 3.1}});
    ASSERT_TRUE(split);
    EXPECT_EQ(split->kmNumber, 2000);
    EXPECT_EQ(split->speedPerKM, 3.1);
}

}  // namespace
