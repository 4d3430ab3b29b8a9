#include "tests/support/WalkPaths.h"

#include <cstdlib>

namespace zestrel::testing {

namespace {

std::string walkParam(const phone::Json& params, const char* key) {
    auto it = params.find(key);
    if (it == params.end() || it->is_null()) return "";
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

void createTable(ApiDouble& api) {
    api.db().exec("CREATE TABLE IF NOT EXISTS walk_plans (user TEXT, card_id TEXT, value TEXT, as_text INTEGER, "
                  "PRIMARY KEY (user, card_id))");
}

}  // namespace

void seedWalkPlan(ApiDouble& api, const std::string& userId, const std::string& cardId, int64_t value, bool asText) {
    createTable(api);
    api.db().exec("INSERT OR REPLACE INTO walk_plans(user, card_id, value, as_text) VALUES (?, ?, ?, ?)",
                  {userId, cardId, std::to_string(value), asText ? 1 : 0});
}

std::optional<int64_t> storedWalkPlan(ApiDouble& api, const std::string& userId) {
    createTable(api);
    auto row = api.db().queryOne("SELECT value FROM walk_plans WHERE user = ? AND card_id = '1'", {userId});
    if (!row) return std::nullopt;
    return std::strtoll((*row)["value"].get<std::string>().c_str(), nullptr, 10);
}

void installWalkPaths(ApiDouble& api) {
    createTable(api);
    api.on(ApiDouble::api("card/getplan"), [&api](const ApiRequest& req) {
        phone::Json settings = phone::Json::array();
        for (const auto& row : api.db().query("SELECT card_id, value, as_text FROM walk_plans WHERE user = ? "
                                              "ORDER BY card_id",
                                              {req.userId})) {
            std::string value = row["value"].get<std::string>();
            phone::Json entry = {{"card_id", std::strtoll(row["card_id"].get<std::string>().c_str(), nullptr, 10)}};
            if (row["as_text"].get<int64_t>() != 0) entry["setting_value"] = value;
            else entry["setting_value"] = std::strtoll(value.c_str(), nullptr, 10);
            settings.push_back(entry);
        }
        return ApiReply::ok({{"settings", settings}});
    });
    api.on(ApiDouble::api("card/updateplan"), [&api](const ApiRequest& req) {
        std::string cardId = walkParam(req.params, "card_id");
        auto plan = req.params.find("plan_result");
        if (cardId.empty() || plan == req.params.end() || !plan->is_number_integer())
            return ApiReply::status(0, "缺少 plan_result");
        seedWalkPlan(api, req.userId, cardId, plan->get<int64_t>());
        return ApiReply::ok();
    });
}

}  // namespace zestrel::testing
