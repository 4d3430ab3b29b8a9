// The ids the API double's card paths hand out while many requests arrive at once: each reply's
// id names the row that request added, as the app keeps it to delete or update that row later.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "phone/foundation/RunLoop.h"
#include "phone/net/HttpClient.h"
#include "tests/support/ApiDoubleFixture.h"
#include "tests/support/CardPaths.h"

using phone::Json;
using zestrel::testing::ApiDouble;

namespace {

// Adds the card handlers and one known user to the API double, so the posts below pass the token
// check and write real rows. The client is built last, from the address of the running double.
class ApiDoubleIds : public zestrel::testing::ApiDoubleTest {
protected:
    void SetUp() override {
        ApiDoubleTest::SetUp();
        zestrel::testing::installCardPaths(api);
        api.addToken("tok-1", "user-1");
        client = std::make_unique<phone::HttpClient>(api.baseURL() + "/");
    }

    // Sends every request at once and gives each reply's "data" in the order of the requests.
    std::vector<Json> postAll(const std::vector<std::pair<std::string, Json>>& calls) {
        // Sized up front so each callback writes to its own slot, whatever order the replies come
        // in.
        std::vector<Json> replies(calls.size());
        size_t done = 0;
        for (size_t i = 0; i < calls.size(); ++i) {
            client->post(
                calls[i].first, ApiDouble::envelope(calls[i].second, std::string("tok-1")),
                [&, i](const phone::HttpResponse& res) {
                    // Parses without throwing: a broken body, or one without "data", leaves a null
                    // value that the test's `is_object` check reports.
                    Json reply = Json::parse(res.body, nullptr, false);
                    replies[i] = reply.is_object() && reply.contains("data") ? reply["data"] : Json();
                    ++done;
                },
                [&](const phone::Error&, const phone::HttpResponse&) { ++done; });
        }
        // Failed requests are counted in `done` as well, so one failure does not hold the wait
        // until its limit.
        EXPECT_TRUE(phone::RunLoop::main().runUntil([&] { return done == calls.size(); }, 60));
        return replies;
    }

    std::unique_ptr<phone::HttpClient> client;
};

// Gives a string without the quotes `dump` would add, so the number 1005 and the string "1005"
// compare equal.
std::string text(const Json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

TEST_F(ApiDoubleIds, ConcurrentPostsGetDistinctIdsOfTheRowsTheyAdded) {
    // Check-ins of every kind, custom cards, targets and to-dos, each carrying a value of its own
    // (its number) that the row its id names must hold.
    const char* const checkIns[] = {"card/result/common", "card/add", "defiontioncard/result"};
    std::vector<std::pair<std::string, Json>> calls;
    constexpr int kRounds = 12;
    // 96 requests, 16 for each remainder of 6.
    for (int i = 0; i < kRounds * 8; ++i) {
        // 1000 to 1095, one for each request, and different from the shared card id "100".
        const std::string n = std::to_string(1000 + i);
        switch (i % 6) {
        case 0: case 1: case 2:
            // For remainders 0 to 2, `i % 3` equals `i % 6`, so each of the three paths gets its
            // own 16 requests.
            calls.push_back({ApiDouble::api(checkIns[i % 3]),
                             {{"card_id", "100"}, {"result", n}, {"start_date", "2017-06-15"}}});
            break;
        case 3:
            calls.push_back({ApiDouble::api("card/result/run"),
                             {{"start_time", "2017-06-15 07:00:00"}, {"total_distance", n}}});
            break;
        case 4:
            // Splits this group in two: 4, 16, 28 and so on go to the first path, 10, 22, 34 and
            // so on to the second.
            calls.push_back({ApiDouble::api(i % 12 == 4 ? "setUpcomingCard" : "defiontioncard/add"),
                             {{"card_id", "100"}, {"u_time", "2017-06-16"}, {"info", n}, {"card_name", n}}});
            break;
        default:
            calls.push_back({ApiDouble::api("setPlanCard"), {{"card_id", n}, {"weekCardNum", 3}, {"weekes", "1,3"}}});
        }
    }
    auto replies = postAll(calls);

    std::map<std::string, std::set<std::string>> idsOf;  // table -> ids handed out
    for (size_t i = 0; i < calls.size(); ++i) {
        const auto& [path, params] = calls[i];
        const Json& data = replies[i];
        ASSERT_TRUE(data.is_object()) << path;
        std::string table, key, idKey, sent;
        // The id key in the reply tells which table the row went to, and with it the column that
        // holds the request's number.
        if (data.contains("card_result_id")) {
            table = "card_results", key = "result", idKey = "card_result_id";
            // The run request has no "result"; its number travels as the distance and is looked up
            // in the same column.
            sent = text(params.contains("result") ? params["result"] : params["total_distance"]);
        } else if (data.contains("upcoming_id")) {
            table = "upcomings", key = "info", idKey = "upcoming_id", sent = text(params["info"]);
        } else if (data.contains("card_id")) {
            table = "custom_cards", key = "card_name", idKey = "card_id", sent = text(params["card_name"]);
        } else {
            table = "card_plans", key = "card_id", idKey = "plan_id", sent = text(params["card_id"]);
        }
        const std::string id = text(data[idKey]);
        // `insert` reports false in `second` when the id was already handed out. Ids are kept per
        // table, since two tables may use the same number.
        EXPECT_TRUE(idsOf[table].insert(id).second) << path << " handed out " << table << " id " << id << " twice";
        // The id is bound as text, so the column is cast to text too. The table and column names
        // come from the literals above.
        auto row = api.db().queryOne("SELECT " + key + " AS v FROM " + table + " WHERE CAST(id AS TEXT) = ?", {id});
        ASSERT_TRUE(row) << path << ": no row " << id;
        // A distinct id is not enough: if it were read after another request's insert, the row
        // would exist but hold the other number.
        EXPECT_EQ(text((*row)["v"]), sent) << path << "'s id " << id << " names another request's row";
    }
    // Worked from the left: 96 / 6 = 16, times the four check-in kinds, gives 64.
    EXPECT_EQ(idsOf["card_results"].size(), static_cast<size_t>(kRounds * 8 / 6 * 4));
}

}  // namespace
