/*
 * Keeps card settings in the double's own database, so what "card/updateplan" stores is what a
 * later "card/getplan" lists. An update reads its parameters through two lenient helpers, then
 * goes by card_id to the weight row or the step row, which live in tables of different shape.
 * Listing joins both tables into one array, step settings first.
 */
#include "tests/support/CardSettingPaths.h"

#include <cstdlib>
#include <string>

namespace zestrel::testing {

namespace {

constexpr const char* kCardSettingWeightCardId = "50";

// A number comes back as its JSON text, so card_id 50 and "50" both give "50" and compare alike.
// Missing and null both give "".
std::string cardSettingParam(const phone::Json& params, const char* key) {
    auto it = params.find(key);
    if (it == params.end() || it->is_null()) return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// Text goes through atof: "62.5" gives 62.5, and text with no leading number gives 0. A caller
// cannot tell a missing value from a real 0.
double cardSettingNumber(const phone::Json& params, const char* key) {
    auto it = params.find(key);
    if (it == params.end()) return 0;
    if (it->is_number()) return it->get<double>();
    if (it->is_string()) return std::atof(it->get<std::string>().c_str());
    return 0;
}

ApiReply updateWeightPlan(ApiDouble& api, const ApiRequest& req) {
    double plan = cardSettingNumber(req.params, "plan_result");
    // Clearing zeroes the target alone: the before value and dates stay, and a user without a row
    // gets none.
    if (plan == 0) {
        api.db().exec("UPDATE plans SET setting_value = 0 WHERE user = ?", {req.userId});
        return ApiReply::ok();
    }
    // The values follow the column order of plans, so a change to that table must be matched here.
    // REPLACE rewrites the whole row: a missing before_result becomes 0, a missing date "".
    api.db().exec("INSERT OR REPLACE INTO plans VALUES (?, 50, ?, ?, ?, ?)",
                  {req.userId, plan, cardSettingNumber(req.params, "before_result"), cardSettingParam(req.params, "start_date"),
                   cardSettingParam(req.params, "end_date")});
    return ApiReply::ok();
}

ApiReply updateStepPlan(ApiDouble& api, const ApiRequest& req, const std::string& cardId) {
    auto plan = req.params.find("plan_result");
    // Only a JSON integer passes: 8000 is stored, while "8000" or 8000.5 is refused before
    // anything is written.
    if (plan == req.params.end() || !plan->is_number_integer()) return ApiReply::status(0, "缺少 plan_result");
    api.db().exec("INSERT OR REPLACE INTO walk_plans(user, card_id, value, as_text) VALUES (?, ?, ?, 0)",
                  {req.userId, cardId, std::to_string(plan->get<int64_t>())});
    return ApiReply::ok();
}

}  // namespace

void createCardSettingTables(ApiDouble& api) {
    api.db().exec("CREATE TABLE IF NOT EXISTS walk_plans (user TEXT, card_id TEXT, value TEXT, as_text INTEGER, "
                  "PRIMARY KEY (user, card_id))");
    api.db().exec("CREATE TABLE IF NOT EXISTS plans (user TEXT PRIMARY KEY, card_id INTEGER, setting_value REAL, "
                  "before_value REAL, start_time TEXT, end_time TEXT)");
}

void installCardSettingPaths(ApiDouble& api) {
    createCardSettingTables(api);
    api.on(ApiDouble::api("card/getplan"), [&api](const ApiRequest& req) {
        phone::Json settings = phone::Json::array();
        // card_id is a text column here, so "10" sorts before "2".
        for (const auto& row : api.db().query("SELECT card_id, value, as_text FROM walk_plans WHERE user = ? "
                                              "ORDER BY card_id",
                                              {req.userId})) {
            std::string value = row["value"].get<std::string>();
            phone::Json entry = {{"card_id", std::strtoll(row["card_id"].get<std::string>().c_str(), nullptr, 10)}};
            // as_text picks the JSON type of the answer: value "8000" is sent as a string when it
            // is set, else as the number 8000. updateStepPlan writes 0, which brings a text row
            // back to numbers.
            if (row["as_text"].get<int64_t>() != 0) entry["setting_value"] = value;
            else entry["setting_value"] = std::strtoll(value.c_str(), nullptr, 10);
            settings.push_back(entry);
        }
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
        std::string cardId = cardSettingParam(req.params, "card_id");
        if (cardId.empty()) return ApiReply::status(0, "card_id 错误");
        // Every other id goes to walk_plans under its own card_id, not just the walking card's.
        if (cardId == kCardSettingWeightCardId) return updateWeightPlan(api, req);
        return updateStepPlan(api, req, cardId);
    });
}

}  // namespace zestrel::testing
