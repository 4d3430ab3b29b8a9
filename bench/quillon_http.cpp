// 200 sequential small requests through the engine's HTTP client against a loopback server, side
// by side with 200 through a plain libcurl easy handle; prints both and their ratio. The plain
// handle runs twice: with libcurl's defaults, and asking for the same compressed encodings as the
// engine (the server then compresses its replies, which costs both sides alike).
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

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

double runCurl(const char* acceptEncoding = nullptr) {
    std::string target = url();
    CURL* c = curl_easy_init();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRequests; ++i) {
        curl_easy_reset(c);
        curl_easy_setopt(c, CURLOPT_URL, target.c_str());
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, sink);
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        if (acceptEncoding) curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, acceptEncoding);
        if (curl_easy_perform(c) != CURLE_OK) std::abort();
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    curl_easy_cleanup(c);
    return seconds;
}

double runConnection() {
    std::string target = url();
    HttpConnection connection;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRequests; ++i) {
        HttpExchange ex;
        ex.url = target;
        connection.perform(ex);
        if (ex.code != 200) std::abort();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Connection200(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(runConnection());
}
BENCHMARK(BM_Connection200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

void BM_EngineClient200(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(runEngine());
}
BENCHMARK(BM_EngineClient200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

void BM_PlainCurl200(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(runCurl());
}
BENCHMARK(BM_PlainCurl200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Interleaved rounds, so every side sees the same load on a shared machine. The engine's
// exchange alone (HttpConnection on this thread) splits the engine's time into the transfer
// and the hand-overs between threads.
void BM_SideBySideRatio(benchmark::State& state) {
    constexpr int kRounds = 21;
    std::vector<double> engine, exchange, plain, sameEncodings;
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            engine.push_back(runEngine());
            exchange.push_back(runConnection());
            plain.push_back(runCurl());
            sameEncodings.push_back(runCurl("gzip, deflate"));
        }
        state.SetIterationTime(median(engine));
    }
    auto best = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    const double e = median(engine), x = median(exchange), p = median(plain), q = median(sameEncodings);
    state.counters["engine_ms"] = e * 1000;
    state.counters["exchange_ms"] = x * 1000;
    state.counters["curl_ms"] = p * 1000;
    state.counters["curl_same_encodings_ms"] = q * 1000;
    state.counters["ratio"] = e / p;
    state.counters["ratio_same_encodings"] = e / q;
    std::printf("200 requests, median of %d rounds (best round):\n"
                "  engine client              %6.1f ms (%6.1f)\n"
                "  its exchange alone         %6.1f ms (%6.1f)\n"
                "  plain libcurl              %6.1f ms (%6.1f)\n"
                "  plain libcurl, gzip/deflate %5.1f ms (%6.1f)\n"
                "  ratio to plain %.2f (best %.2f), to the same request %.2f (best %.2f); goal 1.2\n",
                kRounds, e * 1000, best(engine) * 1000, x * 1000, best(exchange) * 1000, p * 1000,
                best(plain) * 1000, q * 1000, best(sameEncodings) * 1000, e / p, best(engine) / best(plain), e / q,
                best(engine) / best(sameEncodings));
}
BENCHMARK(BM_SideBySideRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
