#include "tests/support/CardPaths.h"


#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>

namespace zestrel::testing {

namespace {

std::string dayOffset(const std::string& day, int delta) {
    std::tm tm{};
    std::sscanf(day.c_str(), "%d-%d-%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday);
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_hour = 12;
    std::time_t t = timegm(&tm) + static_cast<std::time_t>(delta) * 86400;
    std::tm out{};
    gmtime_r(&t, &out);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", out.tm_year + 1900, out.tm_mon + 1, out.tm_mday);
    return buf;
}


std::string text(const phone::Json& params, const char* key) {
    auto it = params.find(key);
    if (it == params.end() || it->is_null()) return "";
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

}  // namespace

void installCardPaths(ApiDouble& api) {
    api.db().exec(
        "CREATE TABLE IF NOT EXISTS card_results (id INTEGER PRIMARY KEY AUTOINCREMENT, user TEXT, path TEXT, "
        "card_id TEXT, result TEXT, start_date TEXT, deleted INTEGER DEFAULT 0)");
    api.db().exec("CREATE TABLE IF NOT EXISTS user_weight (user TEXT PRIMARY KEY, weight REAL)");
    auto energy = [](int64_t total) {
        return phone::Json{{"energy", 10}, {"accountRoute", {{"energyValue", total}}}, {"cardLimit", 0}, {"isCheat", false}};
    };
    auto addResult = [&api, energy](const std::string& path) {
        return [&api, energy, path](const ApiRequest& req) {
            const auto& p = req.params;
            api.db().exec("INSERT INTO card_results(user, path, card_id, result, start_date) VALUES (?, ?, ?, ?, ?)",
                          {req.userId, path, text(p, "card_id"), text(p, "result"), text(p, "start_date")});
            int64_t id = api.db().lastInsertId();
            auto count = api.db().queryOne("SELECT COUNT(*) AS n FROM card_results WHERE user = ?", {req.userId});
            int64_t n = count ? (*count)["n"].get<int64_t>() : 0;
            return ApiReply::ok({{"card_result_id", std::to_string(id)}, {"game_result", energy(10 * n)}});
        };
    };
    api.on(ApiDouble::api("card/add"), addResult("card/add"));
    api.on(ApiDouble::api("card/result/common"), addResult("card/result/common"));
    api.on(ApiDouble::api("defiontioncard/result"), addResult("defiontioncard/result"));
    auto deleteResult = [&api](const ApiRequest& req) {
        auto id = text(req.params, "card_result_id");
        if (id.empty()) return ApiReply::status(0, "缺少 card_result_id");
        api.db().exec("UPDATE card_results SET deleted = 1 WHERE user = ? AND id = ?", {req.userId, id});
        return ApiReply::ok();
    };
    api.on(ApiDouble::api("card/result/delete"), deleteResult);
    api.on(ApiDouble::api("defiontioncard/result/delete"), deleteResult);
    api.db().exec("CREATE TABLE IF NOT EXISTS card_plans (id TEXT, user TEXT, card_id TEXT, plan_value INTEGER, "
                  "weeks TEXT, done_days TEXT)");
    api.on(ApiDouble::api("card"), [&api](const ApiRequest& req) {
        std::string start = text(req.params, "start_date"), end = text(req.params, "end_date");
        if (start.empty() || end.empty()) return ApiReply::status(0, "缺少日期");
        auto rows = api.db().query(
            "SELECT id, card_id, result, substr(start_date, 1, 10) AS day FROM card_results WHERE user = ? AND "
            "deleted = 0 AND path != 'card/add' AND substr(start_date, 1, 10) BETWEEN ? AND ? ORDER BY id",
            {req.userId, start, end});
        std::map<std::string, phone::Json> byCard;
        for (const auto& r : rows) {
            std::string cardId = r["card_id"].get<std::string>();
            auto& card = byCard[cardId];
            if (card.is_null()) {
                card = {{"card_id", cardId}, {"result", phone::Json::array()}};
                if (cardId == "1") card["is_day_card"] = 1;
                if (cardId == "10001") {
                    card["card_name"] = "读书";
                    card["card_unit"] = "页";
                    card["card_icon"] = "custom_card_01";
                }
            }
            double value = std::strtod(r["result"].get<std::string>().c_str(), nullptr);
            phone::Json check = {{"card_result_id", std::to_string(r["id"].get<int64_t>())},
                                 {"punch_date", r["day"]},
                                 {"card_result", value}};
            if (cardId == "1") check["card_plan_result"] = 5000;
            if (cardId == "50") {
                check["card_plan_result"] = 65.0;
                check["plan_before_result"] = 72.0;
                check["plan_start_time"] = r["day"];
            }
            card["result"].push_back(check);
        }
        phone::Json cards = phone::Json::array();
        for (auto& [id, c] : byCard) cards.push_back(c);
        phone::Json plans = phone::Json::array();
        for (const auto& p : api.db().query("SELECT * FROM card_plans WHERE user = ?", {req.userId})) {
            // Only the done days of this window.
            std::string done, all = p["done_days"].get<std::string>();
            for (size_t pos = 0; pos < all.size();) {
                size_t comma = all.find(',', pos);
                std::string d = all.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
                if (d >= start && d <= end) done += d + ",";
                if (comma == std::string::npos) break;
                pos = comma + 1;
            }
            plans.push_back({{"id", p["id"]}, {"card_id", p["card_id"]}, {"plan_value", p["plan_value"]},
                             {"is_clock", 0}, {"clock_time", "08:00"}, {"weeks", p["weeks"]}, {"doneDays", done}});
        }
        return ApiReply::ok({{"cards", cards}, {"plans", plans}, {"upcomings", phone::Json::array()}});
    });
    api.on(ApiDouble::api("card/delete"), [](const ApiRequest&) { return ApiReply::ok(); });
    api.on(ApiDouble::userAPI("updateWeight.shtml"), [&api](const ApiRequest& req) {
        auto it = req.params.find("weight");
        double w = it != req.params.end() && it->is_number() ? it->get<double>() : 0;
        api.db().exec("INSERT OR REPLACE INTO user_weight(user, weight) VALUES (?, ?)", {req.userId, w});
        return ApiReply::ok();
    });
}

void seedCardHistory(ApiDouble& api, const std::string& userId, const std::string& lastDay, int days) {
    api.db().exec("BEGIN");
    std::string done;
    for (int i = days - 1; i >= 0; --i) {
        std::string day = dayOffset(lastDay, -i);
        auto add = [&](const char* cardId, const std::string& value) {
            api.db().exec("INSERT INTO card_results(user, path, card_id, result, start_date) VALUES (?, 'seed', ?, ?, ?)",
                          {userId, cardId, value, day});
        };
        add("1", std::to_string(3000 + (i * 37) % 7000));
        if (i % 2 == 0) add("50", std::to_string(70.0 - (i % 30) * 0.1));
        if (i % 2 == 1) add("100", "30");
        if (i % 3 == 0) add("10001", "12");
        add("101", "20");
        if (i % 2 == 0) add("102", "15");
        if (i % 3 == 1) add("103", "45");
        if (i % 7 == 0) done += day + ",";
    }
    api.db().exec("INSERT INTO card_plans VALUES ('plan-1', ?, '100', 3, '1,3,5', ?)", {userId, done});
    api.db().exec("COMMIT");
}

int64_t liveCardResultCount(ApiDouble& api, const std::string& userId) {
    auto row = api.db().queryOne("SELECT COUNT(*) AS n FROM card_results WHERE user = ? AND deleted = 0", {userId});
    return row ? (*row)["n"].get<int64_t>() : 0;
}

}  // namespace zestrel::testing
