#include <gtest/gtest.h>

#include <vector>

#include "phone/foundation/RunLoop.h"
#include "phone/sensors/MotionManager.h"

using namespace phone;

namespace {
constexpr double kT0 = 1700000000.0;

class MotionManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().useVirtualClock(kT0);
    }
    void TearDown() override {
        MotionManager::resetSource();
        RunLoop::main().reset();
    }
};
}  // namespace

TEST_F(MotionManagerTest, ReadsTheSourceAtTheRequestedIntervalOnTheRunLoopsClock) {
    MotionManager::setSource(MotionManager::recorded({
        {Date(kT0 + 0.05), 0.1, 0.2, -0.9},
        {Date(kT0 + 0.25), 0.3, 0.0, -1.0},
    }));
    MotionManager motion;
    std::vector<AccelerometerData> readings;
    motion.setAccelerometerUpdateInterval(0.1);
    motion.startAccelerometerUpdates([&](const AccelerometerData& d, const std::optional<Error>& e) {
        EXPECT_FALSE(e);
        readings.push_back(d);
    });
    EXPECT_TRUE(readings.empty());  // never inside the call
    RunLoop::main().advance(0.35);
    ASSERT_EQ(readings.size(), 3u);
    EXPECT_DOUBLE_EQ(readings[0].timestamp.timeIntervalSince1970(), kT0 + 0.1);
    EXPECT_DOUBLE_EQ(readings[0].x, 0.1);
    EXPECT_DOUBLE_EQ(readings[1].x, 0.1);  // the device still feels the last sample
    EXPECT_DOUBLE_EQ(readings[2].x, 0.3);
    EXPECT_DOUBLE_EQ(readings[2].z, -1.0);
    ASSERT_TRUE(motion.accelerometerData());
    EXPECT_DOUBLE_EQ(motion.accelerometerData()->x, 0.3);

    // A new interval applies from the next reading; a stop ends them at once.
    motion.setAccelerometerUpdateInterval(0.5);
    RunLoop::main().advance(0.45);
    EXPECT_EQ(readings.size(), 3u);
    RunLoop::main().advance(0.1);
    EXPECT_EQ(readings.size(), 4u);
    motion.stopAccelerometerUpdates();
    EXPECT_FALSE(motion.isAccelerometerActive());
    RunLoop::main().advance(2);
    EXPECT_EQ(readings.size(), 4u);
}

TEST_F(MotionManagerTest, WithoutASourceTheDeviceLiesStillAndBeforeARecordingNothingComes) {
    MotionManager motion;
    std::vector<AccelerometerData> readings;
    motion.startAccelerometerUpdates([&](const AccelerometerData& d, const std::optional<Error>&) { readings.push_back(d); });
    RunLoop::main().advance(0.025);
    ASSERT_EQ(readings.size(), 2u);  // the default interval, 0.01 s
    EXPECT_DOUBLE_EQ(readings[0].z, -1.0);
    EXPECT_DOUBLE_EQ(readings[0].x, 0.0);

    readings.clear();
    MotionManager::setSource(MotionManager::recorded({{Date(kT0 + 10), 0.5, 0.5, 0.5}}));
    RunLoop::main().advance(1);
    EXPECT_TRUE(readings.empty());
    motion.stopAccelerometerUpdates();
}
