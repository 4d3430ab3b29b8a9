#pragma once
// The API double: a real HTTP server on 127.0.0.1 that plays the app's API server.
//
// It reads the request envelope the app sends (form fields shandle, handle, client_id,
// client_secret, phead[...] with its 18 keys, and data = compact JSON {"phead", "data", "token"}),
// checks the envelope and the token where the real server would, hands the request to the
// handler registered for its path and answers {"result":{"status":1,"msg":"…"},"data":…}.
// It records every request for assertions and can be told to misbehave per path.
//
// In a test (tests/support/ApiDoubleFixture.h starts and stops one per test):
//
//   class CardSyncTest : public zestrel::testing::ApiDoubleTest {};
//   TEST_F(CardSyncTest, ...) {
//       api.addToken("tok-1", "user-1");
//       api.on(ApiDouble::api("card/add"), [&](const ApiRequest& req) {
//           int64_t id = api.db().insert("INSERT INTO cards(user, card_id) VALUES (?, ?)",
//                                        {req.userId, req.params.value("card_id", "")});
//           return ApiReply::ok({{"card_result_id", id}});
//       });
//       // point the app at api.baseURL(), call it, then:
//       EXPECT_EQ(api.requestsTo(ApiDouble::api("card/add")).size(), 1u);
//   }
//
// Adding one of the app's paths: register a handler with on(path, handler). Paths are the full
// URL paths: ApiDouble::api("card/add") is "/zestrel/i/2.6/card/add" and
// ApiDouble::userAPI("login.shtml") is "/userCenter/api/i/2.6/login.shtml". A handler gets the
// decoded request (ApiRequest: params, token, userId, fields, files) and returns an ApiReply; it
// runs on a server thread, may block, and may throw (the client then gets a 500). Keep state in
// db() (SQLite) or in the handler's own captures. A group of paths that belongs together lives in
// its own tests/support file as `void installXxxPaths(ApiDouble&)`.
//
// Checks, in order, for a path with a handler:
//   - envelope: every field present, shandle = handle = 0, client_secret = client_id (and the
//     expected client id when one is set), data a JSON object whose phead matches the phead
//     fields; otherwise status kStatusBadEnvelope. acceptWithoutEnvelope(path) skips this (the
//     multipart image upload sends plain parts, its token among them).
//   - token: the envelope's "token", else params."token", else a form field "token", must be in
//     the token table (addToken); otherwise status kStatusTokenInvalid with "登录失效请重新登录".
//     allowWithoutToken(path) skips this; the account paths that log in are allowed by default.
// A path without a handler answers HTTP 404.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "phone/foundation/Json.h"
#include "tests/support/ApiDatabase.h"
#include "tests/support/ApiReply.h"
#include "tests/support/ApiRequest.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace zestrel::testing {

class ApiDouble {
public:
    using Json = phone::Json;
    using Handler = std::function<ApiReply(const ApiRequest&)>;

    static constexpr int kStatusOK = 1;
    static constexpr int kStatusBadEnvelope = 100;  // the double's own code for a malformed envelope
    static constexpr int kStatusTokenInvalid = 110; // the server's status for an invalid token
    static constexpr const char* kTokenInvalidMessage = "登录失效请重新登录";
    // The largest request body taken (form or multipart), as a real server's limit; larger ones
    // are answered with HTTP 413.
    static constexpr size_t kMaxBodyBytes = 32u * 1024 * 1024;

    static std::string api(const std::string& path);      // "/zestrel/i/2.6/" + path
    static std::string userAPI(const std::string& path);  // "/userCenter/api/i/2.6/" + path

    // A complete, valid set of envelope form fields around `params`, for tests that talk to the
    // double without the app's gateway: give it to phone::HttpClient::post as the parameters.
    static Json envelope(const Json& params, const std::optional<std::string>& token,
                         const std::string& clientId = "Wexfordlyn_app");

    // `databasePath`: where db() keeps its data; in memory by default.
    explicit ApiDouble(const std::string& databasePath = ":memory:");
    ~ApiDouble();  // stops
    ApiDouble(const ApiDouble&) = delete;
    ApiDouble& operator=(const ApiDouble&) = delete;

    // Listens on 127.0.0.1 at `port` (0: a free port). Throws std::runtime_error when it cannot.
    void start(int port = 0);
    // Stops listening; delayed answers are cut short. Safe to call twice.
    void stop();
    bool isRunning() const;
    int port() const;
    std::string baseURL() const;  // "http://127.0.0.1:<port>"

    // --- paths ---
    void on(const std::string& path, Handler handler);
    void allowWithoutToken(const std::string& path);
    void acceptWithoutEnvelope(const std::string& path);  // the token is still checked
    // A web page (GET or POST, no envelope, no token) answered with `html` as "text/html".
    void page(const std::string& path, const std::string& html);
    // The client id the envelope must carry; empty (the default) accepts any non-empty id.
    void setClientId(const std::string& clientId);

    // --- tokens ---
    void addToken(const std::string& token, const std::string& userId);
    void removeToken(const std::string& token);
    std::optional<std::string> userForToken(const std::string& token);

    // --- faults, per path; `times` < 0: every request from now on, else the next `times` ---
    void failWithStatus(const std::string& path, int httpStatus, int times = -1);  // text/html body
    void failWithServerError(const std::string& path, int times = -1);             // HTTP 500
    void answerLate(const std::string& path, double seconds, int times = -1);      // then as usual
    void dropConnection(const std::string& path, int times = -1);  // close without any reply
    void answerHtml(const std::string& path, int times = -1);      // HTTP 200, "text/html" page
    void answerWithoutResult(const std::string& path, int times = -1);  // JSON with no "result"
    void clearFaults();

    // --- a gate, per path: the requests that come after closeGate(path) wait in it until
    // openGate(path) or stop(), before their handler runs (`handledFirst` false) or after it ran
    // (true: what it stores is stored, its answer waits). Opened with `dropAnswers`, they are
    // handled and their answers then dropped as dropConnection drops them (a check-in the server
    // keeps whose reply is lost). Each request reaching the gate wakes the main run loop, so that
    // a test's runUntil sees heldAtGate change at once. ---
    void closeGate(const std::string& path, bool handledFirst);
    void openGate(const std::string& path, bool dropAnswers = false);
    int heldAtGate(const std::string& path) const;

    // --- what was received, in arrival order (recorded before any delay or fault) ---
    std::vector<ApiRequest> requests() const;
    std::vector<ApiRequest> requestsTo(const std::string& path) const;
    // The latest request to `path`; throws std::runtime_error when there is none.
    ApiRequest lastRequest(const std::string& path) const;
    void clearRequests();

    ApiDatabase& db() { return db_; }

private:
    enum class FaultKind { Status, Drop, Html, NoResult };
    struct Fault {
        FaultKind kind;
        int httpStatus = 0;
        int times = -1;
    };
    struct Delay {
        double seconds = 0;
        int times = -1;
    };
    struct Gate {
        bool handledFirst = false;
        bool open = false;
        bool drop = false;
        int held = 0;
    };

    void serve(const httplib::Request& req, httplib::Response& res);
    ApiRequest decode(const httplib::Request& req);
    void checkEnvelope(ApiRequest& r) const;
    void addFault(const std::string& path, Fault fault);
    void waitAtGate(Gate& gate);
    static void send(const ApiReply& reply, httplib::Response& res);

    ApiDatabase db_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> listenEnded_{false};
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::map<std::string, Handler> handlers_;
    std::set<std::string> tokenFree_;
    std::set<std::string> envelopeFree_;
    std::string clientId_;
    std::map<std::string, Fault> faults_;
    std::map<std::string, Delay> delays_;
    std::map<std::string, std::shared_ptr<Gate>> gates_;
    std::vector<ApiRequest> requests_;
};

}  // namespace zestrel::testing
