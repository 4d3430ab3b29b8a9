// 200 sequential small requests through the engine's HTTP client against a loopback server, side
// by side with 200 through a plain libcurl easy handle. The engine client performs on its own
// thread and hands the reply to the engine's thread through the scheduler, which the waiting
// thread runs in a loop (a game's frame loop does the same). Each pair does the same work on both
// sides: the client against libcurl on a worker thread handing its result back through the same
// scheduler to the same loop, and the client's exchange alone (one connection, on the calling
// thread) against libcurl on the calling thread. Both ask for the same compressed encodings as
// the engine does (the server then compresses its replies, which costs both alike). Every figure
// is wall time with the process's CPU time (all threads) beside it. Every side keeps what the
// engine hands its caller: the status, the header lines and the body, and the handed-off ones
// give them to the loop that waits.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/AnchoredRatios.h"
#include "quillon/base/QLScheduler.h"
#include "quillon/network/QLHttpClient.h"
#include "quillon/network/QLHttpConnection.h"

using namespace quillon;
using namespace quillon::network;

namespace {

constexpr int kRequests = 200;

struct Server {
    Server() {
        server.Get("/small", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
        server.set_tcp_nodelay(true);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    ~Server() {
        server.stop();
        thread.join();
    }
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

Server& server() {
    static Server s;
    return s;
}

std::string url() { return "http://127.0.0.1:" + std::to_string(server().port) + "/small"; }

// What a libcurl caller keeps of a reply, as the engine's response does: status, header lines,
// body.
struct CurlReply {
    long code = 0;
    std::string header;
    std::vector<char> body;
};

size_t keepBody(char* ptr, size_t size, size_t nmemb, void* userdata) {
    auto& body = static_cast<CurlReply*>(userdata)->body;
    body.insert(body.end(), ptr, ptr + size * nmemb);
    return size * nmemb;
}

size_t keepHeader(char* ptr, size_t size, size_t nmemb, void* userdata) {
    static_cast<CurlReply*>(userdata)->header.append(ptr, size * nmemb);
    return size * nmemb;
}

Scheduler* engineScheduler() {
    static Scheduler* scheduler = [] {
        auto* s = new Scheduler();
        HttpClient::getInstance()->setSchedulerProvider([s] { return s; });
        return s;
    }();
    return scheduler;
}

// The wait of both handed-off sides: the engine's loop, run until the reply has arrived.
void waitInEngineLoop(const std::atomic<bool>& done) {
    Scheduler* scheduler = engineScheduler();
    while (!done.load(std::memory_order_acquire)) {
        scheduler->update(0);
        std::this_thread::yield();
    }
}

void runEngine() {
    HttpClient* client = HttpClient::getInstance();
    engineScheduler();
    std::string target = url();
    for (int i = 0; i < kRequests; ++i) {
        std::atomic<bool> done{false};
        auto* r = new HttpRequest();
        r->setRequestType(HttpRequest::Type::GET);
        r->setUrl(target.c_str());
        r->setResponseCallback([&done](HttpClient*, HttpResponse* response) {
            if (response->getResponseCode() != 200) std::abort();
            done.store(true, std::memory_order_release);
        });
        client->send(r);
        r->release();
        waitInEngineLoop(done);
    }
}

// A libcurl caller's fastest setup: the handle's options are set once, and each request only
// clears the reply it writes into.
void setUpCurl(CURL* c, CurlReply* reply, const std::string& target, const char* acceptEncoding) {
    curl_easy_setopt(c, CURLOPT_URL, target.c_str());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, keepBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, reply);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, keepHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, reply);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    if (acceptEncoding) curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, acceptEncoding);
}

void performCurl(CURL* c, CurlReply& reply) {
    reply.code = 0;
    reply.header.clear();
    reply.body.clear();
    if (curl_easy_perform(c) != CURLE_OK) std::abort();
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.code);
}

constexpr const char* kEngineEncodings = "gzip, deflate";

void runCurl(const char* acceptEncoding) {
    std::string target = url();
    CURL* c = curl_easy_init();
    CurlReply reply;
    setUpCurl(c, &reply, target, acceptEncoding);
    for (int i = 0; i < kRequests; ++i) {
        performCurl(c, reply);
        if (reply.code != 200) std::abort();
    }
    curl_easy_cleanup(c);
}

// A thread that performs one request at a time for the caller, as the engine client's does:
// woken through a condition variable, its result delivered through the engine's scheduler.
class CurlWorker {
public:
    CurlWorker() : thread_([this] { loop(); }) {}
    ~CurlWorker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    void perform(const std::string& target, std::atomic<bool>& done) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            target_ = target;
            done_ = &done;
        }
        wake_.notify_one();
    }

private:
    void loop() {
        CURL* c = curl_easy_init();
        CurlReply reply;
        std::string setFor;
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stop_ || done_; });
            if (stop_) break;
            std::string target = target_;
            std::atomic<bool>* done = done_;
            done_ = nullptr;
            lock.unlock();
            if (target != setFor) setUpCurl(c, &reply, target, kEngineEncodings), setFor = target;
            performCurl(c, reply);
            // The loop gets the reply as its own, as the engine hands its response over.
            auto handed = std::make_shared<CurlReply>(std::move(reply));
            engineScheduler()->performFunctionInEngineThread([done, handed] {
                if (handed->code != 200) std::abort();
                done->store(true, std::memory_order_release);
            });
            lock.lock();
        }
        curl_easy_cleanup(c);
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::string target_;
    std::atomic<bool>* done_ = nullptr;
    bool stop_ = false;
    std::thread thread_;
};

void runCurlHandedOff() {
    static CurlWorker worker;
    std::string target = url();
    for (int i = 0; i < kRequests; ++i) {
        std::atomic<bool> done{false};
        worker.perform(target, done);
        waitInEngineLoop(done);
    }
}

void runConnection() {
    std::string target = url();
    HttpAsynConnection connection;
    for (int i = 0; i < kRequests; ++i) {
        HttpExchange ex;
        ex.url = target;
        connection.processTask(ex);
        if (ex.code != 200) std::abort();
    }
}

void BM_EngineClient200(benchmark::State& state) {
    for (auto _ : state) runEngine();
}
void BM_CurlHandedOff200(benchmark::State& state) {
    for (auto _ : state) runCurlHandedOff();
}
void BM_Connection200(benchmark::State& state) {
    for (auto _ : state) runConnection();
}
void BM_PlainCurl200(benchmark::State& state) {
    for (auto _ : state) runCurl(kEngineEncodings);
}
void BM_PlainCurlDefaults200(benchmark::State& state) {
    for (auto _ : state) runCurl(nullptr);
}

#define QUILLON_HTTP_BENCH(fn) BENCHMARK(fn)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(3)
QUILLON_HTTP_BENCH(BM_EngineClient200);
QUILLON_HTTP_BENCH(BM_CurlHandedOff200);
QUILLON_HTTP_BENCH(BM_Connection200);
QUILLON_HTTP_BENCH(BM_PlainCurl200);
QUILLON_HTTP_BENCH(BM_PlainCurlDefaults200);

}  // namespace

int main(int argc, char** argv) {
    server();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return zestrel::bench::runAnchored(
        argc, argv, "200 loopback requests, engine vs libcurl (goal <= 1.05)",
        {{"BM_EngineClient200", "BM_CurlHandedOff200", "client / curl, same hand-off+wait"},
         {"BM_Connection200", "BM_PlainCurl200", "exchange alone / curl"},
         {"BM_PlainCurl200", "BM_PlainCurlDefaults200", "curl gzip asked / curl defaults"}});
}
