#include "quillon/network/QLHttpClient.h"

#include <chrono>
#include <new>
#include <thread>

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLScheduler.h"
#include "quillon/network/QLHttpConnection.h"
#include "quillon/network/QLHttpCookie.h"

namespace quillon {
namespace network {

namespace {
HttpClient* s_pHttpClient = nullptr;
// How long the idle network thread looks for the next request before it sleeps.
constexpr int kSpinMicroseconds = 200;
}

HttpClient* HttpClient::getInstance() {
    if (!s_pHttpClient) s_pHttpClient = new (std::nothrow) HttpClient();
    return s_pHttpClient;
}

HttpClient::HttpClient() {
    log("In the constructor of HttpClient!");
    // Loads libcurl's global state on the engine thread, before any network thread uses it.
    HttpConnection warmUp;
    (void)warmUp;
    _schedulerProvider = [] {
        Director* director = Director::getInstanceIfExists();
        return director ? director->getScheduler() : nullptr;
    };
}

HttpClient::~HttpClient() {
    if (_cookie) {
        if (!_cookieFilename.empty()) _cookie->writeFile();
        delete _cookie;
    }
    if (_scheduler) _scheduler->release();
    log("HttpClient destructor");
}

int HttpClient::getTimeoutForConnect() {
    std::lock_guard<std::mutex> lock(_timeoutForConnectMutex);
    return _timeoutForConnect;
}

void HttpClient::setTimeoutForConnect(int seconds) {
    std::lock_guard<std::mutex> lock(_timeoutForConnectMutex);
    _timeoutForConnect = seconds;
}

int HttpClient::getTimeoutForRead() {
    std::lock_guard<std::mutex> lock(_timeoutForReadMutex);
    return _timeoutForRead;
}

std::string HttpClient::getCookieFilename() {
    std::lock_guard<std::mutex> lock(_cookieFileMutex);
    return _cookieFilename;
}

void HttpClient::enableCookies(const std::string& cookieFile) {
    std::lock_guard<std::mutex> lock(_cookieFileMutex);
    if (!_cookie) _cookie = new HttpCookie();
    _cookieFilename = cookieFile;
    _cookie->setCookieFileName(cookieFile);
}

std::string HttpClient::getCaFilename() {
    std::lock_guard<std::mutex> lock(_sslCaFileMutex);
    return _sslCaFilename;
}

void HttpClient::setSSLVerification(const std::string& caFile) {
    std::lock_guard<std::mutex> lock(_sslCaFileMutex);
    _sslCaFilename = caFile;
}

void HttpClient::setSchedulerProvider(std::function<Scheduler*()> provider) {
    _schedulerProvider = std::move(provider);
    refreshScheduler();
}

bool HttpClient::lazyInitThreadSemaphore() {
    if (!_isInited) {
        std::thread(&HttpClient::networkThread, this).detach();
        _isInited = true;
    }
    return true;
}

void HttpClient::refreshScheduler() {
    Scheduler* current = _schedulerProvider ? _schedulerProvider() : nullptr;
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(_schedulerMutex);
        if (current != _scheduler) {
            if (current) current->retain();
            if (_scheduler) _scheduler->release();
            _scheduler = current;
            ++_generation;
            changed = true;
        }
    }
    if (changed) dropStaleResponses();
}

void HttpClient::dropStaleResponses() {
    uint64_t generation;
    {
        std::lock_guard<std::mutex> lock(_schedulerMutex);
        generation = _generation;
    }
    std::deque<Finished> stale;
    {
        std::lock_guard<std::mutex> lock(_responseQueueMutex);
        for (auto it = _responseQueue.begin(); it != _responseQueue.end();) {
            if (it->generation != generation) {
                stale.push_back(std::move(*it));
                it = _responseQueue.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& f : stale) {
        f.request->release();  // the queue's reference
        f.request->release();  // the one taken in send
    }
}

void HttpClient::send(HttpRequest* request) {
    lazyInitThreadSemaphore();
    if (!request) return;
    refreshScheduler();
    request->retain();  // the client's, given back after delivery
    request->retain();  // the queue's, carried by the reply
    Pending pending;
    pending.request = request;
    {
        std::lock_guard<std::mutex> lock(_schedulerMutex);
        pending.generation = _generation;
    }
    pending.method = HttpRequest::methodName(request->getRequestType());
    pending.url = request->getUrl();
    pending.headers = request->getHeaders();
    if (request->getRequestData()) {
        pending.body.assign(request->getRequestData(), request->getRequestData() + request->getRequestDataSize());
    }
    {
        std::lock_guard<std::mutex> lock(_requestQueueMutex);
        _requestQueue.push_back(std::move(pending));
        _queuedRequests.fetch_add(1, std::memory_order_release);
    }
    _sleepCondition.notify_one();
}

void HttpClient::networkThread() {
    HttpConnection connection;
    for (;;) {
        Pending pending;
        // A caller that answers each reply with its next request sends it moments after the
        // delivery; looking for it briefly saves a sleep and a wake-up per exchange.
        const auto spinUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(kSpinMicroseconds);
        while (_queuedRequests.load(std::memory_order_acquire) == 0 && std::chrono::steady_clock::now() < spinUntil)
            std::this_thread::yield();
        {
            std::unique_lock<std::mutex> lock(_requestQueueMutex);
            _sleepCondition.wait(lock, [this] { return !_requestQueue.empty(); });
            _queuedRequests.fetch_sub(1, std::memory_order_relaxed);
            pending = std::move(_requestQueue.front());
            _requestQueue.pop_front();
        }
        HttpExchange ex;
        ex.method = pending.method;
        ex.url = pending.url;
        ex.headers = pending.headers;
        ex.body = pending.body.empty() ? nullptr : pending.body.data();
        ex.bodySize = pending.body.size();
        ex.timeoutSeconds = getTimeoutForConnect();
        ex.caFile = getCaFilename();
        ex.cookies = getCookieFilename().empty() ? nullptr : _cookie;
        connection.perform(ex);

        Finished finished{pending.request, pending.generation, ex.succeed, ex.code,
                          std::move(ex.header), std::move(ex.data), std::move(ex.error)};
        {
            std::lock_guard<std::mutex> lock(_responseQueueMutex);
            _responseQueue.push_back(std::move(finished));
        }
        // Hand-over under the scheduler mutex: the engine thread only swaps or releases the
        // scheduler while holding it, so the pointer is alive here.
        std::lock_guard<std::mutex> lock(_schedulerMutex);
        if (_scheduler) _scheduler->performFunctionInEngineThread([this] { dispatchResponseCallbacks(); });
    }
}

void HttpClient::dispatchResponseCallbacks() {
    refreshScheduler();
    uint64_t generation;
    {
        std::lock_guard<std::mutex> lock(_schedulerMutex);
        generation = _generation;
    }
    // Drains every waiting reply: a hand-over missed while no engine ran is made up here.
    for (;;) {
        Finished f;
        {
            std::lock_guard<std::mutex> lock(_responseQueueMutex);
            if (_responseQueue.empty()) return;
            f = std::move(_responseQueue.front());
            _responseQueue.pop_front();
        }
        HttpRequest* request = f.request;
        if (f.generation != generation) {
            request->release();
            request->release();
            continue;
        }
        auto* response = new HttpResponse(request, HttpResponse::AdoptRequest{});
        response->setSucceed(f.succeed);
        response->setResponseCode(f.code);
        response->getResponseHeader()->swap(f.header);
        response->getResponseData()->swap(f.data);
        if (!f.succeed) response->setErrorBuffer(f.error.c_str());

        const auto& callback = request->getCallback();
        Ref* target = request->getTarget();
        SEL_HttpResponse selector = request->getSelector();
        if (callback) {
            callback(this, response);
        } else if (target && selector) {
            (target->*selector)(this, response);
        }
        response->release();
        request->release();
    }
}

}  // namespace network
}  // namespace quillon
