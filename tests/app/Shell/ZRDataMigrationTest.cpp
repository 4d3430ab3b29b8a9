// A user's database of an older schema version, migrated and repaired as it opens.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/Category/ZRDateHelper.h"
#include "app/DataCenter/ZRAPICache.h"
#include "app/Shell/ZRDataMigration.h"
#include "app/Foundation/ZRAPIDebugInfo.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRHealthDataService.h"
#include "app/Services/ZRWalkService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardResult.h"
#include "app/Records/ZRCustomCard.h"
#include "app/Records/ZRWalkResult.h"
#include "phone/foundation/DispatchQueue.h"
#include "phone/foundation/Logger.h"
#include "phone/store/SQLiteDatabase.h"
#include "phone/sensors/Pedometer.h"
#include "tests/app/Foundation/AppFoundationFixture.h"
#include "tests/phone/store/StoreDamageTestSupport.h"

namespace {

constexpr double kDay = 86400;

}  // namespace

class ZRDataMigrationTest : public zestrel::testing::AppFoundationTest {
protected:
    void SetUp() override {
        AppFoundationTest::SetUp();
        phone::AppFolders::setBundleRoots({std::string(ZESTREL_BINARY_DIR) + "/resources",
                                           std::string(ZESTREL_SOURCE_DIR) + "/resources"});
        ZRDataMigration::install();
        phone::Pedometer::shared().reset();
        ZRHealthDataService::sharedService().setAnswerWaitSeconds(5);
        ZRWalkService::sharedService().setShowWalkTips(false);
    }
    void TearDown() override {
        phone::Pedometer::shared().reset();
        phone::Pedometer::queue().sync([] {});
        ZRHealthDataService::sharedService().setAnswerWaitSeconds(ZRHealthDataService::kDefaultAnswerWaitSeconds);
        AppFoundationTest::TearDown();
    }

    // Writes a database file of `version` holding the records `fill` adds, as an older app left it.
    void oldDatabase(uint64_t version, const std::function<void(phone::ObjectStore&)>& fill) {
        phone::StoreConfiguration old;
        old.path = phone::AppFolders::userFolder("u1001") + "/database.store";
        old.schemaVersion = version;
        old.types = phone::StoreConfiguration::typesOf<ZRUser, ZRAPICache, ZRAPIDebugInfo, ZRCalendarCard, ZRCardResult,
                                                       ZRCustomCard, ZRWalkResult, ZRRunningResult>();
        auto store = phone::ObjectStore::open(old);
        store->write([&] { fill(*store); });
    }
    std::shared_ptr<ZRCalendarCard> card(const std::string& cardId, const std::string& day, int64_t type = 0) {
        auto c = std::make_shared<ZRCalendarCard>();
        c->cardId = cardId;
        c->date = day;
        c->type = type;
        return c;
    }
    std::string day(double daysAgo) {
        return ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date::now().addingTimeInterval(-daysAgo * kDay));
    }
    phone::ObjectStore& db() { return *ZRDataService::sharedService().database(); }
};

TEST_F(ZRDataMigrationTest, VersionThreeTakesTimelineIconsAndRebuildsTheWalkingCard) {
    // Two past walking days (one with steps, one without) and a catalogue card; no card for today.
    auto& pedometer = phone::Pedometer::shared();
    const phone::Date twoDaysAgo = phone::Date::now().addingTimeInterval(-2 * kDay);
    pedometer.addSample({twoDaysAgo, 4321, 3000.7});
    pedometer.addSample({phone::Date::now().addingTimeInterval(-600), 800, 500});
    auto walked = card("1", day(2)), idle = card("1", day(3)), run = card("100", day(1));
    oldDatabase(3, [&](phone::ObjectStore& s) {
        s.add(walked);
        s.add(idle);
        s.add(run);
    });
    logIn();

    auto catalogue = ZRCardService::sharedService().getCardWithId("100");
    ASSERT_TRUE(catalogue);
    auto migrated = db().objectForPrimaryKey<ZRCalendarCard>(run->resultId);
    EXPECT_EQ(migrated->timelineIcon, catalogue->timelineIcon);
    EXPECT_EQ(migrated->timelineIconColor, catalogue->timelineIconColor);
    EXPECT_TRUE(migrated->punchSucceed);

    EXPECT_TRUE(ZRWalkService::sharedService().showWalkTips());
    EXPECT_FALSE(db().objectForPrimaryKey<ZRCalendarCard>(idle->resultId));  // a day without steps goes
    auto past = db().objects<ZRWalkResult>().where("resultId == %@", walked->resultId).first();
    ASSERT_TRUE(past);
    EXPECT_EQ(past->currentValue, 4321);
    EXPECT_EQ(past->targetValue, 10000);
    EXPECT_EQ(past->distance(), 3000);
    EXPECT_EQ(db().objectForPrimaryKey<ZRCalendarCard>(walked->resultId)->calories, 129);

    auto today = db().objects<ZRCalendarCard>().where("cardId == %@ AND date == %@", std::string("1"), day(0)).first();
    ASSERT_TRUE(today);
    EXPECT_EQ(today->targetValue, 10000);
    auto todays = db().objects<ZRWalkResult>().where("resultId == %@", today->resultId).first();
    ASSERT_TRUE(todays);
    EXPECT_EQ(todays->currentValue, 800);
    EXPECT_EQ(today->calories, 24);
}

TEST_F(ZRDataMigrationTest, EachVersionStepChangesOnlyWhatItNames) {
    const struct {
        uint64_t version;
        int64_t resultStatus;     // a result the server never answered
        int64_t knownStatus;      // one with a server id
        bool runStillTemporary;
        int64_t cardType;
    } cases[] = {
        {5, ZRUploadStatus::kUploaded, ZRUploadStatus::kUploaded, false, 2},
        {6, ZRUploadStatus::kNone, ZRUploadStatus::kNone, true, 0},
        {7, ZRUploadStatus::kNone, ZRUploadStatus::kNone, true, 0},
        {8, ZRUploadStatus::kNone, ZRUploadStatus::kNone, true, 2},
        // Files before version 5 never ran its branch: a result with a server id is uploaded.
        {4, ZRUploadStatus::kNone, ZRUploadStatus::kUploaded, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        ZRDataService::sharedService().setUser(nullptr);
        std::filesystem::remove_all(phone::AppFolders::userFolder("u1001"));
        auto todo = card("100", day(1), 2);
        auto result = std::make_shared<ZRCardResult>(), known = std::make_shared<ZRCardResult>();
        result->resultId = todo->resultId;
        known->resultId = "known-1";
        known->serverResultId = "s-1";
        auto runResult = std::make_shared<ZRRunningResult>();
        runResult->resultId = "run-1";
        runResult->isTempResult = true;
        auto custom = std::make_shared<ZRCustomCard>();
        custom->cardId = "10001";
        custom->type = 2;
        oldDatabase(c.version, [&](phone::ObjectStore& s) {
            s.add(todo);
            s.add(result);
            s.add(known);
            s.add(runResult);
            s.add(custom);
        });
        logIn();
        EXPECT_EQ(db().objectForPrimaryKey<ZRCardResult>(result->resultId)->uploadStatus, c.resultStatus);
        EXPECT_EQ(db().objectForPrimaryKey<ZRCardResult>(known->resultId)->uploadStatus, c.knownStatus);
        EXPECT_EQ(db().objectForPrimaryKey<ZRRunningResult>(runResult->resultId)->isTempResult, c.runStillTemporary);
        EXPECT_EQ(db().objectForPrimaryKey<ZRCalendarCard>(todo->resultId)->type, c.cardType);
        EXPECT_EQ(db().objects<ZRCustomCard>().first()->type, c.cardType);
        EXPECT_FALSE(db().objectForPrimaryKey<ZRCalendarCard>(todo->resultId)->punchSucceed);
        EXPECT_FALSE(ZRWalkService::sharedService().showWalkTips());
    }
}

TEST_F(ZRDataMigrationTest, NoStepCountingNoWalkingRepairAndASilentPedometerIsNotWaitedForEver) {
    phone::Pedometer::shared().setStepCountingAvailable(false);
    auto walkingDay = card("1", day(2));
    oldDatabase(3, [&](phone::ObjectStore& s) { s.add(walkingDay); });
    logIn();
    EXPECT_TRUE(db().objectForPrimaryKey<ZRCalendarCard>(walkingDay->resultId)->punchSucceed);
    EXPECT_TRUE(db().objectForPrimaryKey<ZRCalendarCard>(walkingDay->resultId));  // kept
    EXPECT_EQ(db().objects<ZRWalkResult>().count(), 0u);
    EXPECT_FALSE(ZRWalkService::sharedService().showWalkTips());

    // A pedometer that never answers: each day's wait is bounded and counts as no steps.
    ZRDataService::sharedService().setUser(nullptr);
    std::filesystem::remove_all(phone::AppFolders::userFolder("u1001"));
    phone::Pedometer::shared().reset();
    phone::Pedometer::shared().setResponsive(false);
    ZRHealthDataService::sharedService().setAnswerWaitSeconds(0.05);
    auto silentDay = card("1", day(2));
    oldDatabase(3, [&](phone::ObjectStore& s) { s.add(silentDay); });
    logIn();
    EXPECT_FALSE(db().objectForPrimaryKey<ZRCalendarCard>(silentDay->resultId));
    EXPECT_EQ(db().objects<ZRCalendarCard>().where("date == %@", day(0)).count(), 1u);  // today's, with 0 steps
}

// A file before version 10 kept no word of an upload's answer: a check-in still uploading when
// the app ended had its request out, so the history may take the server's copy for it; one that
// had failed is left the user's to retry.
TEST_F(ZRDataMigrationTest, UploadsAreRepairedAtOnceAndKeptRequestsResentThreeSecondsLater) {
    auto uploading = std::make_shared<ZRCardResult>(), failed = std::make_shared<ZRCardResult>();
    uploading->uploadStatus = ZRUploadStatus::kUploading;
    failed->uploadStatus = ZRUploadStatus::kFailed;
    auto kept = std::make_shared<ZRAPICache>();
    kept->url = "card/delete";
    kept->json = R"({"card_id":"1"})";
    auto record = card("100", day(1)), failedRecord = card("100", day(1));
    uploading->resultId = record->resultId;
    failed->resultId = failedRecord->resultId;
    oldDatabase(9, [&](phone::ObjectStore& s) {
        s.add(uploading);
        s.add(failed);
        s.add(kept);
        s.add(record);
        s.add(failedRecord);
    });
    api.on(zestrel::testing::ApiDouble::api("card/delete"), [](const zestrel::testing::ApiRequest&) {
        return zestrel::testing::ApiReply::ok({});
    });
    logIn();
    EXPECT_EQ(db().objectForPrimaryKey<ZRCardResult>(uploading->resultId)->uploadStatus, ZRUploadStatus::kFailed);
    EXPECT_TRUE(db().objectForPrimaryKey<ZRCalendarCard>(record->resultId)->uploadAnswerUnknown);
    EXPECT_FALSE(db().objectForPrimaryKey<ZRCalendarCard>(failedRecord->resultId)->uploadAnswerUnknown);
    phone::RunLoop::main().advance(2.9);
    EXPECT_TRUE(api.requestsTo(zestrel::testing::ApiDouble::api("card/delete")).empty());
    phone::RunLoop::main().advance(0.2);
    EXPECT_TRUE(waitFor([&] { return db().objects<ZRAPICache>().count() == 0; }));
    EXPECT_EQ(api.requestsTo(zestrel::testing::ApiDouble::api("card/delete")).size(), 1u);
}

// A damaged file of each version the app migrates from, with its schema and without: what reads
// of it is salvaged as a file of that version, and that version's migration step is applied to
// it as it would have been to the whole file, every row on a page that reads kept.
TEST_F(ZRDataMigrationTest, ADamagedFileOfEachOlderVersionIsSalvagedAndMigratedAsThatVersion) {
    auto catalogue = ZRCardService::sharedService().getCardWithId("100");
    ASSERT_TRUE(catalogue);
    phone::Logger::shared().removeAllSinks();  // the damage is logged, as it should be
    for (uint64_t version = 1; version < ZRDataService::kSchemaVersion; ++version)
        for (bool schemaLost : {false, true}) {
            SCOPED_TRACE(std::to_string(version) + (schemaLost ? ", its schema lost" : ", a calendar leaf lost"));
            ZRDataService::sharedService().setUser(nullptr);
            std::filesystem::remove_all(phone::AppFolders::userFolder("u1001"));
            // Check-ins over many pages: a third with the server's id, a third whose request was
            // out when the app ended (from version 10 on, the app marks their answer unknown as
            // the request goes out), a third of to-do entries never sent.
            std::vector<std::string> ids;
            oldDatabase(version, [&](phone::ObjectStore& s) {
                for (int i = 0; i < 240; ++i) {
                    auto c = card("100", day(1 + i % 30), i % 3 == 2 ? 2 : 0);
                    c->name = "俯卧撑 " + std::to_string(i);
                    auto r = std::make_shared<ZRCardResult>();
                    r->resultId = c->resultId;
                    r->value = i;
                    if (i % 3 == 0) r->serverResultId = "s-" + std::to_string(i);
                    if (i % 3 == 1) {
                        r->uploadStatus = ZRUploadStatus::kUploading;
                        c->uploadAnswerUnknown = version >= 10;
                    }
                    s.add(c);
                    s.add(r);
                    ids.push_back(c->resultId);
                }
            });
            const std::string file = phone::AppFolders::userFolder("u1001") + "/database.store";
            const auto [leaves, size] = storedamage::leavesOf(file, "ZRCalendarCard");
            ASSERT_GE(leaves.size(), 4u);
            std::set<std::string> gone;
            if (schemaLost) {
                storedamage::writeBytes(file, 100, std::string(static_cast<size_t>(size - 100), '\xFF'));
            } else {
                phone::SQLiteDatabase raw(file);
                std::map<int64_t, std::string> keys;
                for (const auto& row : raw.query("SELECT _id, resultId FROM ZRCalendarCard"))
                    keys[row["_id"].get<int64_t>()] = row["resultId"].get<std::string>();
                for (const auto& [rowid, place] : storedamage::cellPlaces(file, "ZRCalendarCard"))
                    if (place.page == leaves[leaves.size() / 2]) gone.insert(keys.at(rowid));
                storedamage::overwritePage(file, leaves[leaves.size() / 2], size, std::string(static_cast<size_t>(size), '\xFF'));
            }
            logIn();
            ASSERT_TRUE(ZRDataService::sharedService().isDatabaseOpen());
            EXPECT_EQ(db().schemaVersion(), ZRDataService::kSchemaVersion);
            size_t kept = 0;
            for (size_t i = 0; i < ids.size(); ++i) {
                auto c = db().objectForPrimaryKey<ZRCalendarCard>(ids[i]);
                auto r = db().objectForPrimaryKey<ZRCardResult>(ids[i]);
                ASSERT_TRUE(r) << "results lie on pages that read";
                if (gone.count(ids[i])) continue;
                ASSERT_TRUE(c) << i;
                ++kept;
                const bool todo = i % 3 == 2, sent = i % 3 == 0, sending = i % 3 == 1;
                EXPECT_EQ(c->type, todo && version != 6 && version != 7 ? 2 : 0) << i;
                EXPECT_EQ(c->timelineIcon, version == 3 ? catalogue->timelineIcon : std::string()) << i;
                // Version 5 took every result for uploaded; before it, one with the server's id
                // is. The opening's repair then fails what was still uploading, and marks a
                // check-in uploaded as punched.
                const bool uploaded = version == 5 || (version < 5 && sent);
                EXPECT_EQ(r->uploadStatus, uploaded ? ZRUploadStatus::kUploaded : sending ? ZRUploadStatus::kFailed : ZRUploadStatus::kNone) << i;
                EXPECT_EQ(c->punchSucceed, version == 3 || (uploaded && !todo)) << i;
                // Before version 10 its step tells it from the upload's state, which version 5
                // had set uploaded.
                EXPECT_EQ(c->uploadAnswerUnknown, version != 5 && sending) << i;
            }
            EXPECT_EQ(kept, ids.size() - gone.size());
        }
}
