#pragma once
// quillon::network::HttpClient: the engine's asynchronous HTTP client. Requests run one at a time,
// in send order, on one network thread; each reply is handed to the engine thread through the
// scheduler and the request's callback runs there with this client and the response.
//
// Each finished exchange asks for one hand-over, and each hand-over delivers at most one reply.
//
// Thread safety: reference counts are only ever changed on the engine thread (the network thread
// works on plain copies and hands back results), and the network thread never looks at the
// Director: the engine thread publishes the scheduler under the scheduler mutex whenever it
// calls send() or delivers. When the scheduler changes (the Director ended, a new one began),
// replies to requests sent under the old one are dropped without calling their callbacks, since
// their handlers went with the old scene.
//
// Lifetime: the client counts its holders (its own unit, plus one while the network thread runs)
// and is deleted when the count reaches 0. destroyInstance stops it: the stop marker goes into the
// request queue, what waits is released without callbacks, and the client gives up its own unit.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "quillon/network/QLHttpRequest.h"
#include "quillon/network/QLHttpResponse.h"

namespace quillon {

class Scheduler;

namespace network {

class HttpAsynConnection;
class HttpCookie;

class HttpClient {
public:
    // The one client, made on first use (engine thread). Null when it can't be allocated.
    static HttpClient* getInstance();
    // Stops the client (engine thread): no callback runs afterwards, the requests still waiting
    // or running are released, the network thread ends after its current exchange, and the next
    // getInstance makes a new client.
    static void destroyInstance();

    // Queues the request (engine thread); the client keeps it alive until its callback ran.
    void send(HttpRequest* request);

    int getTimeoutForConnect();
    // How long connecting may take, in seconds (30 unless changed).
    void setTimeoutForConnect(int seconds);
    int getTimeoutForRead();
    // The idle timeout once connected, in seconds (60 unless changed): a server that accepts
    // and then sends nothing for that long ends the exchange as a transport failure.
    void setTimeoutForRead(int seconds);
    // The deadline of a whole exchange, redirects included, in seconds (120 unless changed); a
    // server that trickles bytes cannot hold a request longer.
    int getTimeoutForTotal();
    void setTimeoutForTotal(int seconds);
    // The largest decoded reply body in bytes (16 MiB unless changed); a larger one ends the
    // exchange as a transport failure, however small it was compressed.
    size_t getMaxReplySize();
    void setMaxReplySize(size_t bytes);
    std::string getCookieFilename();
    // Turns cookies on (a store written to this file, owner-only) or off (empty name).
    void enableCookies(const std::string& cookieFile);
    std::string getCaFilename();
    // "<name>.der": the bundle certificate of that name becomes the only trust anchor of the
    // server check (a missing or unreadable one refuses every server); empty: the system's store.
    void setSSLVerification(const std::string& caFile);
    HttpCookie* getCookieStore() { return _cookie; }

    // Where the scheduler comes from (engine thread). The default asks the Director that exists
    // now (never creating one); a provider returning null means no engine runs.
    void setSchedulerProvider(std::function<Scheduler*()> provider);

    // Engine thread: drops stale replies, then delivers the oldest waiting one, if any.
    void dispatchResponseCallbacks();

    bool lazyInitThreadSemaphore();

    // Holders of the client; the decrease that reaches 0 deletes it. Any thread.
    void increaseThreadCount();
    void decreaseThreadCount();
    int getThreadCount();

private:
    HttpClient();
    ~HttpClient();

    struct Pending {
        HttpRequest* request;  // two references: the one taken in send, and the queue's
        uint64_t generation;
        // Copied on the engine thread, so the network thread never reads the request itself.
        const char* method;
        std::string url;
        std::vector<std::string> headers;
        std::vector<char> body;
        std::string caFile;  // the bundle certificate's full path, found on the engine thread
        bool caRequired = false;
    };
    struct Finished {
        HttpRequest* request;
        uint64_t generation;
        bool succeed;
        int64_t code;
        std::vector<char> header;
        std::vector<char> data;
        std::string error;
    };

    void networkThread();
    void runExchanges(HttpAsynConnection& connection);
    // Network thread: one request's exchange, its reply in the record handed to the engine thread.
    Finished processResponse(HttpAsynConnection& connection, Pending& pending);
    // Engine thread: looks up the scheduler; on a change, publishes it and drops stale replies.
    void refreshScheduler();
    void dropStaleResponses();
    // Engine thread: puts the stop marker in, releases what waits and stops the hand-overs.
    void stop();

    bool _isInited = false;
    // The stop marker of the request queue: an entry that carries it ends the network thread.
    HttpRequest* _requestSentinel = nullptr;
    int _threadCount = 0;
    std::mutex _threadCountMutex;
    // Reset when the client stops; hand-overs still in the scheduler then find nobody.
    std::shared_ptr<HttpClient*> _self;
    int _timeoutForConnect = 30;
    std::mutex _timeoutForConnectMutex;
    int _timeoutForRead = 60;
    std::mutex _timeoutForReadMutex;
    int _timeoutForTotal = 120;
    std::mutex _timeoutForTotalMutex;
    size_t _maxReplySize = size_t{16} << 20;
    std::mutex _maxReplySizeMutex;
    Scheduler* _scheduler = nullptr;  // retained by the client
    uint64_t _generation = 0;
    std::mutex _schedulerMutex;
    std::function<Scheduler*()> _schedulerProvider;
    std::deque<Pending> _requestQueue;
    HttpRequest* _inFlight = nullptr;  // the request being performed, its references still held
    bool _stopped = false;             // both guarded by the request-queue mutex
    std::mutex _requestQueueMutex;
    std::deque<Finished> _responseQueue;
    std::mutex _responseQueueMutex;
    std::string _cookieFilename;
    std::mutex _cookieFileMutex;
    std::string _sslCaFilename;
    std::mutex _sslCaFileMutex;
    HttpCookie* _cookie = nullptr;
    std::condition_variable _sleepCondition;
};

}  // namespace network
}  // namespace quillon
