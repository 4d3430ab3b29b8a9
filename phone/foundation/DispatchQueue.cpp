#include "phone/foundation/DispatchQueue.h"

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

// Worker threads started on demand, up to `maxThreads`.
class Pool {
public:
    explicit Pool(std::size_t maxThreads) : max_(maxThreads) {}
    ~Pool() {
        {
            std::lock_guard<std::mutex> lk(m_);
            stopping_ = true;
        }
        cv_.notify_all();
        for (auto& t : threads_) {
            if (t.get_id() == std::this_thread::get_id())
                t.detach();  // the queue was released by its own last task
            else
                t.join();
        }
    }
    void push(std::function<void()> fn) {
        {
            std::lock_guard<std::mutex> lk(m_);
            q_.push_back(std::move(fn));
            if (idle_ == 0 && threads_.size() < max_)
                threads_.emplace_back([this] { loop(); });
        }
        cv_.notify_one();
    }
    bool ownsCurrentThread() {
        std::lock_guard<std::mutex> lk(m_);
        auto me = std::this_thread::get_id();
        return std::any_of(threads_.begin(), threads_.end(), [&](const std::thread& t) { return t.get_id() == me; });
    }

private:
    void loop() {
        for (;;) {
            std::function<void()> fn;
            {
                std::unique_lock<std::mutex> lk(m_);
                ++idle_;
                cv_.wait(lk, [&] { return stopping_ || !q_.empty(); });
                --idle_;
                if (q_.empty()) return;  // stopping, and the queued work is done
                fn = std::move(q_.front());
                q_.pop_front();
            }
            try {
                fn();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "phone::DispatchQueue: uncaught exception in queued work: %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "phone::DispatchQueue: uncaught exception in queued work\n");
            }
        }
    }

    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> q_;
    std::vector<std::thread> threads_;
    std::size_t max_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

Pool& globalPool() {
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
    bool inline_ = impl_->kind == kMain ? RunLoop::main().isLoopThread() : impl_->pool().ownsCurrentThread();
    if (inline_) {
        fn();
        return;
    }
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::exception_ptr err;
    async([&] {
        try {
            fn();
        } catch (...) {
            err = std::current_exception();
        }
        std::lock_guard<std::mutex> lk(m);
        done = true;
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
    if (timeoutSeconds < 0) {
        impl_->cv.wait(lk, ready);
    } else if (!impl_->cv.wait_for(lk, std::chrono::duration<double>(timeoutSeconds), ready)) {
        return false;
    }
    --impl_->count;
    return true;
}

}  // namespace phone
