#pragma once
// A small HTTP server of the net tests' own on 127.0.0.1 at a free port, with a gate that holds
// requests until the test opens it (for timeouts and cancellation without sleeping).
#include <httplib.h>

#include "phone/foundation/RunLoop.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace nettest {

class LoopbackServer {
public:
    LoopbackServer() {
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        if (port <= 0) throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    ~LoopbackServer() { stop(); }

    // Starts serving; register routes on `server` before.
    void start() {
        thread = std::thread([this] {
            server.listen_after_bind();
            ended = true;
        });
    }
    void stop() {
        openGate();
        if (!thread.joinable()) return;
        while (!server.is_running() && !ended) std::this_thread::yield();
        server.stop();
        thread.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // Called from a handler: counts the arrival, then waits until the gate opens.
    void holdAtGate() {
        std::unique_lock<std::mutex> lock(mutex);
        ++held;
        phone::RunLoop::main().post([] {});  // wakes a test waiting in runUntil
        cv.wait(lock, [this] { return gateOpen; });
    }
    void openGate() {
        std::lock_guard<std::mutex> lock(mutex);
        gateOpen = true;
        cv.notify_all();
    }
    int heldCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return held;
    }

    httplib::Server server;
    int port = 0;

private:
    std::thread thread;
    std::atomic<bool> ended{false};
    std::mutex mutex;
    std::condition_variable cv;
    bool gateOpen = false;
    int held = 0;
};

}  // namespace nettest
