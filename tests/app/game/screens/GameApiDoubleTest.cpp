// The API double's game calls, as the game scene sends them: a form field "data" holding the
// token, raw or percent-encoded; a run spends the energy along the chain of cities and records
// the city it reaches; the energy check tells how far the next city is.
#include <gtest/gtest.h>
#include <httplib.h>

#include "tests/support/ApiDoubleFixture.h"
#include "tests/support/GamePaths.h"

using phone::Json;
using namespace zestrel::testing;

namespace {

class GameApiDoubleTest : public ApiDoubleTest {
protected:
    void SetUp() override {
        ApiDoubleTest::SetUp();
        installGamePaths(api);
        setGameChain(api, {{0, "起点", 100}, {1, "北京", 1000}, {2, "天津", 0}});
        api.addToken("tok 1+2", "u1");
    }
    Json post(const std::string& name, const std::string& body) {
        httplib::Client client("127.0.0.1", api.port());
        auto res = client.Post(gamePath(name), body, "application/x-www-form-urlencoded");
        if (!res) return Json();
        return Json::parse(res->body, nullptr, false);
    }
    static std::string encoded(const std::string& token) {
        std::string out = "data=";
        for (unsigned char c : Json{{"token", token}, {"data", Json::object()}}.dump()) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += std::isalnum(c) ? std::string(1, static_cast<char>(c)) : std::string(hex);
        }
        return out;
    }
};

}  // namespace

TEST_F(GameApiDoubleTest, ARunSpendsTheEnergyAlongTheChainAndRecordsTheCityReached) {
    setGameEnergy(api, "u1", 160);
    Json reply = post("gameRun.shtml", encoded("tok 1+2"));
    ASSERT_TRUE(reply.is_object());
    EXPECT_EQ(reply["result"]["status"], 1);
    EXPECT_EQ(reply["gameResult"]["runDistance"], 160);
    const Json route = reply["gameResult"]["accountRoute"];
    EXPECT_EQ(route["cityId"], 1);
    EXPECT_EQ(route["nextCityId"], 2);
    EXPECT_EQ(route["vDistance"], 60);
    EXPECT_EQ(route["energyValue"], 0);
    EXPECT_TRUE(route["days"].is_number_integer());
    EXPECT_TRUE(route["exceed"].is_number_float());
    EXPECT_EQ(gameEnergy(api, "u1"), 0);

    // No energy left: nothing moves, and no arrival is reported.
    reply = post("gameRun.shtml", encoded("tok 1+2"));
    EXPECT_EQ(reply["gameResult"]["runDistance"], 0);
    EXPECT_FALSE(reply["gameResult"]["accountRoute"].contains("days"));

    reply = post("checkEnergy.shtml", encoded("tok 1+2"));
    EXPECT_EQ(reply["checkenergy"]["info"], "0.9km");  // 940 m to go
    EXPECT_EQ(reply["checkenergy"]["city"], "天津");
}

TEST_F(GameApiDoubleTest, AnUnknownTokenAndInjectedFaultsAnswerAsTheGameExpects) {
    // The raw form of the body works for plain tokens too.
    api.addToken("plain", "u2");
    EXPECT_EQ(post("gameRun.shtml", R"(data={"token":"plain","data":{}})")["result"]["status"], 1);
    Json reply = post("gameRun.shtml", encoded("nobody"));
    EXPECT_EQ(reply["result"]["status"], -1);
    EXPECT_EQ(reply["result"]["msg"], "登录失效请重新登录");
    EXPECT_EQ(post("checkEnergy.shtml", "data=")["result"]["status"], -1);
    api.answerHtml(gamePath("gameRun.shtml"), 1);
    EXPECT_TRUE(post("gameRun.shtml", encoded("tok 1+2")).is_discarded());
    EXPECT_EQ(api.requestsTo(gamePath("gameRun.shtml")).back().token, std::optional<std::string>("tok 1+2"));
}
