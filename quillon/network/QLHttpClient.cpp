/*
 * Carries each request from send() through the request queue to one detached thread, then through
 * the reply queue back to the engine thread, where dispatchResponseCallbacks() runs the callback.
 * Between send() and delivery a request holds two extra references, and whichever path ends its
 * journey (delivery, stale drop or stop) gives back both. A generation number, raised whenever the
 * scheduler pointer changes, ties a reply to the scheduler its request was sent under. Locks cover
 * only queue and field access; callbacks and request releases run outside them.
 */
#include "quillon/network/QLHttpClient.h"

#include <new>
#include <thread>

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLScheduler.h"
#include "quillon/network/QLHttpConnection.h"
#include "quillon/network/QLHttpCookie.h"
#include "quillon/platform/QLFileUtils.h"

namespace quillon {
namespace network {

namespace {
// Null before the first getInstance() and again after destroyInstance(). No lock guards it, so
// both must stay on the engine thread.
HttpClient* s_pHttpClient = nullptr;
}

HttpClient* HttpClient::getInstance() {
    if (!s_pHttpClient) s_pHttpClient = new (std::nothrow) HttpClient();
    return s_pHttpClient;
}

// The pointer is cleared before stop(), so a getInstance() reached from there makes a new client
// instead of returning the dying one. With the network thread alive the count goes from 2 to 1
// here, and the thread's own decrease deletes the client later.
void HttpClient::destroyInstance() {
    HttpClient* client = s_pHttpClient;
    if (!client) return;
    s_pHttpClient = nullptr;
    client->stop();
    client->decreaseThreadCount();  // the client's own unit
}

HttpClient::HttpClient() : _requestSentinel(new HttpRequest()), _self(std::make_shared<HttpClient*>(this)) {
    log("In the constructor of HttpClient!");
    // Loads libcurl's global state on the engine thread, before any network thread uses it.
    HttpAsynConnection warmUp;
    (void)warmUp;
    // Asked again at each refresh rather than cached, because the Director can end and be replaced
    // while the client lives on.
    _schedulerProvider = [] {
        Director* director = Director::getInstanceIfExists();
        return director ? director->getScheduler() : nullptr;
    };
    increaseThreadCount();
}

// Runs where the last holder lets go, the network thread included: by then stop() has given back
// every reference the client held, so nothing reference counted is touched here.
HttpClient::~HttpClient() {
    if (_requestSentinel) _requestSentinel->release();
    if (_cookie) {
        if (!_cookieFilename.empty()) _cookie->writeFile();
        delete _cookie;
    }
    if (_scheduler) _scheduler->release();
    log("HttpClient destructor");
}

void HttpClient::increaseThreadCount() {
    std::lock_guard<std::mutex> lock(_threadCountMutex);
    ++_threadCount;
}

// The result is taken out of the locked block because the mutex is a member: deleting the client
// while the lock is held would destroy a locked mutex.
void HttpClient::decreaseThreadCount() {
    bool last = false;
    {
        std::lock_guard<std::mutex> lock(_threadCountMutex);
        last = --_threadCount == 0;
    }
    if (last) delete this;
}

int HttpClient::getThreadCount() {
    std::lock_guard<std::mutex> lock(_threadCountMutex);
    return _threadCount;
}

void HttpClient::stop() {
    *_self = nullptr;
    // Requests are gathered under each queue's lock but released after it. A request is in exactly
    // one place (request queue, _inFlight or reply queue), so each send is gathered once.
    std::vector<HttpRequest*> released;
    {
        std::lock_guard<std::mutex> lock(_requestQueueMutex);
        _stopped = true;
        for (auto& pending : _requestQueue) released.push_back(pending.request);
        _requestQueue.clear();
        // The network thread works on copies: the request it performs can be let go now.
        if (_inFlight) released.push_back(_inFlight);
        _inFlight = nullptr;
        Pending marker;
        marker.request = _requestSentinel;
        marker.generation = 0;
        marker.method = nullptr;
        // Pushed after the clear, so the marker is the next entry the network thread takes, at
        // once when idle or after its current exchange.
        _requestQueue.push_back(std::move(marker));
    }
    _sleepCondition.notify_one();
    {
        std::lock_guard<std::mutex> lock(_responseQueueMutex);
        for (auto& finished : _responseQueue) released.push_back(finished.request);
        _responseQueue.clear();
    }
    {
        std::lock_guard<std::mutex> lock(_schedulerMutex);
        // From here on the network thread finds a null scheduler and asks for no more hand-overs.
        if (_scheduler) _scheduler->release();
        _scheduler = nullptr;
    }
    for (HttpRequest* request : released) {
        request->release();  // the queue's reference
        request->release();  // the one taken in send
    }
    if (!_isInited) {
        // No thread will ever take the marker.
        std::lock_guard<std::mutex> lock(_requestQueueMutex);
        _requestQueue.clear();
    }
}

int HttpClient::getTimeoutForConnect() {
    std::lock_guard<std::mutex> lock(_timeoutForConnectMutex);
    return _timeoutForConnect;
}

// The network thread reads the timeouts and the reply cap when an exchange begins, so a change
// also reaches requests already queued. Set to 10 during an exchange begun with 30, that one keeps
// 30 and the next uses 10.
void HttpClient::setTimeoutForConnect(int seconds) {
    std::lock_guard<std::mutex> lock(_timeoutForConnectMutex);
    _timeoutForConnect = seconds;
}

int HttpClient::getTimeoutForRead() {
    std::lock_guard<std::mutex> lock(_timeoutForReadMutex);
    return _timeoutForRead;
}

void HttpClient::setTimeoutForRead(int seconds) {
    std::lock_guard<std::mutex> lock(_timeoutForReadMutex);
    _timeoutForRead = seconds;
}

int HttpClient::getTimeoutForTotal() {
    std::lock_guard<std::mutex> lock(_timeoutForTotalMutex);
    return _timeoutForTotal;
}

void HttpClient::setTimeoutForTotal(int seconds) {
    std::lock_guard<std::mutex> lock(_timeoutForTotalMutex);
    _timeoutForTotal = seconds;
}

size_t HttpClient::getMaxReplySize() {
    std::lock_guard<std::mutex> lock(_maxReplySizeMutex);
    return _maxReplySize;
}

void HttpClient::setMaxReplySize(size_t bytes) {
    std::lock_guard<std::mutex> lock(_maxReplySizeMutex);
    _maxReplySize = bytes;
}

std::string HttpClient::getCookieFilename() {
    std::lock_guard<std::mutex> lock(_cookieFileMutex);
    return _cookieFilename;
}

// An empty name leaves the store in place; processResponse() then just stops passing it to
// exchanges, and the destructor does not write it.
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

// Takes effect at send(), which resolves the path; requests already queued keep the certificate
// they were sent with.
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
        // The thread's unit is counted before it starts, so a stop right after this cannot
        // delete the client under the thread.
        increaseThreadCount();
        try {
            std::thread(&HttpClient::networkThread, this).detach();
        } catch (...) {
            // A failed thread start gives the unit back, so the count can still reach 0. As
            // _isInited stays false, the next send() tries again.
            decreaseThreadCount();
            throw;
        }
        _isInited = true;
    }
    return true;
}

// Holding a reference to the old scheduler keeps its address from being reused, so comparing
// pointers does detect a new one. The first scheduler raises the generation from 0 to 1.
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
    // Called after the lock is released, since dropStaleResponses() takes the same non-recursive
    // mutex.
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

// After a stop the request is ignored without a callback. The thread start comes before the
// retains, so an exception from it leaves no reference behind. The scheduler is refreshed before
// the generation is read, otherwise the request would carry an old number and its reply be
// dropped.
void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    {
        std::lock_guard<std::mutex> lock(_requestQueueMutex);
        if (_stopped) return;
    }
    lazyInitThreadSemaphore();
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
    const std::string ca = getCaFilename();
    if (!ca.empty()) {
        // The name cut before its last dot, looked up as a bundle resource of type "der".
        pending.caRequired = true;
        // "root.pem" and "root" both give "root.der"; "my.root.cer" gives "my.root.der". If no
        // path is found, caRequired stays true, which keeps this apart from a request with no
        // certificate set.
        const size_t dot = ca.rfind('.');
        const std::string resource = (dot == std::string::npos ? ca : ca.substr(0, dot)) + ".der";
        if (FileUtils* files = FileUtils::getInstance()) pending.caFile = files->fullPathForFilename(resource);
    }
    {
        std::lock_guard<std::mutex> lock(_requestQueueMutex);
        _requestQueue.push_back(std::move(pending));
    }
    _sleepCondition.notify_one();
}

void HttpClient::networkThread() {
    {
        // The inner block destroys the connection before the thread's unit is given back, as that
        // decrease may delete the client.
        HttpAsynConnection connection;
        runExchanges(connection);
    }
    // The stop emptied the queues and released their requests on the engine thread.
    decreaseThreadCount();
}

HttpClient::Finished HttpClient::processResponse(HttpAsynConnection& connection, Pending& pending) {
    // The exchange takes the copies over; the body stays in pending until the exchange ends.
    HttpExchange ex;
    ex.method = pending.method;
    ex.url = std::move(pending.url);
    ex.headers = std::move(pending.headers);
    ex.body = pending.body.empty() ? nullptr : pending.body.data();
    ex.bodySize = pending.body.size();
    ex.timeoutSeconds = getTimeoutForConnect();
    ex.readTimeoutSeconds = getTimeoutForRead();
    ex.totalTimeoutSeconds = getTimeoutForTotal();
    ex.maxReplyBytes = getMaxReplySize();
    ex.caFile = std::move(pending.caFile);
    ex.caRequired = pending.caRequired;
    // A non-empty name implies the store exists: enableCookies() creates it first, under the same
    // mutex, and it is not replaced while the client lives.
    ex.cookies = getCookieFilename().empty() ? nullptr : _cookie;
    connection.processTask(ex);
    return Finished{pending.request, pending.generation, ex.succeed, ex.code, std::move(ex.header), std::move(ex.data),
                    std::move(ex.error)};
}

void HttpClient::runExchanges(HttpAsynConnection& connection) {
    for (;;) {
        Pending pending;
        {
            std::unique_lock<std::mutex> lock(_requestQueueMutex);
            // The predicate covers spurious wake-ups and entries pushed before the wait began.
            _sleepCondition.wait(lock, [this] { return !_requestQueue.empty(); });
            pending = std::move(_requestQueue.front());
            _requestQueue.pop_front();
            if (pending.request == _requestSentinel) break;
            _inFlight = pending.request;
        }
        Finished finished = processResponse(connection, pending);
        {
            // A stop while the exchange ran has released the request already: the reply goes.
            std::lock_guard<std::mutex> lock(_requestQueueMutex);
            if (_stopped) continue;
            _inFlight = nullptr;
            // Taken inside the request-queue lock, so stop() sees the request either as _inFlight
            // or in the reply queue, never in both or neither.
            std::lock_guard<std::mutex> responses(_responseQueueMutex);
            _responseQueue.push_back(std::move(finished));
        }
        // Hand-over under the scheduler mutex: the engine thread only swaps or releases the
        // scheduler while holding it, so the pointer is alive here.
        std::lock_guard<std::mutex> lock(_schedulerMutex);
        // Without a scheduler the reply stays queued; if one appears later, the generation changes
        // and the reply is dropped.
        if (_scheduler) {
            // The closure holds the shared slot, not the client, so it may run after the client is
            // deleted.
            std::shared_ptr<HttpClient*> self = _self;
            _scheduler->performFunctionInEngineThread([self] {
                if (*self) (*self)->dispatchResponseCallbacks();
            });
        }
    }
}

void HttpClient::dispatchResponseCallbacks() {
    refreshScheduler();
    uint64_t generation;
    {
        std::lock_guard<std::mutex> lock(_schedulerMutex);
        generation = _generation;
    }
    // Replies of an old scheduler are dropped; of the others, one per hand-over.
    for (;;) {
        Finished f;
        {
            // The lock ends before the callback runs, so the network thread can queue further
            // replies meanwhile.
            std::lock_guard<std::mutex> lock(_responseQueueMutex);
            if (_responseQueue.empty()) return;
            f = std::move(_responseQueue.front());
            _responseQueue.pop_front();
        }
        HttpRequest* request = f.request;
        if (f.generation != generation) {
            request->release();
            request->release();
            // A stale reply does not use up the hand-over; the loop goes on to the next one.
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
        // The callback wins over target and selector; with neither, the reply is simply released.
        if (callback) {
            callback(this, response);
        } else if (target && selector) {
            (target->*selector)(this, response);
        }
        // The second request reference went to the response through AdoptRequest, hence a single
        // request release below. No member is touched after the callback, which lets a callback
        // call destroyInstance().
        response->release();
        request->release();
        return;
    }
}

}  // namespace network
}  // namespace quillon
