/*
 * Plays the game server on database tables: one holds the chain of cities, one each user's city,
 * distance and energy, one the cities reached. Handlers and test helpers work alike: position()
 * reads the user's row, making it if needed, the copy is changed, and store() writes it back
 * whole. The handlers and addGameEnergy hold routeLock from the read to the end of their work, so
 * no update between them is lost. A run spends energy as distance, walks the chain and records
 * arrivals, which the route reply then lists.
 */
#include "tests/support/GamePaths.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <sstream>

#include <set>

#include "tests/support/SocialPaths.h"

namespace zestrel::testing {

namespace {
using Json = phone::Json;

// Only reported to the app in the route reply; energy added or set here is not capped by it.
constexpr int kMaxEnergy = 3500;

// The route and its writers (a game run, a check-in's energy) share one lock: a run and a fetch
// or an addition never interleave.
std::mutex& routeLock() {
    // The mutex is not recursive: code that already holds it must not call addGameEnergy, which
    // locks it again.
    static std::mutex lock;
    return lock;
}
constexpr const char* kBadTokenMessage = "登录失效请重新登录";

// When the game's city map cannot be read: the start and a few cities, distances in metres.
const std::vector<GameCity> kFallbackChain = {
    {0, "起点", 2000}, {1, "北京", 120000}, {11, "苏州", 160000}, {12, "杭州", 170000}, {13, "上海", 0},
};

// The word boundary keeps a search for "id" from matching the tail of a longer attribute name. An
// absent attribute gives "", which the callers' atoi turns into 0.
std::string xmlAttribute(const std::string& element, const char* name) {
    const std::regex re(std::string("\\b") + name + "=\"([^\"]*)\"");
    std::smatch m;
    return std::regex_search(element, m, re) ? m[1].str() : std::string();
}

// The chain of the game's own city map: its lines followed from the city no line ends at.
std::vector<GameCity> chainFromCityMap() {
    std::ifstream in(std::string(ZESTREL_SOURCE_DIR) + "/resources/GameResources/map_china.xml");
    if (!in) return kFallbackChain;
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    std::map<int, std::string> names;
    std::map<int, std::pair<int, int>> next;  // start -> (end, distance)
    std::set<int> ends;
    const std::regex element("<(city|line)\\s[^>]*>");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), element); it != std::sregex_iterator(); ++it) {
        const std::string e = it->str();
        if ((*it)[1] == "city") {
            names[std::atoi(xmlAttribute(e, "id").c_str())] = xmlAttribute(e, "name");
        } else {
            const int from = std::atoi(xmlAttribute(e, "startCityId").c_str());
            const int to = std::atoi(xmlAttribute(e, "endCityId").c_str());
            // Each city keeps one outgoing line; if the map has several from the same city, the
            // last one read wins.
            next[from] = {to, std::atoi(xmlAttribute(e, "distance").c_str())};
            ends.insert(to);
        }
    }
    int start = -1;
    for (const auto& [id, name] : names)
        if (!ends.count(id)) {
            start = id;
            break;
        }
    std::vector<GameCity> chain;
    std::set<int> seen;
    // The walk ends at a city with no outgoing line, at an id the map does not name, or at a city
    // already visited, so a circular map cannot loop forever.
    for (int id = start; id >= 0 && names.count(id) && seen.insert(id).second;) {
        auto n = next.find(id);
        chain.push_back({id, names[id], n == next.end() ? 0 : n->second.second});
        id = n == next.end() ? -1 : n->second.first;
    }
    // A single city has no segment to travel, so it counts as no chain.
    return chain.size() > 1 ? chain : kFallbackChain;
}

// Called first by whatever may touch the tables, so tests can seed before or after
// installGamePaths.
void gamePathsSchema(ApiDouble& api) {
    api.db().exec("CREATE TABLE IF NOT EXISTS game_chain(seq INTEGER PRIMARY KEY, cityId INTEGER, cityName TEXT, distance INTEGER)");
    api.db().exec("CREATE TABLE IF NOT EXISTS game_routes(accountId TEXT PRIMARY KEY, cityId INTEGER, cityName TEXT, "
                  "vDistance INTEGER DEFAULT 0, energy INTEGER DEFAULT 0)");
    api.db().exec("CREATE TABLE IF NOT EXISTS game_arrivals(accountId TEXT, cityId INTEGER, cityName TEXT, "
                  "tRanking INTEGER, exceed REAL, days INTEGER)");
    // The map is read only while the table is empty; a chain put there by setGameChain is
    // therefore kept by later calls.
    if (api.db().query("SELECT seq FROM game_chain LIMIT 1").empty()) {
        int seq = 0;
        for (const auto& c : chainFromCityMap())
            api.db().exec("INSERT INTO game_chain(seq, cityId, cityName, distance) VALUES (?, ?, ?, ?)",
                          {seq++, c.id, c.name, c.distanceToNext});
    }
}

// Gives -1 for a city outside the chain, which a test can set; callers must check before indexing.
int chainIndex(const std::vector<GameCity>& chain, int cityId) {
    for (size_t i = 0; i < chain.size(); ++i)
        if (chain[i].id == cityId) return static_cast<int>(i);
    return -1;
}

// A working copy of one game_routes row: changes count only after store(). vDistance is the
// distance covered from cityId towards the next city, not the total of the journey.
struct Position {
    int cityId = 0;
    std::string cityName;
    int vDistance = 0;
    int energy = 0;
};

// Both figures are row counts taken before this arrival is written. With two arrivals already in
// the city, the next user ranks 3; a user's first city gets days 1, the second 2, so days gives
// the order of the journey rather than elapsed time.
void recordArrival(ApiDouble& api, const std::string& userId, int cityId, const std::string& cityName) {
    auto before = api.db().queryOne("SELECT COUNT(*) AS n FROM game_arrivals WHERE cityId = ?", {cityId});
    auto mine = api.db().queryOne("SELECT COUNT(*) AS n FROM game_arrivals WHERE accountId = ?", {userId});
    const int64_t ranking = (before ? (*before)["n"].get<int64_t>() : 0) + 1;
    const int64_t days = (mine ? (*mine)["n"].get<int64_t>() : 0) + 1;
    // The table has no key of its own, so the delete is what keeps one row per user and city. It
    // comes after the counts, so on a repeat arrival the user's old row is still counted.
    api.db().exec("DELETE FROM game_arrivals WHERE accountId = ? AND cityId = ?", {userId, cityId});
    api.db().exec("INSERT INTO game_arrivals(accountId, cityId, cityName, tRanking, exceed, days) VALUES (?, ?, ?, ?, ?, ?)",
                  {userId, cityId, cityName, ranking, 0.8765, days});
}

bool hasArrived(ApiDouble& api, const std::string& userId, int cityId) {
    return !api.db().query("SELECT cityId FROM game_arrivals WHERE accountId = ? AND cityId = ?", {userId, cityId}).empty();
}

// The user's row, made at the chain's first city on first use: the start, where every journey
// begins, is no city reached (the map counts none for it, and it has no skin to unlock).
Position position(ApiDouble& api, const std::string& userId) {
    gamePathsSchema(api);
    // A lambda because the row is read twice: before the insert, and again after it.
    auto stored = [&]() -> std::optional<Position> {
        auto row = api.db().queryOne("SELECT cityId, cityName, vDistance, energy FROM game_routes WHERE accountId = ?", {userId});
        if (!row) return std::nullopt;
        return Position{(*row)["cityId"].get<int>(), (*row)["cityName"].get<std::string>(), (*row)["vDistance"].get<int>(),
                        (*row)["energy"].get<int>()};
    };
    if (auto p = stored()) return *p;
    const auto chain = gameChain(api);
    // With an empty chain the user starts at city 0 with no name.
    Position p;
    if (!chain.empty()) p = {chain[0].id, chain[0].name, 0, 0};
    // A test's own call and the server's answer to the app can both meet the user without a row:
    // the first insert wins and the other reads what it stored.
    api.db().exec("INSERT OR IGNORE INTO game_routes(accountId, cityId, cityName, vDistance, energy) VALUES (?, ?, ?, 0, 0)",
                  {userId, p.cityId, p.cityName});
    // Reads the row back instead of returning p, since the insert is ignored when another thread's
    // row was there first.
    return stored().value_or(p);
}

// Only updates: for a user without a row it changes nothing, so position() has to come first. All
// four fields are written, so p must be freshly read or it puts old energy or distance back.
void store(ApiDouble& api, const std::string& userId, const Position& p) {
    api.db().exec("UPDATE game_routes SET cityId = ?, cityName = ?, vDistance = ?, energy = ? WHERE accountId = ?",
                  {p.cityId, p.cityName, p.vDistance, p.energy, userId});
}

// In a city with a segment of 120000, a vDistance of 20000 leaves a nextDistance of 100000. At the
// last city, or in one outside the chain, the next city is 0 with an empty name and nextDistance
// is 0.
Json routeJson(ApiDouble& api, const std::string& userId, const Position& p) {
    const auto chain = gameChain(api);
    const int i = chainIndex(chain, p.cityId);
    const bool hasNext = i >= 0 && i + 1 < static_cast<int>(chain.size());
    return {{"accountId", userId},
            {"cityId", p.cityId},
            {"cityName", p.cityName},
            {"nextCityId", hasNext ? chain[i + 1].id : 0},
            {"nextCityName", hasNext ? chain[i + 1].name : std::string()},
            {"vDistance", p.vDistance},
            {"nextDistance", hasNext ? chain[i].distanceToNext - p.vDistance : 0},
            {"energyValue", p.energy}};
}

// The game API's reply shape: "result" beside the payload.
ApiReply gameReply(int status, const std::string& msg) {
    ApiReply reply;
    reply.body = {{"result", {{"status", status}, {"msg", msg}}}};
    return reply;
}

// The demo world's faces, drawn by the build from resources/avatars: friend N shows face N, the
// friends past the last face take them again from the first. Empty when the build drew none.
std::string avatarPng(int friendNumber) {
    // Loaded once, on the first call, and kept for the life of the process.
    static const std::vector<std::string> faces = [] {
        std::vector<std::string> out;
        const std::string folder = std::string(ZESTREL_BINARY_DIR) + "/resources/avatars/";
        // Stops at the first number without a file, so a gap in the numbering hides the faces
        // after it.
        for (int i = 1;; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "friend%02d.png", i);
            std::ifstream in(folder + name, std::ios::binary);
            if (!in) break;
            std::stringstream bytes;
            bytes << in.rdbuf();
            out.push_back(bytes.str());
        }
        return out;
    }();
    // friendNumber counts from 1. With five faces, friend 6 gives (6 - 1) % 5 = 0, the first face
    // again.
    return faces.empty() ? std::string() : faces[size_t(friendNumber - 1) % faces.size()];
}
}  // namespace

std::string gamePath(const std::string& name) { return "/userCenter/api/i/1.1/" + name; }
std::string gameApiBaseURL(const ApiDouble& api) { return api.baseURL() + "/userCenter/api/"; }

std::vector<GameCity> gameChain(ApiDouble& api) {
    gamePathsSchema(api);
    std::vector<GameCity> chain;
    for (const auto& r : api.db().query("SELECT cityId, cityName, distance FROM game_chain ORDER BY seq"))
        chain.push_back({r["cityId"].get<int>(), r["cityName"].get<std::string>(), r["distance"].get<int>()});
    return chain;
}

// Order is the order of the vector, stored as seq from 0. Users keep their stored city, so one
// standing in a city the new chain lacks has no next city until moved.
void setGameChain(ApiDouble& api, const std::vector<GameCity>& chain) {
    gamePathsSchema(api);
    api.db().exec("DELETE FROM game_chain");
    int seq = 0;
    for (const auto& c : chain)
        api.db().exec("INSERT INTO game_chain(seq, cityId, cityName, distance) VALUES (?, ?, ?, ?)",
                      {seq++, c.id, c.name, c.distanceToNext});
}

void setGameRouteCity(ApiDouble& api, const std::string& userId, int cityId, const std::string& cityName, int vDistance) {
    Position p = position(api, userId);
    const auto chain = gameChain(api);
    const int at = chainIndex(chain, cityId);
    p.cityId = cityId;
    p.cityName = cityName;
    p.vDistance = vDistance;
    // With a segment of 120000, -500 places the user at 119500; -200000 is held at 0. Outside the
    // chain there is no segment to measure from, so a negative distance becomes 0.
    if (vDistance < 0) p.vDistance = at >= 0 ? std::max(0, chain[at].distanceToNext + vDistance) : 0;
    store(api, userId, p);
    // A journey to a city of the chain passed every city before it, as a run records them; each
    // keeps the record it had.
    if (at < 0) {
        recordArrival(api, userId, cityId, cityName);
        return;
    }
    // Starts at 1 because index 0 is the start. Moving a new user to index 2 records city 1 and
    // then city 2, with days 1 and 2, so the order of the loop matters. The target city is
    // recorded under the name the caller gave.
    for (int i = 1; i <= at; ++i)
        if (!hasArrived(api, userId, chain[i].id))
            recordArrival(api, userId, chain[i].id, i == at ? cityName : chain[i].name);
}

void setGameEnergy(ApiDouble& api, const std::string& userId, int energy) {
    Position p = position(api, userId);
    p.energy = energy;
    store(api, userId, p);
}

// Even this read makes the user's row when there is none.
int gameEnergy(ApiDouble& api, const std::string& userId) { return position(api, userId).energy; }

// A negative amount takes energy away, but the total stops at 0: 100 and -150 give 0.
int addGameEnergy(ApiDouble& api, const std::string& userId, int earned) {
    std::lock_guard<std::mutex> hold(routeLock());
    Position p = position(api, userId);
    p.energy = std::max(0, p.energy + earned);
    store(api, userId, p);
    return p.energy;
}

void seedGameFriends(ApiDouble& api, const std::string& userId, int count, int companions, const std::string& baseURL) {
    gamePathsSchema(api);
    // Also created by installGamePaths; repeated here so that seeding works before it.
    api.db().exec("CREATE TABLE IF NOT EXISTS social_together(owner TEXT, companion TEXT)");
    const auto chain = gameChain(api);
    for (int i = 1; i <= count; ++i) {
        char id[32];
        std::snprintf(id, sizeof id, "friend%02d", i);
        // The first two stand on one spot (one marker for both).
        const int spot = i == 2 ? 1 : i;
        // Only the chain's first three cities are used, or fewer if it is shorter. Friends 1 and 2
        // stand at index 0, friend 3 at index 2, friend 4 at index 0 again.
        const GameCity city = chain.empty() ? GameCity{} : chain[(spot - 1) % std::min<size_t>(chain.size(), 3)];
        addSocialUser(api, id,
                      {{"nickName", std::string("跑友") + std::to_string(i)},
                       {"sex", i % 2 ? 1 : 2},
                       {"userFace", baseURL + "/avatars/" + id + ".png"},
                       {"cityId", city.id},
                       {"cityName", city.name},
                       {"vDistance", (spot * 97) % std::max(1, city.distanceToNext)}});
        addFollow(api, userId, id);
        const std::string avatar = std::string("/avatars/") + id + ".png";
        const std::string png = avatarPng(i);
        // The picture is captured by value, because the handler runs long after this pass of the
        // loop has ended.
        api.on(avatar, [png](const ApiRequest&) { return ApiReply::rawReply(200, "image/png", png); });
        api.allowWithoutToken(avatar);
        api.acceptWithoutEnvelope(avatar);
        // The same place as in the profile above; change both together. Friends 1 and 2 both get
        // 97 on a segment of 2000. The max keeps the modulo from dividing by zero at a last city,
        // whose distance is 0.
        Position p{city.id, city.name, (spot * 97) % std::max(1, city.distanceToNext), 0};
        // Called for its side effect: it makes the row that store() then updates.
        position(api, id);
        store(api, id, p);
        if (i <= companions) api.db().exec("INSERT INTO social_together(owner, companion) VALUES (?, ?)", {userId, id});
    }
}

// The handlers keep a reference to api, so it must outlive them.
void installGamePaths(ApiDouble& api) {
    gamePathsSchema(api);
    api.db().exec("CREATE TABLE IF NOT EXISTS social_together(owner TEXT, companion TEXT)");

    api.on(ApiDouble::userAPI("getRoute.shtml"), [&api](const ApiRequest& req) {
        std::lock_guard<std::mutex> hold(routeLock());
        const Position p = position(api, req.userId);
        // Sorting by days lists the cities in the order they were reached.
        Json arrivals = Json::array();
        for (const auto& r : api.db().query(
                 "SELECT cityId, cityName, tRanking, exceed, days FROM game_arrivals WHERE accountId = ? ORDER BY days",
                 {req.userId}))
            arrivals.push_back(r);
        Json togethers = Json::array();
        for (const auto& r : api.db().query("SELECT companion FROM social_together WHERE owner = ?", {req.userId})) {
            const std::string id = r["companion"].get<std::string>();
            // A companion without a profile, or with one that does not parse, is still listed:
            // parsing without exceptions yields a non-object, which is replaced by an empty one.
            Json user = Json::object();
            if (auto row = api.db().queryOne("SELECT profile FROM social_users WHERE accountId = ?", {id}))
                user = Json::parse((*row)["profile"].get<std::string>(), nullptr, false);
            if (!user.is_object()) user = Json::object();
            const Json route = routeJson(api, id, position(api, id));
            user["accountId"] = id;
            // The route's values overwrite the profile's copies, which are not updated when the
            // companion moves.
            for (const char* key : {"cityId", "nextCityId", "cityName", "nextCityName", "vDistance"}) user[key] = route[key];
            togethers.push_back(user);
        }
        // The fields below go straight into the body, at its top level.
        ApiReply reply = ApiReply::ok(nullptr);
        reply.body["accountRoute"] = routeJson(api, req.userId, p);
        reply.body["routeResult"] = arrivals;
        reply.body["maxEnergy"] = kMaxEnergy;
        reply.body["togethers"] = togethers;
        return reply;
    });

    for (const char* name : {"gameRun.shtml", "checkEnergy.shtml"}) {
        api.acceptWithoutEnvelope(gamePath(name));
        api.allowWithoutToken(gamePath(name));  // answered in the game API's own shape below
    }
    api.on(gamePath("gameRun.shtml"), [&api](const ApiRequest& req) {
        // These paths are let through without a token, so the handler refuses an unknown user
        // itself, before position() can make a row for an empty id.
        if (req.userId.empty()) return gameReply(-1, kBadTokenMessage);
        std::lock_guard<std::mutex> hold(routeLock());
        Position p = position(api, req.userId);
        const auto chain = gameChain(api);
        const int run = std::max(0, p.energy);
        // All the energy is spent, even at the last city, where the distance just keeps adding up.
        p.energy = 0;
        p.vDistance += run;
        // Stays null unless a city is reached; after several, it holds the record of the last one.
        Json arrived;
        // From the start (segment 2000) with 3500 energy, the user reaches the next city with 1500
        // left over, and stops there if its segment is longer. Landing exactly on the distance
        // counts as arriving. The bound on i keeps the last city's distance of 0 from being
        // treated as a segment to pass.
        for (int i = chainIndex(chain, p.cityId); i >= 0 && i + 1 < static_cast<int>(chain.size()) &&
                                                  p.vDistance >= chain[i].distanceToNext;
             ++i) {
            p.vDistance -= chain[i].distanceToNext;
            p.cityId = chain[i + 1].id;
            p.cityName = chain[i + 1].name;
            recordArrival(api, req.userId, p.cityId, p.cityName);
            arrived = api.db().queryOne("SELECT tRanking, exceed, days FROM game_arrivals WHERE accountId = ? AND cityId = ?",
                                        {req.userId, p.cityId})
                          .value_or(Json());
        }
        store(api, req.userId, p);
        Json route = routeJson(api, req.userId, p);
        // routeJson is shared with the route reply; the run's answer leaves these fields out.
        route.erase("accountId");
        route.erase("cityName");
        route.erase("nextCityName");
        route.erase("nextDistance");
        // Without an arrival the ranking and exceed are sent as 0, while days is left out
        // altogether.
        route["tRanking"] = arrived.is_object() ? arrived["tRanking"] : Json(0);
        route["exceed"] = arrived.is_object() ? arrived["exceed"] : Json(0.0);
        if (arrived.is_object()) route["days"] = arrived["days"];
        ApiReply reply = gameReply(1, "成功");
        reply.body["gameResult"] = {{"runDistance", run}, {"accountRoute", route}};
        return reply;
    });
    // Reads the route and spends nothing. A nextDistance of 118500 is told as "118.5km"; at the
    // last city the answer is "0.0km" with an empty city name.
    api.on(gamePath("checkEnergy.shtml"), [&api](const ApiRequest& req) {
        if (req.userId.empty()) return gameReply(-1, kBadTokenMessage);
        std::lock_guard<std::mutex> hold(routeLock());
        const Json route = routeJson(api, req.userId, position(api, req.userId));
        ApiReply reply = gameReply(1, "成功");
        char info[32];
        std::snprintf(info, sizeof info, "%.1fkm", route["nextDistance"].get<int>() / 1000.0);
        reply.body["checkenergy"] = {{"info", info}, {"city", route["nextCityName"]}};
        return reply;
    });
}

}  // namespace zestrel::testing
