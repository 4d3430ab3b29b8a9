#pragma once
// Holds every worker of the shared background queue until release(): work sent there meanwhile
// waits its turn, so a test decides what happens on the main loop before it runs. The gates are
// shared with the workers: released ones wake and leave after the hold may be gone, and a block
// still queued when the hold gave up waiting reaches the gate later and finds it open.
#include <algorithm>
#include <memory>
#include <thread>

#include "phone/foundation/DispatchQueue.h"

namespace zestrel::testing {

class HeldBackgroundQueue {
public:
    // One at a time: the pool starts a worker only when none is idle.
    HeldBackgroundQueue() {
        for (size_t i = 0; i < workers_ && held_; ++i) {
            phone::DispatchQueue::global().async([gates = gates_] {
                gates->started.signal();
                gates->gate.wait(-1);
            });
            held_ = gates_->started.wait(20);
        }
    }
    ~HeldBackgroundQueue() { release(); }
    HeldBackgroundQueue(const HeldBackgroundQueue&) = delete;
    HeldBackgroundQueue& operator=(const HeldBackgroundQueue&) = delete;
    bool held() const { return held_; }
    // Opens the gate for every worker sent, whether it reached it or not.
    void release() {
        for (; released_ < workers_; ++released_) gates_->gate.signal();
    }

private:
    struct Gates {
        phone::Semaphore started, gate;
    };
    // The size of the shared pool.
    const size_t workers_ = std::max<size_t>(4, std::thread::hardware_concurrency());
    std::shared_ptr<Gates> gates_ = std::make_shared<Gates>();
    size_t released_ = 0;
    bool held_ = true;
};

}  // namespace zestrel::testing
