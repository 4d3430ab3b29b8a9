/*
 * Runs HTTP requests on one network thread per client, through a libcurl multi handle, and hands
 * their outcomes to the main run loop. A request method builds a State with its curl handle in
 * prepare(), enqueue() queues it under the mutex, and run() drives the transfer until judge() or a
 * deadline decides the outcome, which deliver() posts. Delivery, cancelling and shutdown compete
 * for the settled flag, and the first to set it owns the callbacks. Once a State is queued, only
 * the network thread drives its curl handle; the mutex guards the client's settings and queues.
 */
#include "phone/net/HttpClient.h"

#include <pthread.h>
#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "phone/foundation/RunLoop.h"
#include "phone/net/FormEncoder.h"
#include "phone/net/HttpError.h"

namespace phone {

using Clock = std::chrono::steady_clock;

namespace {
constexpr std::size_t kDefaultMaximumReplySize = 16u << 20;
constexpr int kMaximumRedirects = 10;

// Scheme, host and port (the scheme's default when none is written), lower case; empty when
// the URL does not parse.
std::string httpOriginOf(const std::string& url) {
    CURLU* parsed = curl_url();
    std::string origin;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char *scheme = nullptr, *host = nullptr, *port = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
            origin = std::string(scheme) + "://" + host + ":" + port;
            std::transform(origin.begin(), origin.end(), origin.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        }
        // Parts that were not reached are still null, which curl_free accepts.
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(parsed);
    return origin;
}

// Two URLs that do not parse would both give an empty origin, so the empty case is refused before
// comparing. A change of scheme, as from https to http, makes a different origin.
bool sameHttpOrigin(const std::string& from, const std::string& to) {
    const std::string origin = httpOriginOf(from);
    return !origin.empty() && origin == httpOriginOf(to);
}
}  // namespace

namespace {
// The requests open in every client of the process, for openRequestsInProcess().
std::atomic<std::size_t> openInProcess{0};
}  // namespace

// One request, shared by the caller's task, the client's open table and the network thread, and
// alive until the last of them lets go. The client is a weak pointer because Impl holds its States
// strongly; a strong one would form a cycle.
struct HttpTask::State {
    std::atomic<bool> settled{false};
    // Owned by whoever settles the task; nobody else touches them.
    HttpClient::Success success;
    HttpClient::Failure failure;
    HttpClient::JsonSuccess jsonSuccess;
    // postJson's reading of the reply, set before the request is queued and not changed after.
    bool json = false;
    std::string jsonSource;
    HttpClient::JsonDigest digest;
    std::weak_ptr<HttpClient::Impl> client;
    std::uint64_t sequence = 0;  // sending order, which cancelAll keeps

    // Network-thread side.
    std::string url;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    curl_mime* mime = nullptr;
    std::optional<Error> setupError;  // a request that never reaches the wire
    HttpResponse response;
    double timeout = 30;
    double totalTimeout = 120;
    std::size_t maximumReplySize = kDefaultMaximumReplySize;
    bool bodyless = true;  // GET: may follow a same-origin redirect
    int redirects = 0;
    bool tooLarge = false;  // the body outgrew maximumReplySize
    // Set when the network thread takes the request up and left alone by redirects, so
    // totalTimeout covers the whole chain. lastActivity restarts at each sign of traffic and at
    // each hop.
    Clock::time_point started;
    Clock::time_point lastActivity;
    curl_off_t lastDown = 0, lastUp = 0;
    // libcurl writes here through a raw pointer while the handle lives, so the buffer has to live
    // as long as the handle does.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // True for exactly one caller: the one that decides the outcome.
    bool settle() { return !settled.exchange(true); }
    // The easy handle goes first because it still refers to the mime tree and the header list.
    // Clearing the pointers lets the destructor call this again after drop() has.
    void releaseCurl() {
        if (easy) curl_easy_cleanup(easy);
        if (mime) curl_mime_free(mime);
        if (headerList) curl_slist_free_all(headerList);
        easy = nullptr;
        mime = nullptr;
        headerList = nullptr;
    }
    ~State() { releaseCurl(); }
};

// Owns the multi handle and the thread that drives it. shutdown() must run before destruction:
// run() works on this object, and a std::thread destroyed while joinable ends the program.
struct HttpClient::Impl {
    RunLoop& loop = RunLoop::main();
    std::string baseURL;

    mutable std::mutex mutex;
    double timeout = 30;
    double totalTimeout = 120;
    std::size_t maximumReplySize = kDefaultMaximumReplySize;
    std::set<std::string> acceptable{"application/json", "text/json", "text/plain"};
    std::vector<std::pair<std::string, std::string>> headers;
    // Requests not yet settled by delivery or cancel, keyed by sending order. An entry leaves
    // through forget() or shutdown().
    std::map<std::uint64_t, std::shared_ptr<HttpTask::State>> open;
    std::uint64_t nextSequence = 1;
    std::vector<std::shared_ptr<HttpTask::State>> incoming;
    // postJson replies the main thread is done with, freed here: a large reply's tree costs
    // about as much to take apart as to build.
    std::vector<Json> spent;
    bool stopping = false;

    CURLM* multi = nullptr;
    std::thread thread;

    explicit Impl(std::string base) : baseURL(std::move(base)) {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        // The multi handle must exist before the thread starts, as run() uses it at once.
        multi = curl_multi_init();
        thread = std::thread([this] { run(); });
        // Named, so that a profiler or a benchmark tells the client's thread from the others.
        pthread_setname_np(thread.native_handle(), "http-client");
    }

    // The flag is set under the lock and the wakeup ends a poll in progress, so join() does not
    // wait out the poll's time. Settling the rest after the join makes deliveries already posted
    // to the main loop return without calling anyone.
    void shutdown() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        curl_multi_wakeup(multi);
        if (thread.joinable()) thread.join();
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto& entry : open) entry.second->settle();  // their callbacks never run
        // Requests that were delivered or cancelled have already left through forget(), so only
        // the remainder is taken off the process count.
        openInProcess -= open.size();
        open.clear();
        incoming.clear();
        spent.clear();
    }
    ~Impl() {
        if (multi) curl_multi_cleanup(multi);
    }

    void wake() { curl_multi_wakeup(multi); }
    void letGo(Json&& reply) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stopping) return;  // freed by the caller, as the thread is gone or going
            spent.push_back(std::move(reply));
        }
        wake();
    }
    void forget(const std::shared_ptr<HttpTask::State>& s) {
        std::lock_guard<std::mutex> lock(mutex);
        // erase() returns 1 or 0, so a request that is already gone is not subtracted twice.
        openInProcess -= open.erase(s->sequence);
    }

    // The request enters both containers under one lock: open keeps it known until it is settled,
    // incoming passes it to the network thread. The wakeup follows the unlock, so the thread does
    // not wake just to wait for the mutex.
    void enqueue(const std::shared_ptr<HttpTask::State>& s) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            s->sequence = nextSequence++;
            if (open.emplace(s->sequence, s).second) ++openInProcess;
            incoming.push_back(s);
        }
        wake();
    }

    // Hands the outcome to the main run loop; the first of delivery and cancel wins.
    void deliver(const std::shared_ptr<HttpTask::State>& s, std::optional<Error> error) {
        // A shortcut that spares the parsing for a request cancelled meanwhile. The decision
        // itself is the settle() in the posted lambda, since a cancel may still come between here
        // and there.
        if (s->settled) return;
        // A postJson reply is read here, off the main thread.
        Json reply;
        std::optional<std::string> digest;
        if (!error && s->json) {
            reply = parseJsonReply(s->response.body, s->jsonSource);
            if (!reply.is_discarded() && s->digest) digest = s->digest(reply);
        }
        loop.post([s, error = std::move(error), response = std::move(s->response), reply = std::move(reply),
                   digest = std::move(digest)]() mutable {
            if (!s->settle()) return;
            // The request leaves the open table before its callback runs, so a callback that asks
            // for openRequestCount() does not find it counted, and one that calls cancelAll() does
            // not meet it.
            auto client = s->client.lock();
            if (client) client->forget(s);
            // Moved into locals so that the captured objects are not held by a task the caller
            // keeps.
            auto success = std::move(s->success);
            auto jsonSuccess = std::move(s->jsonSuccess);
            auto failure = std::move(s->failure);
            if (error) {
                if (failure) failure(*error, response);
            } else if (s->json) {
                if (jsonSuccess) jsonSuccess(response, reply, digest);
                // Only objects and arrays are trees worth sending back to the network thread;
                // other values are freed here.
                if (client && (reply.is_object() || reply.is_array())) client->letGo(std::move(reply));
            } else if (success) {
                success(response);
            }
        });
    }

    // The absolute URL a 3xx reply points at; empty when it is no redirect.
    static std::string redirectTarget(HttpTask::State& s) {
        // With its own redirect following off, libcurl reports here where it would have gone, as
        // an absolute URL even for a relative Location. The string belongs to the handle, hence
        // the copy.
        char* location = nullptr;
        curl_easy_getinfo(s.easy, CURLINFO_REDIRECT_URL, &location);
        return location ? std::string(location) : std::string();
    }

    // Network thread: sends a finished GET on to its redirect's target when that is allowed (same
    // origin, within the hop limit) and says whether it did; the transfer then runs again.
    bool follow(HttpTask::State& s) {
        long status = 0;
        curl_easy_getinfo(s.easy, CURLINFO_RESPONSE_CODE, &status);
        // Ten hops are followed and the eleventh is refused. A reply turned down here goes on to
        // judge(), which reports it.
        if (status < 300 || status > 399 || !s.bodyless || s.redirects >= kMaximumRedirects) return false;
        const std::string target = redirectTarget(s);
        char* current = nullptr;
        curl_easy_getinfo(s.easy, CURLINFO_EFFECTIVE_URL, &current);
        if (target.empty() || !current || !sameHttpOrigin(current, target)) return false;
        ++s.redirects;
        // A new URL takes effect only when a transfer starts, so the handle is taken out and added
        // again. The reply so far is discarded, while redirects and started carry on, which keeps
        // the hop limit and the total timeout over the whole chain.
        curl_multi_remove_handle(multi, s.easy);
        curl_easy_setopt(s.easy, CURLOPT_URL, target.c_str());
        s.response = HttpResponse();
        s.lastActivity = Clock::now();
        curl_multi_add_handle(multi, s.easy);
        return true;
    }

    // Gives an error, or nullopt for success, checking in a fixed order: size, transport,
    // redirect, status, content type. It reads from the easy handle, so it has to run before
    // drop() frees that.
    std::optional<Error> judge(HttpTask::State& s, CURLcode rc, const std::set<std::string>& accepted) {
        long status = 0;
        curl_easy_getinfo(s.easy, CURLINFO_RESPONSE_CODE, &status);
        s.response.statusCode = status;
        std::string detail = s.errorBuffer[0] ? std::string(s.errorBuffer) : curl_easy_strerror(rc);
        using E = HttpError;
        auto fail = [&](E::Code c, const std::string& m) { return Error(E::kDomain, c, m); };
        // Checked before the switch because onBody's refusal ends the transfer with a write error,
        // which would otherwise be reported as a general transport failure.
        // CURLE_FILESIZE_EXCEEDED comes when the size the server announces is already over the
        // limit.
        if (s.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
            return fail(E::ReplyTooLarge,
                        "the reply is larger than " + std::to_string(s.maximumReplySize) + " bytes");
        switch (rc) {
        case CURLE_OK:
            break;
        case CURLE_COULDNT_CONNECT:
            return fail(E::CannotConnect, "could not connect to the server: " + detail);
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return fail(E::CannotFindHost, "the server's host name does not resolve: " + detail);
        case CURLE_OPERATION_TIMEDOUT:
            return fail(E::TimedOut, "the request timed out");
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE:
            return fail(E::ConnectionLost, "the connection was lost: " + detail);
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return fail(E::SecureConnectionFailed, "a secure connection could not be made: " + detail);
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return fail(E::BadURL, "the URL is not a valid http or https URL");
        case CURLE_TOO_MANY_REDIRECTS:
        default:
            return fail(E::Transport, "the request failed: " + detail);
        }
        // These are the redirects follow() turned down. A 3xx that names no target, such as a 304
        // without Location, falls to the plain status check below.
        if (status >= 300 && status <= 399 && !redirectTarget(s).empty())
            return fail(E::BadStatus, "the server redirected with status " + std::to_string(status) +
                                          (s.bodyless ? "; only redirects to the same origin are followed"
                                                      : "; a request with a body is not redirected"));
        if (status < 200 || status > 299)
            return fail(E::BadStatus, "the server answered with status " + std::to_string(status));
        // An empty body needs no type, so a 204 passes, and an empty accepted set lets any type
        // through.
        if (!s.response.body.empty() && !accepted.empty()) {
            std::string type = s.response.mimeType();
            if (!accepted.count(type))
                return fail(E::UnacceptableContentType,
                            "the reply's content type \"" + type + "\" is not acceptable");
        }
        return std::nullopt;
    }

    // Each pass takes over queued work, drops cancelled transfers, lets libcurl move data, settles
    // what finished or timed out, then sleeps until there is more to do. The curl callbacks run
    // inside curl_multi_perform on this same thread, so they change the response and the activity
    // time without a lock.
    void run() {
        std::vector<std::shared_ptr<HttpTask::State>> active;
        // The handle leaves the multi before it is cleaned up, the order libcurl requires. Erasing
        // shifts later entries down by one, which is why the index loops below run from the back.
        auto drop = [&](std::size_t i) {
            curl_multi_remove_handle(multi, active[i]->easy);
            active[i]->releaseCurl();
            active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
        };
        for (;;) {
            std::vector<std::shared_ptr<HttpTask::State>> fresh;
            std::set<std::string> accepted;
            std::vector<Json> freed;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping) break;
                // Swapping keeps the lock short: the old trees are freed and the curl calls made
                // after it is released. The accepted types are copied on each pass, so a change
                // also reaches requests already under way, unlike the timeouts, which prepare()
                // fixed.
                fresh.swap(incoming);
                freed.swap(spent);
                accepted = acceptable;
            }
            freed.clear();
            for (auto& s : fresh) {
                if (s->settled) continue;
                // Goes through deliver() like other outcomes, so the failure callback runs from
                // the main loop and not inside the call that made the request.
                if (s->setupError) {
                    deliver(s, s->setupError);
                    continue;
                }
                s->started = s->lastActivity = Clock::now();
                curl_multi_add_handle(multi, s->easy);
                active.push_back(s);
            }
            for (std::size_t i = active.size(); i-- > 0;)
                if (active[i]->settled) drop(i);  // cancelled

            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                auto it = std::find_if(active.begin(), active.end(),
                                       [&](const auto& s) { return s->easy == m->easy_handle; });
                if (it == active.end()) continue;
                auto s = *it;
                // follow() has put the handle back into the multi, so the request stays in active
                // and is judged once its next reply is complete.
                if (m->data.result == CURLE_OK && follow(*s)) continue;
                // The message m is no longer valid once its handle is removed, so the result is
                // read before drop().
                auto error = judge(*s, m->data.result, accepted);
                drop(static_cast<std::size_t>(it - active.begin()));
                deliver(s, std::move(error));
            }

            auto now = Clock::now();
            long waitMs = 1000;
            for (std::size_t i = active.size(); i-- > 0;) {
                auto& s = active[i];
                // Two deadlines run side by side and the earlier one counts. With the defaults, a
                // stalled transfer ends 30 s after its last activity, and one that keeps trickling
                // ends 120 s after it started.
                auto idleEnd = s->lastActivity + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(s->timeout));
                auto totalEnd = s->started + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(s->totalTimeout));
                auto deadline = std::min(idleEnd, totalEnd);
                if (now >= deadline) {
                    // A second owner is needed because s refers to the very element drop() erases.
                    auto timedOut = s;
                    drop(i);
                    std::string why =
                        now >= totalEnd
                            ? "the request took longer than " +
                                  std::to_string(static_cast<int>(timedOut->totalTimeout * 1000)) + " ms"
                            : "no data arrived for " + std::to_string(static_cast<int>(timedOut->timeout * 1000)) +
                                  " ms: the request timed out";
                    deliver(timedOut, Error(HttpError::kDomain, HttpError::TimedOut, why));
                    continue;
                }
                // The cast cuts the fraction off, so 1 is added: 0.4 ms left would otherwise give
                // a wait of 0 and make the loop spin until the deadline.
                auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
                waitMs = std::min<long>(waitMs, static_cast<long>(ms));
            }
            // Returns early on socket activity, libcurl's own timers or a wakeup. A wakeup sent
            // while the thread is not polling is kept for the next poll, so a request queued in
            // between does not wait out the full time.
            curl_multi_poll(multi, nullptr, 0, static_cast<int>(waitMs), nullptr);
        }
        // The handles must leave the multi before ~Impl cleans it up. Nothing is delivered for
        // them; shutdown() settles these requests after the join.
        for (auto& s : active) {
            curl_multi_remove_handle(multi, s->easy);
            s->releaseCurl();
        }
    }
};

namespace {

using State = HttpTask::State;

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<State*>(user);
    s->lastActivity = Clock::now();
    // The room left, written so that the unsigned subtraction cannot wrap. With a limit of 10 and
    // 8 bytes held, a chunk of 2 fits and one of 3 is refused. The bytes counted are the decoded
    // ones, so a small gzip reply that unpacks past the limit is stopped as well.
    if (size * count > s->maximumReplySize - std::min(s->maximumReplySize, s->response.body.size())) {
        s->tooLarge = true;
        return 0;  // ends the transfer
    }
    s->response.body.append(data, size * count);
    s->lastActivity = Clock::now();
    return size * count;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<State*>(user);
    s->lastActivity = Clock::now();
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        s->response.headers.clear();  // a new reply (after a redirect or "100 Continue")
        s->response.body.clear();
    } else if (auto colon = line.find(':'); colon != std::string::npos) {
        std::string value = line.substr(colon + 1);
        auto first = value.find_first_not_of(" \t");
        value = first == std::string::npos ? std::string() : value.substr(first);
        s->response.headers.emplace_back(line.substr(0, colon), value);
    }
    return size * count;
}

// libcurl also calls this when nothing moves, so only a changed count renews the idle timeout.
// Sent bytes count too, which keeps a long upload going before the server answers. A result other
// than 0 would abort the transfer.
int onProgress(void* user, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
    auto* s = static_cast<State*>(user);
    if (down != s->lastDown || up != s->lastUp) {
        s->lastDown = down;
        s->lastUp = up;
        s->lastActivity = Clock::now();
    }
    return 0;
}

bool hasScheme(const std::string& url) {
    auto colon = url.find("://");
    return colon != std::string::npos && colon > 0 && url.find_first_of("/?#") > colon;
}

std::string origin(const std::string& url) {
    auto start = url.find("://");
    if (start == std::string::npos) return url;
    auto end = url.find_first_of("/?#", start + 3);
    return end == std::string::npos ? url : url.substr(0, end);
}

}  // namespace

// Winning settle() gives this call the callbacks, so a delivery already posted does nothing. The
// network thread is woken to drop the transfer. The failure is posted, not called, so the caller's
// code is not entered from within cancel(). A second cancel, or one after the outcome, returns at
// once.
void HttpTask::cancel() {
    if (!state_ || !state_->settle()) return;
    auto client = state_->client.lock();
    auto failure = std::move(state_->failure);
    state_->success = nullptr;
    state_->jsonSuccess = nullptr;
    if (client) {
        client->forget(state_);
        client->wake();
    }
    RunLoop::main().post([failure = std::move(failure)] {
        if (failure)
            failure(Error(HttpError::kDomain, HttpError::Cancelled, "the request was cancelled"),
                    HttpResponse());
    });
}

// After a cancel this is true before the failure callback has run.
bool HttpTask::isFinished() const { return !state_ || state_->settled; }

HttpClient::HttpClient(std::string baseURL) : impl_(std::make_shared<Impl>(std::move(baseURL))) {}

// The thread is stopped here and not left to ~Impl, because a delivery that is running can hold
// Impl a little longer through its locked weak pointer.
HttpClient::~HttpClient() { impl_->shutdown(); }

const std::string& HttpClient::baseURL() const { return impl_->baseURL; }

std::string HttpClient::resolve(const std::string& url) const {
    const std::string& base = impl_->baseURL;
    if (hasScheme(url) || base.empty()) return url;
    if (url.rfind("//", 0) == 0) return base.substr(0, base.find("://") + 1) + url;
    std::string root = origin(base);
    if (!url.empty() && url[0] == '/') return root + url;
    std::string path = base.substr(root.size());
    path = path.substr(0, path.find_first_of("?#"));
    auto slash = path.rfind('/');
    path = slash == std::string::npos ? "/" : path.substr(0, slash + 1);
    return root + path + url;
}

double HttpClient::timeoutInterval() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->timeout;
}

void HttpClient::setTimeoutInterval(double seconds) {
    // Written as a negation so that NaN is refused too. prepare() copies the value, so a change
    // reaches only requests made after it.
    if (!(seconds > 0))
        throw Exception(HttpError::kDomain, HttpError::BadParameters, "the timeout must be positive");
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->timeout = seconds;
}

double HttpClient::totalTimeoutInterval() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->totalTimeout;
}

void HttpClient::setTotalTimeoutInterval(double seconds) {
    if (!(seconds > 0))
        throw Exception(HttpError::kDomain, HttpError::BadParameters, "the total timeout must be positive");
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->totalTimeout = seconds;
}

std::size_t HttpClient::maximumReplySize() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->maximumReplySize;
}

void HttpClient::setMaximumReplySize(std::size_t bytes) {
    if (bytes == 0)
        throw Exception(HttpError::kDomain, HttpError::BadParameters, "the maximum reply size must be positive");
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->maximumReplySize = bytes;
}

std::set<std::string> HttpClient::acceptableContentTypes() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->acceptable;
}

void HttpClient::setAcceptableContentTypes(std::set<std::string> types) {
    std::set<std::string> lower;
    for (auto t : types) {
        std::transform(t.begin(), t.end(), t.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        lower.insert(t);
    }
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->acceptable = std::move(lower);
}

void HttpClient::setHeader(const std::string& name, const std::string& value) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    auto& h = impl_->headers;
    // The old entry goes first, so a name set twice keeps the later value and an empty value just
    // removes the header.
    h.erase(std::remove_if(h.begin(), h.end(), [&](const auto& p) { return p.first == name; }), h.end());
    if (!value.empty()) h.emplace_back(name, value);
}

namespace {

enum class Kind { Get, Post, Multipart };

// Builds the request on the caller's thread from a snapshot of the settings; nothing is sent until
// enqueue(). The form text is the query of a Get and the body of a Post, while Multipart reads
// params and files instead.
std::shared_ptr<State> prepare(HttpClient::Impl& impl, const std::string& url, Kind kind,
                               const std::string& form, const Json& params,
                               const std::vector<HttpFilePart>& files) {
    auto s = std::make_shared<State>();
    s->url = url;
    s->bodyless = kind == Kind::Get;
    std::vector<std::pair<std::string, std::string>> headers;
    {
        std::lock_guard<std::mutex> lock(impl.mutex);
        s->timeout = impl.timeout;
        s->totalTimeout = impl.totalTimeout;
        s->maximumReplySize = impl.maximumReplySize;
        headers = impl.headers;
    }
    if (!hasScheme(url)) {
        s->setupError = Error(HttpError::kDomain, HttpError::BadURL, "the URL has no http or https scheme");
        return s;
    }
    CURL* e = s->easy = curl_easy_init();
    std::string target = url;
    // A URL that already has a query is extended: "/list?a=1" with "b=2" gives "/list?a=1&b=2".
    if (kind == Kind::Get && !form.empty()) target += (url.find('?') == std::string::npos ? "?" : "&") + form;
    curl_easy_setopt(e, CURLOPT_URL, target.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, s.get());
    // Without this, libcurl may use signals to time out name lookups, which does not go with
    // several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed by the client itself, only where they are safe (see follow).
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Ends a transfer at once when the announced size is over the limit; onBody covers replies
    // that announce none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s->maximumReplySize));
    // Certificates are always checked; nothing in this client can switch that off.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // The encodings the engine's client asks for too, decoded for the caller. Offering every one
    // libcurl knows (brotli, zstd) made a server that compresses on the fly brotli-compress its
    // reply: a large one took it 50 times as long as gzip, and a refusal waited for all of that.
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, s->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, s.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, s.get());
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, s.get());

    for (const auto& [name, value] : headers) {
        if (strcasecmp(name.c_str(), "Content-Type") != 0)  // the client sets that one itself
            s->headerList = curl_slist_append(s->headerList, (name + ": " + value).c_str());
    }
    // For Multipart libcurl writes this header itself, as it has to name the boundary it picked.
    if (kind != Kind::Multipart)
        s->headerList = curl_slist_append(s->headerList,
                                          (std::string("Content-Type: ") + HttpClient::kFormContentType).c_str());
    s->headerList = curl_slist_append(s->headerList, "Expect:");  // no "100 Continue" round trip

    switch (kind) {
    case Kind::Get:
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        break;
    case Kind::Post:
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The size has to be set before COPYPOSTFIELDS, which then copies that many bytes. A copy
        // is needed because the form is a local of the calling method and is gone while the
        // transfer runs.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(form.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, form.c_str());
        break;
    case Kind::Multipart: {
        s->mime = curl_mime_init(e);
        // Names and values go in as fields() returns them, without percent-encoding. A null
        // parameter becomes a part with an empty body.
        for (const auto& f : FormEncoder::fields(params)) {
            curl_mimepart* part = curl_mime_addpart(s->mime);
            curl_mime_name(part, f.name.c_str());
            curl_mime_data(part, f.value.data(), f.value.size());
        }
        for (const auto& file : files) {
            curl_mimepart* part = curl_mime_addpart(s->mime);
            curl_mime_name(part, file.name.c_str());
            curl_mime_filename(part, file.fileName.c_str());
            curl_mime_type(part, file.mimeType.empty() ? "application/octet-stream" : file.mimeType.c_str());
            curl_mime_data(part, file.data.data(), file.data.size());
        }
        curl_easy_setopt(e, CURLOPT_MIMEPOST, s->mime);
        break;
    }
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, s->headerList);
    return s;
}

}  // namespace

std::shared_ptr<HttpTask> HttpClient::get(const std::string& url, const Json& params, Success success,
                                          Failure failure) {
    std::string form = FormEncoder::encode(params);
    auto s = prepare(*impl_, resolve(url), Kind::Get, form, params, {});
    // The callbacks and the client pointer must be in place before enqueue(), since the network
    // thread may start on the request right after it.
    s->success = std::move(success);
    s->failure = std::move(failure);
    s->client = impl_;
    impl_->enqueue(s);
    return std::make_shared<HttpTask>(s);
}

std::shared_ptr<HttpTask> HttpClient::post(const std::string& url, const Json& params, Success success,
                                           Failure failure) {
    std::string form = FormEncoder::encode(params);
    auto s = prepare(*impl_, resolve(url), Kind::Post, form, params, {});
    s->success = std::move(success);
    s->failure = std::move(failure);
    s->client = impl_;
    impl_->enqueue(s);
    return std::make_shared<HttpTask>(s);
}

std::shared_ptr<HttpTask> HttpClient::postJson(const std::string& url, const Json& params, std::string source,
                                               JsonSuccess success, Failure failure, JsonDigest digest) {
    std::string form = FormEncoder::encode(params);
    auto s = prepare(*impl_, resolve(url), Kind::Post, form, params, {});
    // Makes deliver() parse the body on the network thread and call jsonSuccess in place of
    // success.
    s->json = true;
    s->jsonSource = std::move(source);
    s->digest = std::move(digest);
    s->jsonSuccess = std::move(success);
    s->failure = std::move(failure);
    s->client = impl_;
    impl_->enqueue(s);
    return std::make_shared<HttpTask>(s);
}

std::shared_ptr<HttpTask> HttpClient::postMultipart(const std::string& url, const Json& params,
                                                    std::vector<HttpFilePart> files, Success success,
                                                    Failure failure) {
    // prepare() reads the parameters only after its URL check, so without this call a URL lacking
    // a scheme would hide bad parameters.
    FormEncoder::fields(params);  // throws on parameters that are not a dictionary
    auto s = prepare(*impl_, resolve(url), Kind::Multipart, std::string(), params, files);
    s->success = std::move(success);
    s->failure = std::move(failure);
    s->client = impl_;
    impl_->enqueue(s);
    return std::make_shared<HttpTask>(s);
}

void HttpClient::cancelAll() {
    // Works on a copy because cancel() takes the same mutex and erases from open. The map is
    // ordered by sequence, so the failures are posted in sending order.
    std::vector<std::shared_ptr<State>> open;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        for (const auto& entry : impl_->open) open.push_back(entry.second);
    }
    for (auto& s : open) HttpTask(s).cancel();
}

std::size_t HttpClient::openRequestCount() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->open.size();
}

std::size_t HttpClient::openRequestsInProcess() { return openInProcess; }

}  // namespace phone
