// The game map's route on the app's side: the route reply written into the game's three files
// (the session token kept out of them), the replies that go wrong, and the cache read back,
// also after the game's own save has rewritten the state file.
#include <gtest/gtest.h>

#include "app/Services/ZRGameMapService.h"

#include "app/Category/JSONAdapter.h"
#include "tests/app/Foundation/AppFoundationFixture.h"
#include "tests/support/GamePaths.h"

using phone::Json;
using zestrel::testing::ApiDouble;
using zestrel::testing::ApiReply;
using zestrel::testing::ApiRequest;

namespace {

// Each test sets a reply with answer(), runs the request through fetch() and then looks at what
// came out: the route or error handed to the blocks, the files in the user's folder and the
// collected log lines.
class ZRGameMapServiceTest : public zestrel::testing::AppFoundationTest {
protected:
    const std::string path = ApiDouble::userAPI("getRoute.shtml");
    ZRGameMapService& service = ZRGameMapService::sharedService();

    void SetUp() override {
        AppFoundationTest::SetUp();
        // The service is shared by all tests of the process, so it is reset before and after each
        // one; a capacity or list left over would otherwise reach the next test.
        service.reset();
        logs.clear();
        phone::Logger::shared().addCallbackSink([this](phone::Logger::Level, const std::string& m) { logs.push_back(m); });
    }
    void TearDown() override {
        service.reset();
        AppFoundationTest::TearDown();
    }

    void answer(Json extra) {
        api.on(path, [extra](const ApiRequest&) {
            // The route's members stand at the top level of the reply body, beside the gateway's
            // own, and not inside its data. They are therefore copied into a finished success
            // reply one by one.
            ApiReply reply = ApiReply::ok(nullptr);
            for (auto it = extra.begin(); it != extra.end(); ++it) reply.body[it.key()] = it.value();
            return reply;
        });
    }
    // Fetches the route; true when succeed ran, false when fail ran.
    std::optional<bool> fetch() {
        // Stays empty when neither block ran in time. The tests compare with optional(true) or
        // optional(false), so a silent request is not taken for a failure.
        std::optional<bool> outcome;
        service.getCurrentGameRunRouteInfoWithSucceedBlock([&](const ZRGameRunRouteInfo& info) { outcome = true, route = info; },
                                                           [&](const phone::Error& e) { outcome = false, error = e; });
        waitFor([&] { return outcome.has_value(); }, 5);
        return outcome;
    }
    // Needs a logged-in user, since the folder's path is dereferenced unchecked; call logIn before
    // any use of file() or readJson().
    std::string file(const char* name) { return phone::AppFolders::join(*ZRDataService::sharedService().currentUserPath(), name); }
    Json readJson(const char* name) { return Json::parse(phone::AppFolders::readFile(file(name))); }

    ZRGameRunRouteInfo route;
    phone::Error error;
    std::vector<std::string> logs;
};

// The energy is a number here, while the app's route record holds it as text. The tests rely on
// both forms.
const Json kRoute = {{"cityId", 12},      {"accountId", "u1001"}, {"energyValue", 300}, {"cityName", "杭州"},
                     {"nextCityId", 13},  {"nextCityName", "上海"}, {"vDistance", 40},  {"nextDistance", 160}};

}  // namespace

TEST_F(ZRGameMapServiceTest, ARouteReplyBecomesTheGamesThreeFilesWithoutTheSessionToken) {
    auto user = logIn("u1001", "secret-token-77");
    user->sex = 2;
    ZRDataService::sharedService().updateUser(user);
    // The companions come in the order c, a, b with distances 30, 10 and 20, so that only sorting
    // by distance can yield a, b, c.
    answer({{"accountRoute", kRoute},
            {"maxEnergy", 4000},
            {"routeResult", Json::array({{{"cityId", 7}, {"cityName", "济南"}, {"tRanking", 3}, {"exceed", 0.25}, {"days", 4}}})},
            {"togethers", Json::array({{{"accountId", "c"}, {"vDistance", 30}},
                                       {{"accountId", "a"}, {"vDistance", 10}},
                                       {{"accountId", "b"}, {"vDistance", 20}}})}});
    ASSERT_EQ(fetch(), std::optional<bool>(true));
    EXPECT_EQ(route.cityId, 12);
    // The record turns the number 300 into text, while the file below keeps the route exactly as
    // the server sent it.
    EXPECT_EQ(route.energyValue, "300");
    EXPECT_EQ(route.arriveCityList.size(), 1u);
    EXPECT_EQ(service.maxEnergy(), 4000);

    const Json info = readJson("game_map_info");
    EXPECT_EQ(info["mapInfo"], kRoute);
    EXPECT_EQ(info["propsInfo"], (Json{{"id", 0}, {"step", "0"}}));  // no "propses": the step is text
    EXPECT_EQ(info["sex"], 2);
    EXPECT_EQ(info["logoUrl"], "");  // no avatar
    EXPECT_EQ(info["newUser"], false);
    EXPECT_EQ(info["isPopup"], false);
    EXPECT_EQ(info["maxEnergy"], 4000);
    // The arrivals are written twice, in a file of their own and inside the state file, and the
    // two must agree.
    EXPECT_EQ(readJson("game_map_city_info"), info["routeResultList"]);
    // The token reaches the game in memory only: not in any file, not in the log.
    for (const char* name : {"game_map_info", "game_map_city_info", "game_friends_show"})
        EXPECT_EQ(phone::AppFolders::readFile(file(name)).find("secret-token-77"), std::string::npos) << name;
    for (const auto& line : logs) EXPECT_EQ(line.find("secret-token-77"), std::string::npos) << line;

    std::vector<std::string> order;
    const Json shown = readJson("game_friends_show");
    for (const auto& c : shown["show_friends"]) order.push_back(c["accountId"]);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    // Reads the list back from the file, so the sorted order must survive the writing: the third
    // is c with its distance of 30.
    auto companions = service.togetherFirends();
    ASSERT_TRUE(companions);
    ASSERT_EQ(companions->size(), 3u);
    EXPECT_EQ((*companions)[0]->accountId, "a");
    EXPECT_EQ((*companions)[2]->vDistance, 30);
}

TEST_F(ZRGameMapServiceTest, AReplyWithoutARouteFailsAndWritesNothing) {
    logIn();
    // The reply does carry a capacity and a companion, both usable by themselves. The checks below
    // show that nothing is taken over in part: no file appears and the capacity stays at 3500.
    answer({{"maxEnergy", 4000}, {"togethers", Json::array({{{"accountId", "a"}}})}});
    ASSERT_EQ(fetch(), std::optional<bool>(false));  // so that a waiting progress indicator ends
    EXPECT_EQ(error.message, ZRGameMapService::kEmptyRouteLog);
    EXPECT_FALSE(phone::AppFolders::fileExists(file("game_map_info")));
    EXPECT_FALSE(phone::AppFolders::fileExists(file("game_friends_show")));
    EXPECT_EQ(service.maxEnergy(), 3500);
    EXPECT_NE(std::find(errors.begin(), errors.end(), ZRGameMapService::kEmptyRouteLog), errors.end());

    // A failing server reaches fail with its error; the files stay.
    api.failWithServerError(path);
    EXPECT_EQ(fetch(), std::optional<bool>(false));
    EXPECT_FALSE(error.message.empty());
}

TEST_F(ZRGameMapServiceTest, AListOfThousandsOfCompanionsIsCutWithALogLine) {
    logIn();
    Json many = Json::array();
    // Distances fall as the index rises: f0 has 3000, f99 has 2901 and f2999 has 1. The cut comes
    // before the sorting, so f99 leads the list; sorting first would have put f2999 there.
    for (int i = 0; i < 3000; ++i) many.push_back({{"accountId", "f" + std::to_string(i)}, {"vDistance", 3000 - i}});
    answer({{"accountRoute", kRoute}, {"togethers", many}});
    ASSERT_EQ(fetch(), std::optional<bool>(true));
    const Json shown = readJson("game_friends_show")["show_friends"];
    ASSERT_EQ(shown.size(), ZRGameMapService::kMaxCompanions);
    // The server's first hundred, in order of distance.
    EXPECT_EQ(shown.front()["accountId"], "f99");
    EXPECT_EQ(shown.back()["accountId"], "f0");
    EXPECT_NE(std::find(logs.begin(), logs.end(), "getRoute.shtml: 3000 companions in \"togethers\", the first 100 kept"),
              logs.end());

    // A file listing more (written by an older build) is read as far as the limit.
    Json file = Json::array();
    for (int i = 0; i < 500; ++i) file.push_back({{"accountId", "g" + std::to_string(i)}});
    // The local JSON named file hides the method of that name, hence this->.
    phone::AppFolders::writeFileAtomically(this->file("game_friends_show"), Json{{"show_friends", file}}.dump());
    auto companions = service.togetherFirends();
    ASSERT_TRUE(companions);
    // The limit holds on reading as well: of the 500 entries in the file, 100 come back.
    EXPECT_EQ(companions->size(), ZRGameMapService::kMaxCompanions);
}

TEST_F(ZRGameMapServiceTest, EmptyListsKeepTheOldFilesAndTheEnergyCapacityFallsBack) {
    logIn();
    answer({{"accountRoute", kRoute},
            {"routeResult", Json::array({{{"cityId", 1}}})},
            {"togethers", Json::array({{{"accountId", "a"}, {"vDistance", 1}}})}});
    ASSERT_EQ(fetch(), std::optional<bool>(true));
    // Both files are kept as text after a reply that filled them, so the comparison in the loop
    // would notice a rewrite that changed even one character.
    const std::string friends = phone::AppFolders::readFile(file("game_friends_show"));
    const std::string cities = phone::AppFolders::readFile(file("game_map_city_info"));

    // Zero, a negative number and a missing member all lead to 3500. The empty Json() is null and
    // stands for the missing member, which the loop leaves out of the reply.
    for (const Json& max : {Json(0), Json(-20), Json()}) {
        Json reply = {{"accountRoute", kRoute}, {"routeResult", Json::array()}, {"togethers", Json::array()}};
        if (!max.is_null()) reply["maxEnergy"] = max;
        answer(reply);
        ASSERT_EQ(fetch(), std::optional<bool>(true));
        EXPECT_EQ(service.maxEnergy(), 3500) << max;
        EXPECT_EQ(phone::AppFolders::readFile(file("game_friends_show")), friends);
        EXPECT_EQ(phone::AppFolders::readFile(file("game_map_city_info")), cities);
    }
}

TEST_F(ZRGameMapServiceTest, TheCacheReadsTheStateFileAlsoAfterTheGameRewroteIt) {
    // Without a user there is no folder to read, and the cache answers with nothing instead of
    // failing.
    EXPECT_FALSE(service.cacheRunRouteInfo());  // nobody logged in
    EXPECT_TRUE(service.routeInfoWithCityId("7").empty());
    logIn();
    EXPECT_FALSE(service.cacheRunRouteInfo());
    // With no file the list itself is absent. That differs from the end of this test, where a file
    // without usable companions gives a list that is there but empty.
    EXPECT_FALSE(service.togetherFirends());

    // As the game's store saves it: the six route members it knows (no "accountId", no
    // "nextDistance"), the arrivals with number ids. The app reads only the city and the arrivals.
    phone::AppFolders::writeFileAtomically(
        file("game_map_info"),
        R"({"logoUrl":"","sex":1,"newUser":false,"maxEnergy":3500,"isPopup":false,)"
        R"("mapInfo":{"cityId":12,"nextCityId":13,"vDistance":5,"energyValue":0,"cityName":"杭州","nextCityName":"上海"},)"
        R"("propsInfo":{"id":0,"step":0},"routeResultList":[{"cityId":7,"tRanking":2,"exceed":0.5,"days":3,"cityName":""}]})");
    auto cached = service.cacheRunRouteInfo();
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->cityId, 12);
    // Members the game does not save read as 0 and as empty text, and the route still counts as
    // valid.
    EXPECT_EQ(cached->nextDistance, 0);
    EXPECT_EQ(cached->accountId, "");
    // The city is asked for by text while the file holds the number 7, so the lookup has to match
    // across the two types.
    EXPECT_EQ(service.routeInfoWithCityId("7")["days"], 3);
    EXPECT_TRUE(service.routeInfoWithCityId("8").empty());

    phone::AppFolders::writeFileAtomically(file("game_map_info"), "{not json");
    // A file that cannot be parsed counts as no cache at all.
    EXPECT_FALSE(service.cacheRunRouteInfo());
    // Valid JSON, but an array without "show_friends": the result is an empty list, not an absent
    // one.
    phone::AppFolders::writeFileAtomically(file("game_friends_show"), "[1,2]");
    ASSERT_TRUE(service.togetherFirends());
    EXPECT_TRUE(service.togetherFirends()->empty());
}

TEST_F(ZRGameMapServiceTest, TheDoublesRouteCarriesThePositionTheEnergyAndTheCompanions) {
    zestrel::testing::installGamePaths(api);
    auto user = logIn("u1001", "tok-1");
    zestrel::testing::seedGameFriends(api, "u1001", 4, 2, api.baseURL());
    zestrel::testing::setGameEnergy(api, "u1001", 250);
    ASSERT_EQ(fetch(), std::optional<bool>(true));
    EXPECT_EQ(route.energyValue, "250");
    const Json info = readJson("game_map_info");
    // The record above gives the energy as the text "250", but the file must keep the number. The
    // two forms are checked side by side because writing the record's form into the file would
    // break the game's reading.
    EXPECT_TRUE(info["mapInfo"]["energyValue"].is_number_integer()) << "the game's store takes integers only";
    EXPECT_TRUE(info["mapInfo"]["nextCityId"].is_number_integer());
    auto companions = service.togetherFirends();
    ASSERT_TRUE(companions);
    ASSERT_EQ(companions->size(), 2u);
    EXPECT_NE((*companions)[0]->userFace.find("/avatars/"), std::string::npos);
}

// A run's result and a prop read by their keys; numbers sent as text count, what is missing or
// of another shape reads as empty.
TEST(ZRGameRunRecords, ARunResultAndAPropReadTheirKeys) {
    const auto run = ZRGameRunResult::fromJson(phone::Json::parse(
        R"({"runDistance": "1200", "accountRoute": {"cityId": 7, "cityName": "杭州", "vDistance": 300, "energyValue": "42"}})"));
    // The distance sent as the text "1200" becomes a number, while the energy "42" stays text: the
    // record decides the type, not the reply.
    EXPECT_EQ(run.runDistance, 1200);
    EXPECT_EQ(run.accountRoute.cityId, 7);
    EXPECT_EQ(run.accountRoute.cityName, "杭州");
    EXPECT_EQ(run.accountRoute.vDistance, 300);
    EXPECT_EQ(run.accountRoute.energyValue, "42");
    const auto bare = ZRGameRunResult::fromJson(phone::Json::parse(R"({"accountRoute": "none"})"));
    EXPECT_EQ(bare.runDistance, 0);
    // A route that is only a word gives an empty route, and the rest of the result is still read.
    EXPECT_EQ(bare.accountRoute.cityId, 0);
    EXPECT_EQ(ZRGameRunResult::fromJson(phone::Json::array()).runDistance, 0);

    const auto prop = ZRGameRunPropsInfo::fromJson(phone::Json::parse(
        R"({"accountId": "u1", "pType": 2, "propsName": "加速鞋", "cDistance": "500", "energyValue": 30, "endTime": "2017-06-20 10:00:00"})"));
    EXPECT_EQ(prop.accountId, "u1");
    EXPECT_EQ(prop.pType, 2);
    EXPECT_EQ(prop.propsName, "加速鞋");
    EXPECT_EQ(prop.cDistance, 500);
    // The other direction: the number 30 becomes text, because the energy is held as text in this
    // record too.
    EXPECT_EQ(prop.energyValue, "30");
    EXPECT_EQ(prop.endTime, "2017-06-20 10:00:00");
    // A null value gives an empty record and no exception, as the array does for the run's result
    // above.
    EXPECT_EQ(ZRGameRunPropsInfo::fromJson(phone::Json()).pType, 0);
}
