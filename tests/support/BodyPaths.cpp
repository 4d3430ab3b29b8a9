#include "tests/support/BodyPaths.h"

#include <cstdlib>

namespace zestrel::testing {

namespace {
void createTables(ApiDouble& api) {
    api.db().exec("CREATE TABLE IF NOT EXISTS plans (user TEXT PRIMARY KEY, card_id INTEGER, setting_value REAL, "
                  "before_value REAL, start_time TEXT, end_time TEXT)");
    api.db().exec("CREATE TABLE IF NOT EXISTS profile_weights (id INTEGER PRIMARY KEY, user TEXT, weight REAL)");
}

double number(const phone::Json& params, const char* key) {
    auto it = params.find(key);
    if (it == params.end()) return 0;
    if (it->is_number()) return it->get<double>();
    if (it->is_string()) return std::atof(it->get<std::string>().c_str());
    return 0;
}

std::string bodyParam(const phone::Json& params, const char* key) {
    auto it = params.find(key);
    if (it == params.end() || it->is_null()) return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}
}  // namespace

void seedWeightPlan(ApiDouble& api, const std::string& userId, double settingValue, double beforeValue,
                    const std::string& startDay, const std::string& endDay) {
    createTables(api);
    api.db().exec("INSERT OR REPLACE INTO plans VALUES (?, 50, ?, ?, ?, ?)",
                  {userId, settingValue, beforeValue, startDay, endDay});
}

void installBodyPaths(ApiDouble& api) {
    createTables(api);
    api.on(ApiDouble::api("card/getplan"), [&api](const ApiRequest& req) {
        phone::Json settings = phone::Json::array();
        for (const auto& row : api.db().query("SELECT * FROM plans WHERE user = ?", {req.userId})) {
            settings.push_back({{"card_id", row["card_id"]},
                                {"setting_value", row["setting_value"]},
                                {"before_value", row["before_value"]},
                                {"start_time", row["start_time"]},
                                {"end_time", row["end_time"]}});
        }
        return ApiReply::ok({{"settings", settings}});
    });
    api.on(ApiDouble::api("card/updateplan"), [&api](const ApiRequest& req) {
        if (bodyParam(req.params, "card_id") != "50") return ApiReply::status(0, "card_id 错误");
        double plan = number(req.params, "plan_result");
        if (plan == 0) {
            api.db().exec("UPDATE plans SET setting_value = 0 WHERE user = ?", {req.userId});
            return ApiReply::ok();
        }
        api.db().exec("INSERT OR REPLACE INTO plans VALUES (?, 50, ?, ?, ?, ?)",
                      {req.userId, plan, number(req.params, "before_result"), bodyParam(req.params, "start_date"),
                       bodyParam(req.params, "end_date")});
        return ApiReply::ok();
    });
    api.on(ApiDouble::userAPI("updateWeight.shtml"), [&api](const ApiRequest& req) {
        if (req.params.find("weight") == req.params.end()) return ApiReply::status(0, "缺少 weight");
        api.db().exec("INSERT INTO profile_weights (user, weight) VALUES (?, ?)",
                      {req.userId, number(req.params, "weight")});
        return ApiReply::ok();
    });
}

std::vector<double> profileWeights(ApiDouble& api, const std::string& userId) {
    std::vector<double> out;
    for (const auto& row : api.db().query("SELECT weight FROM profile_weights WHERE user = ? ORDER BY id", {userId}))
        out.push_back(row["weight"].get<double>());
    return out;
}

}  // namespace zestrel::testing
