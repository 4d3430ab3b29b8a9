#pragma once
// Dispatch queues: the main queue (the main run loop), shared concurrent background queues, and
// serial queues of one worker thread each.
//
// async() and after() are callable from any thread. Work never runs inside the caller of async().
#include <functional>
#include <memory>
#include <string>

namespace phone {

class DispatchQueue {
public:
    enum class Priority { High, Default, Low, Background };

    // The main queue: async(fn) is RunLoop::main().post(fn).
    static DispatchQueue& main();
    // A shared concurrent queue running on background worker threads (one pool for all
    // priorities; the priority is kept as the queue's label only).
    static DispatchQueue& global(Priority priority = Priority::Default);

    // A new serial queue named `label`: one worker thread, work runs one item at a time in FIFO
    // order. Destroying it waits for the work already queued.
    explicit DispatchQueue(std::string label);
    ~DispatchQueue();
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

    // Queues fn on this queue. Thread-safe.
    void async(std::function<void()> fn);
    // Queues fn on this queue once `seconds` have passed on the main run loop's clock (so the
    // virtual clock drives it under test). Thread-safe.
    void after(double seconds, std::function<void()> fn);
    // Runs fn on this queue and waits for it to finish; on the queue's own thread (or the main
    // queue called from the main loop's thread) fn runs at once instead of deadlocking.
    // An exception thrown by fn reaches the caller.
    void sync(const std::function<void()>& fn);

    const std::string& label() const;
    bool isMain() const;

    struct Impl;

private:
    DispatchQueue(std::string label, int kind);
    std::unique_ptr<Impl> impl_;
};

// A counting semaphore (starts at `value`). Thread-safe.
class Semaphore {
public:
    explicit Semaphore(long value = 0);
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Adds one and wakes one waiter.
    void signal();
    // Waits until the count is above zero, then takes one. A negative timeout waits forever.
    // Returns whether it was signalled (false: the timeout of real time passed).
    bool wait(double timeoutSeconds = -1);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace phone
