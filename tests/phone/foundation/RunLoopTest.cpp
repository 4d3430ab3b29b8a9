/*
 * Tests the main run loop and the dispatch queues and semaphores built around it. Work gets into
 * the loop by posting, directly or through the main queue, and runs when a test drains the loop,
 * advances its virtual clock or waits for a condition. Delayed work on the queues follows that
 * same clock, so tests decide when it falls due. Work on other queues runs on other threads, and
 * there the tests wait with semaphores, sync or runUntil before they read results.
 */
#include "phone/foundation/Date.h"
#include "phone/foundation/DispatchQueue.h"
#include "phone/foundation/Error.h"
#include "phone/foundation/RunLoop.h"
#include "tests/phone/foundation/VirtualClockFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <ctime>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace phone;

namespace {
// Adds nothing of its own; the base supplies loop() with a virtual clock that starts at 1000, the
// number the times below are counted from.
class RunLoopTest : public phone::testing::VirtualClockTest {};
}  // namespace

TEST_F(RunLoopTest, PostedWorkRunsLaterInFifoOrderNeverInsideTheCaller) {
    std::vector<int> order;
    loop().post([&] {
        order.push_back(1);
        loop().post([&] { order.push_back(3); });  // queued behind 2
    });
    loop().post([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    // The count includes work posted while draining: two items were queued at the call, and the
    // first one added a third.
    EXPECT_EQ(loop().runPending(), 3u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(RunLoopTest, AdvanceFiresDelayedWorkInTimeOrderAndDrainsQueueBetween) {
    std::vector<std::string> log;
    // While delayed work runs, the clock shows the moment it was due and not the end of the
    // advance, so this logs 1002 although the clock is on its way to 1003.
    loop().postAfter(2, [&] { log.push_back("b@" + std::to_string(int(loop().now()))); });
    loop().postAfter(1, [&] {
        log.push_back("a@" + std::to_string(int(loop().now())));
        loop().post([&] { log.push_back("queued-by-a"); });
    });
    loop().postAfter(2, [&] { log.push_back("c"); });  // same time as b: posting order
    loop().postAfter(5, [&] { log.push_back("late"); });
    loop().advance(0.5);
    EXPECT_TRUE(log.empty());
    // Moves from 1000.5 to 1003. Work queued by "a" at 1001 runs before the clock goes on to 1002,
    // and "late", due at 1005, stays pending.
    loop().advance(2.5);
    EXPECT_EQ(log, (std::vector<std::string>{"a@1001", "queued-by-a", "b@1002", "c"}));
    EXPECT_DOUBLE_EQ(loop().now(), 1003);
    EXPECT_DOUBLE_EQ(Date::now().timeIntervalSince1970(), 1003);
}

TEST_F(RunLoopTest, CancelDropsScheduledWorkAndReportsWhetherItWasPending) {
    int ran = 0;
    // postAt takes a point in time, not a delay: 1001 is one second after the start.
    auto id = loop().postAt(1001, [&] { ++ran; });
    EXPECT_TRUE(loop().cancel(id));
    EXPECT_FALSE(loop().cancel(id));
    loop().advance(5);
    EXPECT_EQ(ran, 0);
}

TEST_F(RunLoopTest, SwitchingClocksKeepsRemainingDelays) {
    int ran = 0;
    loop().postAfter(10, [&] { ++ran; });
    // The work was due at 1010 with 10 seconds left, so it moves to 5010. At 5009 it has not run;
    // the last second triggers it.
    loop().useVirtualClock(5000);
    loop().advance(9);
    EXPECT_EQ(ran, 0);
    loop().advance(1);
    EXPECT_EQ(ran, 1);
}

TEST_F(RunLoopTest, AdvanceOnRealClockThrows) {
    loop().useRealClock();
    EXPECT_THROW(loop().advance(1), Exception);
    EXPECT_NEAR(loop().now(), Date(0).timeIntervalSince1970() + double(std::time(nullptr)), 5);
}

TEST_F(RunLoopTest, RunUntilRunsWorkPostedFromOtherThreadsWithoutMovingTheVirtualClock) {
    std::atomic<bool> done{false};
    std::thread t([&] { loop().post([&] { done = true; }); });
    EXPECT_TRUE(loop().runUntil([&] { return done.load(); }, 10));
    t.join();
    EXPECT_DOUBLE_EQ(loop().now(), 1000);
    // The limit is measured in real time, as runUntil leaves the virtual clock alone; otherwise
    // this call would not return.
    EXPECT_FALSE(loop().runUntil([] { return false; }, 0.01));
}

TEST_F(RunLoopTest, RunStopsWhenStopIsPosted) {
    loop().useRealClock();
    int ran = 0;
    loop().post([&] { ++ran; });
    // The stop is itself scheduled work, so the item posted before it has run by the time the loop
    // ends.
    loop().postAfter(0.01, [&] { loop().stop(); });
    loop().run();
    EXPECT_EQ(ran, 1);
}

// A host stopped by a signal while a step waits inside its loop: the wait ends at once, and so
// does any wait started before run() has returned; after it, waits are whole again.
TEST_F(RunLoopTest, AStopEndsTheWaitsInsideRunAtOnce) {
    loop().useRealClock();
    bool first = true, second = true, stopping = false;
    std::thread signal;
    loop().post([&] {
        // Stops the loop from another thread while this item is still waiting inside run().
        signal = std::thread([] { loop().stop(); });
        first = loop().runUntil([] { return false; }, 240);
        stopping = loop().isStopping();
        // Started when the stop is already known, so it has to return at once instead of using up
        // its 240 seconds.
        second = loop().runUntil([] { return false; }, 240);
    });
    const auto started = std::chrono::steady_clock::now();
    loop().run();
    signal.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(120));  // not the waits' 240 s
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(stopping);
    // The stopping state ends with run(); if it stayed set, the wait below would give up before
    // its work ran.
    EXPECT_FALSE(loop().isStopping());
    bool ran = false;
    loop().postAfter(0.01, [&] { ran = true; });
    EXPECT_TRUE(loop().runUntil([&] { return ran; }, 60));
}

TEST_F(RunLoopTest, ExceptionInWorkReachesCallerAndLeavesRestQueued) {
    int ran = 0;
    loop().post([] { throw std::runtime_error("boom"); });
    loop().post([&] { ++ran; });
    // The item that threw is already off the queue, so the next call goes on with the one after it
    // instead of throwing again.
    EXPECT_THROW(loop().runPending(), std::runtime_error);
    loop().runPending();
    EXPECT_EQ(ran, 1);
}

TEST_F(RunLoopTest, MainQueueAsyncGoesThroughTheLoopAndAfterUsesItsClock) {
    std::vector<int> order;
    DispatchQueue::main().async([&] { order.push_back(1); });
    DispatchQueue::main().after(3, [&] { order.push_back(3); });
    DispatchQueue::main().async([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    // The two async items run during this advance; the delayed one, due after 3 seconds, waits for
    // the remaining 0.1.
    loop().advance(2.9);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    loop().advance(0.1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(RunLoopTest, GlobalWorkHopsBackToMain) {
    std::thread::id worker, back;
    // A plain bool is enough: it is written in work on the main loop and read by runUntil on the
    // same thread.
    bool done = false;
    DispatchQueue::global().async([&] {
        worker = std::this_thread::get_id();
        DispatchQueue::main().async([&] {
            back = std::this_thread::get_id();
            done = true;
        });
    });
    ASSERT_TRUE(loop().runUntil([&] { return done; }, 10));
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(back, std::this_thread::get_id());
}

TEST_F(RunLoopTest, GlobalAfterWaitsForTheVirtualClock) {
    Semaphore ran;
    DispatchQueue::global(DispatchQueue::Priority::High).after(0.0002, [&] { ran.signal(); });
    loop().runPending();
    // Waits 10 ms of real time, fifty times the delay, so work timed by the real clock would have
    // shown up here.
    EXPECT_FALSE(ran.wait(0.01));
    loop().advance(0.0002);
    EXPECT_TRUE(ran.wait(10));
}

TEST_F(RunLoopTest, SerialAfterOutlivingItsQueueIsDropped) {
    Semaphore ran;
    {
        DispatchQueue q("short-lived");
        q.after(1, [&] { ran.signal(); });
        // Due at 0.5, so it is handed over while the queue is still alive, whereas the task due at
        // 1 outlasts the queue.
        q.after(0.5, [] {});
        loop().advance(0.5);
    }
    loop().advance(1);  // the queue is gone: nothing runs, nothing crashes
    EXPECT_FALSE(ran.wait(0.01));
    DispatchQueue q2("kept");
    q2.after(1, [&] { ran.signal(); });
    loop().advance(1);
    EXPECT_TRUE(ran.wait(10));
}

TEST(DispatchQueueTest, SerialQueueRunsInOrderOnOneThreadAndSyncWaits) {
    DispatchQueue q("session queue");
    EXPECT_EQ(q.label(), "session queue");
    std::vector<int> order;
    std::thread::id first;
    bool sameThread = true;
    for (int i = 0; i < 50; ++i)
        q.async([&, i] {
            if (i == 0) first = std::this_thread::get_id();
            // Needs no lock: the tasks run one after another on the queue's thread, and the test
            // reads the results after sync has returned.
            sameThread = sameThread && first == std::this_thread::get_id();
            order.push_back(i);
        });
    // Queued behind the 50 tasks and waited for, so all 51 entries are there afterwards.
    q.sync([&] { order.push_back(99); });
    ASSERT_EQ(order.size(), 51u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
    EXPECT_TRUE(sameThread);
    // sync from the queue's own thread runs inline rather than deadlocking
    bool inner = false;
    q.sync([&] { q.sync([&] { inner = true; }); });
    EXPECT_TRUE(inner);
    // An exception thrown in a sync task is carried to the waiting caller.
    EXPECT_THROW(q.sync([] { throw Exception("t", 1, "x"); }), Exception);
}

TEST(DispatchQueueTest, QueueReleasedByItsOwnLastTaskFinishesCleanly) {
    Semaphore done;
    auto q = std::make_shared<DispatchQueue>("self-owned");
    q->async([q]() mutable { q.reset(); });  // not the last reference yet
    // Observes the queue without keeping it alive.
    std::weak_ptr<DispatchQueue> weak = q;
    // The task owns a reference of its own, so the queue survives the reset below until this task
    // drops it. The queue is then destroyed on its own thread, where waiting for that thread to
    // finish would mean waiting for itself.
    q->async([keep = q, &done]() mutable {
        keep.reset();  // the last one: the queue goes away on its own thread
        done.signal();
    });
    q.reset();
    EXPECT_TRUE(done.wait(10));
    EXPECT_TRUE(weak.expired());  // destroyed inside the task, before it signalled
}

TEST(SemaphoreTest, WaitReportsSignalOrTimeout) {
    Semaphore s;
    EXPECT_FALSE(s.wait(0.01));
    s.signal();
    // With a zero limit, wait takes a signal that is already there and does not block.
    EXPECT_TRUE(s.wait(0));
    Semaphore answer;
    DispatchQueue::global().async([&] { answer.signal(); });
    EXPECT_TRUE(answer.wait(10));
    // Starts with a count of two, so two waits succeed without any signal and the third fails.
    Semaphore two(2);
    EXPECT_TRUE(two.wait(0));
    EXPECT_TRUE(two.wait(0));
    EXPECT_FALSE(two.wait(0));
}
