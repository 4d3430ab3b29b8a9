// The file every user has when a new version is installed: one of the previous schema version,
// which the first start migrates, through the app's real start. Damage the migration meets is
// damage: the file is set aside, salvaged as a file of its own version, migrated as the start
// migrates it, and the user stays signed in at the home screen. A file of a newer version is
// kept as it is, and the user is told why nobody is signed in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include <sqlite3.h>

#include "app/Foundation/ZRIntroductionView.h"
#include "app/Foundation/ZRUploadStatus.h"
#include "app/Records/ZRCardResult.h"
#include "app/Records/ZRWalkResult.h"
#include "app/Records/ZRWeightResult.h"
#include "app/Services/ZRCardService.h"
#include "app/Shell/ZRCalendarDemoData.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/account/ZRPhoneLoginViewController.h"
#include "app/account/ZRThirdLoginViewController.h"
#include "app/account/ZRTopTipsView.h"
#include "phone/foundation/UserDefaults.h"
#include "tests/app/Foundation/ToastTestSupport.h"
#include "tests/app/Shell/AppStartFixture.h"
#include "tests/phone/store/StoreDamageTestSupport.h"
#include "tests/support/CardPaths.h"

namespace {

constexpr uint64_t kNow = ZRDataService::kSchemaVersion, kPrevious = kNow - 1;

std::string storeFixture(uint64_t version) {
    return std::string(ZESTREL_SOURCE_DIR) + "/tests/app/Shell/stores/database-v" + std::to_string(version) + ".sql";
}

void exec(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    const std::string message = err ? err : "";
    sqlite3_free(err);
    ASSERT_EQ(rc, SQLITE_OK) << message << " in " << sql.substr(0, 200);
}

std::vector<std::string> column(sqlite3* db, const std::string& sql) {
    std::vector<std::string> out;
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sql;
    while (s && sqlite3_step(s) == SQLITE_ROW) out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return out;
}

// The file a version's fixture declares, without rows.
void fromFixture(const std::string& file, uint64_t version) {
    std::ifstream in(storeFixture(version));
    ASSERT_TRUE(in) << "no file of version " << version << ": write " << storeFixture(version)
                    << " from the tables and indexes (sqlite_master) of a store of that version, and keep the older ones as they are";
    const std::string sql((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    exec(db, sql);
    sqlite3_close(db);
}

// What a file declares: its tables and indexes, one line each.
std::vector<std::string> declarations(const std::string& file) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    auto out = column(db, "SELECT type || ' ' || name || ': ' || sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY 1");
    sqlite3_close(db);
    return out;
}

// A closed store of today's version made into one of `version`, as that version's app wrote it:
// its fixture's tables, each row copied with its own row id by the columns the version had.
void rewriteAsVersion(const std::string& file, uint64_t version) {
    const std::string old = file + ".old";
    fromFixture(old, version);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(old.c_str(), &db), SQLITE_OK);
    std::string quoted;
    for (char c : file) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    exec(db, "ATTACH DATABASE '" + quoted + "' AS now");
    for (const auto& table : column(db, "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name != '_phone_meta'")) {
        std::string list;
        for (const auto& c : column(db, "SELECT name FROM pragma_table_info('" + table + "')")) list += (list.empty() ? "\"" : ", \"") + c + "\"";
        exec(db, "INSERT INTO main.\"" + table + "\" (" + list + ") SELECT " + list + " FROM now.\"" + table + "\"");
    }
    exec(db, "DETACH DATABASE now");
    sqlite3_close(db);
    std::filesystem::rename(old, file);
    for (const char* side : {"-wal", "-shm"}) std::filesystem::remove(file + side);
}

// Row id -> the record's primary key, for a table of a closed file.
std::map<int64_t, std::string> keysOf(const std::string& file, const std::string& table) {
    std::map<int64_t, std::string> out;
    phone::SQLiteDatabase raw(file);
    for (const auto& row : raw.query("SELECT _id, resultId FROM \"" + table + "\""))
        out[row["_id"].get<int64_t>()] = row["resultId"].get<std::string>();
    return out;
}

// Gives the closed file a free list (the pages of a dropped table), then has the first entry of
// its first trunk page name `page`, a page a tree holds: a write would be handed that page again.
void freeListNames(const std::string& file, long page) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    exec(db, "CREATE TABLE \"dropped\" (\"x\")");
    exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) INSERT INTO \"dropped\" SELECT randomblob(3000) FROM n");
    exec(db, "DROP TABLE \"dropped\"");
    ASSERT_EQ(column(db, "PRAGMA quick_check"), std::vector<std::string>{"ok"});
    sqlite3_close(db);
    for (const char* side : {"-wal", "-shm"}) std::filesystem::remove(file + side);
    const auto be32 = [](const std::string& b) {
        return long(uint8_t(b[0])) << 24 | long(uint8_t(b[1])) << 16 | long(uint8_t(b[2])) << 8 | long(uint8_t(b[3]));
    };
    const long size = storedamage::leavesOf(file, "ZRCalendarCard").second;
    const long trunk = be32(storedamage::readBytes(file, 32, 4));
    ASSERT_GT(trunk, 1);
    ASSERT_GT(be32(storedamage::readBytes(file, (trunk - 1) * size + 4, 4)), 0) << "the trunk lists free pages";
    storedamage::writeBytes(file, (trunk - 1) * size + 8,
                            std::string{char(page >> 24), char(page >> 16 & 0xff), char(page >> 8 & 0xff), char(page & 0xff)});
}

}  // namespace

class UpgradeTest : public AppDelegateTest {
protected:
    phone::ViewController* top() const {
        auto* nav = dynamic_cast<ZRNavigationController*>(delegate->window()->rootViewController().get());
        return nav ? nav->topViewController() : nullptr;
    }
    // u2001's folder after a first start with the server's history and two check-ins only the
    // phone has (one never sent, one whose request was out when the app ended, its answer
    // unknown as the app keeps it), the app stopped.
    // With `moreDays`, so many days of history before those: the calendar's tree and the results'
    // then have pages above their leaves. With `deviceOnlyWeights`, so many weigh-ins only the
    // phone has besides.
    void firstStart(std::string& unsentId, std::string& sendingId, int moreDays = 0, int deviceOnlyWeights = 0) {
        std::filesystem::remove_all(folder);
        if (moreDays) {
            auto& helper = ZRDateHelper::sharedHelper();
            zestrel::testing::seedCardHistory(api, "u2001", helper.dayStringWithDate(phone::Date::now().addingTimeInterval(-46 * 86400)), moreDays);
        }
        storeDemoUser(50 + moreDays);
        relaunch();
        advance(1.5);
        ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return historyMerged() && cards() > 150; }, 60)) << cards();
        advance(2);
        ASSERT_TRUE(requestsAnswered());
        auto unsent = ZRCalendarDemoData::addCheckIn("100", 0, 9, 1, ZRUploadStatus::kNone);
        auto sending = ZRCalendarDemoData::addCheckIn("101", 0, 10, 20, ZRUploadStatus::kUploading);
        ASSERT_TRUE(unsent && sending);
        // As the upload sets it when its request goes out: a version that keeps the flag wrote it
        // so, an older one loses it with the column (and its migration step tells it again).
        ASSERT_TRUE(ZRDataService::sharedService().updateObject(sending, [&] { sending->uploadAnswerUnknown = true; }));
        unsentId = unsent->resultId;
        sendingId = sending->resultId;
        for (int day = 0; day < deviceOnlyWeights; ++day) ASSERT_TRUE(ZRCalendarDemoData::addWeight(-day, 7, 70.5 + day));
        stopApp();
        ASSERT_FALSE(std::filesystem::exists(file + "-wal") && std::filesystem::file_size(file + "-wal") > 0);
    }

    void SetUp() override {
        AppDelegateTest::SetUp();
        folder = root + "/Documents/u2001";
        file = folder + "/database.store";
        auto& helper = ZRDateHelper::sharedHelper();
        zestrel::testing::seedCardHistory(api, "u2001", helper.dayStringWithDate(phone::Date::now().addingTimeInterval(-86400)), 45);
        phone::UserDefaults::standard().setString(ZRIntroductionView::kVersionKey, ZRIntroductionView::kVersion);
    }

    // The folder as it stands, kept for each case to start from.
    void keepPristine() {
        std::filesystem::remove_all(pristine());
        std::filesystem::copy(folder, pristine(), std::filesystem::copy_options::recursive);
    }
    void fromPristine() {
        std::filesystem::remove_all(folder);
        std::filesystem::copy(pristine(), folder, std::filesystem::copy_options::recursive);
    }
    std::string pristine() const { return root + "/pristine"; }
    // The store's files in the folder: the file, its log, its index and whatever a rebuild names
    // after it.
    std::set<std::string> storeFiles() const {
        std::set<std::string> out;
        const std::string name = std::filesystem::path(file).filename().string();
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string n = entry.path().filename().string();
            if (n.rfind(name, 0) == 0) out.insert(n);
        }
        return out;
    }
    ZRAlertView* alert() const {
        for (const auto& v : delegate->window()->subviews())
            if (auto* a = dynamic_cast<ZRAlertView*>(v.get())) return a;
        return nullptr;
    }
    static std::string bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The offset in the closed file of the one `needle` past the first `after`.
    long offsetOf(const std::string& needle, const std::string& after = "") const {
        const std::string b = bytes(file);
        const size_t from = after.empty() ? 0 : b.find(after);
        const size_t at = from == std::string::npos ? from : b.find(needle, from);
        EXPECT_NE(at, std::string::npos) << needle << " after " << after;
        EXPECT_EQ(b.find(needle, at + 1) == std::string::npos || !after.empty(), true) << needle << " is in the file once";
        return at == std::string::npos ? -1 : long(at);
    }
    void flipBits(long offset, uint8_t mask) const {
        ASSERT_GE(offset, 0);
        storedamage::writeBytes(file, offset, std::string(1, char(uint8_t(storedamage::readBytes(file, offset, 1)[0]) ^ mask)));
    }
    // The offset of the version row's value in the closed file (one byte while it is below 128).
    long versionRowAt() const {
        for (const auto& [rowid, place] : storedamage::cellPlaces(file, "_phone_meta"))
            if (storedamage::readBytes(file, place.values.at(0).first, 13) == "schemaVersion") return place.values.at(1).first;
        ADD_FAILURE() << "no version row";
        return -1;
    }
    // resultId -> upload mark of every check-in's result of the closed file.
    std::map<std::string, int64_t> uploadMarks() const {
        std::map<std::string, int64_t> out;
        phone::SQLiteDatabase raw(file);
        for (const auto& row : raw.query("SELECT resultId, uploadStatus FROM ZRCardResult"))
            out[row["resultId"].get<std::string>()] = row["uploadStatus"].get<int64_t>();
        return out;
    }
    // The check-ins the start sent to the server.
    size_t checkInsSent() const {
        size_t n = 0;
        for (const char* path : {"card/add", "card/result/common", "defiontioncard/result"})
            n += api.requestsTo(zestrel::testing::ApiDouble::api(path)).size();
        return n;
    }
    // A start of the damaged folder ends signed in at the home screen at today's version, with
    // every row of `calendar` and `results` (all on pages the damage left alone), the user told
    // of no loss, and the store taking writes.
    void expectSignedInWithEveryRow(const std::map<int64_t, std::string>& calendar, const std::map<int64_t, std::string>& results) {
        auto& data = ZRDataService::sharedService();
        ASSERT_TRUE(data.user()) << "still signed in";
        ASSERT_TRUE(dynamic_cast<ZRCalendarViewController*>(top())) << "at the home screen, not the login";
        EXPECT_EQ(data.database()->schemaVersion(), kNow);
        auto& db = *data.database();
        size_t missing = 0;
        for (const auto& [rowid, id] : calendar) missing += !db.objectForPrimaryKey<ZRCalendarCard>(id);
        EXPECT_EQ(missing, 0u) << "of " << calendar.size() << " calendar rows";
        missing = 0;
        for (const auto& [rowid, id] : results) missing += !db.objectForPrimaryKey<ZRCardResult>(id);
        EXPECT_EQ(missing, 0u) << "of " << results.size() << " results";
        EXPECT_EQ(zestrel::testing::lastToastText().find("无法找回"), std::string::npos) << zestrel::testing::lastToastText();
        EXPECT_TRUE(ZRCalendarDemoData::addCheckIn("102", 0, 11, 15)) << "the store takes writes";
        ASSERT_TRUE(requestsAnswered());
    }

    std::string folder, file;
};

// The code's own knowledge of each version's tables (the version a property was added in)
// agrees with what that version wrote, and there is a file of each version a user may have.
TEST_F(UpgradeTest, EachVersionsTablesAreWhatThatVersionWrote) {
    ZRAppDelegate::installDataService();
    for (uint64_t version : {kPrevious, kNow}) {
        SCOPED_TRACE(version);
        const std::string written = root + "/written.store", made = root + "/made.store";
        fromFixture(written, version);
        phone::StoreConfiguration config;
        config.path = made;
        config.schemaVersion = version;
        config.types = ZRDataService::sharedService().recordTypes();
        phone::ObjectStore::open(config).reset();
        EXPECT_EQ(declarations(made), declarations(written));
        std::filesystem::remove(made);
    }
}

TEST_F(UpgradeTest, AFileOfThePreviousVersionDamagedIsSalvagedAsThatVersionMigratedAndTheUserStaysSignedIn) {
    auto& data = ZRDataService::sharedService();
    enum class Damage { None, ResultLeaf, CalendarLeaf, CalendarRecord, SchemaPage, FirstPage };
    const std::string kept = ZRCardService::kDamageKeptText;
    const struct {
        const char* name;
        Damage damage;
        std::string told;
    } cases[] = {
        {"no damage", Damage::None, ""},
        // The results of a page that did not read are named by their index: each one's card
        // stayed, with the server's id, and comes back with the history.
        {"a leaf of the results, which the migration step reads", Damage::ResultLeaf, kept},
        {"a leaf of the calendar, whose records are a column shorter than today's", Damage::CalendarLeaf, kept},
        {"one calendar record", Damage::CalendarRecord, kept},
        {"the schema's page, the header sound", Damage::SchemaPage, kept},
        {"the whole first page", Damage::FirstPage, kept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string unsentId, sendingId;
        firstStart(unsentId, sendingId);
        rewriteAsVersion(file, kPrevious);
        const auto calendar = keysOf(file, "ZRCalendarCard"), results = keysOf(file, "ZRCardResult");
        // The rows the damage takes: those on the damaged page (or the one damaged record).
        std::set<std::string> gone;
        auto damageLeaf = [&](const std::string& table, const std::map<int64_t, std::string>& keys) {
            const auto [leaves, size] = storedamage::leavesOf(file, table);
            ASSERT_GE(leaves.size(), 3u);
            const long page = leaves[leaves.size() / 2];
            for (const auto& [rowid, place] : storedamage::cellPlaces(file, table))
                if (place.page == page) gone.insert(keys.at(rowid));
            ASSERT_FALSE(gone.count(unsentId) || gone.count(sendingId)) << "the phone's own check-ins lie on the last leaf";
            storedamage::overwritePage(file, page, size, std::string(static_cast<size_t>(size), '\xFF'));
        };
        const long pageSize = storedamage::leavesOf(file, "ZRCalendarCard").second;
        switch (c.damage) {
            case Damage::None: break;
            case Damage::ResultLeaf: damageLeaf("ZRCardResult", results); break;
            case Damage::CalendarLeaf: damageLeaf("ZRCalendarCard", calendar); break;
            case Damage::CalendarRecord: {
                const auto records = storedamage::recordOffsets(file, "ZRCalendarCard");
                const auto middle = std::next(records.begin(), static_cast<long>(records.size() / 2));
                gone.insert(calendar.at(middle->first));
                storedamage::damageRecordHeader(file, middle->second);
                break;
            }
            case Damage::SchemaPage:
                storedamage::writeBytes(file, 100, std::string(static_cast<size_t>(pageSize - 100), '\xFF'));
                break;
            case Damage::FirstPage: storedamage::overwritePage(file, 1, pageSize, std::string(static_cast<size_t>(pageSize), '\xFF')); break;
        }

        zestrel::testing::forgetToastText();
        relaunch();
        advance(1.5);
        ASSERT_TRUE(data.user()) << "still signed in";
        ASSERT_TRUE(dynamic_cast<ZRCalendarViewController*>(top())) << "at the home screen, not the login";
        EXPECT_EQ(data.database()->schemaVersion(), kNow) << "migrated";
        EXPECT_EQ(std::filesystem::exists(file + ".corrupt"), c.damage != Damage::None);
        auto& db = *data.database();
        size_t missing = 0;
        for (const auto& [rowid, id] : calendar)
            if (!gone.count(id) && !db.objectForPrimaryKey<ZRCalendarCard>(id)) ++missing;
        EXPECT_EQ(missing, 0u) << "of " << calendar.size() << " calendar rows, every one on a page that reads is kept";
        missing = 0;
        for (const auto& [rowid, id] : results)
            if (!gone.count(id) && !db.objectForPrimaryKey<ZRCardResult>(id)) ++missing;
        EXPECT_EQ(missing, 0u) << "of " << results.size() << " results";
        // Migrated as the start migrates: the check-in whose request was out has an unknown answer
        // (kept in the file, or told by the step of the version that made the flag).
        auto sending = db.objectForPrimaryKey<ZRCalendarCard>(sendingId);
        auto unsent = db.objectForPrimaryKey<ZRCalendarCard>(unsentId);
        ASSERT_TRUE(sending && unsent);
        EXPECT_TRUE(sending->uploadAnswerUnknown);
        EXPECT_FALSE(unsent->uploadAnswerUnknown);
        ASSERT_TRUE(db.objectForPrimaryKey<ZRCardResult>(sendingId) && db.objectForPrimaryKey<ZRCardResult>(unsentId));
        EXPECT_EQ(zestrel::testing::lastToastText(), c.told);
        ASSERT_TRUE(requestsAnswered());
    }
    stopApp();
    errors.clear();  // the damage is logged, as it should be
}

// A newer version's file shows it in its tables: a column of a record this version has, and a
// record this version does not. Damaged or not, it is kept where that version finds it, byte for
// byte, with the files that version left beside it and no other (a log or a shared index this
// version's reading made stays with nobody to take it away), and the user told why nobody is
// signed in, in an alert that stays, at the start and at every sign-in after it.
TEST_F(UpgradeTest, AFileOfANewerVersionIsKeptAsItIsAndTheUserToldWhyAtEverySignIn) {
    auto& data = ZRDataService::sharedService();
    const struct {
        const char* name;
        bool damaged;
        // The folder as a start stopped inside the salvage of that file leaves it: set aside,
        // beside it the empty log and the log's index the salvage's reading made.
        bool stoppedInSalvage;
        // That version stopped with a commit in its log, not yet copied into the file.
        bool rowsInItsLog;
    } cases[] = {{"as that version wrote it", false, false, false},
                 {"damaged: the first page past its header 0xFF", true, false, false},
                 {"damaged so, a start stopped inside its salvage", true, true, false},
                 {"damaged so, that version stopped with rows in its log", true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string unsentId, sendingId;
        firstStart(unsentId, sendingId);
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
            exec(db, "ALTER TABLE \"ZRCalendarCard\" ADD COLUMN \"mood\" TEXT");
            exec(db, "UPDATE \"ZRCalendarCard\" SET \"mood\" = 'glad' WHERE \"resultId\" = '" + unsentId + "'");
            exec(db, "CREATE TABLE \"ZRFriendChallenge\" (\"_id\" INTEGER PRIMARY KEY, \"challengeId\" TEXT, \"days\" INTEGER)");
            exec(db, "INSERT INTO \"ZRFriendChallenge\" (\"challengeId\", \"days\") VALUES ('c1', 30)");
            exec(db, "UPDATE \"_phone_meta\" SET \"value\" = " + std::to_string(kNow + 1) + " WHERE \"key\" = 'schemaVersion'");
            sqlite3_close(db);
        }
        if (c.rowsInItsLog) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
            exec(db, "INSERT INTO \"ZRFriendChallenge\" (\"challengeId\", \"days\") VALUES ('c2', 7)");
            sqlite3_close(db);
            ASSERT_GT(std::filesystem::file_size(file + "-wal"), 0u);
        }
        if (c.damaged) {
            const long pageSize = storedamage::leavesOf(file, "ZRCalendarCard").second;
            ASSERT_EQ(storedamage::readBytes(file, 100, 1), std::string(1, '\x05')) << "the schema spans pages: its top is the first page";
            storedamage::writeBytes(file, 100, std::string(static_cast<size_t>(pageSize - 100), '\xFF'));
        }
        // That version closed it (the reading above leaves an empty log and its index).
        if (!c.rowsInItsLog)
            for (const char* side : {"-wal", "-shm"}) std::filesystem::remove(file + side);
        const std::string before = bytes(file), log = c.rowsInItsLog ? bytes(file + "-wal") : std::string();
        const auto left = storeFiles();
        if (!c.rowsInItsLog) {
            ASSERT_EQ(left, std::set<std::string>{"database.store"});
        }
        if (c.stoppedInSalvage) {
            std::filesystem::rename(file, file + ".corrupt");
            std::ofstream(file + ".corrupt-wal", std::ios::binary);
            std::ofstream(file + ".corrupt-shm", std::ios::binary) << std::string(32768, '\0');
        }

        relaunch();
        advance(1.5);
        EXPECT_FALSE(data.user());
        EXPECT_FALSE(data.isDatabaseOpen());
        EXPECT_TRUE(dynamic_cast<ZRThirdLoginViewController*>(top())) << "the login screen";
        advance(10);
        ASSERT_TRUE(alert()) << "the reason stays on the screen";
        EXPECT_TRUE(bytes(file) == before) << "the newer file untouched, in its place";
        EXPECT_EQ(storeFiles(), left) << "nothing of this version's left beside it";
        EXPECT_EQ(alert()->messageLabel()->text(), ZRDataService::kNewerVersionText);
        alert()->confirm();
        advance(ZRAlertView::kAnimationSeconds + 0.1);
        ASSERT_FALSE(alert());
        // Nobody is signed in under this login screen either.
        expectTheRunShortcutStartsNoRun();
        EXPECT_TRUE(dynamic_cast<ZRThirdLoginViewController*>(top())) << "the login screen stays";

        // A sign-in of the same user meets the same file, and the same reason.
        api.on(zestrel::testing::ApiDouble::userAPI("login.shtml"), [](const zestrel::testing::ApiRequest&) {
            auto reply = zestrel::testing::ApiReply::ok(nullptr);
            reply.body["token"] = "tok";
            reply.body["userinfo"] = {{"accountId", "u2001"}, {"nickName", "跑者"}, {"iscompleteinfo", true}};
            return reply;
        });
        auto phoneLogin = std::make_shared<ZRPhoneLoginViewController>();
        top()->navigationController()->pushViewController(phoneLogin, false);
        advance(0);
        phoneLogin->loginByPhoneNumber("13800000000", "secret1");
        ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return alert() != nullptr; }, 20));
        EXPECT_EQ(alert()->messageLabel()->text(), ZRDataService::kNewerVersionText);
        EXPECT_FALSE(data.user());
        for (const auto& v : delegate->window()->subviews())
            EXPECT_FALSE(dynamic_cast<ZRTopTipsView*>(v.get())) << "no \"try again\" beside it";
        ASSERT_TRUE(requestsAnswered());
        stopApp();
        EXPECT_TRUE(bytes(file) == before) << "the newer file untouched, in its place";
        EXPECT_EQ(storeFiles(), left) << "nothing of this version's left beside it";
        if (c.rowsInItsLog) {
            EXPECT_TRUE(bytes(file + "-wal") == log) << "its log as that version left it";
        }
    }
    errors.clear();  // the refusal is logged
}

// One flipped bit in the version row: six of the eight flips of 10 read as a newer version (11,
// 14, 26, 42, 74, and -118), two as older ones, and two flips read 3, whose migration step would
// mark every walking check-in reached. The file's tables are this version's, letter for letter:
// the row is damaged, the file read as this version's, every row kept as it was.
TEST_F(UpgradeTest, AVersionRowItsTablesContradictIsReadAsTheVersionTheTablesAre) {
    auto& data = ZRDataService::sharedService();
    std::string unsentId, sendingId;
    firstStart(unsentId, sendingId);
    const std::string pristine = root + "/pristine";
    std::filesystem::remove_all(pristine);
    std::filesystem::copy(folder, pristine, std::filesystem::copy_options::recursive);
    // resultId -> punchSucceed and type of every calendar row, read from the closed file.
    auto calendar = [&] {
        std::map<std::string, std::pair<int64_t, int64_t>> out;
        phone::SQLiteDatabase raw(file);
        for (const auto& row : raw.query("SELECT resultId, punchSucceed, type FROM ZRCalendarCard"))
            out[row["resultId"].get<std::string>()] = {row["punchSucceed"].get<int64_t>(), row["type"].get<int64_t>()};
        return out;
    };
    auto version = [&] {
        phone::SQLiteDatabase raw(file);
        return raw.query("SELECT value FROM _phone_meta WHERE key = 'schemaVersion'")[0]["value"].get<int64_t>();
    };
    const auto rows = calendar();
    size_t walksNotReached = 0;
    for (const auto& [id, row] : rows) walksNotReached += row.first == 0;
    ASSERT_GT(walksNotReached, 10u);
    ASSERT_EQ(version(), int64_t(kNow));
    long at = 0;
    for (const auto& [rowid, place] : storedamage::cellPlaces(file, "_phone_meta"))
        if (storedamage::readBytes(file, place.values.at(0).first, 13) == "schemaVersion") at = place.values.at(1).first;
    ASSERT_GT(at, 0);
    ASSERT_EQ(storedamage::readBytes(file, at, 1), std::string(1, char(kNow)));
    std::vector<uint8_t> flips;
    for (int bit = 0; bit < 8; ++bit) flips.push_back(uint8_t(kNow ^ (1u << bit)));
    flips.push_back(3);
    for (uint8_t stored : flips) {
        SCOPED_TRACE(int(int8_t(stored)));
        std::filesystem::remove_all(folder);
        std::filesystem::copy(pristine, folder, std::filesystem::copy_options::recursive);
        storedamage::writeBytes(file, at, std::string(1, char(stored)));
        relaunch();
        advance(1.5);
        ASSERT_TRUE(data.user()) << "still signed in";
        ASSERT_TRUE(dynamic_cast<ZRCalendarViewController*>(top())) << "at the home screen";
        EXPECT_EQ(data.database()->schemaVersion(), kNow);
        ASSERT_TRUE(requestsAnswered());
        stopApp();
        EXPECT_EQ(version(), int64_t(kNow)) << "the row written anew";
        const auto after = calendar();
        size_t changed = 0;
        for (const auto& [id, row] : rows) changed += !after.count(id) || after.at(id) != row;
        EXPECT_EQ(changed, 0u) << "no migration step ran on today's rows";
    }
    errors.clear();  // the damaged row is logged
}

// A write into a damaged file spreads the damage to pages it never touched: the start checks the
// file before anything writes into it (the migration's rewrite of every row, the start's own
// writes, the day's check-ins). A file that fails is damage: salvaged as its own version and
// migrated, the rows of every page the damage left alone kept.
TEST_F(UpgradeTest, DamageIsMetBeforeAnyWriteOfTheStartCanSpreadIt) {
    auto& data = ZRDataService::sharedService();
    enum class Damage { ResultsOverCalendar, FreeListNamesWeights };
    const struct {
        const char* name;
        uint64_t version;
        Damage damage;
        int moreDays;
    } cases[] = {
        {"a page of results written over a calendar leaf, two years of history", kPrevious, Damage::ResultsOverCalendar, 700},
        {"a free-list entry naming the weights' only leaf", kPrevious, Damage::FreeListNamesWeights, 0},
        {"a free-list entry naming the weights' only leaf, then days of check-ins", kNow, Damage::FreeListNamesWeights, 0},
    };
    const std::vector<std::string> tables{"ZRCalendarCard", "ZRCardResult", "ZRWeightResult", "ZRWalkResult"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string unsentId, sendingId;
        firstStart(unsentId, sendingId, c.moreDays);
        if (c.version == kPrevious) rewriteAsVersion(file, kPrevious);
        std::map<std::string, std::map<int64_t, std::string>> before;
        for (const auto& t : tables) before[t] = keysOf(file, t);
        std::set<std::string> gone;  // the calendar rows the damage takes
        if (c.damage == Damage::ResultsOverCalendar) {
            const auto [leaves, size] = storedamage::leavesOf(file, "ZRCalendarCard");
            const auto results = storedamage::leavesOf(file, "ZRCardResult").first;
            ASSERT_GE(leaves.size(), 40u);
            ASSERT_GE(storedamage::leavesOf(file, "ZRCardResult").first.size(), 20u);
            const long page = leaves[leaves.size() / 3];
            for (const auto& [rowid, place] : storedamage::cellPlaces(file, "ZRCalendarCard"))
                if (place.page == page) gone.insert(before["ZRCalendarCard"].at(rowid));
            storedamage::copyPage(file, results[results.size() / 2], page, size);
        } else {
            const auto weights = storedamage::leavesOf(file, "ZRWeightResult").first;
            ASSERT_EQ(weights.size(), 1u);
            ASSERT_GE(before["ZRWeightResult"].size(), 20u);
            freeListNames(file, weights[0]);
        }

        relaunch();
        advance(1.5);
        ASSERT_TRUE(data.user()) << "still signed in";
        ASSERT_TRUE(dynamic_cast<ZRCalendarViewController*>(top())) << "at the home screen, not the login";
        EXPECT_EQ(data.database()->schemaVersion(), kNow);
        EXPECT_TRUE(std::filesystem::exists(file + ".corrupt")) << "the damage was met";
        ASSERT_TRUE(requestsAnswered());
        if (c.version == kNow) {
            for (int day = 0; day < 6; ++day)
                for (const char* card : {"100", "101", "102"}) ASSERT_TRUE(ZRCalendarDemoData::addCheckIn(card, -day, 18, 25));
            relaunch();
            advance(1.5);
            ASSERT_TRUE(data.user());
            ASSERT_TRUE(requestsAnswered());
        }
        auto& db = *data.database();
        for (const auto& [table, keys] : before) {
            size_t missing = 0;
            for (const auto& [rowid, id] : keys) {
                if (gone.count(id)) continue;
                const bool kept = table == "ZRCalendarCard"  ? db.objectForPrimaryKey<ZRCalendarCard>(id) != nullptr
                                  : table == "ZRCardResult"  ? db.objectForPrimaryKey<ZRCardResult>(id) != nullptr
                                  : table == "ZRWeightResult" ? db.objects<ZRWeightResult>().where("resultId == %@", id).count() > 0
                                                              : db.objects<ZRWalkResult>().where("resultId == %@", id).count() > 0;
                if (!kept) ++missing;
            }
            EXPECT_EQ(missing, 0u) << "of " << keys.size() << " rows of " << table << ", every one on a page the damage left alone is kept";
        }
    }
    stopApp();
    errors.clear();  // the damage is logged, as it should be
}

// What the user is told of a damaged file is what was lost: each check-in only the phone had that
// did not survive is counted (its calendar card kept without its result, a weigh-in's too), the
// results a damaged page held are named by their index and need no warning where every one is on
// the server, and a table the file never had lost nothing.
TEST_F(UpgradeTest, WhatTheUserIsToldOfADamagedFileIsWhatWasLost) {
    auto& data = ZRDataService::sharedService();
    enum class Damage { EmptyLeafOverOwnResults, WeightsLeaf, UploadedResultsLeaf, PreviousWithoutAYoungTable };
    const struct {
        const char* name;
        Damage damage;
    } cases[] = {
        {"a well-formed empty leaf over the results' leaf that holds the phone's own", Damage::EmptyLeafOverOwnResults},
        {"the weigh-ins' leaf, two of them the phone's own", Damage::WeightsLeaf},
        {"a leaf of results all on the server", Damage::UploadedResultsLeaf},
        {"a previous version's file without a table its app had not made, a calendar leaf", Damage::PreviousWithoutAYoungTable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string unsentId, sendingId;
        firstStart(unsentId, sendingId, 0, 2);
        const long pageSize = storedamage::leavesOf(file, "ZRCalendarCard").second;
        const std::string ff(static_cast<size_t>(pageSize), '\xFF');
        std::string told;
        switch (c.damage) {
            case Damage::EmptyLeafOverOwnResults: {
                const auto places = storedamage::cellPlaces(file, "ZRCardResult");
                const auto keys = keysOf(file, "ZRCardResult");
                long page = 0;
                size_t own = 0;
                for (const auto& [rowid, place] : places)
                    if (keys.at(rowid) == unsentId) page = place.page;
                for (const auto& [rowid, place] : places) own += place.page == page && (keys.at(rowid) == unsentId || keys.at(rowid) == sendingId);
                ASSERT_GT(page, 1);
                std::string empty(static_cast<size_t>(pageSize), '\0');
                empty[0] = '\x0D';
                empty[5] = char(pageSize >> 8 & 0xff);
                empty[6] = char(pageSize & 0xff);
                storedamage::overwritePage(file, page, pageSize, empty);
                char buf[160];
                std::snprintf(buf, sizeof buf, ZRCardService::kDamageLostText, own);
                told = buf;
                break;
            }
            case Damage::WeightsLeaf: {
                const auto weights = storedamage::leavesOf(file, "ZRWeightResult").first;
                ASSERT_EQ(weights.size(), 1u);
                storedamage::overwritePage(file, weights[0], pageSize, ff);
                char buf[160];
                std::snprintf(buf, sizeof buf, ZRCardService::kDamageLostText, size_t(2));
                told = buf;
                break;
            }
            case Damage::UploadedResultsLeaf: {
                const auto leaves = storedamage::leavesOf(file, "ZRCardResult").first;
                ASSERT_GE(leaves.size(), 3u);
                storedamage::overwritePage(file, leaves[leaves.size() / 2], pageSize, ff);
                told = ZRCardService::kDamageKeptText;
                break;
            }
            case Damage::PreviousWithoutAYoungTable: {
                rewriteAsVersion(file, kPrevious);
                sqlite3* db = nullptr;
                ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
                exec(db, "DROP TABLE \"ZRUnreadMessage\"");
                sqlite3_close(db);
                const auto leaves = storedamage::leavesOf(file, "ZRCalendarCard").first;
                ASSERT_GE(leaves.size(), 3u);
                storedamage::overwritePage(file, leaves[leaves.size() / 2], pageSize, ff);
                told = ZRCardService::kDamageKeptText;
                break;
            }
        }
        zestrel::testing::forgetToastText();
        errors.clear();
        relaunch();
        advance(1.5);
        ASSERT_TRUE(requestsAnswered());
        // Damage a read meets later is met by the time the home has read the day.
        ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return std::filesystem::exists(file + ".corrupt") && data.user(); }, 20))
            << "the damage met, the user still signed in";
        advance(1.5);
        EXPECT_EQ(zestrel::testing::lastToastText(), told);
        for (const auto& line : errors) EXPECT_EQ(line.find("另有无法计数的记录丢失"), std::string::npos) << line;
        ASSERT_TRUE(requestsAnswered());
    }
    stopApp();
    errors.clear();  // the damage is logged, as it should be
}

// One flipped bit of the file's header, each page intact: the schema format SQLite refuses, the
// reserved bytes a page the salvage would cut every cell by, the read and write versions that
// leave the file read-only. None signs the user out or loses a row, and the store takes writes.
TEST_F(UpgradeTest, OneBitOfTheHeaderNeitherSignsOutNorLosesARow) {
    const struct {
        uint64_t version;
        long byte;
        std::vector<int> bits;
    } cases[] = {
        {kNow, 47, {0, 1, 2, 3, 4, 5, 6, 7}},
        {kNow, 20, {0, 1, 2, 3, 4, 5, 6, 7}},
        {kNow, 18, {0, 1, 7}},
        {kNow, 19, {0, 1}},
        {kPrevious, 47, {0, 2, 7}},
        {kPrevious, 20, {0, 5}},
        {kPrevious, 18, {0, 1}},
    };
    for (const auto& c : cases) {
        std::string unsentId, sendingId;
        firstStart(unsentId, sendingId);
        if (c.version == kPrevious) rewriteAsVersion(file, kPrevious);
        const auto calendar = keysOf(file, "ZRCalendarCard"), results = keysOf(file, "ZRCardResult");
        keepPristine();
        for (int bit : c.bits) {
            SCOPED_TRACE("version " + std::to_string(c.version) + ", byte " + std::to_string(c.byte) + ", bit " + std::to_string(bit));
            fromPristine();
            flipBits(c.byte, uint8_t(1u << bit));
            zestrel::testing::forgetToastText();
            relaunch();
            advance(1.5);
            expectSignedInWithEveryRow(calendar, results);
        }
    }
    stopApp();
    errors.clear();  // the damage is logged
}

// One bit of a table's declaration, or of its name in its schema row: SQLite still reads the
// schema (it takes names without regard to case) and the file checks sound, but its tables are
// not declared as any version of the store declares them. That is damage: the rows salvaged by
// the declarations of the version the file is, migrated, every upload mark kept (a column whose
// name differs by one letter is the same column, its values kept), the user signed in.
TEST_F(UpgradeTest, OneBitOfATablesDeclarationIsDamageSalvagedWithEveryRowAndMark) {
    const struct {
        const char* name;
        uint64_t version;
        std::string needle, after;
        long at;
        uint8_t mask;
    } cases[] = {
        {"the case of a letter of the table's name in its schema row", kNow, "tableZRCardResultZRCardResult", "", 8, 0x20},
        {"the case of a letter of the meta table's name in its schema row", kNow, "table_phone_meta_phone_meta", "", 7, 0x20},
        {"the case of a letter of a column's name", kNow, "\"cardId\"", "CREATE TABLE \"ZRCalendarCard\"", 6, 0x20},
        {"bit 1 of the last column's last letter", kNow, "\"uploadStatus\"", "CREATE TABLE \"ZRCardResult\"", 12, 0x02},
        {"bit 0 of a column without an index", kNow, "\"kcal\"", "CREATE TABLE \"ZRCardResult\"", 1, 0x01},
        {"the keyword's case", kNow, "CREATE TABLE \"ZRWeightResult\"", "", 2, 0x20},
        {"the upload mark's name, uploadQtatus, before the migration", kPrevious, "\"uploadStatus\"", "CREATE TABLE \"ZRCardResult\"", 7,
         0x02},
        {"a column's case the migration would add again", kPrevious, "\"cardId\"", "CREATE TABLE \"ZRCalendarCard\"", 6, 0x20},
        {"the case of the calendar's name in its schema row, before the migration", kPrevious, "tableZRCalendarCardZRCalendarCard", "", 7,
         0x20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string unsentId, sendingId;
        firstStart(unsentId, sendingId);
        if (c.version == kPrevious) rewriteAsVersion(file, kPrevious);
        const auto calendar = keysOf(file, "ZRCalendarCard"), results = keysOf(file, "ZRCardResult");
        const auto marks = uploadMarks();
        flipBits(offsetOf(c.needle, c.after) + c.at, c.mask);
        zestrel::testing::forgetToastText();
        api.clearRequests();
        relaunch();
        advance(1.5);
        expectSignedInWithEveryRow(calendar, results);
        EXPECT_LE(checkInsSent(), 3u) << "only the phone's own check-ins (and the one just made) are sent";
        stopApp();
        const auto after = uploadMarks();
        size_t unmarked = 0, uploaded = 0;
        for (const auto& [id, mark] : marks) {
            if (mark != ZRUploadStatus::kUploaded) continue;
            ++uploaded;
            unmarked += !after.count(id) || after.at(id) != ZRUploadStatus::kUploaded;
        }
        EXPECT_GT(uploaded, 40u);
        EXPECT_EQ(unmarked, 0u) << "of " << uploaded << " uploaded check-ins";
    }
    errors.clear();  // the damage is logged
}

// The tables tell a newer app's file, not its version row. A row past this version's, or one
// of an older layout, over today's tables with one letter of a declaration changed is a damaged
// file of the version its tables are (the changed declaration still counts its columns); a newer
// app's file (a table more, or a column more) is one whatever its row says,
// kept byte for byte with nothing beside it, the user told why nobody is signed in.
TEST_F(UpgradeTest, TheTablesTellANewerAppsFileNotItsVersionRow) {
    auto& data = ZRDataService::sharedService();
    const struct {
        uint64_t version, row;
    } contradicted[] = {{kNow, kNow + 1}, {kPrevious, kNow + 1}, {kNow, kPrevious - 1}};
    for (const auto& [version, row] : contradicted) {
        SCOPED_TRACE("row " + std::to_string(row) + ", a declaration changed, on a file of version " + std::to_string(version));
        std::string unsentId, sendingId;
        firstStart(unsentId, sendingId);
        if (version == kPrevious) rewriteAsVersion(file, kPrevious);
        const auto calendar = keysOf(file, "ZRCalendarCard"), results = keysOf(file, "ZRCardResult");
        if (version == kNow)
            flipBits(offsetOf("CREATE TABLE \"ZRCalendarCard\"") + 1, 0x20);  // CrEATE, which SQLite reads alike
        else
            flipBits(offsetOf("\"punchSucceed\"", "CREATE TABLE \"ZRCalendarCard\"") + 6, 0x20);
        flipBits(versionRowAt(), uint8_t(row) ^ uint8_t(version));
        relaunch();
        advance(1.5);
        expectSignedInWithEveryRow(calendar, results);
    }

    enum class More { Table, Column, MetaColumn };
    const struct {
        const char* name;
        More more;
        int row;  // the version row's value, past 127 as its byte's sign flips it
    } newer[] = {
        {"a table more, the row this version's", More::Table, int(kNow)},
        {"a table more, the row the previous version's", More::Table, int(kPrevious)},
        {"a table more, the row an old version's", More::Table, 3},
        {"a table more, the row's top bit flipped", More::Table, int(int8_t(uint8_t(kNow + 1) ^ 0x80))},
        {"a column more, the row this version's", More::Column, int(kNow)},
        {"a column more of the store's own table, the row the previous version's", More::MetaColumn, int(kPrevious)},
    };
    for (const auto& c : newer) {
        SCOPED_TRACE(c.name);
        std::string unsentId, sendingId;
        firstStart(unsentId, sendingId);
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
            if (c.more == More::Table)
                exec(db, "CREATE TABLE ZRFutureThing(a)");
            else
                exec(db, std::string("ALTER TABLE ") + (c.more == More::Column ? "\"ZRCardResult\"" : "\"_phone_meta\"") +
                             " ADD COLUMN \"mood\" TEXT");
            exec(db, "UPDATE \"_phone_meta\" SET \"value\" = " + std::to_string(c.row) + " WHERE \"key\" = 'schemaVersion'");
            sqlite3_close(db);
        }
        for (const char* side : {"-wal", "-shm"}) std::filesystem::remove(file + side);
        const auto names = storeFiles();
        const std::string before = bytes(file);
        relaunch();
        advance(1.5);
        EXPECT_FALSE(data.user());
        EXPECT_TRUE(dynamic_cast<ZRThirdLoginViewController*>(top())) << "the login screen";
        advance(10);
        ASSERT_TRUE(alert()) << "the reason stays on the screen";
        EXPECT_EQ(alert()->messageLabel()->text(), ZRDataService::kNewerVersionText);
        stopApp();
        EXPECT_TRUE(bytes(file) == before) << "the newer file untouched, in its place";
        EXPECT_EQ(storeFiles(), names) << "nothing left beside it";
    }
    errors.clear();  // the refusals are logged
}
