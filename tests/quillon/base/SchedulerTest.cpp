/*
 * Drives a Scheduler by hand with chosen time steps and checks what ran, in which order and with
 * which elapsed time. Timers belong to a pair of target and selector, per-frame updates are walked
 * by priority, and functions handed over from threads run once both are done. The probe types
 * write to a trace, and their hooks call back into the scheduler in the middle of a tick, where
 * removing or adding entries is most delicate. A timer's first update merely starts it, so tests
 * that expect a firing spend one step on that.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "AssertionCapture.h"
#include "quillon/base/QLScheduler.h"

using namespace quillon;
using quillon_test::AssertionCapture;

namespace {

// A timer target whose selectors record what fired and may run a step of the test.
struct Target : Ref {
    // The dt of each firing in order, which is the time the timer counted and not the step given
    // to update: one step of 3.5 with an interval of 1 records 1, 1, 1.
    std::vector<float> fired;
    std::vector<std::string>* trace = nullptr;
    std::string name;
    std::function<void()> onFire;

    void tick(float dt) {
        fired.push_back(dt);
        if (trace) trace->push_back(name + ".tick");
        // Runs last, so a firing is already recorded when the hook unschedules the timer or the
        // whole target.
        if (onFire) onFire();
    }
    void other(float) {
        if (trace) trace->push_back(name + ".other");
    }
    void third(float) {
        if (trace) trace->push_back(name + ".third");
    }
};

// A timer is found by its selector and target together: scheduling kTick twice on one target meets
// the same timer, while kOther gets one of its own.
const SEL_SCHEDULE kTick = QL_SCHEDULE_SELECTOR(Target::tick);
const SEL_SCHEDULE kOther = QL_SCHEDULE_SELECTOR(Target::other);
const SEL_SCHEDULE kThird = QL_SCHEDULE_SELECTOR(Target::third);

// Per-frame targets for the update lists.
struct Updatable {
    std::string name;
    std::vector<std::string>* trace;
    // Has a default so that a test can give just the name and the trace in braces.
    std::function<void()> onUpdate = nullptr;
    void update(float) {
        trace->push_back(name);
        if (onUpdate) onUpdate();
    }
};

// Returns what the call printed. Google Test allows one capture of standard output at a time, so
// the call must not start another.
std::string quietly(const std::function<void()>& call) {
    testing::internal::CaptureStdout();
    call();
    return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(Scheduler, PerFrameUpdatesRunByPriorityThenArrival) {
    std::vector<std::string> trace;
    Updatable a{"p3", &trace}, b{"zero1", &trace}, c{"m1", &trace}, d{"p3b", &trace}, e{"zero2", &trace},
        f{"system", &trace}, g{"m5", &trace}, h{"p1", &trace};
    Scheduler scheduler;
    scheduler.scheduleUpdate(&a, 3, false);
    scheduler.scheduleUpdate(&b, 0, false);
    scheduler.scheduleUpdate(&c, -1, false);
    scheduler.scheduleUpdate(&d, 3, false);
    scheduler.scheduleUpdate(&e, 0, false);
    scheduler.scheduleUpdate(&f, Scheduler::PRIORITY_SYSTEM, false);
    scheduler.scheduleUpdate(&g, -5, false);
    scheduler.scheduleUpdate(&h, 1, false);
    scheduler.update(0.016f);
    // Lower numbers run first, with the system priority ahead of -5. Equal priorities keep the
    // order of scheduling, hence zero1 before zero2 and p3 before p3b, and p1 passes both although
    // it came last.
    EXPECT_EQ(trace, (std::vector<std::string>{"system", "m5", "m1", "zero1", "zero2", "p1", "p3", "p3b"}));
}

TEST(Scheduler, TimerFiringTable) {
    // ticks are the steps fed to update and fired the dt values expected from them. With interval
    // 0.5 and delay 1, the step 0 starts the timer. The step 2.25 then ends the delay with a
    // firing of 1, and the remaining 1.25 holds two whole intervals of 0.5, with 0.25 left over.
    struct Case {
        const char* name;
        float interval;
        unsigned int repeat;
        float delay;
        std::vector<float> ticks;
        std::vector<float> fired;
    };
    const std::vector<Case> cases = {
        {"first tick only starts, fires once at 1s", 1.0f, 0, 0.0f, {0.5f, 0.5f, 0.5f, 0.5f, 1.0f}, {1.0f}},
        {"repeat n fires n+1 times", 1.0f, 2, 0.0f, {0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}},
        {"interval 0 fires every tick, dt 0 included", 0.0f, QL_REPEAT_FOREVER, 0.0f, {0.1f, 0.25f, 0.0f, 0.5f},
         {0.25f, 0.0f, 0.5f}},
        {"delay with interval 0 fires twice when the delay ends", 0.0f, QL_REPEAT_FOREVER, 1.0f, {0.0f, 1.5f},
         {1.0f, 0.5f}},
        {"delay with interval: the remainder holds whole intervals", 0.5f, QL_REPEAT_FOREVER, 1.0f, {0.0f, 2.25f},
         {1.0f, 0.5f, 0.5f}},
        {"a large step fires once per whole interval", 1.0f, QL_REPEAT_FOREVER, 0.0f, {0.0f, 3.5f},
         {1.0f, 1.0f, 1.0f}},
        {"the delayed firing counts against repeat", 1.0f, 1, 0.5f, {0.0f, 0.5f, 1.0f, 1.0f, 1.0f}, {0.5f, 1.0f}},
    };
    for (const Case& c : cases) {
        Scheduler scheduler;
        Target target;
        scheduler.schedule(kTick, &target, c.interval, c.repeat, c.delay, false);
        for (float dt : c.ticks) scheduler.update(dt);
        // Exact comparison of floats works because the times that count are sums of binary
        // fractions such as 0.25 and 0.5. The one 0.1 is a starting step, whose length is dropped.
        EXPECT_EQ(target.fired, c.fired) << c.name;
        // Each finite case has enough ticks to use up its repeat + 1 firings, after which the
        // timer must have removed itself. An endless one must still be there.
        const bool finite = c.repeat != QL_REPEAT_FOREVER;
        EXPECT_EQ(scheduler.isScheduled(kTick, &target), !finite) << c.name;
        // The target is destroyed before the scheduler, being declared after it, so an endless
        // timer is taken off first.
        scheduler.unscheduleAllForTarget(&target);
    }
}

TEST(Scheduler, RepeatForeverNeverStops) {
    Scheduler scheduler;
    Target target;
    scheduler.schedule(kTick, &target, 0.0f, false);
    for (int i = 0; i < 1000; ++i) scheduler.update(0.01f);
    // One less than the number of updates, since the first one starts the timer.
    EXPECT_EQ(target.fired.size(), 999u);
    EXPECT_TRUE(scheduler.isScheduled(kTick, &target));
    scheduler.unscheduleAll();
}

TEST(Scheduler, TimerThatUnschedulesItselfSurvivesItsRunAndFiresNoMore) {
    Scheduler scheduler;
    std::vector<std::string> trace;
    Target target;
    target.trace = &trace;
    target.name = "t";
    // Removes the timer while its own selector is still running, so the scheduler has to keep the
    // timer object until the call returns.
    target.onFire = [&] { scheduler.unschedule(kTick, &target); };
    scheduler.schedule(kTick, &target, 1.0f, false);
    scheduler.schedule(kOther, &target, 0.0f, false);
    scheduler.update(0.0f);
    // A step of 3 s would cover three intervals; the timer is gone after its first firing.
    scheduler.update(3.0f);
    EXPECT_EQ(target.fired, std::vector<float>{1.0f});
    // The second timer still fires in the same turn: removing the entry being run must not make
    // the walk skip its neighbour.
    EXPECT_EQ(trace, (std::vector<std::string>{"t.tick", "t.other"}));
    EXPECT_FALSE(scheduler.isScheduled(kTick, &target));
    EXPECT_TRUE(scheduler.isScheduled(kOther, &target));
    scheduler.unscheduleAll();
}

TEST(Scheduler, UnscheduleAllForTargetInsideItsTimer) {
    Scheduler scheduler;
    std::vector<std::string> trace;
    Target target;
    target.trace = &trace;
    target.name = "t";
    // Takes away the timer being run and the one waiting behind it, so the other selector must not
    // be reached in this turn.
    target.onFire = [&] { scheduler.unscheduleAllForTarget(&target); };
    scheduler.schedule(kTick, &target, 0.0f, false);
    scheduler.schedule(kOther, &target, 0.0f, false);
    scheduler.update(0.0f);
    scheduler.update(0.1f);
    EXPECT_EQ(trace, std::vector<std::string>{"t.tick"});
    // The set went after the turn: a paused schedule no longer meets an unpaused set.
    AssertionCapture capture;
    scheduler.schedule(kOther, &target, 0.0f, true);
    scheduler.unscheduleAll();

    // Timers scheduled later in the same turn keep the set alive.
    Target second;
    second.trace = &trace;
    second.name = "s";
    // Empties the target's set and fills it again within one firing. If the set were marked for
    // deletion and then dropped after the turn regardless, the new timer would be lost with it.
    second.onFire = [&] {
        scheduler.unscheduleAllForTarget(&second);
        scheduler.schedule(kThird, &second, 0.0f, false);
    };
    trace.clear();
    scheduler.schedule(kTick, &second, 0.0f, false);
    scheduler.update(0.0f);
    scheduler.update(0.1f);  // tick runs and is replaced by third, which waits for the next tick
    EXPECT_TRUE(scheduler.isScheduled(kThird, &second));
    scheduler.update(0.1f);  // third starts
    scheduler.update(0.1f);  // and fires
    EXPECT_TRUE(scheduler.isScheduled(kThird, &second));
    EXPECT_EQ(trace, (std::vector<std::string>{"s.tick", "s.third"}));
    scheduler.unscheduleAll();
}

TEST(Scheduler, RescheduleChangesOnlyTheInterval) {
    Scheduler scheduler;
    Target target;
    scheduler.schedule(kTick, &target, 1.0f, 1, 0.0f, false);
    scheduler.update(0.0f);
    scheduler.update(0.5f);
    // The selector is already scheduled, so the new repeat of 5 and delay of 3 are ignored. The
    // half second already counted is kept as well.
    const std::string out = quietly([&] { scheduler.schedule(kTick, &target, 0.25f, 5, 3.0f, false); });
    EXPECT_EQ(out, "QLScheduler#scheduleSelector. Selector already scheduled. Updating interval from: 1.0000 to 0.2500\n");
    scheduler.update(0.25f);  // elapsed 0.75: three quarter-second firings; repeat is still 1
    // Repeat 1 allows two firings, so the third quarter second goes unused and the timer ends. Had
    // the 5 been taken over, there would be three firings and the timer would still be scheduled.
    EXPECT_EQ(target.fired, (std::vector<float>{0.25f, 0.25f}));
    EXPECT_FALSE(scheduler.isScheduled(kTick, &target));
}

TEST(Scheduler, UnscheduleUpdateInsideACallbackAndRevival) {
    Scheduler scheduler;
    std::vector<std::string> trace;
    Updatable first{"first", &trace}, victim{"victim", &trace}, late{"late", &trace};
    // The victim stands behind first in the list being walked, so it has to be passed over in the
    // very tick that removes it.
    first.onUpdate = [&] { scheduler.unscheduleUpdate(&victim); };
    scheduler.scheduleUpdate(&first, 0, false);
    scheduler.scheduleUpdate(&victim, 0, false);
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "first"}));

    // Unscheduled and revived with the same priority within one tick: it still runs.
    trace.clear();
    scheduler.scheduleUpdate(&victim, 0, false);
    first.onUpdate = [&] {
        scheduler.unscheduleUpdate(&victim);
        // The entry removed one line above must become live again, without running twice or being
        // cleaned up at the end of the tick.
        scheduler.scheduleUpdate(&victim, 0, false);
        // Priority 5 is walked after priority 0, so an entry added from here is still reached in
        // this tick.
        scheduler.scheduleUpdate(&late, 5, false);  // lands in a list still to be walked
    };
    scheduler.update(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "victim", "late"}));
    scheduler.unscheduleAll();
}

TEST(Scheduler, PriorityChangeDuringATickIsRefused) {
    Scheduler scheduler;
    std::vector<std::string> trace;
    Updatable a{"a", &trace}, b{"b", &trace};
    scheduler.scheduleUpdate(&b, 1, false);
    // Asks for two changes at once: moving b ahead of a, which cannot be done while the lists are
    // walked, and pausing it, which can.
    a.onUpdate = [&] { scheduler.scheduleUpdate(&b, -3, true); };
    scheduler.scheduleUpdate(&a, 0, false);
    const std::string out = quietly([&] { scheduler.update(0.1f); });
    EXPECT_EQ(out, "warning: you CANNOT change update priority in scheduled function\n");
    // Old priority kept, new paused state taken: b did not run.
    EXPECT_EQ(trace, std::vector<std::string>{"a"});
    // Without this the next tick would ask for the change again and pause b once more.
    a.onUpdate = nullptr;
    scheduler.resumeTarget(&b);
    trace.clear();
    scheduler.update(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b"}));

    // Outside a tick the change moves the entry.
    scheduler.scheduleUpdate(&b, -3, false);
    trace.clear();
    scheduler.update(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"b", "a"}));
    scheduler.unscheduleAll();
}

TEST(Scheduler, PausedTargetsFreezeTheirTimersAndUpdates) {
    Scheduler scheduler;
    std::vector<std::string> trace;
    Target target;
    Updatable updatable{"u", &trace};
    scheduler.schedule(kTick, &target, 1.0f, false);
    // Scheduled under the same target as the timer, so one pauseTarget call has to stop both.
    scheduler.schedulePerFrame([&](float) { trace.push_back("u"); }, &target, 0, false);
    scheduler.update(0.0f);
    scheduler.update(0.5f);
    scheduler.pauseTarget(&target);
    scheduler.update(10.0f);
    EXPECT_TRUE(target.fired.empty());
    scheduler.resumeTarget(&target);
    scheduler.update(0.5f);
    // The half second counted before the pause and the one after it make up the interval; the 10
    // seconds in between do not count.
    EXPECT_EQ(target.fired, std::vector<float>{1.0f});
    // Four updates ran, and the one during the pause left no entry.
    EXPECT_EQ(trace, (std::vector<std::string>{"u", "u", "u"}));
    scheduler.pauseTarget(&updatable);  // nothing scheduled: nothing changes
    scheduler.resumeTarget(&updatable);
    scheduler.unscheduleAll();
}

TEST(Scheduler, UnscheduleAllWithMinPriority) {
    Scheduler scheduler;
    std::vector<std::string> trace;
    Updatable sys{"sys", &trace}, neg{"neg", &trace}, zero{"zero", &trace}, pos{"pos", &trace};
    Target timers;
    scheduler.scheduleUpdate(&sys, Scheduler::PRIORITY_SYSTEM, false);
    scheduler.scheduleUpdate(&neg, -2, false);
    scheduler.scheduleUpdate(&zero, 0, false);
    scheduler.scheduleUpdate(&pos, 4, false);
    scheduler.schedule(kTick, &timers, 0.0f, false);
    // Removes the per-frame entries at priority 0 and above, and the timers too, although they
    // have no priority. The negative and system entries stay.
    scheduler.unscheduleAllWithMinPriority(0);
    scheduler.update(0.0f);
    scheduler.update(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"sys", "neg", "sys", "neg"}));
    EXPECT_FALSE(scheduler.isScheduled(kTick, &timers));
    trace.clear();
    // Without a minimum, the system entry goes as well.
    scheduler.unscheduleAll();
    scheduler.update(0.1f);
    EXPECT_TRUE(trace.empty());
}

TEST(Scheduler, HandedOverFunctionsRunInOrderAfterTheTick) {
    Scheduler scheduler;
    std::vector<std::string> trace;
    Updatable u{"update", &trace};
    scheduler.scheduleUpdate(&u, 0, false);
    std::vector<std::thread> threads;
    std::mutex order;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&, i] {
            std::lock_guard<std::mutex> lock(order);  // fixes the hand-over order for the check
            scheduler.performFunctionInEngineThread([&, i] { trace.push_back("f" + std::to_string(i)); });
        });
        // Each thread is joined before the next one starts, so the functions arrive as f0 to f3.
        threads.back().join();
    }
    scheduler.performFunctionInEngineThread([&] {
        trace.push_back("nested");
        // Handed over while the pending functions are being run. It has to wait for the next
        // update; otherwise a function that hands itself over again would keep one tick from
        // ending.
        scheduler.performFunctionInEngineThread([&] { trace.push_back("next tick"); });
    });
    scheduler.update(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"update", "f0", "f1", "f2", "f3", "nested"}));
    trace.clear();
    scheduler.update(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"update", "next tick"}));
    scheduler.unscheduleAll();
}

TEST(Scheduler, ConcurrentHandOverLosesNothing) {
    Scheduler scheduler;
    std::atomic<int> ran{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) scheduler.performFunctionInEngineThread([&] { ++ran; });
        });
    }
    // Updates run while the threads are still handing functions over, so adding and taking out
    // really overlap. A lost function would keep the count below 4 times 500 and the loop would
    // not end.
    while (ran.load() < 2000) {
        scheduler.update(0.0f);
        std::this_thread::yield();
    }
    for (auto& t : threads) t.join();
    // Nothing should be left by now: a function kept and run a second time would push the count
    // past 2000.
    scheduler.update(0.0f);
    EXPECT_EQ(ran.load(), 2000);
}

TEST(Scheduler, Contracts) {
    AssertionCapture capture;
    Scheduler scheduler;
    Target target;
    EXPECT_QLASSERT(scheduler.schedule(kTick, nullptr, 1.0f, false), "Argument target must be non-nullptr");
    scheduler.schedule(kTick, &target, 1.0f, false);
    // The timer scheduled just above made this target's set unpaused, and a new timer has to agree
    // with the paused state of its set.
    EXPECT_QLASSERT(scheduler.schedule(kOther, &target, 1.0f, true), "element's paused should be paused.");
    EXPECT_QLASSERT(scheduler.pauseTarget(nullptr), "target can't be nullptr!");
    EXPECT_QLASSERT(scheduler.resumeTarget(nullptr), "target can't be nullptr!");
    // Null targets and selectors make the unschedule operations do nothing.
    scheduler.unschedule(nullptr, &target);
    scheduler.unschedule(kTick, nullptr);
    scheduler.unscheduleUpdate(nullptr);
    scheduler.unscheduleAllForTarget(nullptr);
    // The null arguments and the refused calls above left the existing timer alone.
    EXPECT_TRUE(scheduler.isScheduled(kTick, &target));
    scheduler.unscheduleAll();
}
