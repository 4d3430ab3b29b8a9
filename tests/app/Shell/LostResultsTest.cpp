// Results a damaged file lost beside their calendar cards, through the app's real start: the
// history gives each card whose check-in the server holds its result again, as it made it the
// first time, and the user is told what cannot come back, no more and no less.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Foundation/ZRIntroductionView.h"
#include "app/Foundation/ZRUploadStatus.h"
#include "app/Records/ZRCardResult.h"
#include "app/Records/ZRWeightResult.h"
#include "app/Services/ZRCardService.h"
#include "app/Shell/ZRCalendarDemoData.h"
#include "phone/foundation/UserDefaults.h"
#include "tests/app/Foundation/ToastTestSupport.h"
#include "tests/app/Shell/AppStartFixture.h"
#include "tests/phone/store/StoreDamageTestSupport.h"
#include "tests/support/CardPaths.h"

namespace {

// A table's rows of a closed file by their key, each as the values of every column but the row
// id (a row the salvage or the history made again has a new one) and those left out.
std::map<std::string, storedamage::Row> rowsByKey(const std::string& file, const std::string& table,
                                                  const std::set<std::string>& leftOut = {}) {
    std::string columns;
    for (const auto& row : phone::SQLiteDatabase(file).query("SELECT name FROM pragma_table_info(?) WHERE name != '_id'", {table}))
        if (!leftOut.count(row["name"].get<std::string>()))
            columns += (columns.empty() ? "\"" : ", \"") + row["name"].get<std::string>() + "\"";
    std::map<std::string, storedamage::Row> out;
    for (auto& row : storedamage::rowsOf(file, "\"" + table + "\"", "\"resultId\", " + columns)) {
        std::string key = row.front().substr(row.front().find(':') + 1);
        row.erase(row.begin());
        out.emplace(std::move(key), std::move(row));
    }
    return out;
}

// The keys of the rows of `table` that lie on its leaf `page`.
std::set<std::string> keysOnLeaf(const std::string& file, const std::string& table, long page) {
    std::map<int64_t, std::string> keys;
    for (const auto& row : phone::SQLiteDatabase(file).query("SELECT _id, resultId FROM \"" + table + "\""))
        keys[row["_id"].get<int64_t>()] = row["resultId"].get<std::string>();
    std::set<std::string> out;
    for (const auto& [rowid, place] : storedamage::cellPlaces(file, table))
        if (place.page == page) out.insert(keys.at(rowid));
    return out;
}

}  // namespace

class LostResultsTest : public AppDelegateTest {
protected:
    void SetUp() override {
        AppDelegateTest::SetUp();
        folder = root + "/Documents/u2001";
        file = folder + "/database.store";
        auto& helper = ZRDateHelper::sharedHelper();
        zestrel::testing::seedCardHistory(api, "u2001", helper.dayStringWithDate(phone::Date::now().addingTimeInterval(-86400)), 45);
        // Two runs on the server, one with its track.
        for (int back : {3, 9}) {
            const std::string day = helper.dayStringWithDate(phone::Date::now().addingTimeInterval(-back * 86400.0));
            phone::Json run = {{"total_distance", 5.0 + back / 10.0}, {"start_time", day + " 07:00:00"}, {"end_time", day + " 07:31:00"},
                               {"total_time", 1860000},          {"kcal", 300 + back},                {"speed", 9.7}};
            if (back == 3)
                run["track_data"] = phone::Json{{"gps_data", {{{"latitude", 30.25}, {"longitude", 120.16}}, {{"latitude", 30.26}, {"longitude", 120.17}}}}}.dump();
            api.db().exec("INSERT INTO card_results(user, path, card_id, result, start_date, run) VALUES ('u2001', 'card/result/run', '2', ?, ?, ?)",
                          {run["total_distance"].dump(), day + " 07:00:00", run.dump()});
        }
        phone::UserDefaults::standard().setString(ZRIntroductionView::kVersionKey, ZRIntroductionView::kVersion);
    }

    // u2001's folder after a first start with the server's history and one check-in the phone
    // never sent, the app stopped.
    void firstStart(std::string& unsentId) {
        std::filesystem::remove_all(folder);
        storeDemoUser();
        relaunch();
        advance(1.5);
        ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return historyMerged() && cards() > 150; }, 60)) << cards();
        advance(2);
        ASSERT_TRUE(requestsAnswered());
        auto unsent = ZRCalendarDemoData::addCheckIn("100", 0, 9, 1, ZRUploadStatus::kNone);
        ASSERT_TRUE(unsent);
        unsentId = unsent->resultId;
        stopApp();
    }

    // A start with the server, up to the home with every history window merged.
    void startWithTheServer() {
        relaunch();
        advance(1.5);
        ASSERT_TRUE(ZRDataService::sharedService().user()) << "still signed in";
        ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return historyMerged(); }, 60));
        advance(2);
        ASSERT_TRUE(requestsAnswered());
    }

    std::string folder, file;
};

// One leaf of each table of results set to 0xFF (the weigh-ins' and the runs' only leaf), beside
// the intact calendar cards that hold the server's ids: after three starts with the server every
// result the server holds is back as it was, under its card, without a card or a track sample
// twice, and the one check-in only the phone had is the one the user is told of.
TEST_F(LostResultsTest, AResultLostBesideItsCardComesBackWithTheHistory) {
    std::string unsentId;
    firstStart(unsentId);
    const std::vector<std::string> tables{"ZRCardResult", "ZRWeightResult", "ZRWalkResult", "ZRRunningResult"};
    // Today's walk is the phone's own (the server has none of today's yet): made again, it counts
    // the pedometer's steps from the moment it was made.
    auto rowsOf = [&](const std::string& t) { return rowsByKey(file, t, t == "ZRWalkResult" ? std::set<std::string>{"beginDate"} : std::set<std::string>{}); };
    std::map<std::string, std::map<std::string, storedamage::Row>> before;
    for (const auto& t : tables) before[t] = rowsOf(t);
    const auto calendar = rowsByKey(file, "ZRCalendarCard");
    const size_t samples = storedamage::rowsOf(file, "ZRRunningGPSInfo").size();
    ASSERT_EQ(samples, 2u);

    std::map<std::string, std::set<std::string>> gone;  // the rows of the leaves damaged
    for (const auto& t : tables) {
        const auto [leaves, size] = storedamage::leavesOf(file, t);
        ASSERT_FALSE(leaves.empty()) << t;
        // Of the card results, a leaf in the middle and the one that holds the phone's own check-in.
        std::set<long> pages{leaves.back()};
        if (t == "ZRCardResult") pages.insert(leaves[leaves.size() / 2]);
        for (long page : pages) {
            const auto keys = keysOnLeaf(file, t, page);
            gone[t].insert(keys.begin(), keys.end());
            storedamage::overwritePage(file, page, size, std::string(static_cast<size_t>(size), '\xFF'));
        }
    }
    ASSERT_TRUE(gone["ZRCardResult"].count(unsentId));
    ASSERT_GE(gone["ZRCardResult"].size(), 10u);
    ASSERT_EQ(gone["ZRWeightResult"].size(), before["ZRWeightResult"].size()) << "the weigh-ins' only leaf";
    ASSERT_GE(gone["ZRWalkResult"].size(), 10u);
    ASSERT_EQ(gone["ZRRunningResult"].size(), 2u);

    zestrel::testing::forgetToastText();
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start + 1));
        startWithTheServer();
        if (start == 0) {
            EXPECT_TRUE(std::filesystem::exists(file + ".corrupt")) << "the damage was met";
            char told[160];
            std::snprintf(told, sizeof told, ZRCardService::kDamageLostText, size_t(1));
            EXPECT_EQ(zestrel::testing::lastToastText(), told) << "the phone's own check-in, and nothing the server holds";
        }
    }
    stopApp();

    for (const auto& t : tables) {
        SCOPED_TRACE(t);
        const auto after = rowsOf(t);
        size_t back = 0;
        for (const auto& [key, row] : before[t]) {
            if (key == unsentId) continue;
            auto it = after.find(key);
            if (it == after.end()) {
                ADD_FAILURE() << "without its result: " << key << (gone[t].count(key) ? " (lost)" : " (kept)");
                continue;
            }
            EXPECT_EQ(it->second, row) << key << " as the history made it";
            back += gone[t].count(key);
        }
        EXPECT_EQ(back, gone[t].size() - (t == "ZRCardResult")) << "every result the server holds is back";
    }
    EXPECT_EQ(rowsByKey(file, "ZRCalendarCard").size(), calendar.size()) << "no check-in added beside its card";
    EXPECT_EQ(storedamage::rowsOf(file, "ZRRunningGPSInfo").size(), samples) << "the run's track is kept once";
    errors.clear();  // the damage is logged, as it should be
}

// Check-ins only the phone had, one row of each under a key a flipped bit damaged (the result's
// of a card's check-in, the calendar card's of another, a weigh-in's): the salvage keeps the row
// under the damaged key, so that a result without its card and a card without its result stand
// where one check-in was. Each is one check-in lost, told once.
TEST_F(LostResultsTest, ACheckInWhoseRowCameOverUnderADamagedKeyIsOneLoss) {
    std::string unsentId;
    firstStart(unsentId);
    auto& data = ZRDataService::sharedService();
    relaunch();
    advance(1.5);
    ASSERT_TRUE(requestsAnswered());
    auto other = ZRCalendarDemoData::addCheckIn("101", 0, 10, 20, ZRUploadStatus::kNone);
    auto weighIn = ZRCalendarDemoData::addWeight(0, 7, 70.5);
    ASSERT_TRUE(other && weighIn);
    stopApp();

    // One bit of the last digit of the row's key (ids end in digits: it stays a digit).
    auto damageKey = [&](const std::string& table, const std::string& key) {
        phone::SQLiteDatabase raw(file);
        const auto rowid = raw.query("SELECT _id FROM \"" + table + "\" WHERE resultId = ?", {key})[0]["_id"].get<int64_t>();
        const auto column = raw.query("SELECT cid FROM pragma_table_info(?) WHERE name = 'resultId'", {table})[0]["cid"].get<int64_t>();
        const auto place = storedamage::cellPlaces(file, table).at(rowid);
        const long last = place.values.at(static_cast<size_t>(column)).second - 1;
        storedamage::setByte(file, last, static_cast<char>(storedamage::readBytes(file, last, 1)[0] ^ 1));
    };
    damageKey("ZRCardResult", unsentId);
    damageKey("ZRCalendarCard", other->resultId);
    damageKey("ZRWeightResult", weighIn->resultId);

    zestrel::testing::forgetToastText();
    relaunch();
    advance(1.5);
    ASSERT_TRUE(requestsAnswered());
    ASSERT_TRUE(data.user()) << "still signed in";
    ASSERT_TRUE(std::filesystem::exists(file + ".corrupt")) << "the damage was met";
    auto& db = *data.database();
    EXPECT_FALSE(db.objectForPrimaryKey<ZRCardResult>(unsentId)) << "the result came over under another key";
    EXPECT_FALSE(db.objectForPrimaryKey<ZRCalendarCard>(other->resultId)) << "the card came over under another key";
    char told[160];
    std::snprintf(told, sizeof told, ZRCardService::kDamageLostText, size_t(3));
    EXPECT_EQ(zestrel::testing::lastToastText(), told);
    stopApp();
    errors.clear();  // the damage is logged, as it should be
}
