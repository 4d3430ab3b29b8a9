/*
 * Runs queued work on three threads and hands each finished task's callback back to the engine
 * thread. enqueue puts a task on its worker's queue, run takes it off and executes it, and a small
 * drain function posted to the scheduler later pops and calls the callback. Two mutexes guard the
 * state, one for the tasks and one for the callbacks, and they are never held together.
 */
#include "quillon/platform/QLTaskWorkerPool.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "quillon/base/QLDirector.h"
#include "quillon/base/QLScheduler.h"

NS_QL_BEGIN

namespace {
TaskWorkerPool* s_taskWorkerPool = nullptr;
}

struct TaskWorkerPool::Worker {
    struct Task {
        std::function<void()> work;
        std::function<void()> callback;
        Scheduler* scheduler = nullptr;
    };
    // Shared with the drains handed to the scheduler, which may run after the worker is gone.
    struct Callbacks {
        std::mutex mutex;
        std::deque<std::function<void()>> queue;
        bool stopped = false;
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Task> tasks;
    bool stop = false;
    std::shared_ptr<Callbacks> callbacks = std::make_shared<Callbacks>();
    // Declared last so that the mutex, condition variable and queues exist before the thread
    // starts using them.
    std::thread thread;

    Worker() : thread([this] { run(); }) {}

    void run() {
        for (;;) {
            Task task;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stop || !tasks.empty(); });
                // Tested before the queue is touched, so a stop wins over waiting tasks.
                if (stop) return;
                task = std::move(tasks.front());
                tasks.pop_front();
            }
            // Runs without the lock, so enqueue does not wait for it. Nothing catches an exception
            // here; one leaving the task ends the process.
            task.work();
            if (!task.callback || task.scheduler == nullptr) continue;
            {
                std::lock_guard<std::mutex> lock(callbacks->mutex);
                if (callbacks->stopped) return;
                callbacks->queue.push_back(std::move(task.callback));
            }
            // The drain captures this shared state and not the worker, which may be deleted before
            // the scheduler runs it.
            std::shared_ptr<Callbacks> shared = callbacks;
            task.scheduler->performFunctionInEngineThread([shared] {
                std::function<void()> callback;
                {
                    std::lock_guard<std::mutex> lock(shared->mutex);
                    // Each drain takes one callback; after shutDown cleared the queue, a late
                    // drain finds nothing to do.
                    if (shared->queue.empty()) return;
                    callback = std::move(shared->queue.front());
                    shared->queue.pop_front();
                }
                // Called after the lock is released, so a slow callback does not hold up the
                // worker.
                callback();
            });
        }
    }

    void shutDown() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
            tasks.clear();
        }
        {
            std::lock_guard<std::mutex> lock(callbacks->mutex);
            callbacks->stopped = true;
            callbacks->queue.clear();
        }
        wake.notify_all();
        // Waits for a running task, so a task must never destroy the pool from its own worker
        // thread.
        if (thread.joinable()) thread.join();
    }
};

TaskWorkerPool* TaskWorkerPool::getInstance() {
    if (s_taskWorkerPool == nullptr) s_taskWorkerPool = new TaskWorkerPool();
    return s_taskWorkerPool;
}

TaskWorkerPool* TaskWorkerPool::getInstanceIfExists() { return s_taskWorkerPool; }

void TaskWorkerPool::destroyInstance() {
    delete s_taskWorkerPool;
    s_taskWorkerPool = nullptr;
}

TaskWorkerPool::TaskWorkerPool() {
    for (Worker*& worker : _workers) worker = new Worker();
}

TaskWorkerPool::~TaskWorkerPool() {
    for (Worker* worker : _workers) {
        worker->shutDown();
        delete worker;
    }
}

void TaskWorkerPool::enqueue(TaskType type, std::function<void()> task, std::function<void()> callback) {
    const int index = static_cast<int>(type);
    QLASSERT(index >= 0 && index < kWorkerCount, "Invalid task type");
    if (index < 0 || index >= kWorkerCount || !task) return;
    Director* director = Director::getInstanceIfExists();
    Worker* worker = _workers[index];
    {
        std::lock_guard<std::mutex> lock(worker->mutex);
        // The scheduler is looked up here, not on the worker. Without a Director the task still
        // runs but its callback is dropped. The pointer is not owned, so the pool must be shut
        // down before that scheduler goes.
        worker->tasks.push_back({std::move(task), std::move(callback), director ? director->getScheduler() : nullptr});
    }
    worker->wake.notify_one();
}

NS_QL_END
