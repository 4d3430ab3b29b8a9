// The pedometer stand-in: day queries, live cumulative updates, availability and authorisation.
#include <gtest/gtest.h>

#include "phone/foundation/RunLoop.h"
#include "phone/sensors/Pedometer.h"

namespace {

constexpr double kDay = 1497456000;  // a midnight, UTC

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
        phone::RunLoop::main().reset();
    }
};

TEST_F(PedometerTest, DayQueryCountsOnlyThatDayAndAnswersOnTheRunLoop) {
    std::optional<phone::PedometerData> got;
    phone::Pedometer::shared().queryPedometerData(phone::Date(kDay), phone::Date(kDay + 86399),
                                                  [&](const auto& data, const auto&) { got = data; });
    EXPECT_FALSE(got);
    phone::RunLoop::main().runPending();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->numberOfSteps, 2000);
    EXPECT_DOUBLE_EQ(got->distance, 1300);
}

TEST_F(PedometerTest, LiveUpdatesAreCumulativeFromTheStartAndStopWhenAsked) {
    std::vector<int64_t> steps;
    auto& p = phone::Pedometer::shared();
    p.startPedometerUpdates(phone::Date(kDay), [&](const auto& data, const auto&) { steps.push_back(data->numberOfSteps); });
    phone::RunLoop::main().runPending();
    p.addSample({phone::Date(kDay + 13 * 3600), 100, 70});
    p.addSample({phone::Date(kDay - 10), 999, 0});  // before the start: no update
    phone::RunLoop::main().runPending();
    EXPECT_EQ(steps, (std::vector<int64_t>{2000, 2100}));
    p.addSample({phone::Date(kDay + 14 * 3600), 50, 30});
    p.stopPedometerUpdates();
    phone::RunLoop::main().runPending();
    EXPECT_EQ(steps.size(), 2u);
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
        std::optional<phone::Error> queryError, updateError;
        bool gotData = false;
        p.queryPedometerData(phone::Date(kDay), phone::Date(kDay + 86399), [&](const auto& d, const auto& e) {
            gotData = gotData || d.has_value();
            queryError = e;
        });
        p.startPedometerUpdates(phone::Date(kDay), [&](const auto& d, const auto& e) {
            gotData = gotData || d.has_value();
            updateError = e;
        });
        phone::RunLoop::main().runPending();
        ASSERT_TRUE(queryError && updateError);
        EXPECT_EQ(queryError->code, c.code);
        EXPECT_EQ(updateError->code, c.code);
        EXPECT_EQ(queryError->domain, phone::Pedometer::kErrorDomain);
        EXPECT_FALSE(gotData);
        p.reset();
    }
}

}  // namespace
