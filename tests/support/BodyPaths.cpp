/*
 * Answers weight uploads by appending them to profile_weights, and lets a test plant a weight plan
 * and read the uploads back. The tables are made before the handlers are registered, and seeding
 * makes them itself, so a plan can be stored before or after installing. The card setting paths
 * are installed along with these.
 */
#include "tests/support/BodyPaths.h"

#include "tests/support/CardSettingPaths.h"

#include <cstdlib>

namespace zestrel::testing {

namespace {
void createTables(ApiDouble& api) {
    createCardSettingTables(api);
    api.db().exec("CREATE TABLE IF NOT EXISTS profile_weights (id INTEGER PRIMARY KEY, user TEXT, weight REAL)");
}

// Takes a JSON number or a number sent as text: 62.5 and "62.5" both give 62.5. A missing key,
// another type or text that is no number gives 0.
double number(const phone::Json& params, const char* key) {
    auto it = params.find(key);
    if (it == params.end()) return 0;
    if (it->is_number()) return it->get<double>();
    if (it->is_string()) return std::atof(it->get<std::string>().c_str());
    return 0;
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
    installCardSettingPaths(api);
    api.on(ApiDouble::userAPI("updateWeight.shtml"), [&api](const ApiRequest& req) {
        // An absent weight is refused and stores no row; one that is present but unreadable is
        // stored as 0.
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
