#include "tests/support/GamePaths.h"

namespace zestrel::testing {

namespace {
void gamePathsSchema(ApiDouble& api) {
    api.db().exec("CREATE TABLE IF NOT EXISTS game_routes(accountId TEXT PRIMARY KEY, cityId INTEGER, cityName TEXT)");
    api.db().exec("CREATE TABLE IF NOT EXISTS game_arrivals(accountId TEXT, cityId INTEGER, cityName TEXT)");
}
}  // namespace

void installGamePaths(ApiDouble& api) {
    gamePathsSchema(api);
    api.on(ApiDouble::userAPI("getRoute.shtml"), [&api](const ApiRequest& req) {
        phone::Json route = {{"accountId", req.userId}, {"cityId", 0}, {"cityName", "起点"}, {"energyValue", "0"},
                             {"nextCityName", ""}, {"vDistance", 0}, {"nextDistance", 0}};
        if (auto row = api.db().queryOne("SELECT cityId, cityName FROM game_routes WHERE accountId = ?", {req.userId})) {
            route["cityId"] = (*row)["cityId"];
            route["cityName"] = (*row)["cityName"];
        }
        phone::Json arrivals = phone::Json::array();
        for (const auto& r : api.db().query("SELECT cityId, cityName FROM game_arrivals WHERE accountId = ?", {req.userId}))
            arrivals.push_back({{"cityId", r["cityId"]}, {"cityName", r["cityName"]}, {"tRanking", 1}, {"exceed", 0.5}, {"days", 1}});
        ApiReply reply = ApiReply::ok(nullptr);
        reply.body["accountRoute"] = route;
        reply.body["routeResult"] = arrivals;
        reply.body["maxEnergy"] = 3500;
        return reply;
    });
}

void setGameRouteCity(ApiDouble& api, const std::string& userId, int cityId, const std::string& cityName) {
    gamePathsSchema(api);
    api.db().exec("INSERT OR REPLACE INTO game_routes(accountId, cityId, cityName) VALUES (?, ?, ?)", {userId, cityId, cityName});
    api.db().exec("INSERT INTO game_arrivals(accountId, cityId, cityName) VALUES (?, ?, ?)", {userId, cityId, cityName});
}

}  // namespace zestrel::testing
