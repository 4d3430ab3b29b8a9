// The API double's own behaviour, exercised through the real HTTP client.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "phone/foundation/RunLoop.h"
#include "phone/net/HttpClient.h"
#include "phone/net/HttpError.h"
#include "tests/support/ApiDoubleFixture.h"

using phone::Error;
using phone::HttpClient;
using phone::HttpError;
using phone::HttpResponse;
using phone::Json;
using zestrel::testing::ApiDatabase;
using zestrel::testing::ApiDouble;
using zestrel::testing::ApiReply;
using zestrel::testing::ApiRequest;

namespace {

// After a failure both fields are set, because the client's failure callback brings a response as
// well.
struct Reply {
    std::optional<HttpResponse> response;
    std::optional<Error> error;
    // Does not throw on a bad body; the result is then a discarded value, for which `contains` is
    // false.
    Json json() const { return Json::parse(response->body, nullptr, false); }
    // The status inside the JSON body, not the HTTP one: a refused token is a normal HTTP answer
    // with 110 in here.
    int status() const { return json()["result"]["status"].get<int>(); }
};

// Sets up one path that needs a token and one login path, and turns the asynchronous client into
// plain calls: `call` wraps the parameters in an envelope, `send` posts the fields as they are and
// waits for the reply.
class ApiDoubleBehaviour : public zestrel::testing::ApiDoubleTest {
protected:
    void SetUp() override {
        ApiDoubleTest::SetUp();
        client = std::make_unique<HttpClient>(api.baseURL() + "/");
        api.addToken("tok-1", "user-1");
        // Echoes the decoded parameters and the user found for the token, so a test can see what
        // the double made of the envelope.
        api.on(ApiDouble::api("card/add"), [](const ApiRequest& req) {
            return ApiReply::ok({{"card_result_id", 5}, {"echo", req.params}, {"user", req.userId}});
        });
        api.on(ApiDouble::userAPI("login.shtml"), [](const ApiRequest&) {
            // The login token sits at the top of the body, beside "result", so it is added after
            // the reply is built.
            ApiReply r = ApiReply::ok(nullptr);
            r.body["token"] = "tok-new";
            return r;
        });
    }

    // Runs the loop until one of the two callbacks has fired. The callbacks write to locals
    // through references, so the wait belongs inside this method.
    Reply send(const std::string& path, const Json& fields, bool get = false) {
        Reply r;
        bool done = false;
        auto ok = [&](const HttpResponse& res) {
            r.response = res;
            done = true;
        };
        // Keeps the response along with the error, so tests can check the HTTP status of a failed
        // call.
        auto fail = [&](const Error& e, const HttpResponse& res) {
            r.error = e;
            r.response = res;
            done = true;
        };
        if (get)
            client->get(path, fields, ok, fail);
        else
            client->post(path, fields, ok, fail);
        // An EXPECT, as gtest's ASSERT macros need a function that returns void.
        EXPECT_TRUE(phone::RunLoop::main().runUntil([&] { return done; }, 20)) << path;
        return r;
    }
    // Without a token argument the call is made as user-1; nullopt builds an envelope with no
    // token.
    Reply call(const std::string& path, const Json& params, std::optional<std::string> token = "tok-1") {
        return send(path, ApiDouble::envelope(params, token));
    }

    std::unique_ptr<HttpClient> client;  // made once the double listens
};

TEST_F(ApiDoubleBehaviour, DecodesTheEnvelopeAndAnswersInTheServersShape) {
    // The echo must keep the types: "1" stays a string, 2.5 a number and the dates an array.
    Reply r = call(ApiDouble::api("card/add"), {{"card_id", "1"}, {"result", 2.5}, {"dates", {"a", "b"}}});
    ASSERT_FALSE(r.error) << r.error->description();
    EXPECT_EQ(r.json(), Json::parse(R"({"result":{"status":1,"msg":"成功"},
        "data":{"card_result_id":5,"echo":{"card_id":"1","result":2.5,"dates":["a","b"]},"user":"user-1"}})"));
    EXPECT_EQ(r.response->mimeType(), "application/json");

    // The double's own record of the request, which shows what arrived rather than what was
    // answered.
    ApiRequest req = api.lastRequest(ApiDouble::api("card/add"));
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.envelopeError, "");
    EXPECT_EQ(req.token, "tok-1");
    EXPECT_EQ(req.field("shandle"), "0");
    EXPECT_EQ(req.field("client_secret"), req.field("client_id"));
    EXPECT_EQ(req.phead.size(), 18u);
    EXPECT_EQ(req.phead["pversion"], "2.6");
    // The phead travels twice, in the envelope and inside its data, and the two must agree.
    EXPECT_EQ(req.envelope["phead"]["aid"], req.phead["aid"]);
    // Only the start is compared, so a charset after the type does not matter.
    EXPECT_THAT(req.header("Content-Type"), ::testing::StartsWith("application/x-www-form-urlencoded"));
}

TEST_F(ApiDoubleBehaviour, ReadsTheEnvelopeOfAGetFromTheQuery) {
    // The space in "v w" has to survive the escaping in the query string.
    Reply r = send(ApiDouble::api("card/add"), ApiDouble::envelope({{"k", "v w"}}, "tok-1"), true);
    ASSERT_FALSE(r.error) << r.error->description();
    EXPECT_EQ(r.json()["data"]["echo"], Json({{"k", "v w"}}));
    EXPECT_EQ(api.lastRequest(ApiDouble::api("card/add")).method, "GET");
}

TEST_F(ApiDoubleBehaviour, ChecksTheTokenWhereTheServerWould) {
    // Added and then removed, which makes it a different case from "tok-x", a token the double did
    // not know at any time.
    api.addToken("tok-gone", "user-2");
    api.removeToken("tok-gone");
    struct Case {
        const char* what;
        std::string path;
        Json params;
        std::optional<std::string> token;
        int status;
    } cases[] = {
        {"valid token", ApiDouble::api("card/add"), Json::object(), "tok-1", 1},
        {"no token", ApiDouble::api("card/add"), Json::object(), std::nullopt, 110},
        {"unknown token", ApiDouble::api("card/add"), Json::object(), "tok-x", 110},
        {"removed token", ApiDouble::api("card/add"), Json::object(), "tok-gone", 110},
        {"token among the parameters", ApiDouble::api("card/add"), {{"token", "tok-1"}}, std::nullopt, 1},
        {"login needs none", ApiDouble::userAPI("login.shtml"), {{"phone", "1"}}, std::nullopt, 1},
    };
    for (const auto& c : cases) {
        Reply r = call(c.path, c.params, c.token);
        // Refusals count as answered calls for the client: the 110 is found in the body, and no
        // error is raised.
        ASSERT_FALSE(r.error) << c.what;
        EXPECT_EQ(r.status(), c.status) << c.what;
        if (c.status == 110) {
            EXPECT_EQ(r.json()["result"]["msg"], "登录失效请重新登录") << c.what;
        }
    }
    // Sent without a token, and the new one is read from the top of the body, not from "data".
    EXPECT_EQ(call(ApiDouble::userAPI("login.shtml"), Json::object(), std::nullopt).json()["token"], "tok-new");
}

TEST_F(ApiDoubleBehaviour, RefusesAMalformedEnvelopeAndRecordsWhy) {
    // Gives the double a client id to compare with, which the "wrong client" case relies on. That
    // case changes the id and the secret together, so the earlier check that they match passes.
    api.setClientId("Wexfordlyn_app");
    auto good = [] { return ApiDouble::envelope({{"a", 1}}, "tok-1"); };
    struct Case {
        const char* what;
        std::function<void(Json&)> spoil;
        const char* error;
    } cases[] = {
        {"no client_secret", [](Json& e) { e.erase("client_secret"); }, "missing field client_secret"},
        {"secret differs", [](Json& e) { e["client_secret"] = "other"; }, "client_secret does not match"},
        {"wrong client", [](Json& e) { e["client_id"] = e["client_secret"] = "Other_app_1234"; }, "unknown client_id"},
        {"shandle not 0", [](Json& e) { e["shandle"] = 1; }, "shandle and handle must be 0"},
        {"phead key missing", [](Json& e) { e["phead"].erase("net"); }, "missing phead[net]"},
        {"data not JSON", [](Json& e) { e["data"] = "{oops"; }, "data is not a JSON object"},
        {"phead disagrees", [](Json& e) { e["phead"]["uid"] = "9"; }, "data.phead.uid differs"},
    };
    for (const auto& c : cases) {
        // A fresh envelope for each case, so just one thing is wrong with it and the recorded
        // reason can be pinned to that change.
        Json fields = good();
        c.spoil(fields);
        Reply r = send(ApiDouble::api("card/add"), fields);
        ASSERT_FALSE(r.error) << c.what;
        EXPECT_EQ(r.status(), ApiDouble::kStatusBadEnvelope) << c.what;
        // The reply carries only the general status; the exact reason is in the recorded request.
        EXPECT_THAT(api.lastRequest(ApiDouble::api("card/add")).envelopeError, ::testing::HasSubstr(c.error))
            << c.what;
    }
    // Refused requests are recorded too, one for each of the seven cases.
    EXPECT_EQ(api.requestsTo(ApiDouble::api("card/add")).size(), std::size(cases));
}

// An upload sends plain form fields, so the token is looked for among them instead of in an
// envelope.
TEST_F(ApiDoubleBehaviour, TakesMultipartUploadsWithoutAnEnvelopeButWithAToken) {
    const std::string path = ApiDouble::userAPI("updateUserFace.shtml");
    api.acceptWithoutEnvelope(path);
    api.on(path, [](const ApiRequest& req) { return ApiReply::ok({{"parts", req.files.size()}}); });
    // The length is given because the literal holds a NUL: built from the pointer alone, the
    // string would stop at 4 bytes and the NUL would go untested.
    const std::string png("\x89PNG\0", 5);
    auto upload = [&](const Json& fields) {
        std::optional<Json> reply;
        client->postMultipart(
            path, fields, {{"file", "20160513101500.png", "image/png", png}},
            [&](const HttpResponse& r) { reply = Json::parse(r.body); },
            [&](const Error& e, const HttpResponse&) { reply = Json{{"error", e.description()}}; });
        EXPECT_TRUE(phone::RunLoop::main().runUntil([&] { return reply.has_value(); }, 20));
        return reply.value_or(Json());
    };
    // One part: the token field is not counted among the files.
    EXPECT_EQ(upload({{"token", "tok-1"}}), Json::parse(R"({"result":{"status":1,"msg":"成功"},"data":{"parts":1}})"));
    ApiRequest req = api.lastRequest(path);
    EXPECT_EQ(req.field("token"), "tok-1");
    ASSERT_EQ(req.files.size(), 1u);
    EXPECT_EQ(req.files[0].name, "file");
    EXPECT_EQ(req.files[0].fileName, "20160513101500.png");
    EXPECT_EQ(req.files[0].contentType, "image/png");
    EXPECT_EQ(req.files[0].data, png);

    // A uid does not stand in for the token, even on a path that needs no envelope.
    EXPECT_EQ(upload({{"uid", "1"}})["result"]["status"], ApiDouble::kStatusTokenInvalid);
}

// Each case arms one fault, makes a call that meets it and then a second call that must succeed.
// An empty `error` means the client takes the answer as a success although the body has no
// "result".
TEST_F(ApiDoubleBehaviour, InjectedFaultsReachTheClientAsTheyWouldFromARealServer) {
    const std::string path = ApiDouble::api("card/add");
    struct Case {
        const char* what;
        std::function<void()> arm;
        std::optional<HttpError::Code> error;
        long httpStatus;
    } cases[] = {
        {"status 404", [&] { api.failWithStatus(path, 404, 1); }, HttpError::BadStatus, 404},
        {"server error", [&] { api.failWithServerError(path, 1); }, HttpError::BadStatus, 500},
        {"dropped connection", [&] { api.dropConnection(path, 1); }, HttpError::ConnectionLost, 0},
        {"html page", [&] { api.answerHtml(path, 1); }, HttpError::UnacceptableContentType, 200},
        {"no result", [&] { api.answerWithoutResult(path, 1); }, std::nullopt, 200},
    };
    for (const auto& c : cases) {
        c.arm();
        Reply r = call(path, Json::object());
        if (c.error) {
            // ASSERT, because the next line dereferences the error.
            ASSERT_TRUE(r.error) << c.what;
            EXPECT_EQ(r.error->code, *c.error) << c.what << ": " << r.error->description();
        } else {
            ASSERT_FALSE(r.error) << c.what << ": " << r.error->description();
            EXPECT_FALSE(r.json().contains("result")) << c.what;
        }
        // 0 stands for a connection that ended before any status arrived. The HTML page keeps 200:
        // only its content type is refused.
        EXPECT_EQ(r.response->statusCode, c.httpStatus) << c.what;
        Reply next = call(path, Json::object());  // armed for one request only
        EXPECT_FALSE(next.error) << c.what;
    }
}

// Two failing calls in a row, since one alone would look the same as a fault armed for a single
// request.
TEST_F(ApiDoubleBehaviour, FaultsWithoutACountLastUntilCleared) {
    const std::string path = ApiDouble::api("card/add");
    api.failWithServerError(path);
    EXPECT_TRUE(call(path, Json::object()).error);
    EXPECT_TRUE(call(path, Json::object()).error);
    api.clearFaults();
    EXPECT_FALSE(call(path, Json::object()).error);
}

// The client gives up after 0.2 s while the double holds its answer for 30 s, so the call ends by
// the client's timeout.
TEST_F(ApiDoubleBehaviour, ALateAnswerTimesOutAClientWithAShorterTimeout) {
    const std::string path = ApiDouble::api("card/add");
    api.answerLate(path, 30);
    client->setTimeoutInterval(0.2);
    Reply r = call(path, Json::object());
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->code, HttpError::TimedOut);
    EXPECT_EQ(api.requestsTo(path).size(), 1u);  // recorded on arrival
    api.stop();  // cuts the 30 s wait short
}

TEST_F(ApiDoubleBehaviour, UnknownPathsAndFailingHandlersAnswerHttpErrors) {
    // The return type is spelled out because the body only throws, and a lambda without it would
    // return void.
    api.on(ApiDouble::api("broken"), [](const ApiRequest&) -> ApiReply { throw std::runtime_error("boom"); });
    Reply unknown = call(ApiDouble::api("nowhere"), Json::object());
    Reply broken = call(ApiDouble::api("broken"), Json::object());
    ASSERT_TRUE(unknown.error && broken.error);
    EXPECT_EQ(unknown.response->statusCode, 404);
    // An exception in a handler becomes a 500 for that request, and the double goes on serving.
    EXPECT_EQ(broken.response->statusCode, 500);
    // The path nobody handles is recorded as well.
    EXPECT_EQ(api.requests().size(), 2u);
}

TEST(ApiDatabase, BindsArgumentsAndReturnsTypedRows) {
    ApiDatabase db;
    // Two statements in a single `exec`, with no arguments to bind.
    db.exec("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, v REAL, flag INTEGER, extra TEXT);"
            "CREATE INDEX t_name ON t(name)");
    // The first name contains a quote and SQL text. As a bound argument it is stored as plain
    // text, and the table is still there for the next insert. The return value is the new row's
    // id.
    EXPECT_EQ(db.insert("INSERT INTO t(name, v, flag, extra) VALUES (?, ?, ?, ?)",
                        {"x'); DROP TABLE t; --", 2.5, true, Json{{"a", 1}}}),
              1);
    // A null argument is stored as SQL NULL and comes back as JSON null below.
    EXPECT_EQ(db.insert("INSERT INTO t(name, v, flag, extra) VALUES (?, ?, ?, ?)", {"y", 1, false, nullptr}), 2);
    // An insert that adds no row has no id to give, not the last row's.
    EXPECT_THROW(db.insert("INSERT INTO t(id, name) SELECT id, name FROM t WHERE name = ?", {"nobody"}),
                 std::runtime_error);
    auto rows = db.query("SELECT name, v, flag, extra FROM t WHERE v > ? ORDER BY id", {0});
    ASSERT_EQ(rows.size(), 2u);
    // SQLite has no boolean type, so true comes back as 1. The JSON object was stored as its text
    // and is returned as a string, not parsed again.
    EXPECT_EQ(rows[0], Json::parse(R"({"name":"x'); DROP TABLE t; --","v":2.5,"flag":1,"extra":"{\"a\":1}"})"));
    EXPECT_EQ(rows[1]["extra"], nullptr);
    // No matching row gives an empty result rather than an exception; the unknown table in the
    // next check does throw.
    EXPECT_FALSE(db.queryOne("SELECT * FROM t WHERE name = ?", {"z"}));
    EXPECT_THROW(db.exec("INSERT INTO nowhere VALUES (?)", {1}), std::runtime_error);
}

}  // namespace
