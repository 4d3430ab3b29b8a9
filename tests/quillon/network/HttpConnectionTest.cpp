#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HttpTestServer.h"
#include "tests/quillon/base/LogTestSupport.h"
#include "quillon/network/QLHttpConnection.h"
#include "quillon/network/QLHttpCookie.h"

using namespace quillon::network;

namespace {

// One connection keeps its handle from exchange to exchange (GETs after GETs skip the reset), so
// each exchange here follows one that set something it does not: the echo, the cap and the
// deadline show that nothing of the earlier one carries over.
TEST(HttpConnectionTest, AnExchangeCarriesNothingOfTheOneBefore) {
    auto& server = quillon_test::HttpTestServer::shared();
    HttpCookie jar;
    CookieRecord sid;
    sid.domain = "127.0.0.1";
    sid.path = "/";
    sid.name = "sid";
    sid.value = "abc";
    sid.expires = "0";
    jar.updateOrAddCookie(&sid);
    const char body[] = "data={}";

    struct Case {
        const char* what;
        const char* method;
        std::string path;
        std::vector<std::string> headers;
        bool withBody, withCookies;
        size_t maxReplyBytes;
        int totalTimeoutSeconds;
        std::string expected;  // the body; empty: a transport failure
    } cases[] = {
        {"header and cookie", "GET", "/echo", {"X-Custom: a"}, false, true, 0, 0, "GET|||a|sid=abc"},
        {"neither afterwards", "GET", "/echo", {}, false, false, 0, 0, "GET||||"},
        {"capped", "GET", "/gzip", {}, false, false, 10, 0, ""},
        {"the cap gone", "GET", "/gzip", {}, false, false, 0, 0, std::string(1000, 'z')},
        {"a redirect under a deadline", "GET", "/redirect", {}, false, false, 0, 5, "GET||||"},
        {"post", "POST", "/echo", {}, true, false, 0, 0, "POST|data={}|application/x-www-form-urlencoded||"},
        {"get after post", "GET", "/echo", {}, false, false, 0, 0, "GET||||"},
        {"delete", "DELETE", "/echo", {}, false, false, 0, 0, "DELETE||||"},
        {"get after delete", nullptr, "/echo", {}, false, false, 0, 0, "GET||||"},
        {"pinned to a missing certificate", "GET", "/echo", {}, false, false, 0, 0, ""},
        {"get after the pin", "GET", "/echo", {}, false, false, 0, 0, "GET||||"},
    };
    HttpAsynConnection connection;
    for (const auto& c : cases) {
        HttpExchange ex;
        ex.method = c.method;
        ex.url = server.url(c.path);
        ex.headers = c.headers;
        if (c.withBody) {
            ex.body = body;
            ex.bodySize = sizeof body - 1;
        }
        ex.cookies = c.withCookies ? &jar : nullptr;
        ex.maxReplyBytes = c.maxReplyBytes;
        ex.totalTimeoutSeconds = c.totalTimeoutSeconds;
        ex.caRequired = std::string(c.what) == "pinned to a missing certificate";
        EXPECT_EQ(connection.processTask(ex), !c.expected.empty()) << c.what << ": " << ex.error;
        EXPECT_EQ(ex.succeed, !c.expected.empty()) << c.what;
        EXPECT_EQ(std::string(ex.data.begin(), ex.data.end()), c.expected) << c.what;
    }
}

// The connection keeps the last exchange as the platform's did (its URL, status, fields and
// chunk count, a status outside 200..299 as its response error) and logs its start and its
// response; the log names the URL without its query, which may carry a token.
TEST(HttpConnectionTest, TheConnectionKeepsItsExchangeAndLogsItsStartAndResponse) {
    auto& server = quillon_test::HttpTestServer::shared();
    HttpAsynConnection connection;
    quillon::testing::LogLines log;
    HttpExchange ex;
    ex.url = server.url("/echo?token=secret");
    ASSERT_TRUE(connection.processTask(ex)) << ex.error;
    const std::string shown = server.url("/echo");
    EXPECT_TRUE(log.has("Starting to load " + shown)) << log.text();
    EXPECT_TRUE(log.has("Received response from request to url " + shown)) << log.text();
    EXPECT_EQ(log.text().find("secret"), std::string::npos) << log.text();
    EXPECT_EQ(connection.srcURL(), shown);
    EXPECT_TRUE(connection.finish());
    EXPECT_EQ(connection.responseCode(), 200);
    EXPECT_STREQ(connection.statusString(), "OK");
    EXPECT_TRUE(connection.responseError().empty());
    EXPECT_TRUE(connection.connError().empty());
    EXPECT_GE(connection.getDataTime(), 1);
    EXPECT_FALSE(connection.responseHeader().empty());

    HttpExchange missing;
    missing.url = server.url("/no-such-path");
    ASSERT_TRUE(connection.processTask(missing)) << "a status is a completed exchange";
    EXPECT_EQ(connection.responseCode(), missing.code);
    EXPECT_EQ(connection.responseError(), "Bad HTTP Response Code");

    HttpExchange refused;
    refused.url = "http://127.0.0.1:1/";
    EXPECT_FALSE(connection.processTask(refused));
    EXPECT_TRUE(connection.finish());
    EXPECT_EQ(connection.connError(), refused.error);
    EXPECT_EQ(connection.getDataTime(), 0);
}

// A reply's header lines are bounded in number, as libcurl bounds only their bytes: many
// thousands of short lines are refused with a line in the log, and a reply just under the bound
// keeps every field.
TEST(HttpConnectionTest, AReplyWithTooManyHeaderLinesIsRefused) {
    auto& server = quillon_test::HttpTestServer::shared();
    HttpAsynConnection connection;
    {
        HttpExchange ex;
        ex.url = server.url("/fields/990");
        ASSERT_TRUE(connection.processTask(ex)) << ex.error;
        const std::string header(ex.header.begin(), ex.header.end());
        EXPECT_NE(header.find("\nX-Field-0: 0\n"), std::string::npos);
        EXPECT_NE(header.find("\nX-Field-989: 989"), std::string::npos);
    }
    quillon::testing::LogLines log;
    HttpExchange ex;
    ex.url = server.url("/fields/20000");
    EXPECT_FALSE(connection.processTask(ex));
    EXPECT_FALSE(ex.succeed);
    EXPECT_EQ(ex.error, "The reply has more than 1000 header lines.");
    EXPECT_TRUE(ex.data.empty());
    EXPECT_TRUE(log.has("HttpAsynConnection: the reply from 127.0.0.1 has more than 1000 header lines; refused"))
        << log.text();
    // The handle is fine for the next exchange.
    HttpExchange next;
    next.url = server.url("/echo");
    EXPECT_TRUE(connection.processTask(next)) << next.error;
}

}  // namespace
