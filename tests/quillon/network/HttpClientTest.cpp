/*
 * Sends real requests through the HttpClient singleton to loopback servers and checks the replies,
 * limits, reference counts and shutdown. A request passed to send is carried out on the client's
 * network thread; its finished reply is handed over to the scheduler that the provider returns,
 * and the callback runs when that scheduler is updated. A test therefore has to pump the
 * scheduler, which run does for a single round trip and pumpUntil for other conditions. The client
 * keeps its settings from test to test, so what SetUp does not set again must be put back by the
 * test that changed it.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "HttpTestServer.h"
#include "quillon/base/QLScheduler.h"
#include "quillon/network/QLHttpClient.h"
#include "quillon/network/QLHttpCookie.h"
#include "quillon/platform/QLFileUtils.h"

using namespace quillon;
using namespace quillon::network;

namespace {

// Copy of a response's fields, filled in by the callback from makeRequest, so that a test can
// check them after the callback has ended.
struct Reply {
    bool called = false;
    bool succeed = false;
    int64_t code = 0;
    std::string body, header, error;
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        scheduler = new Scheduler();
        client = HttpClient::getInstance();
        ASSERT_NE(client, nullptr);
        // The singleton may still have the short timeouts of an earlier test.
        client->setTimeoutForConnect(30);
        client->setTimeoutForRead(60);
        // Makes "/hold" block again, as an earlier test may have released it.
        server.rearmHold();
        // The lambda reads current at the time of the call, so a test can swap or clear the
        // engine's scheduler by assigning current. It captures the fixture, which is why TearDown
        // has to replace it.
        client->setSchedulerProvider([this] { return current; });
        current = scheduler;
    }
    void TearDown() override {
        // The client must lose sight of the scheduler before the release below, or a late reply
        // could be handed to a deleted object.
        current = nullptr;
        client->setSchedulerProvider([] { return static_cast<Scheduler*>(nullptr); });
        scheduler->release();
    }

    // Runs the engine thread's scheduler until pred holds (10 s at most, in real time).
    template <class Pred>
    bool pumpUntil(Pred pred) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > until) return false;
            // Replies queued for this thread run in here, so pred is checked between updates and
            // not in the middle of a callback. With current null the loop just waits.
            if (current) current->update(0);
            std::this_thread::yield();
        }
        return true;
    }

    // The caller owns the returned reference and must release it. reply is kept as a bare pointer,
    // so it has to stay alive until the callback has run or can no longer run.
    HttpRequest* makeRequest(HttpRequest::Type type, const std::string& url, Reply* reply) {
        auto* r = new HttpRequest();
        r->setRequestType(type);
        r->setUrl(url.c_str());
        r->setResponseCallback([reply](HttpClient*, HttpResponse* response) {
            reply->called = true;
            reply->succeed = response->isSucceed();
            reply->code = response->getResponseCode();
            reply->body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
            reply->header.assign(response->getResponseHeader()->begin(), response->getResponseHeader()->end());
            reply->error = response->getErrorBuffer();
        });
        return r;
    }

    // One full round trip. The body is passed on whatever the method is, which lets the tests
    // check that GET and DELETE leave it out.
    Reply run(HttpRequest::Type type, const std::string& url, const std::string& body = "",
              std::vector<std::string> headers = {}) {
        Reply reply;
        HttpRequest* r = makeRequest(type, url, &reply);
        if (!body.empty()) r->setRequestData(body.data(), body.size());
        r->setHeaders(headers);
        client->send(r);
        // The client holds its own reference from send on, so the request lives until its callback
        // is done.
        r->release();
        EXPECT_TRUE(pumpUntil([&] { return reply.called; }));
        return reply;
    }

    quillon_test::HttpTestServer& server = quillon_test::HttpTestServer::shared();
    Scheduler* scheduler = nullptr;
    Scheduler* current = nullptr;
    HttpClient* client = nullptr;
};

// The expected text is method|body|Content-Type|X-Custom|cookie as the server saw them. Each case
// offers the body "data={}", but only the POST and PUT rows get it back. A POST keeps the
// Content-Type it was given, while the PUT row expects the form type in spite of its text/plain
// header.
TEST_F(HttpClientTest, MethodsSendBodiesOnlyForPostAndPut) {
    struct Case {
        HttpRequest::Type type;
        std::vector<std::string> headers;
        std::string expected;
    } cases[] = {
        {HttpRequest::Type::GET, {}, "GET||||"},
        {HttpRequest::Type::POST, {}, "POST|data={}|application/x-www-form-urlencoded||"},
        {HttpRequest::Type::POST, {"Content-Type: application/json"}, "POST|data={}|application/json||"},
        {HttpRequest::Type::PUT, {"Content-Type: text/plain"}, "PUT|data={}|application/x-www-form-urlencoded||"},
        {HttpRequest::Type::DELETE, {}, "DELETE||||"},
        // A later line with the same name replaces the earlier one.
        {HttpRequest::Type::GET, {"X-Custom: a", "X-Custom: b"}, "GET|||b|"},
    };
    for (const auto& c : cases) {
        Reply reply = run(c.type, server.url("/echo"), "data={}", c.headers);
        EXPECT_TRUE(reply.succeed);
        EXPECT_EQ(reply.code, 200);
        EXPECT_EQ(reply.body, c.expected);
    }
}

TEST_F(HttpClientTest, HeaderTextHasStatusLineAndFieldsWithoutFinalNewline) {
    Reply reply = run(HttpRequest::Type::GET, server.url("/echo"));
    // rfind with position 0 can match at the start alone, so this is a prefix test. Lines end in a
    // bare \n, not in \r\n.
    EXPECT_EQ(reply.header.rfind("HTTP/1.1 200 OK\n", 0), 0u) << reply.header;
    EXPECT_NE(reply.header.find("\nX-Reply: one"), std::string::npos);
    EXPECT_NE(reply.header.back(), '\n');
    EXPECT_TRUE(reply.error.empty());
}

// A field that comes twice is one line, its values joined in arrival order under the name it
// first came with, whatever the case of the second.
TEST_F(HttpClientTest, AFieldSentTwiceIsOneLineWithBothValues) {
    Reply reply = run(HttpRequest::Type::GET, server.url("/twice"));
    EXPECT_NE(reply.header.find("\nX-Twice: first, second"), std::string::npos) << reply.header;
    EXPECT_EQ(reply.header.find("x-TWICE"), std::string::npos) << reply.header;
    EXPECT_NE(reply.header.find("\nContent-Length: 2"), std::string::npos) << reply.header;
}

TEST_F(HttpClientTest, FollowsRedirectsAndDecodesGzip) {
    Reply redirected = run(HttpRequest::Type::GET, server.url("/redirect"));
    EXPECT_EQ(redirected.code, 200);
    EXPECT_EQ(redirected.body, "GET||||");
    EXPECT_EQ(redirected.header.find("Location"), std::string::npos) << "headers of the final reply only";

    Reply gz = run(HttpRequest::Type::GET, server.url("/gzip"));
    EXPECT_EQ(gz.body, std::string(1000, 'z'));
}

// A redirect that is not followed is no failure in this client: the caller gets the 3xx reply
// itself, with its status and its page "moved". The rows cover a redirect that is followed, ones
// that leave the origin, and an endless one.
TEST_F(HttpClientTest, RedirectsStayInTheOriginAndRequestsWithABodyFollowNone) {
    quillon_test::HttpTestServer other;  // another origin: another port
    const std::string away = other.url("/echo");
    struct Case {
        HttpRequest::Type type;
        std::string path;
        int64_t code;
        std::string body;
    } cases[] = {
        {HttpRequest::Type::DELETE, "/moved/307?to=/echo", 200, "DELETE||||"},  // same origin, no body
        {HttpRequest::Type::GET, "/moved/302?to=" + away, 302, "moved"},
        {HttpRequest::Type::DELETE, "/moved/308?to=" + away, 308, "moved"},
        {HttpRequest::Type::GET, "/loop", 302, ""},  // 16 hops, then the reply as it is
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // Five statuses with two targets each add 10 rows to the 4 above. The same-origin target shows
    // that it is the body that stops the redirect, not the address.
    for (int status : {301, 302, 303, 307, 308}) {
        // Neither re-sent (307/308) nor turned into a GET (301-303), here or elsewhere.
        all.push_back({HttpRequest::Type::POST, "/moved/" + std::to_string(status) + "?to=/echo", status, "moved"});
        all.push_back({HttpRequest::Type::POST, "/moved/" + std::to_string(status) + "?to=" + away, status, "moved"});
    }
    for (const auto& c : all) {
        // The body is offered to GET and DELETE too, but these don't send it, so they may still
        // follow within the origin.
        Reply reply = run(c.type, server.url(c.path), "token=secret");
        EXPECT_TRUE(reply.succeed) << c.path << ": " << reply.error;
        EXPECT_EQ(reply.code, c.code) << c.path;
        // An empty body in a row means that the body is not checked, not that it must be empty.
        if (!c.body.empty()) {
            EXPECT_EQ(reply.body, c.body) << c.path;
        }
    }
    EXPECT_EQ(other.requests, 0) << "nothing reached the other origin";
}

TEST_F(HttpClientTest, ADecodedReplyIsCappedAndATricklingServerMeetsTheTotalDeadline) {
    EXPECT_EQ(client->getMaxReplySize(), size_t{16} << 20);
    EXPECT_EQ(client->getTimeoutForTotal(), 120);
    // SetUp does not reset the reply cap or the total timeout, so both are put back by hand below;
    // otherwise later tests would run with 65536 bytes and one second.
    client->setMaxReplySize(64 * 1024);
    Reply bomb = run(HttpRequest::Type::GET, server.url("/bomb"));
    EXPECT_FALSE(bomb.succeed);
    // -1 stands for a transfer that broke off, even though the server had begun a reply; the part
    // already received is dropped.
    EXPECT_EQ(bomb.code, -1);
    EXPECT_TRUE(bomb.body.empty());
    EXPECT_NE(bomb.error.find("larger than 65536 bytes"), std::string::npos) << bomb.error;
    Reply small = run(HttpRequest::Type::GET, server.url("/gzip"));
    EXPECT_EQ(small.body, std::string(1000, 'z')) << "a reply under the cap still decodes";
    client->setMaxReplySize(size_t{16} << 20);

    client->setTimeoutForTotal(1);  // the idle timeout (30 s) never fires: a byte comes every 100 ms
    Reply slow = run(HttpRequest::Type::GET, server.url("/trickle"));
    // Put back before the checks, so it is restored whatever they find.
    client->setTimeoutForTotal(120);
    EXPECT_FALSE(slow.succeed);
    EXPECT_EQ(slow.code, -1);
    EXPECT_EQ(slow.error, "The request timed out.");
}

TEST_F(HttpClientTest, ErrorStatusesAreDeliveredAsSucceeded) {
    Reply failed = run(HttpRequest::Type::GET, server.url("/fail"));
    // isSucceed tells that an exchange was completed, not that the status was good; a caller has
    // to look at the code as well.
    EXPECT_TRUE(failed.succeed);
    EXPECT_EQ(failed.code, 500);
    EXPECT_EQ(failed.body, "broken");
    EXPECT_EQ(failed.header.rfind("HTTP/1.1 500 internal server error", 0), 0u);
    EXPECT_TRUE(failed.error.empty());

    Reply missing = run(HttpRequest::Type::GET, server.url("/missing"));
    EXPECT_EQ(missing.code, 404);
    EXPECT_EQ(missing.body, "nothing here");
}

TEST_F(HttpClientTest, RefusedConnectionAndIdleTimeoutAreTransportFailures) {
    // Finds a port that refuses connections: the zeroed sin_port lets the system choose a free
    // one, getsockname reads it back, and after the close nobody listens on it.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    int closedPort = ntohs(addr.sin_port);
    ::close(fd);

    Reply refused = run(HttpRequest::Type::GET, "http://127.0.0.1:" + std::to_string(closedPort) + "/x");
    EXPECT_FALSE(refused.succeed);
    EXPECT_EQ(refused.code, -1);
    EXPECT_TRUE(refused.body.empty());
    EXPECT_TRUE(refused.header.empty());
    EXPECT_FALSE(refused.error.empty());
    // The error text is bounded to 255 characters.
    EXPECT_LE(refused.error.size(), 255u);

    // A server that accepts and never answers: the read timeout ends it, not the connect one.
    EXPECT_EQ(client->getTimeoutForRead(), 60);
    client->setTimeoutForRead(1);
    const auto asked = std::chrono::steady_clock::now();
    Reply late = run(HttpRequest::Type::GET, server.url("/hold"));
    // Eight seconds lie well above the read timeout of 1 and well below the connect timeout of 30,
    // so the elapsed time tells which of them fired.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(8));
    EXPECT_FALSE(late.succeed);
    EXPECT_EQ(late.code, -1);
    EXPECT_NE(late.error.find("timed out"), std::string::npos) << late.error;
    // Lets the server's handler go, which is still blocked although the client has given up.
    server.releaseHeld();

    // The thread goes on after failures.
    Reply after = run(HttpRequest::Type::GET, server.url("/echo"));
    EXPECT_EQ(after.code, 200);
}

// The counts show who holds a request: during the callback at least three references exist, among
// them the test's own and the response's. Once the update that ran the callback has returned, the
// test's is the last one left.
TEST_F(HttpClientTest, RepliesComeBackInSendOrderAndRequestsAreFreedAfterTheCallback) {
    std::vector<int> order;
    HttpRequest* kept[3];
    for (int i = 0; i < 3; ++i) {
        auto* r = new HttpRequest();
        r->setRequestType(HttpRequest::Type::GET);
        r->setUrl(server.url("/echo").c_str());
        r->setResponseCallback([&order, i](HttpClient*, HttpResponse* response) {
            order.push_back(i);
            EXPECT_GE(response->getHttpRequest()->getReferenceCount(), 3u);
        });
        client->send(r);
        kept[i] = r;  // our own reference stays, to watch the count fall back
    }
    // The loop sees the third entry only after update has returned, so the client has had its
    // chance to let go of the requests before the counts are read.
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    for (auto* r : kept) {
        EXPECT_EQ(r->getReferenceCount(), 1u);
        r->release();
    }
}

// Derives from Ref so that a request can retain it as its callback target; calls shows whether the
// selector form was used.
struct Handler : public Ref {
    int calls = 0;
    void onResponse(HttpClient*, HttpResponse*) { ++calls; }
};

TEST_F(HttpClientTest, FunctionCallbackWinsOverTargetAndTargetIsReleased) {
    auto* target = new Handler();
    bool functionCalled = false;
    auto* r = new HttpRequest();
    r->setRequestType(HttpRequest::Type::GET);
    r->setUrl(server.url("/echo").c_str());
    r->setResponseCallback(target, httpresponse_selector(Handler::onResponse));
    // Setting the target retains it: one reference for the test, one for the request.
    EXPECT_EQ(target->getReferenceCount(), 2u);
    // Both forms are now set on one request. The function alone is called, and the target's count
    // still has to fall back to 1 when the request goes.
    r->setResponseCallback([&](HttpClient*, HttpResponse*) { functionCalled = true; });
    client->send(r);
    r->release();
    ASSERT_TRUE(pumpUntil([&] { return functionCalled; }));
    EXPECT_EQ(target->calls, 0);
    EXPECT_EQ(target->getReferenceCount(), 1u);

    // The target form alone.
    auto* r2 = new HttpRequest();
    r2->setRequestType(HttpRequest::Type::GET);
    r2->setUrl(server.url("/echo").c_str());
    r2->setResponseCallback(target, httpresponse_selector(Handler::onResponse));
    client->send(r2);
    r2->release();
    ASSERT_TRUE(pumpUntil([&] { return target->calls == 1; }));
    EXPECT_EQ(target->getReferenceCount(), 1u);
    target->release();
}

// "/hold" keeps the first request open until the engine has been taken away. The second request
// goes out under a new scheduler; as replies come in send order, the held one is over by the time
// the second is delivered. A reply belongs to the engine it was sent under, so it must not turn up
// in the new one.
TEST_F(HttpClientTest, ReplyFinishedAfterTheEngineEndedIsDroppedNotDelivered) {
    Reply stale;
    HttpRequest* r = makeRequest(HttpRequest::Type::GET, server.url("/hold"), &stale);
    client->send(r);
    r->release();

    // The Director ends while the request is on the wire: its scheduler is gone.
    Scheduler* old = current;
    current = nullptr;
    server.releaseHeld();
    // A new engine starts and sends its own request.
    auto* fresh = new Scheduler();
    current = fresh;
    Reply next = run(HttpRequest::Type::GET, server.url("/echo"));
    EXPECT_TRUE(next.called);
    EXPECT_FALSE(stale.called) << "a handler of the ended engine was called";
    (void)old;
    // The provider has to stop returning fresh before it is released. TearDown still releases the
    // fixture's first scheduler.
    current = nullptr;
    client->setSchedulerProvider([] { return static_cast<Scheduler*>(nullptr); });
    fresh->release();
}

TEST(HttpRequestTest, EmptyBodyIsNullAndUnsetTypeIsUnknown) {
    auto* r = new HttpRequest();
    EXPECT_EQ(r->getRequestType(), HttpRequest::Type::UNKNOWN);
    EXPECT_EQ(r->getRequestData(), nullptr);
    EXPECT_EQ(r->getRequestDataSize(), 0);
    r->setRequestData("ab", 2);
    // The size is given explicitly, since the stored data is raw bytes and need not end in a zero.
    EXPECT_EQ(std::string(r->getRequestData(), 2), "ab");
    // The response retains its request, so the count goes from 1 to 2 and back to 1 when the
    // response is released.
    auto* resp = new HttpResponse(r);
    EXPECT_EQ(r->getReferenceCount(), 2u);
    EXPECT_FALSE(resp->isSucceed());
    resp->release();
    EXPECT_EQ(r->getReferenceCount(), 1u);
    r->release();
}

TEST_F(HttpClientTest, CookiesAreStoredFromRepliesAndSentBack) {
    char tmpl[] = "/tmp/ql-cookie-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string file = std::string(tmpl) + "/cookies.txt";
    client->enableCookies(file);
    run(HttpRequest::Type::GET, server.url("/cookie"));
    Reply echo = run(HttpRequest::Type::GET, server.url("/echo"));
    // The last field of the echo is the cookie that "/cookie" set in the exchange before; after
    // the next enableCookies call it is no longer sent.
    EXPECT_EQ(echo.body, "GET||||sid=abc");
    client->enableCookies("");
    Reply off = run(HttpRequest::Type::GET, server.url("/echo"));
    EXPECT_EQ(off.body, "GET||||");
}

}  // namespace

// Shows that one hand-over delivers one reply rather than emptying the queue. Three replies wait:
// the direct call takes the first, and the three queued hand-overs take the second and the third
// and then find nothing, which must do no harm.
TEST_F(HttpClientTest, EachHandOverDeliversOneReply) {
    // Hand-overs go to a scheduler nobody updates, so the replies wait in the client.
    Scheduler* idle = new Scheduler();
    current = idle;
    // Sized up front, because the callbacks keep pointers to the elements and a growing vector
    // would move them.
    std::vector<Reply> replies(3);
    for (auto& reply : replies) {
        HttpRequest* r = makeRequest(HttpRequest::Type::GET, server.url("/echo"), &reply);
        client->send(r);
        r->release();
    }
    // Three finished exchanges ask for three hand-overs; wait until they have.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (idle->pendingFunctionCount() < 3 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    ASSERT_EQ(idle->pendingFunctionCount(), 3u);
    client->dispatchResponseCallbacks();
    EXPECT_TRUE(replies[0].called);
    EXPECT_FALSE(replies[1].called);
    idle->update(0);  // the three queued hand-overs: the other two replies, then nothing
    EXPECT_TRUE(replies[1].called);
    EXPECT_TRUE(replies[2].called);
    // The client must stop using idle before it is released.
    current = scheduler;
    idle->release();
}

namespace {
// Request that reports its own deletion, so a test can tell that the last reference is gone
// without holding one itself.
struct Counted : HttpRequest {
    explicit Counted(int* destroyed) : destroyed(destroyed) {}
    ~Counted() override { ++*destroyed; }
    int* destroyed;
};
}  // namespace

// Stops the client while one request is on the wire and another is queued. Both must be released
// without a callback, the network thread must end by itself, and a later getInstance must give a
// working client. The thread count works as a reference count: whoever takes it to zero deletes
// the client.
TEST_F(HttpClientTest, DestroyingTheClientStopsItsThreadAndReleasesWhatWaitsWithoutCallbacks) {
    int destroyed = 0;
    bool called = false;
    auto send = [&](const std::string& path) {
        auto* r = new Counted(&destroyed);
        r->setRequestType(HttpRequest::Type::GET);
        r->setUrl(server.url(path).c_str());
        r->setResponseCallback([&](HttpClient*, HttpResponse*) { called = true; });
        client->send(r);
        r->release();
    };
    // The server is shared and its counter may already be above zero, so arrival is seen as a
    // change from this value.
    const int holdsBefore = server.holdsArrived();
    send("/hold");  // running when the stop comes
    send("/echo");  // still queued
    // The network thread must be inside "/hold" before the stop, or it takes the stop marker at once.
    auto arrived = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (server.holdsArrived() == holdsBefore && std::chrono::steady_clock::now() < arrived)
        std::this_thread::yield();
    ASSERT_GT(server.holdsArrived(), holdsBefore);
    // Without this hold the old client could be deleted as soon as its thread ends, and reading
    // its count below would touch freed memory.
    client->increaseThreadCount();  // the test's own hold, to watch the count
    ASSERT_EQ(client->getThreadCount(), 3);  // the client's unit, the network thread, the test
    HttpClient* old = client;
    HttpClient::destroyInstance();
    // The network thread is still blocked in "/hold" here, so the requests must not wait for it to
    // finish.
    EXPECT_EQ(destroyed, 2);  // both requests let go at once, on this thread
    EXPECT_EQ(old->getThreadCount(), 2);
    server.releaseHeld();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (old->getThreadCount() > 1 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    EXPECT_EQ(old->getThreadCount(), 1) << "the network thread took the stop marker and ended";
    // Gives a callback that was wrongly queued the chance to run before the check.
    for (int i = 0; i < 5; ++i) scheduler->update(0);
    EXPECT_FALSE(called);
    old->decreaseThreadCount();  // the last holder: the old client is deleted

    // The fixture's pointer has to name the new client, since TearDown uses it; the new one also
    // knows no scheduler provider yet.
    client = HttpClient::getInstance();
    ASSERT_NE(client, nullptr);
    client->setSchedulerProvider([this] { return current; });
    server.rearmHold();
    Reply fresh = run(HttpRequest::Type::GET, server.url("/echo"));
    EXPECT_EQ(fresh.code, 200);
}

namespace {
// A TLS server on loopback with a certificate made for this run by the openssl command, and the
// DER forms of that certificate and of an unrelated one in a folder the file lookup searches.
class PinnedServer {
public:
    // If a step of the setup fails, port stays 0 and server null; the test checks the port before
    // it connects.
    PinnedServer() {
        dir = "/tmp/quillon-tls-" + std::to_string(::getpid()) + "/";
        const std::string make = "mkdir -p " + dir + " && cd " + dir +
                                 " && for n in server other; do openssl req -x509 -newkey ec -pkeyopt "
                                 "ec_paramgen_curve:prime256v1 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
                                 "subjectAltName=IP:127.0.0.1 -keyout $n.key -out $n.pem >/dev/null 2>&1 && "
                                 "openssl x509 -in $n.pem -outform DER -out $n.der || exit 1; done";
        if (std::system(make.c_str()) != 0) return;
        server = std::make_unique<httplib::SSLServer>((dir + "server.pem").c_str(), (dir + "server.key").c_str());
        server->Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
        // Binding comes before the thread starts, so the port is known when the constructor
        // returns.
        port = server->bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server->listen_after_bind(); });
        while (!server->is_running()) std::this_thread::yield();
    }
    ~PinnedServer() {
        if (server) {
            // stop makes listen_after_bind return; a thread that was still joinable when destroyed
            // would end the program.
            server->stop();
            thread.join();
        }
        std::system(("rm -rf " + dir).c_str());
    }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port) + "/hello"; }

    std::string dir;
    std::unique_ptr<httplib::SSLServer> server;
    int port = 0;
    std::thread thread;
};
}  // namespace

TEST_F(HttpClientTest, TheBundleCertificateIsTheOnlyTrustAnchorWhenOneIsSet) {
    PinnedServer tls;
    ASSERT_GT(tls.port, 0) << "the TLS server did not start (is openssl installed?)";
    FileUtils* files = FileUtils::getInstance();
    // FileUtils is shared by the whole process, so its search paths are saved here and put back at
    // the end. The assertion above comes first, so leaving early changes nothing.
    const std::vector<std::string> searchPaths = files->getSearchPaths();
    files->setSearchPaths({tls.dir});
    struct Case {
        const char* caFile;
        bool trusted;
    } cases[] = {
        {"server.der", true},   // the server's own certificate
        {"server.cer", true},   // any extension: the name before its last dot, of type "der"
        {"other.der", false},   // a certificate the server's does not chain to
        {"missing.der", false},  // no such bundle resource: nothing is trusted
        {"", false},            // the system's store does not know a certificate made just now
    };
    for (const auto& c : cases) {
        // The file is looked up by name in the search paths, here the folder of the server.
        // "server.cer" does not exist there, yet it is found as server.der.
        client->setSSLVerification(c.caFile);
        Reply reply = run(HttpRequest::Type::GET, tls.url());
        EXPECT_EQ(reply.succeed, c.trusted) << c.caFile << ": " << reply.error;
        // A failed certificate check looks like other transport failures: no success, code -1 and
        // an error text.
        EXPECT_EQ(reply.code, c.trusted ? 200 : -1) << c.caFile;
        if (c.trusted) {
            EXPECT_EQ(reply.body, "hi");
        } else {
            EXPECT_FALSE(reply.error.empty()) << c.caFile;
        }
    }
    client->setSSLVerification("");
    files->setSearchPaths(searchPaths);
}
