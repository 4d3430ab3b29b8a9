/*
 * Runs queued functions on one of three backends: main work is posted to the main run loop, global
 * work goes to one shared Pool, and a serial queue owns a Pool of a single thread. Delayed work
 * waits on the main run loop whatever its queue, and moves to its pool when its time comes. sync()
 * is async() plus a wait on the caller's side, unless the caller is already on a thread of the
 * target. Semaphore stands apart and uses none of the queues.
 */
#include "phone/foundation/DispatchQueue.h"

#include "phone/foundation/Logger.h"
#include "phone/foundation/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace phone {

namespace {
enum Kind { kMain = 0, kGlobal = 1, kSerial = 2 };

// Worker threads started on demand, up to `maxThreads`. The threads share the queue state, so a
// pool released by one of its own tasks stays sound until that thread has left.
class Pool {
public:
    explicit Pool(std::size_t maxThreads) : st_(std::make_shared<State>()) { st_->max = maxThreads; }
    ~Pool() {
        {
            std::lock_guard<std::mutex> lk(st_->m);
            // Set under the lock, so a worker that has just found nothing to do cannot miss the
            // wake-up and sleep on. Workers empty the queue before they leave.
            st_->stopping = true;
        }
        st_->cv.notify_all();
        for (auto& t : threads_) {
            if (t.get_id() == std::this_thread::get_id())
                t.detach();  // released by its own task: it finishes the queue and leaves
            else
                t.join();
        }
    }
    void push(std::function<void()> fn) {
        std::lock_guard<std::mutex> lk(st_->m);
        st_->q.push_back(std::move(fn));
        if (st_->idle == 0 && threads_.size() < st_->max) {
            threads_.emplace_back([st = st_] { loop(*st); });
            // The new thread must take the same lock before it can fetch work, so its id is listed
            // before a task on it can ask ownsCurrentThread().
            st_->ids.push_back(threads_.back().get_id());
        }
        st_->cv.notify_one();
    }
    bool ownsCurrentThread() {
        std::lock_guard<std::mutex> lk(st_->m);
        return std::find(st_->ids.begin(), st_->ids.end(), std::this_thread::get_id()) != st_->ids.end();
    }

private:
    struct State {
        std::mutex m;
        std::condition_variable cv;
        std::deque<std::function<void()>> q;
        std::vector<std::thread::id> ids;
        std::size_t max = 1;
        std::size_t idle = 0;
        bool stopping = false;
    };

    static void loop(State& st) {
        for (;;) {
            std::function<void()> fn;
            {
                std::unique_lock<std::mutex> lk(st.m);
                ++st.idle;
                st.cv.wait(lk, [&] { return st.stopping || !st.q.empty(); });
                --st.idle;
                if (st.q.empty()) return;  // stopping, and the queued work is done
                fn = std::move(st.q.front());
                st.q.pop_front();
            }
            try {
                fn();
            } catch (const std::exception& e) {
                Logger::shared().error(std::string("phone::DispatchQueue: uncaught exception in queued work: ") + e.what());
            } catch (...) {
                Logger::shared().error("phone::DispatchQueue: uncaught exception in queued work");
            }
        }
    }

    std::shared_ptr<State> st_;
    std::vector<std::thread> threads_;  // touched only under st_->m or by the owner
};

Pool& globalPool() {
    // Never deleted, so no destructor joins these threads at exit. hardware_concurrency() may
    // answer 0, so four is the floor: 2 cores allow 4 threads, 8 cores allow 8.
    static Pool* pool = new Pool(std::max<std::size_t>(4, std::thread::hardware_concurrency()));
    return *pool;
}
}  // namespace

struct DispatchQueue::Impl {
    std::string label;
    int kind;
    std::shared_ptr<Pool> serial;  // serial queues only

    Pool& pool() { return kind == kSerial ? *serial : globalPool(); }
};

DispatchQueue::DispatchQueue(std::string label) : DispatchQueue(std::move(label), kSerial) {}

DispatchQueue::DispatchQueue(std::string label, int kind) : impl_(new Impl{std::move(label), kind, nullptr}) {
    if (kind == kSerial) impl_->serial = std::make_shared<Pool>(1);
}

DispatchQueue::~DispatchQueue() = default;

DispatchQueue& DispatchQueue::main() {
    static DispatchQueue* q = new DispatchQueue("main", kMain);
    return *q;
}

DispatchQueue& DispatchQueue::global(Priority priority) {
    // Must follow the order of Priority, whose value is the index: Low is 2 and picks
    // "global.low".
    static DispatchQueue* qs[4] = {
        new DispatchQueue("global.high", kGlobal), new DispatchQueue("global.default", kGlobal),
        new DispatchQueue("global.low", kGlobal), new DispatchQueue("global.background", kGlobal)};
    return *qs[static_cast<int>(priority)];
}

void DispatchQueue::async(std::function<void()> fn) {
    if (!fn) return;
    if (impl_->kind == kMain)
        RunLoop::main().post(std::move(fn));
    else
        impl_->pool().push(std::move(fn));
}

void DispatchQueue::after(double seconds, std::function<void()> fn) {
    if (!fn) return;
    if (impl_->kind == kMain) {
        RunLoop::main().postAfter(seconds, std::move(fn));
        return;
    }
    if (impl_->kind == kGlobal) {
        // The global pool is never destroyed, so nothing has to be kept alive for it here. mutable
        // lets fn be moved on instead of copied.
        RunLoop::main().postAfter(seconds, [fn = std::move(fn)]() mutable { globalPool().push(std::move(fn)); });
        return;
    }
    // A serial queue may be gone by then: its work is then dropped, as it would have been queued
    // behind the queue's end.
    std::weak_ptr<Pool> weak = impl_->serial;
    RunLoop::main().postAfter(seconds, [weak, fn = std::move(fn)]() mutable {
        if (auto pool = weak.lock()) pool->push(std::move(fn));
    });
}

void DispatchQueue::sync(const std::function<void()>& fn) {
    if (!fn) return;
    // A global queue counts every pool worker as its own, so a sync() from one global queue to
    // another runs in place.
    bool inline_ = impl_->kind == kMain ? RunLoop::main().isLoopThread() : impl_->pool().ownsCurrentThread();
    if (inline_) {
        fn();
        return;
    }
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::exception_ptr err;
    // Capturing the locals by reference holds because this call does not return before done is
    // set. The exception is kept for the caller here, so the worker's own logging never sees it.
    async([&] {
        try {
            fn();
        } catch (...) {
            err = std::current_exception();
        }
        std::lock_guard<std::mutex> lk(m);
        done = true;
        // Notified under the lock, as m and cv live on the caller's stack and go once it returns.
        cv.notify_all();
    });
    std::unique_lock<std::mutex> lk(m);
    cv.wait(lk, [&] { return done; });
    if (err) std::rethrow_exception(err);
}

const std::string& DispatchQueue::label() const { return impl_->label; }
bool DispatchQueue::isMain() const { return impl_->kind == kMain; }

struct Semaphore::Impl {
    std::mutex m;
    std::condition_variable cv;
    long count;
};

Semaphore::Semaphore(long value) : impl_(new Impl{{}, {}, value}) {}
Semaphore::~Semaphore() = default;

void Semaphore::signal() {
    // Notify under the lock: a waiter that returns may destroy the semaphore at once.
    std::lock_guard<std::mutex> lk(impl_->m);
    ++impl_->count;
    impl_->cv.notify_one();
}

bool Semaphore::wait(double timeoutSeconds) {
    std::unique_lock<std::mutex> lk(impl_->m);
    auto ready = [&] { return impl_->count > 0; };
    // A negative time would make wait_for() give up at once, so it gets its own branch. With 0 the
    // count is only polled: at 1 the first call takes it and the second returns false.
    if (timeoutSeconds < 0) {
        impl_->cv.wait(lk, ready);
    } else if (!impl_->cv.wait_for(lk, std::chrono::duration<double>(timeoutSeconds), ready)) {
        return false;
    }
    --impl_->count;
    return true;
}

}  // namespace phone
