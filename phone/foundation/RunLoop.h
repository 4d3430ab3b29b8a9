#pragma once
// The main run loop: one thread's FIFO of work, its timers and its clock.
//
// All UI, timers, display links, database work and network replies run on the main run loop.
// Under test the loop runs on a virtual clock: nothing happens until the test advances it, and
// work posted to the loop runs in FIFO order from the loop, never inside the caller.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace phone {

class RunLoop {
public:
    // The process's main run loop (created on first use; its thread is the one that runs it).
    static RunLoop& main();

    // --- clock ---
    // Seconds since 1970 on the loop's clock: the virtual clock under test, real time otherwise.
    double now() const;
    // Switches to a virtual clock that starts at startSeconds and moves only through advance().
    void useVirtualClock(double startSeconds);
    void useRealClock();
    bool isVirtualClock() const;

    // --- work ---
    // Queues fn to run on the loop after everything queued before it. Thread-safe.
    void post(std::function<void()> fn);
    // Queues fn to run once `delaySeconds` have passed on the loop's clock. Thread-safe.
    void postAfter(double delaySeconds, std::function<void()> fn);

    // Runs what is ready now (queued work, then the timers due when it was called, repeatedly
    // until nothing is ready; a timer that comes due meanwhile waits for the next call).
    // Returns how many items ran.
    std::size_t runPending();
    // Virtual clock only: moves time forward by `seconds`, stopping at each due timer in order
    // and draining the queue at each stop. Throws phone::Exception on a real clock.
    void advance(double seconds);
    // Runs the loop until pred() holds or `timeoutSeconds` of real time pass, running work that
    // other threads post as it arrives (network replies, background results). On a virtual clock
    // the clock does not move. Returns the final value of pred().
    bool runUntil(const std::function<bool()>& pred, double timeoutSeconds);
    // Runs until stop() (real clock; the host's main loop).
    void run();
    // Ends run(), and at once any runUntil running inside it (a step's wait), which answers its
    // predicate's value then; so does every runUntil started before run() has returned.
    // Thread-safe.
    void stop();
    // Whether stop() was asked for while run() runs: what waits inside it ends early.
    bool isStopping() const;

    // --- additions ---
    using TimerId = std::uint64_t;
    // Queues fn to run when the loop's clock reaches `fireSeconds` (seconds since 1970); returns
    // an id for cancel(). Thread-safe.
    TimerId postAt(double fireSeconds, std::function<void()> fn);
    // Drops a scheduled item that has not started; false if it already ran or was unknown.
    // Thread-safe.
    bool cancel(TimerId id);
    // Drops all queued work and scheduled items (test fixtures call it between tests).
    void reset();
    // Whether the calling thread is the one that runs this loop.
    bool isLoopThread() const;
    // How many items are queued or scheduled (diagnostics and tests). Thread-safe.
    std::size_t pendingCount() const;

    // Implementation detail, kept out of this header.
    struct Impl;

private:
    RunLoop();
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;
    Impl* impl_;
};

}  // namespace phone
