/*
 * Sends calls through the shared HTTP manager to an API double and checks both ends: the request
 * as the double read it, and the reply or error handed to the caller's block. Most tests register
 * a handler for a path, settle the token question by logging in, naming a token or allowing the
 * path without one, and then use post(), which turns the two callbacks into one outcome. Tests
 * that care about the moment before a block runs call the manager directly. The debug log is read
 * back from the user's database, and a build flag decides whether the tests of its content or the
 * test of its absence are compiled.
 */
#include <gtest/gtest.h>

#include <regex>

#include "app/Category/JSONAdapter.h"
#include "app/Foundation/ZRAPIDebugInfo.h"
#include "app/Foundation/ZRPath.h"
#include "phone/ui/Screen.h"
#include "tests/app/Foundation/AppFoundationFixture.h"

using phone::Json;
using zestrel::testing::ApiDouble;
using zestrel::testing::ApiReply;
using zestrel::testing::ApiRequest;

namespace {

class ZRHTTPManagerTest : public zestrel::testing::AppFoundationTest {
protected:
    // After a finished call one of `reply` and `error` is set. Both stay empty if the wait ran
    // out.
    struct Outcome {
        bool done = false;
        std::optional<Json> reply;
        std::optional<phone::Error> error;
    };

    // POSTs and waits for the one block that runs.
    Outcome post(const std::string& path, const std::optional<Json>& params, bool get = false) {
        // Shared with the callbacks because a block may still run after the wait has given up and
        // post() has returned; a local captured by reference would be gone by then.
        auto outcome = std::make_shared<Outcome>();
        auto ok = [outcome](const Json& r) { outcome->reply = r, outcome->done = true; };
        auto fail = [outcome](const phone::Error& e) { outcome->error = e, outcome->done = true; };
        auto& http = ZRHTTPManager::sharedManager();
        if (get) {
            http.GETWithURL(ZRAppConfig::apiWithString(path), params, ok, fail);
        } else {
            http.POSTWithURL(ZRAppConfig::apiWithString(path), params, ok, fail);
        }
        // A function that returns a value cannot use ASSERT here. After a timeout the caller gets
        // an empty outcome, and its own check of `reply` or `error` ends the test.
        EXPECT_TRUE(waitFor([outcome] { return outcome->done; }));
        return *outcome;
    }

    // Oldest record first. Without a database the log reads as empty, so a test that expects no
    // records must log in first for that to prove anything.
    std::vector<std::shared_ptr<ZRAPIDebugInfo>> debugLog() {
        auto db = ZRDataService::sharedService().database();
        if (!db) return {};
        return db->objects<ZRAPIDebugInfo>().sorted("date").toVector();
    }
};

}  // namespace

TEST_F(ZRHTTPManagerTest, EnvelopeCarriesEveryFieldAsTheServerReadsIt) {
    api.addToken("tok-1", "u1");
    api.on(ApiDouble::api("card/add"), [](const ApiRequest&) { return ApiReply::ok({{"card_result_id", 7}}); });
    ZRHTTPManager::sharedManager().setToken("tok-1");
    ZRHTTPManager::DeviceFacts facts{"10.3.1", "iPhone9,1"};
    // 375 x 667 points at scale 2 give the pixel size "750,1334" expected in the dpi field.
    phone::Screen::main().configure(phone::Size(375, 667), 2);
    ZRHTTPManager::sharedManager().setDeviceFacts(facts);

    Outcome first = post("card/add", Json{{"card_id", "1"}, {"is_day_card", 1}});
    ASSERT_TRUE(first.reply) << (first.error ? first.error->description() : "");
    EXPECT_EQ((*first.reply)["data"]["card_result_id"], 7);

    ApiRequest req = api.lastRequest(ApiDouble::api("card/add"));
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.envelopeError, "");
    EXPECT_EQ(req.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    // Only the envelope's fields, names in ascending order.
    std::vector<std::string> names;
    for (const auto& f : req.fields) names.push_back(f.first);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // Five outer fields (shandle, handle, client_id, client_secret and data) and eighteen of
    // phead: the seventeen in the table below and aid, which is checked apart.
    EXPECT_EQ(names.size(), 5u + 18u);
    EXPECT_EQ(req.field("shandle"), "0");
    EXPECT_EQ(req.field("handle"), "0");
    EXPECT_EQ(req.field("client_id"), "Wexfordlyn_app");
    EXPECT_EQ(req.field("client_secret"), "Wexfordlyn_app");

    // Read back from the user defaults after the call, since its value is random. The pattern asks
    // for a version 4 UUID in capitals, and the same number must appear in both imsi and
    // device_no.
    const std::string deviceNo = phone::UserDefaults::standard().stringForKey("ZRDeviceNumber").value_or("");
    EXPECT_TRUE(std::regex_match(deviceNo, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
        << deviceNo;
    // uid is empty although a token is set: the token went straight to the manager and no user was
    // logged in.
    const struct {
        const char* key;
        std::string value;
    } phead[] = {
        {"appkey", "moxley_app"}, {"pversion", "2.6"},      {"uid", ""},          {"cid", "1"},
        {"cversionname", "2.6.0"}, {"cversion", "260"},     {"channel", "100"},   {"sdk", "1031"},
        {"sys", "10.3.1"},        {"imsi", deviceNo},       {"dpi", "750,1334"},  {"local", "CN"},
        {"lang", "zh"},           {"models", "iPhone9,1"},  {"device_no", deviceNo}, {"net", "WiFi"},
        {"timestamp", "1497499200"},
    };
    for (const auto& p : phead) EXPECT_EQ(req.field(std::string("phead[") + p.key + "]"), p.value) << p.key;
    // Differs from request to request, so only its form can be checked here; the value is kept to
    // compare with the second request.
    std::string aid1 = req.field("phead[aid]");
    EXPECT_TRUE(std::regex_match(aid1, std::regex("[0-9a-f]{32}"))) << aid1;

    // "data": the compact JSON of phead, the caller's parameters and the token, in that order.
    Json data = Json::parse(req.field("data"));
    // The order seen here is the order in the text, because the parsed object keeps its members as
    // they came. Sorted names would put "data" first.
    std::vector<std::string> members;
    for (auto it = data.begin(); it != data.end(); ++it) members.push_back(it.key());
    EXPECT_EQ(members, (std::vector<std::string>{"phead", "data", "token"}));
    EXPECT_EQ(data["data"], (Json{{"card_id", "1"}, {"is_day_card", 1}}));
    EXPECT_EQ(data["token"], "tok-1");
    EXPECT_EQ(data["phead"].size(), 18u);
    // Works as a test of compactness only because no value sent here contains a space.
    EXPECT_EQ(req.field("data").find(' '), std::string::npos);

    // A second request: the same device number, a new aid; without a token, no "token" member.
    api.allowWithoutToken(ApiDouble::api("card/add"));
    ZRHTTPManager::sharedManager().setToken("");
    ASSERT_TRUE(post("card/add", std::nullopt).reply);
    ApiRequest second = api.lastRequest(ApiDouble::api("card/add"));
    EXPECT_EQ(second.field("phead[imsi]"), deviceNo);
    EXPECT_NE(second.field("phead[aid]"), aid1);
    Json data2 = Json::parse(second.field("data"));
    EXPECT_FALSE(data2.contains("token"));
    EXPECT_FALSE(data2.contains("data"));
}

TEST_F(ZRHTTPManagerTest, EachKindOfFailureReachesTheFailureBlockWithItsError) {
    api.allowWithoutToken(ApiDouble::api("x"));
    api.on(ApiDouble::api("x"), [](const ApiRequest&) { return ApiReply::ok(); });
    // Short for the sake of the timeout case, whose answer comes after 2 s.
    ZRHTTPManager::sharedManager().setTimeoutInterval(0.3);
    const std::string path = ApiDouble::api("x");
    // The table shows how the domain and code are chosen. A failed transfer is a "Network Error"
    // with -999. A reply that arrives but cannot be used is a "Zestrel API Error": -1 and no
    // message when the result is missing, the server's own status and text when there is one, and
    // -999 with the general message when the body cannot be parsed.
    const struct {
        const char* name;
        std::function<void()> arrange;
        std::string domain;
        int64_t code;
        std::string message;
    } cases[] = {
        {"server error 500", [&] { api.failWithServerError(path, 1); }, "Network Error", -999, "网络开了小差， 请稍后再试。"},
        {"text/html page", [&] { api.answerHtml(path, 1); }, "Network Error", -999, "网络开了小差， 请稍后再试。"},
        {"dropped connection", [&] { api.dropConnection(path, 1); }, "Network Error", -999, "网络开了小差， 请稍后再试。"},
        {"timeout", [&] { api.answerLate(path, 2, 1); }, "Network Error", -999, "网络开了小差， 请稍后再试。"},
        {"reply without result", [&] { api.answerWithoutResult(path, 1); }, "Zestrel API Error", -1, ""},
        {"server status 3", [&] {
             api.on(path, [](const ApiRequest&) { return ApiReply::status(3, "数据不存在"); });
         }, "Zestrel API Error", 3, "数据不存在"},
        {"not JSON", [&] {
             api.on(path, [](const ApiRequest&) { return ApiReply::rawReply(200, "text/plain", "maintenance"); });
         }, "Zestrel API Error", -999, "网络开了小差， 请稍后再试。"},  // the body is not shown
        {"nested 200,000 deep", [&] {
             // This longer limit stays in force after the case, so a new case that needs the short
             // one must come before it.
             ZRHTTPManager::sharedManager().setTimeoutInterval(30);  // 400 KB, on a loaded machine too
             api.on(path, [](const ApiRequest&) {
                 // The brackets balance, so the text is well-formed JSON and its depth alone makes
                 // it fail. The failure has to come back as an ordinary error, not exhaust the
                 // stack.
                 return ApiReply::rawReply(200, "application/json",
                                           R"({"result":{"status":1},"data":)" + std::string(200000, '[') +
                                               std::string(200000, ']') + "}");
             });
         }, "Zestrel API Error", -999, "网络开了小差， 请稍后再试。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        Outcome o = post("x", Json{{"a", 1}});
        ASSERT_TRUE(o.error);
        EXPECT_FALSE(o.reply);
        EXPECT_EQ(o.error->domain, c.domain);
        EXPECT_EQ(o.error->code, c.code);
        EXPECT_EQ(o.error->message, c.message);
        // Returns the path to a plain success, so that neither an unused fault nor a replaced
        // handler reaches the next case.
        api.clearFaults();
        api.on(path, [](const ApiRequest&) { return ApiReply::ok(); });
    }
}

// A logout calls off the session's requests: each caller hears of it, and nothing is logged as
// an error, however quickly the user left the home screen whose requests were still under way.
TEST_F(ZRHTTPManagerTest, ARequestTheAppCallsOffReachesItsFailureBlockAndLogsNoError) {
    api.allowWithoutToken(ApiDouble::api("x"));
    api.on(ApiDouble::api("x"), [](const ApiRequest&) { return ApiReply::ok(); });
    std::optional<phone::Error> failed;
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::apiWithString("x"), Json{{"a", 1}}, [](const Json&) { ADD_FAILURE() << "called off"; },
        [&](const phone::Error& e) { failed = e; });
    // Called before the run loop has had a turn, so the request is still under way and neither
    // block has run.
    ZRHTTPManager::sharedManager().cancelAllOperations();
    ASSERT_TRUE(waitFor([&] { return failed.has_value(); }));
    EXPECT_EQ(failed->domain, "Network Error");
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ZRHTTPManagerTest, StatusTextOneIsSuccessAndAnInvalidTokenIsTheServersStatus) {
    api.allowWithoutToken(ApiDouble::api("text-status"));
    api.on(ApiDouble::api("text-status"), [](const ApiRequest&) {
        ApiReply r = ApiReply::ok({{"n", 1}});
        // ok() supplies a successful result; only its status is replaced, by the text "1", which
        // must count the same as the number.
        r.body["result"]["status"] = "1";
        return r;
    });
    Outcome ok = post("text-status", std::nullopt);
    ASSERT_TRUE(ok.reply);
    EXPECT_EQ((*ok.reply)["data"]["n"], 1);

    api.on(ApiDouble::api("card"), [](const ApiRequest&) { return ApiReply::ok(); });
    // This token was never given to the double, so the double answers with status 110 although the
    // handler would report success. The manager passes that status and its text on unchanged.
    ZRHTTPManager::sharedManager().setToken("stale");
    Outcome invalid = post("card", Json{{"start_date", "2017-06-01"}});
    ASSERT_TRUE(invalid.error);
    EXPECT_EQ(invalid.error->domain, "Zestrel API Error");
    EXPECT_EQ(invalid.error->code, 110);
    EXPECT_EQ(invalid.error->message, "登录失效请重新登录");
}

TEST_F(ZRHTTPManagerTest, WithoutNetworkNothingIsSentNothingIsLoggedAndTheFailureComesOnTheMainQueue) {
    // Opens the user's log, so that finding it empty later shows that nothing was recorded.
    logIn();
    api.on(ApiDouble::api("card"), [](const ApiRequest&) { return ApiReply::ok(); });
    phone::Reachability::shared().setStatus(phone::Reachability::Status::NotReachable);
    bool called = false;
    phone::Error error;
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::apiWithString("card"), Json{{"a", 1}}, [](const Json&) { FAIL(); },
        [&](const phone::Error& e) { called = true, error = e; });
    EXPECT_FALSE(called) << "a failure never runs inside the call";
    // Runs what is already queued without moving the clock: the failure is waiting there and does
    // not depend on a timeout.
    phone::RunLoop::main().runPending();
    EXPECT_TRUE(called);
    EXPECT_EQ(error.domain, "Network Error");
    EXPECT_EQ(error.code, -999);
    EXPECT_EQ(error.message, "网络有点问题哦…");
    EXPECT_TRUE(api.requests().empty());
    EXPECT_TRUE(debugLog().empty());
    EXPECT_FALSE(ZRHTTPManager::sharedManager().networkReachable());

    // A mobile connection counts as reachable, and the net field follows the status at the time of
    // the request.
    phone::Reachability::shared().setStatus(phone::Reachability::Status::ReachableViaWWAN);
    EXPECT_TRUE(ZRHTTPManager::sharedManager().wwan());
    ASSERT_TRUE(post("card", std::nullopt).reply);
    EXPECT_EQ(api.lastRequest(ApiDouble::api("card")).field("phead[net]"), "WWAN");
}

TEST_F(ZRHTTPManagerTest, GetGoesAsPostSoTheTokenNeverTravelsInTheURL) {
    logIn();
    api.on(ApiDouble::api("card"), [](const ApiRequest&) { return ApiReply::ok(); });
    ASSERT_TRUE(post("card", Json{{"a", 1}}, /*get=*/true).reply);
    ApiRequest req = api.lastRequest(ApiDouble::api("card"));
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.token, "tok-1");

    api.failWithServerError(ApiDouble::api("card"), 1);
    Outcome failed = post("card", Json{{"a", 1}}, /*get=*/true);
    ASSERT_TRUE(failed.error);
    // Not the text a POST gives for the same fault: there is no space after the comma and no full
    // stop at the end. The two are compared exactly, so they must not be merged by accident.
    EXPECT_EQ(failed.error->message, "网络开了小差，请稍后再试");
}

#if ZESTREL_API_DEBUG_SCREENS
TEST_F(ZRHTTPManagerTest, DebugLogRecordsEveryCallWithoutSecretsAndStaysBounded) {
    logIn();
    api.allowWithoutToken(ApiDouble::userAPI("login.shtml"));
    api.on(ApiDouble::userAPI("login.shtml"), [](const ApiRequest&) {
        ApiReply r = ApiReply::ok({{"userinfo", {{"accountId", "u1001"}, {"passWord", "p"}}}});
        r.body["token"] = "new-token";
        return r;
    });
    // Secrets stand both at the top level and inside "third", so the redaction has to go down into
    // nested objects.
    Json params = {{"mobile", "13800000000"}, {"pw", "secret-pw"}, {"code", "123456"}, {"vercode", "4321"},
                   {"third", {{"access_token", "at"}, {"openid", "oid"}, {"nick", "n"}}}};
    // No failure block is passed, so a failed call would show only as a wait that runs out.
    auto outcome = std::make_shared<bool>(false);
    ZRHTTPManager::sharedManager().POSTWithURL(ZRAppConfig::userAPIWithString("login.shtml"), params,
                                               [outcome](const Json&) { *outcome = true; });
    ASSERT_TRUE(waitFor([outcome] { return *outcome; }));

    auto log = debugLog();
    ASSERT_EQ(log.size(), 1u);
    const auto& rec = *log[0];
    // The address is stored in two parts: scheme, host and port here, the path in `url`.
    EXPECT_EQ(rec.domain, api.baseURL());
    EXPECT_EQ(rec.url, "/userCenter/api/i/2.6/login.shtml");
    EXPECT_TRUE(rec.succeed);
    // Holds because waiting for the reply does not move the virtual clock.
    EXPECT_EQ(rec.date, phone::Date(kStart));
    ASSERT_TRUE(rec.params);
    // Secret members are removed with their names, not masked: of eight values only the mobile
    // number and the nested nick remain.
    EXPECT_EQ(Json::parse(*rec.params), (Json{{"mobile", "13800000000"}, {"third", {{"nick", "n"}}}}));
    ASSERT_TRUE(rec.response);
    // The password is searched for with its quotes, as a bare p would also be found inside other
    // words. The access token "at" is left out for a like reason: it occurs in "status".
    for (const char* secret : {"new-token", "\"p\"", "secret-pw", "123456", "4321", "oid", "passWord"}) {
        EXPECT_EQ(rec.response->find(secret), std::string::npos) << secret;
        EXPECT_EQ(rec.params->find(secret), std::string::npos) << secret;
    }
    EXPECT_EQ(rec.resultId.size(), 49u);

    // A failed transfer records the error's description; a reply that is not JSON records none.
    api.on(ApiDouble::api("x"), [](const ApiRequest&) { return ApiReply::rawReply(200, "text/plain", "oops"); });
    // The fault is used up by one request and comes before the handler, so the next call to card
    // fails whatever the handler would answer.
    api.failWithServerError(ApiDouble::api("card"), 1);
    api.on(ApiDouble::api("card"), [](const ApiRequest&) { return ApiReply::ok(); });
    post("card", std::nullopt);
    post("x", std::nullopt);
    log = debugLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_FALSE(log[1]->succeed);
    ASSERT_TRUE(log[1]->response);
    EXPECT_FALSE(log[1]->params);
    EXPECT_FALSE(log[2]->response);

    // Only the latest records are kept.
    for (int i = 0; i < 4; ++i) {
        // Gives each record its own date, without which neither the sorted order nor the choice of
        // the latest two would be certain.
        phone::RunLoop::main().advance(1);
        ZRHTTPManager::sharedManager().addDebugInfoWithURL(api.baseURL() + "/n/" + std::to_string(i), std::nullopt,
                                                           std::string("r"), true);
    }
    // Three records from the calls above and four from the loop make seven; keeping two leaves
    // /n/2 and /n/3.
    ZRDataService::sharedService().trimAPIDebugLog(2);
    log = debugLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]->url, "/n/2");
    EXPECT_EQ(log[1]->url, "/n/3");

    // Nobody logged in: the record is dropped.
    ZRDataService::sharedService().setUser(nullptr);
    // There is nothing to compare afterwards: the call only has to return normally with no
    // database to write to.
    ZRHTTPManager::sharedManager().addDebugInfoWithURL("u", std::nullopt, std::nullopt, true);
}

TEST_F(ZRHTTPManagerTest, ALongReplyIsLoggedAsItsRedactedTextCutAtTheLimit) {
    logIn();
    Json rows = Json::array();
    // The rows mix numbers, fractions, escaped quotes and characters of several bytes, with a
    // token in each, so redaction and cutting are both tried on varied text.
    for (int i = 0; i < 2000; ++i)
        rows.push_back({{"id", i}, {"token", "tk" + std::to_string(i)}, {"name", "名字 \"" + std::to_string(i) + "\""}, {"v", i * 0.5}});
    api.on(ApiDouble::api("card"), [rows](const ApiRequest&) { return ApiReply::ok({{"rows", rows}, {"n", nullptr}}); });
    Outcome outcome = post("card", Json{{"list", rows}, {"password", "p"}});
    ASSERT_TRUE(outcome.reply);
    // The record holds what cutting the whole redacted text gives: whole characters up to the
    // limit, then an ellipsis.
    auto cut = [](std::string text) {
        if (text.size() <= ZRHTTPManager::kDebugTextLimit) return text;
        // Steps back while the byte at the cut continues a UTF-8 character. 名 is E5 90 8D: if the
        // limit falls on 8D, n moves back two places to E5 and the whole character is left out.
        // Reading text[n] is in range because the text is longer than the limit. The ellipsis is
        // added after the cut, so the result may be a few bytes over the limit.
        size_t n = ZRHTTPManager::kDebugTextLimit;
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
        return text.substr(0, n) + "…";
    };
    auto log = debugLog();
    ASSERT_EQ(log.size(), 1u);
    ASSERT_TRUE(log[0]->response && log[0]->params);
    EXPECT_EQ(*log[0]->response, cut(ZRHTTPManager::redacted(*outcome.reply).dump()));
    // The password is missing from the expected text altogether, since the redaction drops the
    // member.
    EXPECT_EQ(*log[0]->params, cut(Json{{"list", ZRHTTPManager::redacted(rows)}}.dump()));
    EXPECT_EQ(log[0]->response->find("tk1"), std::string::npos);

    // Text that cannot be written as JSON, even past the limit, leaves the parameters out.
    Json bad = {{"list", rows}, {"tail", std::string("\xff")}};
    ZRHTTPManager::sharedManager().addDebugInfoWithURL(api.baseURL() + "/bad", bad, std::string("r"), true);
    log = debugLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_FALSE(log[1]->params);
}
#else
TEST_F(ZRHTTPManagerTest, AReleaseBuildKeepsNoDebugLog) {
    // With a user logged in there is a database to write to, so an empty log is due to the build
    // and not to a missing user.
    logIn();
    ZRHTTPManager::sharedManager().addDebugInfoWithURL(api.baseURL() + "/n/1", std::nullopt, std::string("r"), true);
    EXPECT_TRUE(debugLog().empty());
}
#endif

TEST_F(ZRHTTPManagerTest, ListVariantMapsTheArrayUnderTheKeyOfData) {
    logIn();
    api.on(ApiDouble::userAPI("friends.shtml"), [](const ApiRequest&) {
        // Three elements make two users: the bare 5 is not an object and is skipped. The numeric
        // accountId 22 becomes the text "22", and a weight of 0 is read as the default, 60.
        return ApiReply::ok({{"list", Json::array({{{"accountId", "a1"}, {"nickName", "甲"}}, 5,
                                                   {{"accountId", 22}, {"weight", 0}}})}});
    });
    bool done = false;
    std::vector<std::shared_ptr<ZRUser>> users;
    ZRHTTPManager::sharedManager().POSTListWithURL<ZRUser>(
        ZRAppConfig::userAPIWithString("friends.shtml"), Json{{"page", 1}}, "list",
        [&](const std::vector<std::shared_ptr<ZRUser>>& list) { users = list, done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0]->nickName, "甲");
    EXPECT_EQ(users[1]->accountId, "22");
    EXPECT_EQ(users[1]->weight(), 60);
}

TEST_F(ZRHTTPManagerTest, ImageUploadSendsPlainPartsAndOnePngFilePart) {
    const std::string path = ApiDouble::userAPI("uploadFace.shtml");
    // The upload has no phead or data fields, so the double must be told not to check for the
    // envelope.
    api.acceptWithoutEnvelope(path);
    api.addToken("tok-9", "u9");
    // The body is JSON sent as plain text, and the block gets it as it came, unparsed.
    api.on(path, [](const ApiRequest&) { return ApiReply::rawReply(200, "text/plain", "{\"url\":\"u\"}"); });
    // Four by four pixels of four bytes each, all 255: an opaque white image of 64 bytes.
    std::vector<uint8_t> px(4 * 4 * 4, 255);
    auto image = phone::Image::fromRGBA(4, 4, px.data());
    bool done = false;
    std::string body;
    ZRHTTPManager::sharedManager().postWithURL(ZRAppConfig::userAPIWithString("uploadFace.shtml"),
                                               Json{{"token", "tok-9"}}, image,
                                               [&](const std::string& b) { body = b, done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_EQ(body, "{\"url\":\"u\"}");
    ApiRequest req = api.lastRequest(path);
    EXPECT_EQ(req.field("token"), "tok-9");
    EXPECT_FALSE(req.hasField("phead[aid]"));
    ASSERT_EQ(req.files.size(), 1u);
    EXPECT_EQ(req.files[0].name, "file");
    // The name is made from the date and time, so it can be compared exactly only because the
    // clock is virtual.
    EXPECT_EQ(req.files[0].fileName, "20170615120000.png");
    EXPECT_EQ(req.files[0].contentType, "image/png");
    // Decoding the part shows that it holds a real image, not just the right name and type.
    EXPECT_TRUE(phone::Image::fromData(req.files[0].data));
}
