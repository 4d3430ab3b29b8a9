#pragma once
// The engine's process-wide pool of three worker threads, one per kind of task. Each worker has a
// task queue and a callback queue: a task runs on its worker, in the order queued, and its
// callback then runs on the engine thread (through the scheduler of the Director that existed
// when the task was queued). The Director's reset destroys the pool; the next use makes a new one.
#include <functional>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

class TaskWorkerPool {
public:
    enum class TaskType { TASK_IO = 0, TASK_NETWORK = 1, TASK_OTHER = 2 };
    static constexpr int kWorkerCount = 3;

    // Made on first use (engine thread).
    static TaskWorkerPool* getInstance();
    // The pool when one exists; never creates it.
    static TaskWorkerPool* getInstanceIfExists();
    // Stops every worker: sets its stop flag, empties its queues (queued tasks and callbacks are
    // dropped), wakes it and joins its thread. A task already running finishes first.
    static void destroyInstance();

    // Engine thread. `callback` may be empty.
    void enqueue(TaskType type, std::function<void()> task, std::function<void()> callback = nullptr);

    TaskWorkerPool(const TaskWorkerPool&) = delete;
    TaskWorkerPool& operator=(const TaskWorkerPool&) = delete;

private:
    struct Worker;
    TaskWorkerPool();
    ~TaskWorkerPool();

    Worker* _workers[kWorkerCount];
};

NS_QL_END
