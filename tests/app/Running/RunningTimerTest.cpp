// The run's clock: pauses left out, a resumed run's time counted on, the texts of the time.
#include <gtest/gtest.h>

#include "app/Records/ZRRunningResult.h"
#include "app/Running/ZRRunningTimer.h"
#include "phone/foundation/RunLoop.h"
#include "phone/ui/UiState.h"

namespace {

using TimerTexts = std::vector<std::string>;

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
    TimerTexts last;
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
    phone::RunLoop::main().advance(35.25);
    EXPECT_NEAR(timer.totalTime(), 75.25, 0.01);
    EXPECT_EQ(last, (TimerTexts{"00", "01", "15"}));
    timer.stop();
    int before = calls;
    phone::RunLoop::main().advance(5);
    EXPECT_EQ(calls, before);
    EXPECT_NEAR(timer.totalTime(), 75.25, 0.01);
}

TEST_F(RunningTimer, AResumedRunCountsOnFromItsStoredTime) {
    auto stored = std::make_shared<ZRRunningResult>();
    stored->totalTime = 59 * 60 + 59.6;
    ZRRunningTimer timer(stored);
    std::vector<TimerTexts> seen;
    timer.runningTimerBlok = [&](const std::string& h, const std::string& m, const std::string& s) {
        seen.push_back({h, m, s});
    };
    timer.start();
    phone::RunLoop::main().runPending();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), (TimerTexts{"00", "59", "59"}));
    phone::RunLoop::main().advance(0.55);
    EXPECT_EQ(seen.back(), (TimerTexts{"01", "00", "00"}));
}

TEST_F(RunningTimer, HoursMinutesAndSecondsHaveTwoDigitsAtLeast) {
    EXPECT_EQ(ZRRunningTimer::getHourMinuteSecond(36000), (TimerTexts{"10", "00", "00"}));
    EXPECT_EQ(ZRRunningTimer::getHourMinuteSecond(35999), (TimerTexts{"09", "59", "59"}));
    EXPECT_EQ(ZRRunningTimer::getHourMinuteSecond(360000), (TimerTexts{"100", "00", "00"}));
    EXPECT_EQ(ZRRunningTimer::getHourMinuteSecond(605), (TimerTexts{"00", "10", "05"}));
}

}  // namespace
