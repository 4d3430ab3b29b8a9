/*
 * Checks timers and display links on the main run loop under a virtual clock, where time moves
 * only when a test advances it, so exact fire times can be compared. Each test schedules a block
 * that records what happened, moves the clock and compares the record. The blocks capture locals
 * by reference, so none may run after the test body ends; the fixture empties the loop after each
 * test.
 */
#include "phone/foundation/Date.h"
#include "phone/foundation/DisplayLink.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/Timer.h"
#include "tests/phone/foundation/VirtualClockFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace phone;

namespace {
class TimerTest : public phone::testing::VirtualClockTest {};
}  // namespace

TEST_F(TimerTest, OneShotFiresOnceThenIsInvalid) {
    std::vector<double> fired;
    auto t = Timer::scheduled(1.5, false, [&](Timer&) { fired.push_back(loop().now()); });
    EXPECT_TRUE(t->isValid());
    EXPECT_DOUBLE_EQ(t->fireDate().timeIntervalSince1970(), 1001.5);
    loop().advance(1.4);
    EXPECT_TRUE(fired.empty());
    loop().advance(10);
    EXPECT_EQ(fired, (std::vector<double>{1001.5}));
    EXPECT_FALSE(t->isValid());
}

TEST_F(TimerTest, RepeatingTimerKeepsCadenceAndLivesWithoutAnOwner) {
    int count = 0;
    Timer::scheduled(1, true, [&](Timer& t) {
        if (++count == 3) t.invalidate();  // invalidating from inside the block is safe
    });
    loop().advance(10);
    EXPECT_EQ(count, 3);
    // The invalidated timer leaves no entry queued, although the clock ran seven seconds past its
    // third fire.
    EXPECT_EQ(loop().pendingCount(), 0u);
}

TEST_F(TimerTest, FireDateNowDistantFutureAndSetFireDate) {
    // The 15 s pattern: created parked in the distant future, started by moving the fire date to now.
    std::vector<double> fired;
    auto t = Timer::scheduled(Date::distantFuture(), 15, true, [&](Timer&) { fired.push_back(loop().now()); });
    loop().advance(100);
    EXPECT_TRUE(fired.empty());
    t->setFireDate(Date::now());
    // Runs what is due without moving the clock, so the fire is stamped 1100: the start at 1000
    // plus the 100 advanced.
    loop().runPending();
    EXPECT_EQ(fired, (std::vector<double>{1100}));
    loop().advance(30);
    // The cadence counts from the moved fire date, and a fire due exactly at the end of the
    // advance (1130) is included.
    EXPECT_EQ(fired, (std::vector<double>{1100, 1115, 1130}));
    t->setFireDate(Date::distantFuture());  // pause
    loop().advance(60);
    EXPECT_EQ(fired.size(), 3u);
    EXPECT_TRUE(t->isValid());
    t->invalidate();
    // A new fire date does not revive an invalidated timer.
    t->setFireDate(Date::now());
    loop().advance(60);
    EXPECT_EQ(fired.size(), 3u);
}

TEST_F(TimerTest, InvalidateReleasesTheBlockAndItsCaptures) {
    auto token = std::make_shared<int>(7);
    std::weak_ptr<int> weak = token;
    auto t = Timer::scheduled(1, true, [token](Timer&) {});
    // The test's own reference must go first, or the weak pointer could not expire. The timer
    // itself is still held by t below, so expiry shows that invalidating, not destruction, frees
    // the block.
    token.reset();
    EXPECT_FALSE(weak.expired());
    t->invalidate();
    EXPECT_TRUE(weak.expired());
}

TEST_F(TimerTest, ManualFireRunsBlockAndEndsAOneShot) {
    int count = 0;
    auto t = Timer::scheduled(5, false, [&](Timer&) { ++count; });
    t->fire();
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(t->isValid());
    loop().advance(10);
    EXPECT_EQ(count, 1);
}

TEST_F(TimerTest, TimersAndQueuedWorkInterleaveInTimeOrder) {
    std::vector<std::string> log;
    Timer::scheduled(2, false, [&](Timer&) { log.push_back("t2"); });  // due with r at 2: scheduled first
    Timer::scheduled(1, true, [&](Timer& t) {
        log.push_back("r");
        loop().post([&] { log.push_back("q"); });
        // At 2 s the log holds r, q, t2, r: four entries, so the timer goes on. At 3 s r is the
        // sixth and ends it, yet the q posted just before still runs.
        if (log.size() > 4) t.invalidate();
    });
    loop().advance(3);
    EXPECT_EQ(log, (std::vector<std::string>{"r", "q", "t2", "r", "q", "r", "q"}));
}

TEST_F(TimerTest, DisplayLinkTicksAtFrameIntervalPausesAndStops) {
    std::vector<double> stamps;
    auto link = DisplayLink::create([&](DisplayLink& l) { stamps.push_back(l.timestamp()); });
    loop().advance(0.1);  // 6 frames at 60 Hz
    ASSERT_EQ(stamps.size(), 6u);
    EXPECT_NEAR(stamps[0], 1000 + 1.0 / 60, 1e-9);
    EXPECT_NEAR(stamps[5] - stamps[4], link->duration(), 1e-9);

    stamps.clear();
    link->setFrameInterval(30);  // twice a second
    loop().advance(2);
    EXPECT_EQ(stamps.size(), 4u);

    stamps.clear();
    link->setPaused(true);
    loop().advance(2);
    EXPECT_TRUE(stamps.empty());
    link->setPaused(false);
    // Ticks missed during the pause are not made up: one second gives two, not six.
    loop().advance(1);
    EXPECT_EQ(stamps.size(), 2u);

    link->invalidate();
    EXPECT_FALSE(link->isValid());
    loop().advance(1);
    EXPECT_EQ(stamps.size(), 2u);
    EXPECT_EQ(loop().pendingCount(), 0u);
}

TEST_F(TimerTest, DisplayLinkMeasuresElapsedMediaTimeAndStopsItself) {
    // A frame animation: progress from the media clock, ending the link once the duration passes.
    double start = DisplayLink::mediaTime();
    double lastProgress = 0;
    int frames = 0;
    DisplayLink::create([&](DisplayLink& l) {
        ++frames;
        double e = l.timestamp() - start;
        // Progress is set to exactly 1 at the end, so the test can compare without a tolerance. At
        // 60 Hz the 30th tick falls at 30 / 60 = 0.5 s, hence 30 frames.
        lastProgress = e >= 0.5 ? 1 : e / 0.5;
        if (e >= 0.5) l.invalidate();
    });
    loop().advance(5);
    EXPECT_EQ(lastProgress, 1);
    EXPECT_EQ(frames, 30);
}
