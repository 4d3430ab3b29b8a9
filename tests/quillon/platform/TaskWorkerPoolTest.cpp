/*
 * Tests the worker pool with real threads: tasks run in order away from the engine thread, and
 * their callbacks wait for the scheduler's next update on it. Results are awaited by polling with
 * a time limit, since the workers run at their own pace. The tasks write to locals of the test, so
 * each test must wait for them, or destroy the pool, before it returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "quillon/base/QLDirector.h"
#include "quillon/base/QLScheduler.h"
#include "quillon/platform/QLTaskWorkerPool.h"

using namespace quillon;

namespace {
// Waits in real time for work on the pool's threads (generous: the machine may be loaded).
template <typename Pred>
bool waitFor(Pred pred) {
    // The predicate runs on the calling thread, so it may do work itself, such as driving the
    // scheduler.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class TaskWorkerPoolTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The pool goes first, so its workers are joined before the director is ended. The
        // director is only looked up, not created, for a test that never made one.
        TaskWorkerPool::destroyInstance();
        if (Director* director = Director::getInstanceIfExists()) {
            director->end();
            static_cast<DisplayLinkDirector*>(director)->mainLoop();
        }
    }
};
}  // namespace

TEST_F(TaskWorkerPoolTest, TasksRunInOrderOnTheirWorkerAndCallbacksOnTheEngineThread) {
    Director* director = Director::getInstance();
    const std::thread::id engine = std::this_thread::get_id();
    std::mutex mutex;
    std::vector<int> ran;
    std::vector<int> called;
    // Starts true and is only ever cleared, so a single task on the engine thread is remembered.
    std::atomic<bool> offEngine{true};
    auto* pool = TaskWorkerPool::getInstance();
    for (int i = 0; i < 3; ++i) {
        pool->enqueue(
            TaskWorkerPool::TaskType::TASK_IO,
            [&, i] {
                if (std::this_thread::get_id() == engine) offEngine = false;
                std::lock_guard<std::mutex> lock(mutex);
                ran.push_back(i);
            },
            [&, i] {
                EXPECT_EQ(std::this_thread::get_id(), engine);
                // No lock is needed, since callbacks run on the thread that reads the list.
                called.push_back(i);
            });
    }
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return ran.size() == 3;
    }));
    EXPECT_TRUE(offEngine);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(called.empty());  // not before the engine's next update
    // Updates again on each try, because a callback may be queued a little after its task has
    // added to `ran`.
    ASSERT_TRUE(waitFor([&] {
        director->getScheduler()->update(0);
        return called.size() == 3;
    }));
    EXPECT_EQ(called, (std::vector<int>{0, 1, 2}));
}

TEST_F(TaskWorkerPoolTest, DestroyingThePoolJoinsItsWorkersAndTheNextUseMakesANewOne) {
    std::atomic<int> done{0};
    auto* pool = TaskWorkerPool::getInstance();
    // At 200 microseconds each the tasks need at least 40 ms in a row, so the pool is normally
    // destroyed with many still queued.
    for (int i = 0; i < 200; ++i) {
        pool->enqueue(TaskWorkerPool::TaskType::TASK_OTHER, [&] {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            ++done;
        });
    }
    TaskWorkerPool::destroyInstance();
    EXPECT_EQ(TaskWorkerPool::getInstanceIfExists(), nullptr);
    const int atStop = done;

    std::atomic<bool> marker{false};
    TaskWorkerPool::getInstance()->enqueue(TaskWorkerPool::TaskType::TASK_OTHER, [&] { marker = true; });
    ASSERT_TRUE(waitFor([&] { return marker.load(); }));
    // Had the new pool taken over old tasks, `done` could have grown by the time the marker was
    // set.
    EXPECT_EQ(done, atStop);  // the old workers are gone, what they had queued with them
}
