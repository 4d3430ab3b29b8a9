// 200 sequential small requests through the engine's HTTP client against a loopback server, side
// by side with 200 through plain libcurl easy handles; prints both and their ratio.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "quillon/base/QLScheduler.h"
#include "quillon/network/QLHttpClient.h"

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

size_t sink(char*, size_t size, size_t nmemb, void*) { return size * nmemb; }

double runEngine() {
    static Scheduler* scheduler = [] {
        auto* s = new Scheduler();
        HttpClient::getInstance()->setSchedulerProvider([s] { return s; });
        return s;
    }();
    HttpClient* client = HttpClient::getInstance();
    std::string target = url();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRequests; ++i) {
        bool done = false;
        auto* r = new HttpRequest();
        r->setRequestType(HttpRequest::Type::GET);
        r->setUrl(target.c_str());
        r->setResponseCallback([&done](HttpClient*, HttpResponse* response) {
            done = response->getResponseCode() == 200;
            if (!done) std::abort();
        });
        client->send(r);
        r->release();
        while (!done) {
            scheduler->update(0);
            std::this_thread::yield();
        }
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double runCurl() {
    std::string target = url();
    CURL* c = curl_easy_init();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRequests; ++i) {
        curl_easy_reset(c);
        curl_easy_setopt(c, CURLOPT_URL, target.c_str());
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, sink);
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        if (curl_easy_perform(c) != CURLE_OK) std::abort();
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    curl_easy_cleanup(c);
    return seconds;
}

void BM_EngineClient200(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(runEngine());
}
BENCHMARK(BM_EngineClient200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PlainCurl200(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(runCurl());
}
BENCHMARK(BM_PlainCurl200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SideBySideRatio(benchmark::State& state) {
    double engine = 0, plain = 0;
    for (auto _ : state) {
        engine = runEngine();
        plain = runCurl();
        state.SetIterationTime(engine);
    }
    state.counters["engine_ms"] = engine * 1000;
    state.counters["curl_ms"] = plain * 1000;
    state.counters["ratio"] = engine / plain;
    std::printf("200 requests: engine client %.1f ms, plain libcurl %.1f ms, ratio %.2f (goal 1.2)\n", engine * 1000,
                plain * 1000, engine / plain);
}
BENCHMARK(BM_SideBySideRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
