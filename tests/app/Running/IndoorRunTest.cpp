// An indoor run from the pedometer's running pedometerTotals: differences count, pauses move the marks
// only, the quiet check, and the result under the one 100 m rule.
#include <gtest/gtest.h>

#include "app/Running/ZRRunningInDoorData.h"
#include "app/Records/ZRRunningInDoorInfo.h"
#include "app/Records/ZRRunningResult.h"
#include "phone/foundation/RunLoop.h"

namespace {

constexpr double kIndoorStart = 1778000000;

// Builds one pedometer update. Steps and metres are totals since the start of the run, not since
// the previous update, and endOffset is in seconds after that start.
phone::PedometerData pedometerTotals(int64_t steps, double metres, double endOffset) {
    phone::PedometerData d;
    d.startDate = phone::Date(kIndoorStart);
    d.endDate = phone::Date(kIndoorStart + endOffset);
    d.numberOfSteps = steps;
    d.distance = metres;
    return d;
}

class IndoorRun : public ::testing::Test {
protected:
    void SetUp() override {
        phone::RunLoop::main().reset();
        phone::RunLoop::main().useVirtualClock(kIndoorStart);
    }
    void TearDown() override { phone::RunLoop::main().reset(); }
};

TEST_F(IndoorRun, DifferencesCountOnlyWhileRunning) {
    ZRRunningInDoorData run;
    EXPECT_TRUE(run.isNeedPause());  // nothing yet
    run.processDataWithPedometerData(pedometerTotals(20, 15, 10.75), 10, ZRRunningInDoorData::kRunning);
    // The step count has not moved, so the extra metre is not counted and no record is added.
    run.processDataWithPedometerData(pedometerTotals(20, 16, 12), 12, ZRRunningInDoorData::kRunning);  // same steps
    // While paused, the marks move to 35 steps, 27 m and 12 s, but nothing is added to the totals.
    run.processDataWithPedometerData(pedometerTotals(35, 27, 12), 12, ZRRunningInDoorData::kPausedAutomatically);
    EXPECT_FALSE(run.isNeedPause());
    run.processDataWithPedometerData(pedometerTotals(50, 38, 18), 18, ZRRunningInDoorData::kRunning);
    // Steps are 20 + (50 - 35) = 35 and metres 15 + (38 - 27) = 26. The second record's speed is
    // those 11 m over the 6 s since the paused update.
    EXPECT_EQ(run.totalSteps, 35);
    EXPECT_DOUBLE_EQ(run.totalDistance, 26);
    ASSERT_EQ(run.runningRecordArr.size(), 2u);
    EXPECT_DOUBLE_EQ(run.runningRecordArr[0]->speed, 1.5);
    EXPECT_EQ(run.runningRecordArr[0]->timestamp, int64_t(kIndoorStart + 10) * 1000);  // the fraction is dropped
    EXPECT_DOUBLE_EQ(run.runningRecordArr[1]->speed, 11.0 / 6);
    EXPECT_DOUBLE_EQ(run.maxSpeed, 11.0 / 6);
    EXPECT_EQ(run.startTime, kIndoorStart);
    // No clock time between two updates: counted, at speed 0.
    run.processDataWithPedometerData(pedometerTotals(60, 45, 18), 18, ZRRunningInDoorData::kRunning);
    // With zero seconds between updates, dividing would not give a finite speed, so 0 is stored;
    // the 10 new steps still count.
    EXPECT_EQ(run.runningRecordArr.back()->speed, 0);
    EXPECT_EQ(run.totalSteps, 45);

    // The virtual clock has stood at the start until now, so the 18 s of the last update are
    // included. At 14 s of quiet the run goes on, at 15 s it needs a pause.
    phone::RunLoop::main().advance(18 + 14);
    EXPECT_FALSE(run.isNeedPause());
    phone::RunLoop::main().advance(1);
    EXPECT_TRUE(run.isNeedPause());
}

TEST_F(IndoorRun, ARunCountsFromOneHundredMetres) {
    struct Case {
        double metres;
        bool counts;
    } cases[] = {{99.9, false}, {100, true}, {100.5, true}};
    for (const Case& c : cases) {
        // Totals build up inside the object, so each case needs a fresh run.
        ZRRunningInDoorData run;
        run.processDataWithPedometerData(pedometerTotals(150, c.metres, 60), 60, ZRRunningInDoorData::kRunning);
        auto r = run.getRunningResult();
        EXPECT_EQ(bool(r), c.counts) << c.metres;
        if (!r) continue;
        EXPECT_EQ(r->type, ZRRunningResult::kIndoor);
        EXPECT_EQ(r->resultId, run.resultId);
        // The run adds up metres, while the result holds kilometres, and its end time is in
        // milliseconds.
        EXPECT_DOUBLE_EQ(r->distance, c.metres / 1000);
        EXPECT_EQ(r->indoorRecords.size(), 1u);
        EXPECT_EQ(r->endTime, (kIndoorStart + 60) * 1000);
    }
}

}  // namespace
