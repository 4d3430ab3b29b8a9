/*
 * Plays the server for check-ins, custom cards, the common list, targets and to-dos. Installing
 * creates the tables and then registers handlers that read and write them through the double's
 * database, with rows kept apart by the request's user id. What one path stores another gives
 * back: check-ins, targets, to-dos and custom card names all meet again in the "card" history.
 * Custom cards, check-ins, targets and to-dos are deleted by setting a flag, so their rows and ids
 * stay taken, while the common list is rewritten as a whole. Seeding writes to the same tables, so
 * it needs the paths installed first.
 */
#include "tests/support/CardPaths.h"


#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>

#include "tests/support/GamePaths.h"

namespace zestrel::testing {

namespace {

// Moves a "yyyy-MM-dd" day by `delta` days through UTC seconds, so months, leap years and year
// ends work out by themselves: "2016-03-01" with -1 gives "2016-02-29". UTC has no clock changes,
// so a day is 86400 seconds whatever the machine's time zone.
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


// Reads a parameter as text whatever its JSON type, so a card_id sent as 1 or as "1" compares the
// same, and true becomes "true". A missing key and a null both give "", which the handlers treat
// as not sent.
std::string text(const phone::Json& params, const char* key) {
    auto it = params.find(key);
    if (it == params.end() || it->is_null()) return "";
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

// The statement must name its count "n", as the result is read by that name.
int64_t count(ApiDouble& api, const std::string& sql, const std::vector<phone::Json>& args) {
    auto row = api.db().queryOne(sql, args);
    return row ? (*row)["n"].get<int64_t>() : 0;
}

void createCustomCardTables(ApiDouble& api) {
    // Custom card ids start above the catalogue's, at 10001.
    api.db().exec("CREATE TABLE IF NOT EXISTS custom_cards (id INTEGER PRIMARY KEY, user TEXT, card_name TEXT, "
                  "unit TEXT, icon TEXT, is_common INTEGER DEFAULT 0, deleted INTEGER DEFAULT 0)");
    // SQLite gives a new row of an INTEGER PRIMARY KEY table the highest id plus one, so this row
    // at 10000 makes the first custom card 10001. It belongs to the user '' and is marked deleted.
    // OR IGNORE lets the tables be set up again without a clash on the id.
    api.db().exec("INSERT OR IGNORE INTO custom_cards(id, user, card_name, deleted) VALUES (10000, '', '', 1)");
    api.db().exec("CREATE TABLE IF NOT EXISTS common_cards (user TEXT, card_id TEXT, card_name TEXT, card_unit TEXT, "
                  "card_icon TEXT, card_desc TEXT, card_style INTEGER, sort INTEGER)");
    api.db().exec("CREATE TABLE IF NOT EXISTS upcomings (id INTEGER PRIMARY KEY AUTOINCREMENT, user TEXT, card_id TEXT, "
                  "info TEXT, u_time TEXT, deleted INTEGER DEFAULT 0)");
}

void installCustomCardPaths(ApiDouble& api) {
    api.on(ApiDouble::api("defiontioncard/add"), [&api](const ApiRequest& req) {
        const auto& p = req.params;
        std::string name = text(p, "card_name");
        if (name.empty()) return ApiReply::status(0, "缺少 card_name");
        std::string flag = text(p, "is_common");
        bool common = flag == "1" || flag == "true";
        int64_t id = api.db().insert("INSERT INTO custom_cards(user, card_name, unit, icon, is_common) VALUES (?, ?, ?, ?, ?)",
                                     {req.userId, name, text(p, "unit"), text(p, "icon"), common ? 1 : 0});
        // A common card goes to the front of the list: the user's other cards move down one place,
        // then this one takes sort 0. With sorts 0 and 1 in the table, they become 1 and 2 first.
        // common_cards keeps the id as text, hence to_string.
        if (common) {
            api.db().exec("UPDATE common_cards SET sort = sort + 1 WHERE user = ?", {req.userId});
            api.db().exec("INSERT INTO common_cards VALUES (?, ?, ?, ?, ?, '', 3, 0)",
                          {req.userId, std::to_string(id), name, text(p, "unit"), text(p, "icon")});
        }
        // The id comes as a number, as the server sends it.
        return ApiReply::ok({{"card_id", id}});
    });
    // A card of another user, an unknown id and a card already deleted all answer the same
    // failure. Past check-ins on the card stay, and the history marks them with "is_del".
    api.on(ApiDouble::api("defiontioncard/delete"), [&api](const ApiRequest& req) {
        std::string id = text(req.params, "card_id");
        if (count(api, "SELECT COUNT(*) AS n FROM custom_cards WHERE user = ? AND CAST(id AS TEXT) = ? AND deleted = 0",
                  {req.userId, id}) == 0)
            return ApiReply::status(0, "卡片不存在");
        api.db().exec("UPDATE custom_cards SET deleted = 1 WHERE user = ? AND CAST(id AS TEXT) = ?", {req.userId, id});
        return ApiReply::ok();
    });
}

void installCommonCardPaths(ApiDouble& api) {
    api.on(ApiDouble::api("systemCommon"), [&api](const ApiRequest& req) {
        phone::Json cards = phone::Json::array();
        for (const auto& r : api.db().query("SELECT * FROM common_cards WHERE user = ? ORDER BY sort", {req.userId}))
            cards.push_back({{"card_id", r["card_id"]},     {"card_name", r["card_name"]}, {"card_unit", r["card_unit"]},
                             {"card_icon", r["card_icon"]}, {"card_desc", r["card_desc"]}, {"card_style", r["card_style"]},
                             {"sort", r["sort"]}});
        return ApiReply::ok({{"cards", cards}});
    });
    // Replaces the user's whole common list with add_cards, in the order sent. cancel_cards must
    // be present and hold integers, but the new list follows from add_cards alone: what is not
    // named there is gone.
    api.on(ApiDouble::api("setCommon"), [&api](const ApiRequest& req) {
        auto add = req.params.find("add_cards");
        auto cancel = req.params.find("cancel_cards");
        // An empty array passes, so two empty arrays clear the list. One element that is no
        // integer, such as "5" sent as text, refuses the request before anything is changed.
        auto integers = [](const phone::Json& list) {
            if (!list.is_array()) return false;
            for (const auto& e : list)
                if (!e.is_number_integer()) return false;
            return true;
        };
        if (add == req.params.end() || cancel == req.params.end() || !integers(*add) || !integers(*cancel))
            return ApiReply::status(0, "参数错误");
        // What the server knows of each card survives the new order.
        std::map<std::string, phone::Json> known;
        // Must be read before the DELETE below, which removes the names, units and icons being
        // carried over.
        for (const auto& r : api.db().query("SELECT * FROM common_cards WHERE user = ?", {req.userId}))
            known[r["card_id"].get<std::string>()] = r;
        // emplace keeps an entry that is already there, so the details from the common list win
        // over those from custom_cards. Custom cards that were not in the list get style 3 and an
        // empty description.
        for (const auto& r : api.db().query("SELECT * FROM custom_cards WHERE user = ?", {req.userId}))
            known.emplace(std::to_string(r["id"].get<int64_t>()),
                          phone::Json{{"card_name", r["card_name"]}, {"card_unit", r["unit"]}, {"card_icon", r["icon"]},
                                      {"card_desc", ""}, {"card_style", 3}});
        api.db().exec("DELETE FROM common_cards WHERE user = ?", {req.userId});
        int64_t sort = 0;
        for (const auto& id : *add) {
            std::string cardId = std::to_string(id.get<int64_t>());
            // An id found in neither table is still listed, with empty texts and style 3 from the
            // defaults below. The empty object is needed because value() throws on a null.
            phone::Json k = known.count(cardId) ? known[cardId] : phone::Json::object();
            api.db().exec("INSERT INTO common_cards VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                          {req.userId, cardId, k.value("card_name", phone::Json("")), k.value("card_unit", phone::Json("")),
                           k.value("card_icon", phone::Json("")), k.value("card_desc", phone::Json("")),
                           k.value("card_style", phone::Json(3)), sort++});
        }
        return ApiReply::ok();
    });
}

void installPlanPaths(ApiDouble& api) {
    api.on(ApiDouble::api("setPlanCard"), [&api](const ApiRequest& req) {
        const auto& p = req.params;
        // The contains() check has to come first: `p` is const, and reading a missing key of a
        // const JSON object with [] is undefined.
        if (text(p, "card_id").empty() || !p.contains("weekCardNum")) return ApiReply::status(0, "缺少目标");
        // Numbered in the statement that adds it: two targets set at once get two ids.
        int64_t row = api.db().insert(
            "INSERT INTO card_plans(id, user, card_id, plan_value, is_clock, clock_time, weeks) "
            "SELECT 'plan-' || (100 + COUNT(*)), ?, ?, ?, ?, ?, ? FROM card_plans",
            {req.userId, text(p, "card_id"), p["weekCardNum"], p.value("isClock", phone::Json(0)), text(p, "clockTime"),
             text(p, "weekes")});
        // The id was made inside SQL, so it is read back through the row number the insert
        // returned. The count takes in deleted targets and those of all users, and rows stay in
        // the table, so numbers are not given twice: an empty table gives "plan-100", and one
        // holding a seeded "plan-1" gives "plan-101" next.
        auto added = api.db().queryOne("SELECT id FROM card_plans WHERE rowid = ?", {row});
        return ApiReply::ok({{"plan_id", added ? (*added)["id"] : phone::Json("")}});
    });
    // True for a target of this user that is not deleted. The update and delete handlers copy this
    // check and run it first, which is why their own statements can go by plan id alone.
    auto knownPlan = [&api](const ApiRequest& req) {
        return count(api, "SELECT COUNT(*) AS n FROM card_plans WHERE user = ? AND id = ? AND deleted = 0",
                     {req.userId, text(req.params, "plan_id")}) > 0;
    };
    api.on(ApiDouble::api("updPlanCard"), [&api, knownPlan](const ApiRequest& req) {
        if (!knownPlan(req)) return ApiReply::status(0, "目标不存在");
        const auto& p = req.params;
        // All four values are written each time: a field left out of the request is reset to 0 or
        // empty text, not kept.
        api.db().exec("UPDATE card_plans SET plan_value = ?, is_clock = ?, clock_time = ?, weeks = ? WHERE id = ?",
                      {p.value("weekCardNum", phone::Json(0)), p.value("isClock", phone::Json(0)), text(p, "clockTime"),
                       text(p, "weekes"), text(p, "plan_id")});
        return ApiReply::ok();
    });
    api.on(ApiDouble::api("delPlanCard"), [&api, knownPlan](const ApiRequest& req) {
        if (!knownPlan(req)) return ApiReply::status(0, "目标不存在");
        api.db().exec("UPDATE card_plans SET deleted = 1 WHERE id = ?", {text(req.params, "plan_id")});
        return ApiReply::ok();
    });
    api.on(ApiDouble::api("setUpcomingCard"), [&api](const ApiRequest& req) {
        const auto& p = req.params;
        if (text(p, "card_id").empty() || text(p, "u_time").empty()) return ApiReply::status(0, "缺少待办");
        int64_t id = api.db().insert("INSERT INTO upcomings(user, card_id, info, u_time) VALUES (?, ?, ?, ?)",
                                     {req.userId, text(p, "card_id"), text(p, "info"), text(p, "u_time")});
        return ApiReply::ok({{"upcoming_id", std::to_string(id)}});
    });
    // The id arrives as text while the column is an integer, so the column is cast: text that is
    // no id simply matches nothing.
    auto knownUpcoming = [&api](const ApiRequest& req) {
        return count(api, "SELECT COUNT(*) AS n FROM upcomings WHERE user = ? AND CAST(id AS TEXT) = ? AND deleted = 0",
                     {req.userId, text(req.params, "upcoming_id")}) > 0;
    };
    api.on(ApiDouble::api("updUpcomingCard"), [&api, knownUpcoming](const ApiRequest& req) {
        if (!knownUpcoming(req)) return ApiReply::status(0, "待办不存在");
        const auto& p = req.params;
        // Both texts are replaced, so a request without "info" empties it.
        api.db().exec("UPDATE upcomings SET info = ?, u_time = ? WHERE CAST(id AS TEXT) = ?",
                      {text(p, "info"), text(p, "u_time"), text(p, "upcoming_id")});
        return ApiReply::ok();
    });
    api.on(ApiDouble::api("delUpcomingCard"), [&api, knownUpcoming](const ApiRequest& req) {
        if (!knownUpcoming(req)) return ApiReply::status(0, "待办不存在");
        api.db().exec("UPDATE upcomings SET deleted = 1 WHERE CAST(id AS TEXT) = ?", {text(req.params, "upcoming_id")});
        return ApiReply::ok();
    });
}

}  // namespace

void installCardPaths(ApiDouble& api) {
    api.db().exec(
        "CREATE TABLE IF NOT EXISTS card_results (id INTEGER PRIMARY KEY AUTOINCREMENT, user TEXT, path TEXT, "
        "card_id TEXT, result TEXT, start_date TEXT, deleted INTEGER DEFAULT 0, run TEXT)");
    // The history is asked for by day: years of it stay quick to serve.
    api.db().exec("CREATE INDEX IF NOT EXISTS card_results_day ON card_results(user, substr(start_date, 1, 10))");
    // Holds one row a user, the latest weight, unlike card_results, which keeps a row for each
    // weighing.
    api.db().exec("CREATE TABLE IF NOT EXISTS user_weight (user TEXT PRIMARY KEY, weight REAL)");
    // What a check-in or a run earned goes into the user's one energy account, the game map's
    // (tests/support/GamePaths.h); the reply gives the account's new total.
    auto energy = [&api](const std::string& userId, int earned) {
        const int total = addGameEnergy(api, userId, earned);
        return phone::Json{{"energy", earned}, {"accountRoute", {{"energyValue", total}}}, {"cardLimit", 0}, {"isCheat", false}};
    };
    // Makes the handler for one path. `path` and `energy` are captured by value because the
    // handler runs long after this call has returned; the path ends up in the row as a record of
    // where the check-in came from.
    auto addResult = [&api, energy](const std::string& path) {
        return [&api, energy, path](const ApiRequest& req) {
            const auto& p = req.params;
            int64_t id = 0;
            // Looking for the day's walk and adding it must be one step, or two uploads arriving
            // together could both find none and add two rows. `id` is set by reference and used
            // after the block for the reply.
            api.db().atomically([&] {
                // One walking check-in a user and day: "card/add" and every upload of the day's
                // steps (sent again each half hour) land on it and are answered with its id, a
                // request replayed after a lost reply too. A request without steps keeps them.
                if (text(p, "card_id") == "1") {
                    // start_date may carry a time, so the first ten characters are compared:
                    // "2016-05-13 08:00" and "2016-05-13 20:30" fall on the same check-in. Deleted
                    // walks do not count, so a walk sent after a deletion gets a new row.
                    auto day = api.db().queryOne(
                        "SELECT id FROM card_results WHERE user = ? AND card_id = '1' AND deleted = 0 AND "
                        "substr(start_date, 1, 10) = ? ORDER BY id LIMIT 1",
                        {req.userId, text(p, "start_date").substr(0, 10)});
                    if (day) {
                        id = (*day)["id"].get<int64_t>();
                        // The latest upload wins, even with fewer steps than before. The row's
                        // path and start_date stay those of the first request.
                        if (p.contains("result"))
                            api.db().exec("UPDATE card_results SET result = ? WHERE id = ?", {text(p, "result"), id});
                        // Leaves the atomic block, not the handler: the reply is still built below
                        // with the id found.
                        return;
                    }
                }
                id = api.db().insert("INSERT INTO card_results(user, path, card_id, result, start_date) VALUES (?, ?, ?, ?, ?)",
                                     {req.userId, path, text(p, "card_id"), text(p, "result"), text(p, "start_date")});
            });
            // A walk earns its energy once its steps reach the day's target it came with, as the
            // server judges it from what it was sent; short of it, none.
            int earned = 10;
            if (text(p, "card_id") == "1") {
                const double steps = std::strtod(text(p, "result").c_str(), nullptr);
                const double target = std::strtod(text(p, "plan_result").c_str(), nullptr);
                // With 6000 steps and a target of 5000 the walk earns 10; with 4999 steps it earns
                // 0. A missing or unreadable target parses as 0 and earns nothing, which the test
                // for target > 0 ensures, since any step count would reach 0.
                if (!(target > 0 && steps >= target)) earned = 0;
            }
            return ApiReply::ok({{"card_result_id", std::to_string(id)}, {"game_result", energy(req.userId, earned)}});
        };
    };
    api.on(ApiDouble::api("card/add"), addResult("card/add"));
    api.on(ApiDouble::api("card/result/common"), addResult("card/result/common"));
    api.on(ApiDouble::api("defiontioncard/result"), addResult("defiontioncard/result"));
    // A run keeps its whole upload, which the history gives back. Its energy comes with the
    // server's lines on it ("messages"), judged from what it was sent: the distance run, and
    // whether it went past 5 km.
    api.on(ApiDouble::api("card/result/run"), [&api, energy](const ApiRequest& req) {
        const auto& p = req.params;
        if (text(p, "start_time").empty()) return ApiReply::status(0, "缺少 start_time");
        // The row is filed under card "2" whatever card_id was sent. The distance doubles as the
        // result, and the full parameters go into `run` as JSON text, which the history later
        // unpacks.
        int64_t id = api.db().insert(
            "INSERT INTO card_results(user, path, card_id, result, start_date, run) VALUES (?, ?, '2', ?, ?, ?)",
            {req.userId, "card/result/run", text(p, "total_distance"), text(p, "start_time"), p.dump()});
        const double km = std::strtod(text(p, "total_distance").c_str(), nullptr);
        char done[64];
        std::snprintf(done, sizeof done, "完成了%.2f公里", km);
        auto game = energy(req.userId, 10);
        // Two lines go with a run: the distance to two decimals, marked true, and the 5 km line,
        // whose mark is true from exactly 5.0 up, so 4.99 gives false. The outer braces stay an
        // array because their elements are objects, not key and value pairs.
        game["messages"] = {{{"mark", true}, {"message", done}}, {{"mark", km >= 5}, {"message", "跑步距离超过5公里"}}};
        return ApiReply::ok({{"card_result_id", std::to_string(id)}, {"game_result", game}});
    });
    // Serves both delete paths, since both kinds of check-in live in card_results. An id that
    // matches no row of this user changes nothing and still answers success, so a repeated delete
    // is harmless.
    auto deleteResult = [&api](const ApiRequest& req) {
        auto id = text(req.params, "card_result_id");
        if (id.empty()) return ApiReply::status(0, "缺少 card_result_id");
        api.db().exec("UPDATE card_results SET deleted = 1 WHERE user = ? AND id = ?", {req.userId, id});
        return ApiReply::ok();
    };
    api.on(ApiDouble::api("card/result/delete"), deleteResult);
    api.on(ApiDouble::api("defiontioncard/result/delete"), deleteResult);
    // The id is text chosen by the insert and not a row number, so setPlanCard finds its new row
    // through SQLite's own rowid.
    api.db().exec("CREATE TABLE IF NOT EXISTS card_plans (id TEXT, user TEXT, card_id TEXT, plan_value INTEGER, "
                  "is_clock INTEGER DEFAULT 0, clock_time TEXT DEFAULT '', weeks TEXT, done_days TEXT DEFAULT '', "
                  "deleted INTEGER DEFAULT 0)");
    createCustomCardTables(api);
    // Builds the history in three parts: check-ins grouped by card, targets with their done days,
    // and to-dos. Both dates are required and both ends are included. Days are compared as text,
    // which gives date order only while they are written "yyyy-MM-dd".
    api.on(ApiDouble::api("card"), [&api](const ApiRequest& req) {
        std::string start = text(req.params, "start_date"), end = text(req.params, "end_date");
        if (start.empty() || end.empty()) return ApiReply::status(0, "缺少日期");
        // substr(start_date, 1, 10) is spelled as in the index card_results_day; SQLite uses an
        // index on an expression only when the query has the same expression.
        auto rows = api.db().query(
            "SELECT id, card_id, result, substr(start_date, 1, 10) AS day, run FROM card_results WHERE user = ? AND "
            "deleted = 0 AND substr(start_date, 1, 10) BETWEEN ? AND ? ORDER BY id",
            {req.userId, start, end});
        // Sorted by id as text, so the cards go out as "1", "100", "10001", "2", "50" and not in
        // number order. Within a card the check-ins keep the order of their ids.
        std::map<std::string, phone::Json> byCard;
        for (const auto& r : rows) {
            std::string cardId = r["card_id"].get<std::string>();
            auto& card = byCard[cardId];
            // A card seen for the first time is a null entry just made by byCard[]; its head is
            // filled in once, and the later rows only add to "result".
            if (card.is_null()) {
                card = {{"card_id", cardId}, {"result", phone::Json::array()}};
                if (cardId == "1") card["is_day_card"] = 1;
                auto custom = api.db().queryOne(
                    "SELECT card_name, unit, icon, deleted FROM custom_cards WHERE user = ? AND CAST(id AS TEXT) = ?",
                    {req.userId, cardId});
                // The lookup takes in deleted custom cards, so their old check-ins still come with
                // a name, and "is_del" tells the app the card is gone. Cards from the catalogue
                // have no such row and go out without these keys.
                if (custom) {
                    card["card_name"] = (*custom)["card_name"];
                    card["card_unit"] = (*custom)["unit"];
                    card["card_icon"] = (*custom)["icon"];
                    card["is_del"] = (*custom)["deleted"];
                }
            }
            // Results are stored as text and sent as numbers; an empty or unreadable one becomes
            // 0.
            double value = std::strtod(r["result"].get<std::string>().c_str(), nullptr);
            phone::Json check = {{"card_result_id", std::to_string(r["id"].get<int64_t>())},
                                 {"punch_date", r["day"]},
                                 {"card_result", value}};
            // The targets on walking and weight check-ins are fixed figures, not taken from any
            // stored plan.
            if (cardId == "1") check["card_plan_result"] = 5000;
            if (cardId == "50") {
                check["card_plan_result"] = 65.0;
                check["plan_before_result"] = 72.0;
                check["plan_start_time"] = r["day"];
            }
            // Rows other than runs have NULL here. The parse is told not to throw, so text that is
            // not JSON fails is_object() and adds no keys. The upload's keys are copied last and
            // replace those of the same name set above; card_id is left out, as the card's head
            // carries it.
            if (r["run"].is_string()) {
                // The run's own keys, its samples ("track_data") among them.
                auto run = phone::Json::parse(r["run"].get<std::string>(), nullptr, false);
                if (run.is_object())
                    for (auto it = run.begin(); it != run.end(); ++it)
                        if (it.key() != "card_id") check[it.key()] = it.value();
            }
            card["result"].push_back(check);
        }
        phone::Json cards = phone::Json::array();
        for (auto& [id, c] : byCard) cards.push_back(c);
        phone::Json plans = phone::Json::array();
        for (const auto& p : api.db().query("SELECT * FROM card_plans WHERE user = ? AND deleted = 0", {req.userId})) {
            // Only the done days of this window.
            std::string done, all = p["done_days"].get<std::string>();
            // Walks the comma-separated days, with or without a comma at the end. For
            // "2016-05-01,2016-05-08," and a window from 2016-05-02 to 2016-05-31, the first is
            // skipped and "2016-05-08," is kept. After the last comma pos equals the size, which
            // ends the loop.
            for (size_t pos = 0; pos < all.size();) {
                size_t comma = all.find(',', pos);
                std::string d = all.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
                if (d >= start && d <= end) done += d + ",";
                if (comma == std::string::npos) break;
                pos = comma + 1;
            }
            plans.push_back({{"id", p["id"]}, {"card_id", p["card_id"]}, {"plan_value", p["plan_value"]},
                             {"is_clock", p["is_clock"]}, {"clock_time", p["clock_time"]}, {"weeks", p["weeks"]},
                             {"doneDays", done}});
        }
        // Every open to-do comes with every window (future ones lie in none).
        phone::Json upcomings = phone::Json::array();
        for (const auto& u : api.db().query("SELECT * FROM upcomings WHERE user = ? AND deleted = 0 ORDER BY id",
                                            {req.userId}))
            upcomings.push_back({{"id", u["id"]}, {"card_id", u["card_id"]}, {"info", u["info"]},
                                 {"upcoming_date", u["u_time"]}});
        return ApiReply::ok({{"cards", cards}, {"plans", plans}, {"upcomings", upcomings}});
    });
    installCustomCardPaths(api);
    installCommonCardPaths(api);
    installPlanPaths(api);
    // Answers success without touching any table.
    api.on(ApiDouble::api("card/delete"), [](const ApiRequest&) { return ApiReply::ok(); });
    api.on(ApiDouble::userAPI("updateWeight.shtml"), [&api](const ApiRequest& req) {
        auto it = req.params.find("weight");
        // Only a JSON number is taken; a weight that is absent or sent as text is stored as 0.
        double w = it != req.params.end() && it->is_number() ? it->get<double>() : 0;
        api.db().exec("INSERT OR REPLACE INTO user_weight(user, weight) VALUES (?, ?)", {req.userId, w});
        return ApiReply::ok();
    });
}

// The days run from the oldest (i = days - 1) to lastDay (i = 0), so row ids rise with the dates
// and the history's order by id is also by date. The patterns below count back from lastDay, so it
// gets the same check-ins however many days are asked for.
void seedCardHistory(ApiDouble& api, const std::string& userId, const std::string& lastDay, int days) {
    // One transaction for the whole seed, so that years of rows do not each wait for a commit.
    // SQLite does not nest BEGIN, so this must not be called inside another transaction.
    api.db().exec("BEGIN");
    std::string done;
    for (int i = days - 1; i >= 0; --i) {
        std::string day = dayOffset(lastDay, -i);
        auto add = [&](const char* cardId, const std::string& value) {
            api.db().exec("INSERT INTO card_results(user, path, card_id, result, start_date) VALUES (?, 'seed', ?, ?, ?)",
                          {userId, cardId, value, day});
        };
        // Steps spread over 3000 to 9999 in a fixed pattern, the same on every run: i = 0 gives
        // 3000, i = 100 gives 6700, and i = 190 wraps round to 3030.
        add("1", std::to_string(3000 + (i * 37) % 7000));
        // Weighings fall on even i, from 70.0 at i = 0 down to 67.2 at i = 28, and start again at
        // 70.0 at i = 30.
        if (i % 2 == 0) add("50", std::to_string(70.0 - (i % 30) * 0.1));
        if (i % 2 == 1) add("100", "30");
        if (i % 3 == 0) add("10001", "12");
        add("101", "20");
        if (i % 2 == 0) add("102", "15");
        if (i % 3 == 1) add("103", "45");
        // With 30 days these are i = 28, 21, 14, 7 and 0, five days with lastDay among them. The
        // list is written oldest first in the form the "card" handler splits.
        if (i % 7 == 0) done += day + ",";
    }
    api.db().exec("INSERT INTO card_plans(id, user, card_id, plan_value, clock_time, weeks, done_days) "
                  "VALUES ('plan-1', ?, '100', 3, '08:00', '1,3,5', ?)",
                  {userId, done});
    api.db().exec("INSERT OR IGNORE INTO custom_cards(id, user, card_name, unit, icon) VALUES (10001, ?, '读书', '页', "
                  "'custom_card_01')",
                  {userId});
    api.db().exec("COMMIT");
}

// A day's walk counts once however many times its steps were uploaded; runs and seeded rows count
// as well.
int64_t liveCardResultCount(ApiDouble& api, const std::string& userId) {
    auto row = api.db().queryOne("SELECT COUNT(*) AS n FROM card_results WHERE user = ? AND deleted = 0", {userId});
    return row ? (*row)["n"].get<int64_t>() : 0;
}

}  // namespace zestrel::testing
