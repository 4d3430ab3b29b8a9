// The run records in a database file: the result keeps its stored fields and leaves its three
// lists out; the samples come back by run, in the order they were stored.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "app/Records/ZRRunningGPSInfo.h"
#include "app/Records/ZRRunningInDoorInfo.h"
#include "app/Records/ZRRunningPerKMInfo.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Records/ZRTempRunningGPSInfo.h"
#include "phone/store/ObjectStore.h"

namespace {

// Stores a run, its samples and one raw fix, closes the store, opens the same file again and
// compares what comes back with what was written. SetUp and the test body both go through open(),
// so path, schema version and record types are the same on both sides of the reopen. The folder
// carries the process id, which keeps test processes running side by side out of each other's
// file.
class RunRecordsStore : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("zr-run-" + std::to_string(::getpid()));
        // A folder left behind by an earlier process with the same id would bring its old records
        // into this test.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        store = open();
    }
    void TearDown() override {
        // The store is let go before its file is deleted.
        store.reset();
        std::filesystem::remove_all(folder);
    }
    std::shared_ptr<phone::ObjectStore> open() {
        phone::StoreConfiguration config;
        config.path = (folder / "run.store").string();
        config.schemaVersion = 1;
        config.types = ZRRunningResult::recordSchemas();
        return phone::ObjectStore::open(config);
    }

    std::filesystem::path folder;
    std::shared_ptr<phone::ObjectStore> store;
};

TEST_F(RunRecordsStore, ResultAndSamplesSurviveAReopen) {
    auto run = std::make_shared<ZRRunningResult>();
    run->resultId = "R1";
    run->distance = 5;
    run->totalTime = 1800;
    run->setRunPace("05'59\"");
    run->maxSpeed = NAN;
    run->isTempResult = true;
    run->uploadStatus = ZRUploadStatus::kUploading;
    std::vector<std::shared_ptr<ZRRunningGPSInfo>> points;
    for (int i = 0; i < 3; ++i) {
        auto p = std::make_shared<ZRRunningGPSInfo>();
        // Only i = 1 belongs to another run, so the query for R1 must return two of three: 30 m (i
        // = 0) and 10 m (i = 2).
        p->resultId = i == 1 ? "OTHER" : "R1";
        p->toStartDistance = 10.0 * (3 - i);  // storage order is not distance order
        p->isGPSEnable = i != 2;
        points.push_back(p);
    }
    run->gpsRecords = points;
    auto raw = std::make_shared<ZRTempRunningGPSInfo>();
    raw->resultId = "R1";
    raw->currentDate = 1497481200;
    raw->isFilter = true;
    raw->gpsStates = 2;
    store->write([&] {
        store->add(run);
        for (auto& p : points) store->add(p);
        store->add(raw);
    });
    // The fixture drops the first store before open() runs, so the assignment never holds two at
    // once.
    store.reset();
    store = open();

    auto back = store->objectForPrimaryKey<ZRRunningResult>("R1");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->gpsRecords.empty());
    EXPECT_EQ(back->runPace(), "05'59\"");
    EXPECT_TRUE(back->isTempResult);
    EXPECT_EQ(back->uploadStatus, ZRUploadStatus::kUploading);
    EXPECT_EQ(back->distance, 5);
    auto mine = store->objects<ZRRunningGPSInfo>().where("resultId == %@", std::string("R1")).toVector();
    ASSERT_EQ(mine.size(), 2u);
    // 30 before 10 is the order of adding; sorting by distance would turn the two round.
    EXPECT_EQ(mine[0]->toStartDistance, 30);
    EXPECT_EQ(mine[1]->toStartDistance, 10);
    EXPECT_FALSE(mine[1]->isGPSEnable);
    auto fix = store->objects<ZRTempRunningGPSInfo>().first();
    ASSERT_TRUE(fix);
    EXPECT_TRUE(fix->isFilter);
    EXPECT_EQ(fix->gpsStates, 2);
}

}  // namespace
