// The pedometer stand-in: day queries, live cumulative updates, availability, authorisation and
// a pedometer that never answers. Answers come on the pedometer's own queue.
#include <gtest/gtest.h>

#include <mutex>

#include "phone/foundation/DispatchQueue.h"
#include "phone/foundation/RunLoop.h"
#include "phone/sensors/Pedometer.h"

namespace {

constexpr double kDay = 1497456000;  // a midnight, UTC

// Collects answers from the pedometer's queue; next() waits (real time) for the next one.
struct Answers {
    std::mutex mutex;
    std::vector<std::pair<std::optional<phone::PedometerData>, std::optional<phone::Error>>> got;
    std::vector<bool> onMainLoop;
    phone::Semaphore arrived;

    phone::Pedometer::Handler handler() {
        return [this](const auto& data, const auto& error) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                got.emplace_back(data, error);
                onMainLoop.push_back(phone::RunLoop::main().isLoopThread());
            }
            arrived.signal();
        };
    }
    bool next(double seconds = 5) { return arrived.wait(seconds); }
    size_t size() {
        std::lock_guard<std::mutex> lock(mutex);
        return got.size();
    }
};

// Waits until the pedometer's queue has run what was queued before.
void drainPedometerQueue() { phone::Pedometer::queue().sync([] {}); }

class PedometerTest : public ::testing::Test {
protected:
    void SetUp() override {
        phone::RunLoop::main().reset();
        phone::RunLoop::main().useVirtualClock(kDay + 12 * 3600);
        phone::Pedometer::shared().reset();
        phone::Pedometer::shared().setSamples({{phone::Date(kDay - 60), 500, 300},
                                               {phone::Date(kDay + 3600), 1200, 800},
                                               {phone::Date(kDay + 7200), 800, 500}});
    }
    void TearDown() override {
        phone::Pedometer::shared().reset();
        drainPedometerQueue();
        phone::RunLoop::main().reset();
    }
};

TEST_F(PedometerTest, DayQueryCountsOnlyThatDayAndAnswersOnItsOwnQueue) {
    Answers answers;
    phone::Pedometer::shared().queryPedometerData(phone::Date(kDay), phone::Date(kDay + 86399), answers.handler());
    // The main thread may block on the answer: it arrives without the main loop running.
    ASSERT_TRUE(answers.next());
    ASSERT_TRUE(answers.got[0].first);
    EXPECT_EQ(answers.got[0].first->numberOfSteps, 2000);
    EXPECT_DOUBLE_EQ(answers.got[0].first->distance, 1300);
    EXPECT_FALSE(answers.onMainLoop[0]);
    auto asked = phone::Pedometer::shared().queries();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, phone::Date(kDay));
    EXPECT_EQ(asked[0].second, phone::Date(kDay + 86399));
}

TEST_F(PedometerTest, LiveUpdatesAreCumulativeFromTheStartAndStopWhenAsked) {
    Answers answers;
    auto& p = phone::Pedometer::shared();
    p.startPedometerUpdates(phone::Date(kDay), answers.handler());
    ASSERT_TRUE(answers.next());
    EXPECT_TRUE(p.isUpdating());
    p.addSample({phone::Date(kDay + 13 * 3600), 100, 70});
    p.addSample({phone::Date(kDay - 10), 999, 0});  // before the start: no update
    ASSERT_TRUE(answers.next());
    drainPedometerQueue();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers.got[0].first->numberOfSteps, 2000);
    EXPECT_EQ(answers.got[1].first->numberOfSteps, 2100);
    EXPECT_EQ(answers.got[1].first->startDate, phone::Date(kDay));
    p.stopPedometerUpdates();
    p.addSample({phone::Date(kDay + 14 * 3600), 50, 30});
    drainPedometerQueue();
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_FALSE(p.isUpdating());
}

TEST_F(PedometerTest, ANewStreamReplacesTheRunningOne) {
    Answers first, second;
    auto& p = phone::Pedometer::shared();
    p.startPedometerUpdates(phone::Date(kDay), first.handler());
    ASSERT_TRUE(first.next());
    p.startPedometerUpdates(phone::Date(kDay + 7000), second.handler());
    ASSERT_TRUE(second.next());
    p.addSample({phone::Date(kDay + 13 * 3600), 100, 70});
    ASSERT_TRUE(second.next());
    drainPedometerQueue();
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second.got[1].first->numberOfSteps, 900);
}

TEST_F(PedometerTest, RefusalsCarryTheirCodes) {
    struct Case {
        bool available, authorized;
        int64_t code;
    } cases[] = {{true, false, phone::Pedometer::kNotAuthorized}, {false, true, phone::Pedometer::kNotAvailable}};
    for (const auto& c : cases) {
        auto& p = phone::Pedometer::shared();
        p.setStepCountingAvailable(c.available);
        p.setAuthorized(c.authorized);
        Answers query, update;
        p.queryPedometerData(phone::Date(kDay), phone::Date(kDay + 86399), query.handler());
        p.startPedometerUpdates(phone::Date(kDay), update.handler());
        ASSERT_TRUE(query.next() && update.next());
        for (auto* a : {&query, &update}) {
            EXPECT_FALSE(a->got[0].first);
            ASSERT_TRUE(a->got[0].second);
            EXPECT_EQ(a->got[0].second->code, c.code);
            EXPECT_EQ(a->got[0].second->domain, phone::Pedometer::kErrorDomain);
        }
        EXPECT_FALSE(p.isUpdating());
        p.reset();
    }
}

TEST_F(PedometerTest, AnUnresponsivePedometerTakesQueriesButNeverAnswers) {
    Answers answers;
    auto& p = phone::Pedometer::shared();
    p.setResponsive(false);
    p.queryPedometerData(phone::Date(kDay), phone::Date(kDay + 86399), answers.handler());
    p.startPedometerUpdates(phone::Date(kDay), answers.handler());
    p.addSample({phone::Date(kDay + 13 * 3600), 100, 70});
    drainPedometerQueue();
    EXPECT_EQ(answers.size(), 0u);
    EXPECT_EQ(p.queries().size(), 1u);
}

}  // namespace
