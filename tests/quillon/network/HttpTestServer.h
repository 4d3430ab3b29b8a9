#pragma once
// A loopback HTTP server for the network tests: echo, redirects, gzip (a small one and a bomb),
// status, a reply that never comes until the test lets it go, one that trickles, and a file
// with byte ranges.
#include <httplib.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "tests/quillon/base/DeflateTestSupport.h"

namespace quillon_test {

class HttpTestServer {
public:
    HttpTestServer() {
        // Missing headers come back as empty strings, so the bars stay in place: a bare GET with
        // none of these headers answers "GET||||".
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            std::string text = req.method + "|" + req.body + "|" + req.get_header_value("Content-Type") + "|" +
                               req.get_header_value("X-Custom") + "|" + req.get_header_value("Cookie");
            res.set_content(text, "text/plain");
            res.set_header("X-Reply", "one");
        };
        server.Get("/echo", echo);
        server.Post("/echo", echo);
        server.Put("/echo", echo);
        server.Delete("/echo", echo);
        // One field sent twice, its name written two ways.
        server.Get("/twice", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("ok", "text/plain");
            // httplib keeps headers in a multimap and set_header adds to it, so the second call
            // does not replace the first and both fields are sent.
            res.set_header("X-Twice", "first");
            res.set_header("x-TWICE", "second");
        });
        server.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/echo"); });
        // "/fields/<n>": n header fields of their own, "X-Field-<i>: <i>".
        server.Get(R"(/fields/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const int count = std::stoi(req.matches[1]);
            for (int i = 0; i < count; ++i) res.set_header("X-Field-" + std::to_string(i), std::to_string(i));
            res.set_content("fields", "text/plain");
        });
        // "/moved/<status>?to=<url>": a redirect with that status to that place.
        auto moved = [](const httplib::Request& req, httplib::Response& res) {
            // For "/moved/307?to=/echo" the status is 307 and Location is "/echo". The pattern
            // guarantees at least one digit for stoi.
            res.status = std::stoi(req.matches[1]);
            res.set_header("Location", req.get_param_value("to"));
            res.set_content("moved", "text/plain");
        };
        server.Get(R"(/moved/(\d+))", moved);
        server.Post(R"(/moved/(\d+))", moved);
        server.Delete(R"(/moved/(\d+))", moved);
        server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        // 4 MiB of zeros that travel as a few kilobytes.
        server.Get("/bomb", [](const httplib::Request&, httplib::Response& res) {
            // Compressed once, on the first request, and kept for later ones. In zlib's terms 31
            // is 15 + 16, the largest window with a gzip wrapper, which the Content-Encoding
            // header below relies on.
            static const std::string bomb =
                quillon::testing::deflated(std::string(4u << 20, '\0'), 31, Z_DEFAULT_COMPRESSION);
            res.set_content(bomb, "application/octet-stream");
            res.set_header("Content-Encoding", "gzip");
        });
        // One byte every 100 ms for 10 s: never idle, always slow.
        server.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
            // httplib calls this again and again with the number of bytes sent so far, until
            // done() is called or it returns false. Offset 0 sends without a pause and offset 100
            // ends the reply, so 100 bytes take 99 pauses. A failed write returns false and ends
            // the transfer early.
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 100) {
                    sink.done();
                    return true;
                }
                if (offset > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return sink.write("x", 1);
            });
        });
        // The logger runs after a reply has been written, so a request parked in "/hold" is not
        // counted until it is let go.
        server.set_logger([this](const httplib::Request&, const httplib::Response&) { ++requests; });
        server.Get("/gzip", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(quillon::testing::deflated(std::string(1000, 'z'), 31, Z_DEFAULT_COMPRESSION),
                            "text/plain");
            res.set_header("Content-Encoding", "gzip");
        });
        server.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nothing here", "text/plain");
        });
        server.Get("/cookie", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Set-Cookie", "sid=abc; Path=/");
            res.set_content("set", "text/plain");
        });
        server.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(holdMutex);
            // Counted before the wait, so a test can poll holdsArrived() to learn that its request
            // is in the handler. The predicate lets a request through at once if the release came
            // first.
            ++holdsArrived_;
            holdCv.wait(lock, [this] { return released; });
            res.set_content("late", "text/plain");
        });
        server.Get("/file", [this](const httplib::Request& req, httplib::Response& res) {
            ++fileRequests;
            std::lock_guard<std::mutex> lock(rangeMutex);
            // Empty when the client sent no Range. The handler always sets the whole body; httplib
            // itself cuts it to the requested range.
            lastRange_ = req.get_header_value("Range");
            res.set_content(fileBody, "application/octet-stream");
        });
        // Binding is separate from listening so that the port is known before the thread starts.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    ~HttpTestServer() {
        // A handler still waiting in "/hold" would keep httplib from finishing its work, and the
        // join below would never return.
        releaseHeld();
        server.stop();
        thread.join();
    }
    void releaseHeld() {
        {
            // Changing the flag under the mutex keeps a waiter from missing it between its check
            // and its sleep.
            std::lock_guard<std::mutex> lock(holdMutex);
            released = true;
        }
        holdCv.notify_all();
    }
    // "/hold" requests that reached the server.
    int holdsArrived() const { return holdsArrived_.load(); }
    // Makes "/hold" wait again.
    void rearmHold() {
        // A handler that was notified but has not yet woken would see false again and go on
        // waiting, so rearm only after the held replies have come back.
        std::lock_guard<std::mutex> lock(holdMutex);
        released = false;
    }
    // One server for a whole test program: stopping one waits out its keep-alive connections.
    static HttpTestServer& shared() {
        // The counters, file body and hold flag carry over from one test to the next, so tests
        // should compare counts with an earlier reading and set the state they need.
        static HttpTestServer instance;
        return instance;
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    httplib::Server server;
    int port = 0;
    // Read by the "/file" handler without a lock, so set it before sending the request.
    std::string fileBody;
    std::atomic<int> fileRequests{0};
    std::atomic<int> requests{0};  // every request answered
    std::string lastRange() {
        std::lock_guard<std::mutex> lock(rangeMutex);
        return lastRange_;
    }

private:
    std::thread thread;
    std::mutex holdMutex;
    std::condition_variable holdCv;
    std::atomic<int> holdsArrived_{0};
    bool released = false;
    std::mutex rangeMutex;
    std::string lastRange_;
};

}  // namespace quillon_test
