/*
 * Runs posted functions one at a time on the thread that drives the loop, taking queued work first
 * and then timers in order of fire time, measured on the system clock or a virtual one. Producers
 * add items under one mutex and signal a condition variable; takeReady removes an item under that
 * mutex, and runPending calls it with the mutex released, so the item may itself post, cancel or
 * run the loop. advance, runUntil and run all repeat runPending and differ in how time passes
 * between the passes. Both clocks count seconds since 1970, so changing clocks means rewriting the
 * key of each scheduled item.
 */
#include "phone/foundation/RunLoop.h"

#include <algorithm>

#include "phone/foundation/Date.h"
#include "phone/foundation/Error.h"
#include "phone/foundation/Logger.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

namespace phone {

namespace {
double realNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

struct RunLoop::Impl {
    mutable std::mutex m;
    std::condition_variable cv;
    std::deque<std::function<void()>> queue;
    // Scheduled items keyed by (fire time, sequence) so equal times keep their posting order.
    std::map<std::pair<double, TimerId>, std::function<void()>> timers;
    // Finds the fire time for an id, because timers is keyed by (time, id) and cancel gets only
    // the id. The two maps must change together under m.
    std::unordered_map<TimerId, double> timerTimes;
    // Starts at 1 so that 0 can mean "nothing scheduled", as postAt returns for an empty function
    // and Timer stores in pending_.
    TimerId nextId = 1;
    bool virtualClock = false;
    double virtualNow = 0;
    // Stays set after run() returns, until the next run() clears it. That is why stoppingLocked
    // also looks at runDepth: an old stop must not cut short a runUntil outside run().
    bool stopped = false;
    int runDepth = 0;  // run() calls in progress
    std::thread::id loopThread = std::this_thread::get_id();

    // The caller must hold m. The mutex is not recursive, so code that holds it uses this and not
    // RunLoop::now().
    double nowLocked() const { return virtualClock ? virtualNow : realNow(); }
    bool stoppingLocked() const { return stopped && runDepth > 0; }

    // Takes the next ready item: queued work first, then the earliest due timer.
    // The next block or timer due at `cutoff` at the latest.
    bool takeReady(std::function<void()>& out, double cutoff) {
        std::lock_guard<std::mutex> lk(m);
        if (!queue.empty()) {
            out = std::move(queue.front());
            queue.pop_front();
            return true;
        }
        // The cutoff holds back timers that come due during a pass: with a cutoff of 100, one set
        // for 101 waits even if the clock now reads 102. The current time matters too, since an
        // item may have switched to a clock that reads earlier than the cutoff.
        if (!timers.empty() && timers.begin()->first.first <= std::min(cutoff, nowLocked())) {
            auto it = timers.begin();
            out = std::move(it->second);
            // Reads the id from the timer's key, so it has to come before that entry is erased.
            // From here on cancel() answers false for this id, even while the function is still
            // running.
            timerTimes.erase(it->first.second);
            timers.erase(it);
            return true;
        }
        return false;
    }
};

RunLoop& RunLoop::main() {
    static RunLoop* loop = new RunLoop();  // never destroyed: worker threads may post late
    return *loop;
}

RunLoop::RunLoop() : impl_(new Impl) {}
RunLoop::~RunLoop() { delete impl_; }

double RunLoop::now() const {
    std::lock_guard<std::mutex> lk(impl_->m);
    return impl_->nowLocked();
}

void RunLoop::useVirtualClock(double startSeconds) {
    std::lock_guard<std::mutex> lk(impl_->m);
    // Scheduled items keep the delay they had left on the old clock.
    double old = impl_->nowLocked();
    decltype(impl_->timers) moved;
    for (auto& [key, fn] : impl_->timers) {
        double t = key.first;
        // With the old clock at 1000 and a start of 50, a timer set for 1005 moves to 55.
        // Distant-future times stay as they are, so they still mean "never". The id is kept, which
        // preserves the order of equal times and lets cancel() still find the item.
        double nt = (t >= Date::distantFuture().timeIntervalSince1970()) ? t : startSeconds + (t - old);
        moved.emplace(std::make_pair(nt, key.second), std::move(fn));
        impl_->timerTimes[key.second] = nt;
    }
    impl_->timers = std::move(moved);
    impl_->virtualClock = true;
    impl_->virtualNow = startSeconds;
    impl_->cv.notify_all();
}

void RunLoop::useRealClock() {
    std::lock_guard<std::mutex> lk(impl_->m);
    // Already on the real clock, so the fire times need no shift.
    if (!impl_->virtualClock) return;
    double old = impl_->virtualNow, start = realNow();
    decltype(impl_->timers) moved;
    for (auto& [key, fn] : impl_->timers) {
        double t = key.first;
        double nt = (t >= Date::distantFuture().timeIntervalSince1970()) ? t : start + (t - old);
        moved.emplace(std::make_pair(nt, key.second), std::move(fn));
        impl_->timerTimes[key.second] = nt;
    }
    impl_->timers = std::move(moved);
    impl_->virtualClock = false;
    impl_->cv.notify_all();
}

bool RunLoop::isVirtualClock() const {
    std::lock_guard<std::mutex> lk(impl_->m);
    return impl_->virtualClock;
}

void RunLoop::post(std::function<void()> fn) {
    if (!fn) return;
    {
        std::lock_guard<std::mutex> lk(impl_->m);
        impl_->queue.push_back(std::move(fn));
    }
    impl_->cv.notify_all();
}

void RunLoop::postAfter(double delaySeconds, std::function<void()> fn) {
    if (!fn) return;
    if (!(delaySeconds > 0)) delaySeconds = 0;  // negative or NaN delays mean "as soon as possible"
    double at;
    {
        std::lock_guard<std::mutex> lk(impl_->m);
        at = impl_->nowLocked() + delaySeconds;
    }
    // postAt takes the mutex itself, so the lock above must be released by now.
    postAt(at, std::move(fn));
}

RunLoop::TimerId RunLoop::postAt(double fireSeconds, std::function<void()> fn) {
    if (!fn) return 0;
    TimerId id;
    {
        std::lock_guard<std::mutex> lk(impl_->m);
        id = impl_->nextId++;
        impl_->timers.emplace(std::make_pair(fireSeconds, id), std::move(fn));
        impl_->timerTimes.emplace(id, fireSeconds);
    }
    impl_->cv.notify_all();
    return id;
}

bool RunLoop::cancel(TimerId id) {
    std::function<void()> dropped;  // destroyed after the lock is released: it may own a timer
    std::lock_guard<std::mutex> lk(impl_->m);
    auto it = impl_->timerTimes.find(id);
    if (it == impl_->timerTimes.end()) return false;
    auto t = impl_->timers.find(std::make_pair(it->second, id));
    if (t != impl_->timers.end()) {
        dropped = std::move(t->second);
        impl_->timers.erase(t);
    }
    impl_->timerTimes.erase(it);
    return true;
}

// Leaves the clock, the stop flag and nextId alone. As ids go on counting, an id from before the
// reset cannot cancel an item scheduled after it.
void RunLoop::reset() {
    std::deque<std::function<void()>> q;
    decltype(impl_->timers) t;
    {
        std::lock_guard<std::mutex> lk(impl_->m);
        q.swap(impl_->queue);
        t.swap(impl_->timers);
        impl_->timerTimes.clear();
        impl_->loopThread = std::this_thread::get_id();
    }
    // The dropped functions are destroyed here, outside the lock: their captures may post.
}

bool RunLoop::isLoopThread() const {
    std::lock_guard<std::mutex> lk(impl_->m);
    return impl_->loopThread == std::this_thread::get_id();
}

// An item that is running has already been taken out and is not counted.
std::size_t RunLoop::pendingCount() const {
    std::lock_guard<std::mutex> lk(impl_->m);
    return impl_->queue.size() + impl_->timers.size();
}

std::size_t RunLoop::runPending() {
    {
        std::lock_guard<std::mutex> lk(impl_->m);
        impl_->loopThread = std::this_thread::get_id();
    }
    // Timers that come due while this runs wait for the next turn: on the real clock a display
    // link whose frames take longer than its interval would otherwise keep the loop here for good.
    const double cutoff = now();
    // The queue has no cutoff: what an item posts with post() still runs in this pass and is
    // counted.
    std::size_t n = 0;
    std::function<void()> fn;
    while (impl_->takeReady(fn, cutoff)) {
        // Moved to a local so that the captures are destroyed at the end of this turn, with the
        // mutex free. Left in fn, they would be destroyed when takeReady assigns the next item
        // under the lock, and a destructor that posts would deadlock.
        auto f = std::move(fn);
        fn = nullptr;
        f();  // an exception leaves the loop consistent and reaches the caller
        ++n;
    }
    return n;
}

void RunLoop::advance(double seconds) {
    double target;
    {
        std::lock_guard<std::mutex> lk(impl_->m);
        if (!impl_->virtualClock)
            throw Exception("phone.runloop", 1, "advance() needs the virtual clock");
        // Fixed once, before any work runs. From 10, advance(5) gives 15: a timer at 12 runs with
        // the clock at 12, one it schedules for 14 runs too, and one at 20 stays. Negative and NaN
        // steps count as 0.
        target = impl_->virtualNow + (seconds > 0 ? seconds : 0);
    }
    // Work that is ready now runs before time moves, so it sees the old time.
    runPending();
    for (;;) {
        {
            std::lock_guard<std::mutex> lk(impl_->m);
            if (impl_->timers.empty() || impl_->timers.begin()->first.first > target) {
                impl_->virtualNow = target;
                break;
            }
            double t = impl_->timers.begin()->first.first;
            // A timer set for a time already past runs at the current time; the clock is not moved
            // back to it.
            if (t > impl_->virtualNow) impl_->virtualNow = t;
        }
        runPending();
    }
    runPending();
}

bool RunLoop::runUntil(const std::function<bool()>& pred, double timeoutSeconds) {
    using clock = std::chrono::steady_clock;
    // Uses the steady clock, so a change of the system time does not stretch or shorten the
    // timeout.
    auto deadline = clock::now() + std::chrono::duration_cast<clock::duration>(
                                       std::chrono::duration<double>(timeoutSeconds > 0 ? timeoutSeconds : 0));
    for (;;) {
        runPending();
        // Called without the mutex, so the predicate may use the loop's own methods.
        if (pred()) return true;
        std::unique_lock<std::mutex> lk(impl_->m);
        if (impl_->stoppingLocked() || clock::now() >= deadline) break;
        auto wakeAt = deadline;
        // On a virtual clock waiting brings no timer closer, so only the deadline limits the wait.
        if (!impl_->virtualClock && !impl_->timers.empty()) {
            double delay = impl_->timers.begin()->first.first - realNow();
            auto t = clock::now() + std::chrono::duration_cast<clock::duration>(
                                        std::chrono::duration<double>(delay > 0 ? delay : 0));
            if (t < wakeAt) wakeAt = t;
        }
        if (impl_->queue.empty())
            impl_->cv.wait_until(lk, wakeAt, [&] { return !impl_->queue.empty() || impl_->stoppingLocked(); });
    }
    // One last pass, so that work which arrived by the deadline can still affect the answer.
    runPending();
    return pred();
}

void RunLoop::run() {
    {
        std::lock_guard<std::mutex> lk(impl_->m);
        // Forgets a stop() made before this call. The flag is not cleared on return, so one stop()
        // also ends the outer run() of a nested pair.
        impl_->stopped = false;
        ++impl_->runDepth;
    }
    // Lowers the depth however run() is left. At the return below, lk is destroyed before leave,
    // so this destructor can take the mutex again.
    struct Leave {
        Impl& impl;
        ~Leave() {
            std::lock_guard<std::mutex> lk(impl.m);
            --impl.runDepth;
        }
    } leave{*impl_};
    for (;;) {
        // The item that threw is already off the queue, so the next turn carries on with the one
        // after it.
        try {
            runPending();
        } catch (const std::exception& e) {
            Logger::shared().error(std::string("phone::RunLoop: uncaught exception in posted work: ") + e.what());
        } catch (...) {
            Logger::shared().error("phone::RunLoop: uncaught exception in posted work");
        }
        std::unique_lock<std::mutex> lk(impl_->m);
        if (impl_->stopped) return;
        if (!impl_->queue.empty()) continue;
        if (!impl_->virtualClock && !impl_->timers.empty()) {
            double delay = impl_->timers.begin()->first.first - realNow();
            if (delay <= 0) continue;
            // The cap keeps a distant-future delay from overflowing the clock's tick count. A
            // timer 7200 seconds away just takes two waits. A post or clock change ends the wait
            // early, and the loop then works out the delay afresh.
            impl_->cv.wait_for(lk, std::chrono::duration<double>(delay > 3600 ? 3600 : delay));
        } else {
            impl_->cv.wait(lk);
        }
    }
}

void RunLoop::stop() {
    {
        std::lock_guard<std::mutex> lk(impl_->m);
        impl_->stopped = true;
    }
    impl_->cv.notify_all();
}

bool RunLoop::isStopping() const {
    std::lock_guard<std::mutex> lk(impl_->m);
    return impl_->stoppingLocked();
}

// Reads the main loop's clock, so dates follow the virtual clock whenever it is in use.
Date Date::now() { return Date(RunLoop::main().now()); }

}  // namespace phone
