/*
 * Runs HttpClient against an HTTP server on the loopback interface and checks what goes over the
 * wire, what comes back and on which thread. A test starts a request with the callbacks of an
 * Outcome, then pumps the main run loop through waitFor until a callback has filled that Outcome
 * in; callbacks are delivered on that loop, so a test that does not pump it sees nothing. The
 * fixture supplies routes that echo the request, give a chosen status and type, or block at a
 * gate, and several tests add routes of their own.
 */
#include "phone/net/HttpClient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "phone/foundation/RunLoop.h"
#include "phone/net/FormEncoder.h"
#include "phone/net/HttpError.h"
#include "tests/phone/net/LoopbackServer.h"

using phone::Error;
using phone::HttpClient;
using phone::HttpError;
using phone::HttpResponse;
using phone::Json;
using phone::RunLoop;

namespace {

// The outcome of one request, filled in by its callbacks.
struct Outcome {
    // Counts both callbacks together, so a value of 1 means that exactly one of success and
    // failure ran, and ran once.
    int calls = 0;
    // Set on failure too, so a test can look at the status and body of a reply that was refused.
    std::optional<HttpResponse> response;
    std::optional<Error> error;
    std::thread::id thread;

    // The lambda keeps a pointer to this Outcome, which therefore has to stay at its address for
    // as long as the run loop may still deliver the request.
    HttpClient::Success success() {
        return [this](const HttpResponse& r) {
            ++calls;
            response = r;
            thread = std::this_thread::get_id();
        };
    }
    HttpClient::Failure failure() {
        return [this](const Error& e, const HttpResponse& r) {
            ++calls;
            error = e;
            response = r;
            thread = std::this_thread::get_id();
        };
    }
};

// Delivery needs this thread to run the loop, so sleeping here instead would wait in vain. The
// limit turns a callback that never comes into a failed assertion at the caller and not a hang.
bool waitFor(const std::function<bool()>& done) { return RunLoop::main().runUntil(done, 20); }
bool waitFor(Outcome& o) { return waitFor([&] { return o.calls > 0; }); }

// Obtains a port number that refuses connections: the socket is bound but never put into listening
// state, and closed before the number is returned.
int refusedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed sin_port asks the kernel to pick a free port.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    // bind does not write the chosen port back into its argument, so it has to be asked for.
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);  // nothing listens there now
    return ntohs(a.sin_port);
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Returns the request target undecoded, query included, which lets a test compare the
        // escapes themselves and not just the decoded values.
        srv.server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Echo", "yes");
            res.set_content(Json{{"target", req.target}, {"type", req.get_header_value("Content-Type")}}.dump(),
                            "application/json");
        });
        srv.server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            Json parts = Json::array();
            // The content of a file part is not echoed: its bytes are not valid UTF-8, and dump()
            // throws on such a string. The comparison with the expected eight bytes is made here
            // instead, and only its result travels back as "same".
            for (const auto& [name, part] : req.files)
                parts.push_back({{"name", name}, {"file", part.filename}, {"type", part.content_type},
                                 {"content", part.filename.empty() ? part.content : std::string()},
                                 {"same", part.content == std::string("\xff\xd8\x00\x01jpeg", 8)}});
            res.set_content(Json{{"body", req.body}, {"type", req.get_header_value("Content-Type")},
                                 {"client", req.get_header_value("X-Client")}, {"parts", parts}}
                                .dump(),
                            "application/json; charset=utf-8");
        });
        // Keeps the request unanswered until a test opens the gate. Tests wait on heldCount()
        // first, so they know the request has reached the server before they cancel it or destroy
        // its client.
        srv.server.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            srv.holdAtGate();
            res.set_content("{}", "application/json");
        });
        // Builds a reply from its own path: /reply/200/image_png answers 200 with type image/png.
        // Underscores stand in for the slash of the type.
        srv.server.Get(R"(/reply/(\d+)/(.*))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            std::string type = req.matches[2];
            for (auto& c : type)
                if (c == '_') c = '/';
            // A 204 reply must not carry a body, so no content is set for it.
            if (res.status != 204) res.set_content("body", type.empty() ? "application/octet-stream" : type);
            if (type.empty()) res.headers.erase("Content-Type");
        });
        srv.start();
    }

    // gtest builds a new fixture object for each test, so routes and held requests of one test do
    // not carry over to the next.
    nettest::LoopbackServer srv;
};

TEST_F(HttpClientTest, GetSendsTheEncodedParametersAsQueryAndHandsBackStatusHeadersAndBody) {
    HttpClient client;
    Outcome o;
    Json params{{"b", "x y"}, {"a", 1}, {"phead", {{"k", "v"}}}};
    client.get(srv.url("/echo"), params, o.success(), o.failure());
    ASSERT_TRUE(waitFor(o));
    // The text after << is evaluated only when the assertion fails, that is, when error holds a
    // value; the same pattern recurs below.
    ASSERT_FALSE(o.error) << o.error->description();
    EXPECT_EQ(o.response->statusCode, 200);
    EXPECT_EQ(o.response->header("x-echo"), "yes");
    Json body = Json::parse(o.response->body);
    EXPECT_EQ(body["target"], "/echo?" + phone::FormEncoder::encode(params));
    // The form content type is sent on a GET as well, though it has no body.
    EXPECT_EQ(body["type"], HttpClient::kFormContentType);
}

TEST_F(HttpClientTest, PostSendsTheEncodedParametersAsBodyWithTheFormContentTypeAndTheClientsHeaders) {
    // The path "/echo" begins with a slash, so it replaces the base path "/api/" and the request
    // reaches the fixture's route.
    HttpClient client(srv.url("/api/"));
    client.setHeader("X-Client", "zestrel");
    client.setHeader("Content-Type", "text/plain");  // a form request keeps its own
    Outcome o;
    Json params{{"data", R"({"token":"t"})"}, {"shandle", 0}, {"phead", {{"uid", ""}, {"aid", "a"}}}};
    client.post("/echo", params, o.success(), o.failure());
    ASSERT_TRUE(waitFor(o));
    ASSERT_FALSE(o.error) << o.error->description();
    Json body = Json::parse(o.response->body);
    // Compared as raw text, so order and escaping have to match too, not just the decoded fields.
    EXPECT_EQ(body["body"], phone::FormEncoder::encode(params));
    EXPECT_EQ(body["type"], "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(body["client"], "zestrel");
}

TEST_F(HttpClientTest, MultipartPostSendsPlainPartsAndTheFilePart) {
    HttpClient client;
    Outcome o;
    // The length is given explicitly because the third byte is zero; without it the string would
    // end after two bytes.
    std::string bytes("\xff\xd8\x00\x01jpeg", 8);
    client.postMultipart(srv.url("/echo"), Json{{"uid", "7"}, {"kind", "face"}},
                         {{"file", "20160513101500.png", "image/png", bytes}}, o.success(), o.failure());
    ASSERT_TRUE(waitFor(o));
    ASSERT_FALSE(o.error) << o.error->description();
    Json body = Json::parse(o.response->body);
    // Only the start is compared, since the boundary that follows is not known to the test.
    EXPECT_THAT(body["type"].get<std::string>(), ::testing::StartsWith("multipart/form-data; boundary="));
    // Indexed by name so that the checks do not depend on the order of the parts. The size check
    // comes first because operator[] would quietly add a null entry for a missing part.
    std::map<std::string, Json> parts;
    for (const auto& p : body["parts"]) parts[p["name"]] = p;
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts["uid"]["content"], "7");
    EXPECT_EQ(parts["kind"]["content"], "face");
    EXPECT_EQ(parts["file"]["file"], "20160513101500.png");
    EXPECT_EQ(parts["file"]["type"], "image/png");
    EXPECT_EQ(parts["file"]["same"], true);
}

// Calls resolve() directly, so none of these hosts is contacted. The trailing slash of the base
// matters: ".../2.6/" keeps its last segment, while ".../2.6" loses it and "card/add" lands beside
// it.
TEST_F(HttpClientTest, RelativeURLsResolveAgainstTheBaseURL) {
    struct Case {
        const char* base;
        const char* url;
        const char* expected;
    } cases[] = {
        {"http://h:8/zestrel/i/2.6/", "card/add", "http://h:8/zestrel/i/2.6/card/add"},
        {"http://h:8/zestrel/i/2.6", "card/add", "http://h:8/zestrel/i/card/add"},
        {"http://h:8", "card", "http://h:8/card"},
        {"http://h:8/a/b", "/c?x=1", "http://h:8/c?x=1"},
        {"https://h/a/", "//g/p", "https://g/p"},
        {"http://h/a/", "https://other/p", "https://other/p"},
        {"", "http://h/p", "http://h/p"},
    };
    for (const auto& c : cases) EXPECT_EQ(HttpClient(c.base).resolve(c.url), c.expected) << c.base << " + " << c.url;
}

// postJson: the reply is read and digested off the main thread, the callback runs on it; a reply
// that is not JSON still goes to the success callback (discarded, undigested), and a transport
// failure to the failure callback as post's would.
TEST_F(HttpClientTest, PostJsonReadsAndDigestsTheReplyOnTheNetworkThread) {
    srv.server.Post("/text", [](const httplib::Request&, httplib::Response& res) {
        // JSON cut off in the middle, with status 200 and a type that the client accepts by
        // default, so parsing is the one thing that goes wrong.
        res.set_content("{\"cut\": [1, 2", "text/plain");
    });
    struct JsonOutcome {
        int calls = 0, digests = 0;
        Json reply;
        std::optional<std::string> digest;
        std::optional<Error> error;
        std::thread::id callbackThread, digestThread;
    };
    // Waits for the callback before returning, because the callbacks hold a reference to the
    // caller's JsonOutcome.
    auto send = [&](HttpClient& client, const std::string& url, JsonOutcome& o) {
        client.postJson(
            url, Json{{"k", "v"}}, "test",
            [&o](const HttpResponse&, const Json& reply, const std::optional<std::string>& digest) {
                ++o.calls;
                o.reply = reply;
                o.digest = digest;
                o.callbackThread = std::this_thread::get_id();
            },
            [&o](const Error& e, const HttpResponse&) {
                ++o.calls;
                o.error = e;
                o.callbackThread = std::this_thread::get_id();
            },
            [&o](const Json& reply) -> std::optional<std::string> {
                // Runs off the main thread, yet a plain int is enough: the main thread reads it
                // only after a callback has run, and the success callback receives the digest, so
                // it comes later.
                ++o.digests;
                o.digestThread = std::this_thread::get_id();
                // For /echo this is the form text the server received, here "k=v". at() throws if
                // there is no such field, so the lambda counts on being called with the echo reply
                // only.
                return reply.at("body").get<std::string>();
            });
        return waitFor([&] { return o.calls > 0; });
    };
    HttpClient client;
    const auto mainThread = std::this_thread::get_id();

    JsonOutcome parsed;
    ASSERT_TRUE(send(client, srv.url("/echo"), parsed));
    ASSERT_FALSE(parsed.error) << parsed.error->description();
    EXPECT_EQ(parsed.reply.at("type"), HttpClient::kFormContentType);
    EXPECT_EQ(parsed.digest, phone::FormEncoder::encode(Json{{"k", "v"}}));
    EXPECT_EQ(parsed.callbackThread, mainThread);
    EXPECT_EQ(parsed.digests, 1);
    EXPECT_NE(parsed.digestThread, mainThread);

    JsonOutcome cut;
    ASSERT_TRUE(send(client, srv.url("/text"), cut));
    ASSERT_FALSE(cut.error);
    EXPECT_TRUE(cut.reply.is_discarded());
    EXPECT_EQ(cut.digest, std::nullopt);
    // The counter tells "digest was not called" apart from "digest returned nothing"; the digest
    // value alone would look the same in both cases.
    EXPECT_EQ(cut.digests, 0);

    JsonOutcome refused;
    ASSERT_TRUE(send(client, "http://127.0.0.1:" + std::to_string(refusedPort()) + "/", refused));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, HttpError::CannotConnect);
    EXPECT_EQ(refused.callbackThread, mainThread);
    EXPECT_EQ(refused.digests, 0);
    EXPECT_EQ(refused.calls, 1);
}

TEST_F(HttpClientTest, ChecksStatusAndContentTypeAsTheResponseSerializerWould) {
    struct Case {
        const char* path;
        // Empty means the request has to succeed. The row with APPLICATION_JSON;charset=UTF-8
        // shows that a type is matched without regard to case and with its parameters ignored.
        std::optional<HttpError::Code> error;
    } cases[] = {
        {"/reply/200/application_json", std::nullopt},
        {"/reply/201/text_json", std::nullopt},
        {"/reply/200/text_plain", std::nullopt},
        {"/reply/200/APPLICATION_JSON;charset=UTF-8", std::nullopt},
        {"/reply/204/", std::nullopt},  // no body: no type needed
        {"/reply/200/text_html", HttpError::UnacceptableContentType},
        {"/reply/500/application_json", HttpError::BadStatus},
        {"/reply/404/text_html", HttpError::BadStatus},  // the status is judged first
        {"/reply/302/application_json", HttpError::BadStatus},  // no Location to follow
    };
    HttpClient client;
    for (const auto& c : cases) {
        Outcome o;
        client.get(srv.url(c.path), nullptr, o.success(), o.failure());
        ASSERT_TRUE(waitFor(o)) << c.path;
        // Success rows stop here, since the checks further down dereference both optionals.
        if (!c.error) {
            EXPECT_FALSE(o.error) << c.path << ": " << o.error->description();
            continue;
        }
        ASSERT_TRUE(o.error) << c.path << " arrived as " << o.response->mimeType();
        EXPECT_EQ(o.error->domain, HttpError::kDomain);
        EXPECT_EQ(o.error->code, *c.error) << c.path << ": " << o.error->description();
    }
}

TEST_F(HttpClientTest, BadStatusKeepsTheReplyForTheCaller) {
    HttpClient client;
    Outcome o;
    client.get(srv.url("/reply/500/text_html"), nullptr, o.success(), o.failure());
    ASSERT_TRUE(waitFor(o));
    ASSERT_TRUE(o.error);
    EXPECT_EQ(o.error->code, HttpError::BadStatus);
    EXPECT_THAT(o.error->message, ::testing::HasSubstr("500"));
    EXPECT_EQ(o.response->statusCode, 500);
    // The body survives although text/html would also have failed the type check, so a caller can
    // still show or log what the server said.
    EXPECT_EQ(o.response->body, "body");
}

// A list set here replaces the default one, which is why the images client refuses
// application/json. Matching ignores case on this side as well ("image/PNG" accepts image/png),
// and an empty list turns the type check off.
TEST_F(HttpClientTest, AcceptableContentTypesAreSettablePerClient) {
    HttpClient images;
    images.setAcceptableContentTypes({"image/PNG"});
    HttpClient any;
    any.setAcceptableContentTypes({});
    Outcome png, json, html;
    images.get(srv.url("/reply/200/image_png"), nullptr, png.success(), png.failure());
    images.get(srv.url("/reply/200/application_json"), nullptr, json.success(), json.failure());
    any.get(srv.url("/reply/200/text_html"), nullptr, html.success(), html.failure());
    ASSERT_TRUE(waitFor([&] { return png.calls && json.calls && html.calls; }));
    EXPECT_FALSE(png.error);
    ASSERT_TRUE(json.error);
    EXPECT_EQ(json.error->code, HttpError::UnacceptableContentType);
    EXPECT_FALSE(html.error);
}

TEST_F(HttpClientTest, TransportFailuresAreReportedWithTheirOwnCodes) {
    struct Case {
        // A std::string and not a pointer, because the first URL is put together at run time and a
        // pointer into that temporary would dangle.
        std::string url;
        HttpError::Code code;
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(refusedPort()) + "/x", HttpError::CannotConnect},
        {"card/add", HttpError::BadURL},  // relative, and no base URL
        {"ftp://127.0.0.1/x", HttpError::BadURL},
    };
    HttpClient client;
    for (const auto& c : cases) {
        Outcome o;
        // An unusable URL is reported through the failure callback like a network error, not
        // thrown from the call, so callers need just one error path.
        client.post(c.url, Json{{"token", "secret"}}, o.success(), o.failure());
        ASSERT_TRUE(waitFor(o)) << c.url;
        ASSERT_TRUE(o.error) << c.url;
        EXPECT_EQ(o.error->domain, HttpError::kDomain);
        EXPECT_EQ(o.error->code, c.code) << c.url << ": " << o.error->description();
        // Status 0 stands for "no reply was received".
        EXPECT_EQ(o.response->statusCode, 0);
        // Error messages may end up in logs, so they must not repeat the posted parameters.
        EXPECT_THAT(o.error->message, ::testing::Not(::testing::HasSubstr("secret")));
    }
}

TEST_F(HttpClientTest, AnIdleServerTimesOutAfterTheTimeoutInterval) {
    HttpClient client;
    EXPECT_EQ(client.timeoutInterval(), 30);
    // The gate stays shut for the whole test, so not a single byte of a reply arrives and 0.2 s of
    // silence is what ends the request.
    client.setTimeoutInterval(0.2);
    Outcome o;
    client.get(srv.url("/held"), nullptr, o.success(), o.failure());
    ASSERT_TRUE(waitFor(o));
    ASSERT_TRUE(o.error);
    EXPECT_EQ(o.error->code, HttpError::TimedOut) << o.error->description();
    // On a loaded machine the server's thread may take the request only after the client gave up.
    EXPECT_TRUE(waitFor([&] { return srv.heldCount() == 1; }));
}

TEST_F(HttpClientTest, TheTimeoutCountsIdleTimeNotTheWholeTransfer) {
    // Eight chunks 0.2 s apart take longer than the 1 s timeout, but no gap reaches it.
    srv.server.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
        // A type the server does not compress, so every chunk goes out at once.
        res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
            // offset counts the bytes sent so far, and with one byte per call it is also the chunk
            // number. Chunk 0 goes out at once and chunks 1 to 7 each wait 0.2 s, 1.4 s in all
            // against a limit of 1 s.
            if (offset >= 8) {
                sink.done();
                return true;
            }
            if (offset > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
            sink.write("x", 1);
            return true;
        });
    });
    HttpClient client;
    // Turns the type check off, so that only the timing decides the result.
    client.setAcceptableContentTypes({});
    client.setTimeoutInterval(1.0);
    Outcome o;
    client.get(srv.url("/trickle"), nullptr, o.success(), o.failure());
    ASSERT_TRUE(waitFor(o));
    ASSERT_FALSE(o.error) << o.error->description();
    EXPECT_EQ(o.response->body, "xxxxxxxx");
}

TEST_F(HttpClientTest, RepliesArriveOnTheMainRunLoopNeverInsideTheCall) {
    HttpClient client;
    Outcome ok, failed;
    client.get(srv.url("/echo"), nullptr, ok.success(), ok.failure());
    client.get("not a url", nullptr, failed.success(), failed.failure());
    // Checked before the loop is pumped. Even a URL that can be rejected at once must not call
    // back from inside get(), so a caller can finish its own setup before a callback runs.
    EXPECT_EQ(ok.calls + failed.calls, 0);
    ASSERT_TRUE(waitFor([&] { return ok.calls && failed.calls; }));
    EXPECT_EQ(ok.thread, std::this_thread::get_id());
    EXPECT_EQ(failed.thread, std::this_thread::get_id());
    EXPECT_EQ(client.openRequestCount(), 0u);
}

TEST_F(HttpClientTest, RequestsRunConcurrently) {
    // Three held requests reach the server together: none waits for another to finish.
    HttpClient client;
    Outcome o[3];
    for (auto& x : o) client.get(srv.url("/held"), nullptr, x.success(), x.failure());
    // The gate is still shut, so a client that sent its requests one after another would stay at
    // one held request and this wait would fail.
    ASSERT_TRUE(waitFor([&] { return srv.heldCount() == 3; }));
    srv.openGate();
    ASSERT_TRUE(waitFor([&] { return o[0].calls && o[1].calls && o[2].calls; }));
    for (auto& x : o) EXPECT_FALSE(x.error);
}

TEST_F(HttpClientTest, CancelAllFailsEveryOpenRequestWithCancelledAndNoneSucceedsLater) {
    HttpClient client;
    Outcome o[3];
    for (auto& x : o) client.get(srv.url("/held"), nullptr, x.success(), x.failure());
    ASSERT_TRUE(waitFor([&] { return srv.heldCount() == 3; }));
    EXPECT_EQ(client.openRequestCount(), 3u);
    // The requests count as closed as soon as cancelAll returns, but their errors are only queued;
    // the two checks that follow pin down both halves.
    client.cancelAll();
    EXPECT_EQ(o[0].calls + o[1].calls + o[2].calls, 0);  // delivered on the loop, not inside
    EXPECT_EQ(client.openRequestCount(), 0u);
    ASSERT_TRUE(waitFor([&] { return o[0].calls && o[1].calls && o[2].calls; }));
    // Opened only after the cancellations have been delivered, so the server now finishes replies
    // to requests that already failed. A client that passed them on would raise calls to 2.
    srv.openGate();
    Outcome after;
    client.get(srv.url("/echo"), nullptr, after.success(), after.failure());
    ASSERT_TRUE(waitFor(after));  // the cancelled ones had their chance to (wrongly) arrive by now
    for (auto& x : o) {
        EXPECT_EQ(x.calls, 1);
        ASSERT_TRUE(x.error);
        EXPECT_EQ(x.error->code, HttpError::Cancelled);
    }
    EXPECT_FALSE(after.error);
}

TEST_F(HttpClientTest, CancellingOneTaskLeavesTheOthers) {
    HttpClient client;
    Outcome held, other;
    auto task = client.get(srv.url("/held"), nullptr, held.success(), held.failure());
    ASSERT_TRUE(waitFor([&] { return srv.heldCount() == 1; }));
    client.get(srv.url("/echo"), nullptr, other.success(), other.failure());
    task->cancel();
    task->cancel();  // a second cancel changes nothing
    // True right after cancel(), before the failure callback has had a chance to run.
    EXPECT_TRUE(task->isFinished());
    // The gate is never opened in this test, so held can finish only through its cancellation,
    // while other has to complete normally.
    ASSERT_TRUE(waitFor([&] { return held.calls && other.calls; }));
    ASSERT_TRUE(held.error);
    EXPECT_EQ(held.error->code, HttpError::Cancelled);
    EXPECT_FALSE(other.error);
    EXPECT_EQ(held.calls, 1);
}

TEST_F(HttpClientTest, CancelAfterDeliveryDoesNothing) {
    HttpClient client;
    Outcome o;
    auto task = client.get(srv.url("/echo"), nullptr, o.success(), o.failure());
    ASSERT_TRUE(waitFor(o));
    task->cancel();
    // Gives a wrongly queued Cancelled error the chance to be delivered; without this the
    // unchanged count would prove nothing.
    RunLoop::main().runPending();
    EXPECT_EQ(o.calls, 1);
    EXPECT_FALSE(o.error);
}

TEST_F(HttpClientTest, DestroyingTheClientDropsOpenRequestsWithoutCallingThem) {
    Outcome o;
    {
        // The inner scope destroys the client while its request is held at the gate. The Outcome
        // lives outside it, so a stray callback would be counted and not write to a dead object.
        HttpClient client;
        client.get(srv.url("/held"), nullptr, o.success(), o.failure());
        ASSERT_TRUE(waitFor([&] { return srv.heldCount() == 1; }));
    }
    // Lets the server answer after the client has gone, and the pumped loop would then deliver
    // anything still queued for it.
    srv.openGate();
    RunLoop::main().runPending();
    EXPECT_EQ(o.calls, 0);
}

// Redirects: a GET follows them within its origin only; a POST never does, so its body is sent
// to the address it was meant for and nowhere else.
TEST_F(HttpClientTest, RedirectsAreFollowedWithinTheOriginOnlyAndNeverForARequestWithABody) {
    nettest::LoopbackServer other;  // another origin: another port
    // Atomic because the server's threads increment it while the test's thread reads it.
    std::atomic<int> otherHits{0};
    // The logger is not tied to one route, so a request to some other path would be counted as
    // well.
    other.server.set_logger([&](const httplib::Request&, const httplib::Response&) { ++otherHits; });
    other.server.Get("/echo", [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    other.server.Post("/echo", [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    other.start();
    std::atomic<int> echoPosts{0};
    srv.server.Post("/posted", [&](const httplib::Request&, httplib::Response& res) {
        ++echoPosts;
        res.set_content("{}", "application/json");
    });
    // Makes a handler that answers with the given status and Location. Both values are captured by
    // copy, since the handler lives on in the server after this call has returned.
    auto redirect = [](int status, std::string to) {
        return [status, to](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_header("Location", to);
            res.set_content("moved", "text/plain");
        };
    };
    srv.server.Get("/here", redirect(302, "/echo?moved=1"));
    // Two hops, /twice to /here to /echo, so following a single redirect is not enough.
    srv.server.Get("/twice", redirect(301, "/here"));
    srv.server.Get("/away", redirect(302, other.url("/echo")));
    // Redirects to itself; the client has to give up at some point and report the 302.
    srv.server.Get("/loop", redirect(302, "/loop"));
    // By HTTP convention 307 and 308 repeat the POST with its body, while 301, 302 and 303 are
    // commonly followed as a GET. None of these is wanted here, so all five are tried, both within
    // the origin and away from it.
    for (int status : {301, 302, 303, 307, 308}) {
        srv.server.Post("/post" + std::to_string(status), redirect(status, "/posted"));
        srv.server.Post("/postaway" + std::to_string(status), redirect(status, other.url("/echo")));
    }

    HttpClient client;
    Outcome here, twice;
    client.get(srv.url("/here"), nullptr, here.success(), here.failure());
    client.get(srv.url("/twice"), Json{{"token", "secret"}}, twice.success(), twice.failure());
    ASSERT_TRUE(waitFor([&] { return here.calls && twice.calls; }));
    ASSERT_FALSE(here.error) << here.error->description();
    EXPECT_EQ(here.response->statusCode, 200);
    EXPECT_EQ(Json::parse(here.response->body)["target"], "/echo?moved=1");
    EXPECT_FALSE(here.response->header("X-Echo").empty()) << "the headers are the final reply's";
    ASSERT_FALSE(twice.error) << twice.error->description();

    struct Case {
        std::string path;
        bool post;
        long status;
    };
    std::vector<Case> refused = {{"/away", false, 302}, {"/loop", false, 302}};
    for (int status : {301, 302, 303, 307, 308}) {
        refused.push_back({"/post" + std::to_string(status), true, status});
        refused.push_back({"/postaway" + std::to_string(status), true, status});
    }
    for (const auto& c : refused) {
        Outcome o;
        if (c.post) client.post(srv.url(c.path), Json{{"token", "secret"}}, o.success(), o.failure());
        else client.get(srv.url(c.path), nullptr, o.success(), o.failure());
        ASSERT_TRUE(waitFor(o)) << c.path;
        ASSERT_TRUE(o.error) << c.path;
        EXPECT_EQ(o.error->code, HttpError::BadStatus) << c.path;
        // The status is that of the redirect itself, which shows that the client stopped there. A
        // POST followed as a GET would not raise echoPosts, but it would show up here as a
        // different status.
        EXPECT_EQ(o.response->statusCode, c.status) << c.path;
        EXPECT_NE(o.error->message.find("redirect"), std::string::npos) << o.error->message;
    }
    EXPECT_EQ(otherHits, 0) << "nothing reached the other origin";
    EXPECT_EQ(echoPosts, 0) << "no POST body was sent on";
}

// Caps on what a reply may cost: its decoded size and its whole duration.
TEST_F(HttpClientTest, ARepliesDecodedSizeIsCappedAndATricklingServerMeetsTheTotalDeadline) {
    // 4 MiB of zeros, gzip-compressed to a few kilobytes and sent as a compressed JSON reply.
    const std::string gz = ::testing::TempDir() + "zestrel-net-bomb-" + std::to_string(::getpid()) + ".gz";
    ASSERT_EQ(std::system(("head -c 4194304 /dev/zero | gzip -c > " + gz).c_str()), 0);
    std::ifstream in(gz, std::ios::binary);
    const std::string compressed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(gz.c_str());
    // Keeps the test meaningful: the compressed bytes have to stay below the 100 KiB cap set
    // further down, so that only the decoded size can exceed it.
    ASSERT_LT(compressed.size(), 64u * 1024);
    srv.server.Get("/bomb", [&](const httplib::Request&, httplib::Response& res) {
        // Set by hand because the body is already compressed; the client has to undo it and count
        // what comes out, 4194304 bytes.
        res.set_header("Content-Encoding", "gzip");
        res.set_content(compressed, "application/json");
    });
    srv.server.Get("/large", [](const httplib::Request&, httplib::Response& res) {
        // 204800 bytes, twice the cap.
        res.set_content(std::string(200 * 1024, ' '), "application/json");
    });
    srv.server.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
            if (offset >= 100) {
                sink.done();
                return true;
            }
            if (offset > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return sink.write("x", 1);
        });
    });

    HttpClient client;
    // 16 << 20 is 16777216 bytes, or 16 MiB.
    EXPECT_EQ(client.maximumReplySize(), 16u << 20);
    EXPECT_EQ(client.totalTimeoutInterval(), 120);
    // Zero is refused with an exception at the call, so it cannot be used to mean "no limit".
    EXPECT_THROW(client.setMaximumReplySize(0), phone::Exception);
    EXPECT_THROW(client.setTotalTimeoutInterval(0), phone::Exception);
    // 100 * 1024 is 102400, the number expected in the error message below.
    client.setMaximumReplySize(100 * 1024);
    client.setAcceptableContentTypes({});
    // The server compresses "/large" itself, in an encoding the client offers: gzip. Offered
    // brotli, it took 50 times as long over a large reply at its default quality, and the refusal
    // waited for that.
    for (const char* path : {"/bomb", "/large"}) {
        Outcome o;
        client.get(srv.url(path), nullptr, o.success(), o.failure());
        ASSERT_TRUE(waitFor(o)) << path;
        ASSERT_TRUE(o.error) << path;
        EXPECT_EQ(o.error->code, HttpError::ReplyTooLarge) << path << ": " << o.error->description();
        EXPECT_EQ(o.error->message, "the reply is larger than 102400 bytes") << path;
        // The part of the body that is handed back stays within the cap too, so a refused reply
        // costs no more memory than an accepted one.
        EXPECT_LE(o.response->body.size(), 100u * 1024) << path;
        // Confirms that the reply really came compressed; the headers remain readable although the
        // body was refused.
        EXPECT_EQ(o.response->header("Content-Encoding"), "gzip") << path;
    }

    // Never idle for 100 ms, yet ten seconds long: the 0.5 s total deadline ends it.
    client.setTimeoutInterval(5);
    // The idle limit of 5 s is far above the 100 ms gaps, so it cannot be what ends this request.
    client.setTotalTimeoutInterval(0.5);
    Outcome o;
    client.get(srv.url("/trickle"), nullptr, o.success(), o.failure());
    ASSERT_TRUE(waitFor(o));
    ASSERT_TRUE(o.error);
    EXPECT_EQ(o.error->code, HttpError::TimedOut) << o.error->description();
    // Both limits report TimedOut, so the code alone does not tell them apart; the message does,
    // giving 0.5 s as 500 ms.
    EXPECT_NE(o.error->message.find("longer than 500 ms"), std::string::npos) << o.error->message;
}

}  // namespace
