// The pedometer data service: permission, whole-day queries, days ending at a date, ranges and
// the one stream of live updates.
#include <mutex>

#include "phone/ui/Application.h"
#include "tests/app/Services/WalkFixture.h"

namespace zestrel::testing {
namespace {

// Adds short names for the service and for dates to the walking fixture. The tests drive the
// service and then read two things: what its handler was given, and which ranges the pedometer was
// asked for, in order. Answers can arrive on another thread, so each test waits for them before it
// reads.
class WalkPedometerServiceTest : public WalkTest {
protected:
    ZRHealthDataService& health() { return ZRHealthDataService::sharedService(); }
    // The text must be a date the helper can read, since the optional is dereferenced unchecked.
    phone::Date at(const std::string& text) { return *ZRDateHelper::sharedHelper().dateWithString(text); }

    // Collects list answers from the pedometer's queue.
    struct Lists {
        // Guards `got` while answers are appended. The tests read it without the lock, so only
        // after waiting for each answer they expect.
        std::mutex mutex;
        std::vector<std::pair<std::vector<phone::PedometerData>, std::optional<phone::Error>>> got;
        phone::Semaphore arrived;
        ZRHealthDataService::ListHandler handler() {
            // Captures `this`, so the Lists must outlive the last answer.
            return [this](const auto& list, const auto& error) {
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    got.emplace_back(list, error);
                }
                // Signalled once per answer, after the append and outside the lock, so a woken
                // test finds the entry there.
                arrived.signal();
            };
        }
    };
};

// Silence counts as permission: the wait runs out and the answer is still true. Without step
// counting the answer is false and no query is made.
TEST_F(WalkPedometerServiceTest, PermissionIsRefusedOnlyForNoStepCountingOrError105) {
    struct Case {
        const char* what;
        bool available, authorized, responsive;
        bool expected;
        size_t queries;
    } cases[] = {
        {"no step counting", false, true, true, false, 0},
        {"not authorised", true, false, true, false, 1},
        {"authorised", true, true, true, true, 1},
        {"silent pedometer", true, true, false, true, 1},
    };
    // Keeps the silent case short; the fixture's wait is 5 seconds.
    health().setAnswerWaitSeconds(0.2);
    for (const auto& c : cases) {
        auto& p = phone::Pedometer::shared();
        // Comes before the setters, and starts the query list afresh so that each case counts only
        // its own.
        p.reset();
        p.setStepCountingAvailable(c.available);
        p.setAuthorized(c.authorized);
        p.setResponsive(c.responsive);
        EXPECT_EQ(health().isDeviceSupportM7(), c.available) << c.what;
        EXPECT_EQ(health().isAuthorizeM7(), c.expected) << c.what;
        auto asked = p.queries();
        ASSERT_EQ(asked.size(), c.queries) << c.what;
        if (!asked.empty()) {
            EXPECT_EQ(asked[0].first, startOfToday()) << c.what;
            EXPECT_EQ(asked[0].second, now()) << c.what;
        }
    }
}

// The time of day in the given date is ignored: 15:30 on the 14th asks for 00:00:00 to 23:59:59,
// so the 5 steps just after midnight stay out of the 1234.
TEST_F(WalkPedometerServiceTest, ADayQueryCoversTheWholeDayAndAnswersOffTheMainLoop) {
    walkSteps(at("2017-06-14 09:00:00"), 1234, 800);
    walkSteps(at("2017-06-15 00:00:10"), 5, 3);
    phone::Semaphore answered;
    std::optional<phone::PedometerData> got;
    bool onMain = true;
    health().requestCMPedometerDataWithDate(at("2017-06-14 15:30:00"), [&](const auto& data, const auto&) {
        got = data;
        onMain = phone::RunLoop::main().isLoopThread();
        answered.signal();
    });
    ASSERT_TRUE(answered.wait(5));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->numberOfSteps, 1234);
    EXPECT_FALSE(onMain);
    auto asked = phone::Pedometer::shared().queries();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, at("2017-06-14 00:00:00"));
    EXPECT_EQ(asked[0].second, at("2017-06-14 23:59:59"));
}

// Only the newest day is cut at the end time, which leaves out the 999 steps of 16:00. Older days
// run from midnight to midnight, and the list comes in one report.
TEST_F(WalkPedometerServiceTest, DaysEndingAtADateAreAskedNewestFirstAndReportedAtTheOldest) {
    walkSteps(at("2017-06-13 10:00:00"), 300, 0);
    walkSteps(at("2017-06-14 10:00:00"), 200, 0);
    walkSteps(at("2017-06-15 10:00:00"), 100, 0);
    walkSteps(at("2017-06-15 16:00:00"), 999, 0);  // after the end
    Lists lists;
    health().requestCMPedometerDataWithDays(3, at("2017-06-15 15:30:00"), lists.handler());
    ASSERT_TRUE(lists.arrived.wait(5));
    // Drains the queue, so a second report would be counted below.
    phone::Pedometer::queue().sync([] {});
    ASSERT_EQ(lists.got.size(), 1u);
    EXPECT_FALSE(lists.got[0].second);
    std::vector<int64_t> steps;
    for (const auto& d : lists.got[0].first) steps.push_back(d.numberOfSteps);
    EXPECT_EQ(steps, (std::vector<int64_t>{100, 200, 300}));
    std::vector<std::pair<phone::Date, phone::Date>> expected = {
        {at("2017-06-15 00:00:00"), at("2017-06-15 15:30:00")},
        {at("2017-06-14 00:00:00"), at("2017-06-15 00:00:00")},
        {at("2017-06-13 00:00:00"), at("2017-06-14 00:00:00")},
    };
    EXPECT_EQ(phone::Pedometer::shared().queries(), expected);

    // No days: nothing is asked.
    phone::Pedometer::shared().reset();
    health().requestCMPedometerDataWithDays(0, now(), lists.handler());
    EXPECT_TRUE(phone::Pedometer::shared().queries().empty());
}

// Two days are asked and each failure makes its own report, hence two waits; both lists are empty
// because no day succeeded.
TEST_F(WalkPedometerServiceTest, AnErrorReportsAtOnceWithTheListSoFar) {
    phone::Pedometer::shared().setAuthorized(false);
    Lists lists;
    health().requestCMPedometerDataWithDays(2, now(), lists.handler());
    ASSERT_TRUE(lists.arrived.wait(5));
    ASSERT_TRUE(lists.arrived.wait(5));
    for (const auto& [list, error] : lists.got) {
        EXPECT_TRUE(list.empty());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, phone::Pedometer::kNotAuthorized);
    }
}

// Days are counted by the calendar, not by elapsed time: 18:00 on the 1st to 08:00 on the 3rd is
// 38 hours but three queries.
TEST_F(WalkPedometerServiceTest, ARangeAsksItsDaysEndingAtTheLastDaysEnd) {
    Lists lists;
    health().requestCMPedometerDatasStartDate(at("2017-06-01 18:00:00"), at("2017-06-03 08:00:00"), lists.handler());
    ASSERT_TRUE(lists.arrived.wait(5));
    auto asked = phone::Pedometer::shared().queries();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].second, at("2017-06-03 23:59:59"));
    EXPECT_EQ(asked[0].first, at("2017-06-03 00:00:00"));
    EXPECT_EQ(asked[2].first, at("2017-06-01 00:00:00"));
}

TEST_F(WalkPedometerServiceTest, AnIndoorRunsUpdatesReplaceTheWalkingCardsAndTheNextStartReplacesTheRuns) {
    auto result = storeWalk(now(), 0);
    phone::NotificationCenter::defaultCenter().post(phone::Application::kWillEnterForegroundNotification);
    runQueued();
    walkSteps(now(), 100, 70);
    ASSERT_TRUE(waitFor([&] { return result->currentValue == 100; }));

    // Puts the run's start after the first 100 steps, so its stream counts 40 and not 140.
    phone::RunLoop::main().advance(60);
    std::mutex mutex;
    std::vector<int64_t> runSteps;
    health().requestPedometerWithStartDate(now(), [&](const auto& data, const auto&) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (data) runSteps.push_back(data->numberOfSteps);
        }
        phone::RunLoop::main().post([] {});  // wakes the waiting main loop
    });
    walkSteps(now(), 40, 30);
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(mutex);
        // Checks the latest count, as smaller ones may come first; `back()` needs a list that is
        // not empty.
        return !runSteps.empty() && runSteps.back() == 40;
    }));
    settle();
    EXPECT_EQ(result->currentValue, 100) << "the walking card's stream was stopped";

    phone::NotificationCenter::defaultCenter().post(phone::Application::kWillEnterForegroundNotification);
    runQueued();
    walkSteps(now(), 10, 7);
    // The restarted stream counts the whole day again, the run's steps included: 100 + 40 + 10 =
    // 150.
    ASSERT_TRUE(waitFor([&] { return result->currentValue == 150; }));
    // Drained before the mutex is taken, because a handler waiting for that mutex on the queue
    // would keep the sync from returning. A run's stream still alive would have reported 50.
    phone::Pedometer::queue().sync([] {});
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(runSteps.back(), 40) << "the run's stream was stopped";
}

}  // namespace
}  // namespace zestrel::testing
