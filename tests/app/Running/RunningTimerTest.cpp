// The run's clock: pauses left out, a resumed run's time counted on, the texts of the time.
#include <gtest/gtest.h>

#include "app/Running/ZRRunningResult.h"
#include "app/Running/ZRRunningTimer.h"
#include "phone/foundation/RunLoop.h"
#include "phone/ui/UiState.h"

namespace {

using Texts = std::vector<std::string>;

class RunningTimer : public ::testing::Test {
protected:
    void SetUp() override {
        phone::RunLoop::main().reset();
        phone::RunLoop::main().useVirtualClock(1778000000);
        phone::UiState::shared().reset();
    }
    void TearDown() override { phone::RunLoop::main().reset(); }
};

TEST_F(RunningTimer, ANewRunCountsWithoutItsPauses) {
    ZRRunningTimer timer;
    Texts last;
    int calls = 0;
    timer.runningTimerBlok = [&](const std::string& h, const std::string& m, const std::string& s) {
        last = {h, m, s};
        ++calls;
    };
    timer.start();
    phone::RunLoop::main().runPending();
    EXPECT_EQ(calls, 1);  // once at once
    phone::RunLoop::main().advance(40);
    timer.pause();
    phone::RunLoop::main().advance(30);
    timer.restart();
    phone::RunLoop::main().advance(35.05);
    EXPECT_NEAR(timer.totalTime(), 75, 0.2);
    EXPECT_EQ(last, (Texts{"00", "01", "15"}));
    timer.stop();
    int before = calls;
    phone::RunLoop::main().advance(5);
    EXPECT_EQ(calls, before);
    EXPECT_NEAR(timer.totalTime(), 75, 0.2);
}

TEST_F(RunningTimer, AResumedRunCountsOnFromItsStoredTime) {
    auto stored = std::make_shared<ZRRunningResult>();
    stored->totalTime = 59 * 60 + 59.6;
    ZRRunningTimer timer(stored);
    std::vector<Texts> seen;
    timer.runningTimerBlok = [&](const std::string& h, const std::string& m, const std::string& s) {
        seen.push_back({h, m, s});
    };
    timer.start();
    phone::RunLoop::main().runPending();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), (Texts{"00", "59", "59"}));
    phone::RunLoop::main().advance(0.55);
    EXPECT_EQ(seen.back(), (Texts{"01", "00", "00"}));
}

TEST_F(RunningTimer, HoursMinutesAndSecondsHaveTwoDigitsAtLeast) {
    EXPECT_EQ(ZRRunningTimer::getHourMinuteSecond(36000), (Texts{"10", "00", "00"}));
    EXPECT_EQ(ZRRunningTimer::getHourMinuteSecond(35999), (Texts{"09", "59", "59"}));
    EXPECT_EQ(ZRRunningTimer::getHourMinuteSecond(360000), (Texts{"100", "00", "00"}));
    EXPECT_EQ(ZRRunningTimer::getHourMinuteSecond(605), (Texts{"00", "10", "05"}));
}

}  // namespace
