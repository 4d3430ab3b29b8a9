// The API double as a program of its own, for running the app against it by hand.
//
//   api-double [--port N] [--db FILE] [--client-id ID] [--token TOKEN=USER]... [--run-seconds N]
//              [--seed-days N] [--reached-city ID=NAME[@DISTANCE]]... [--game-energy N]
//              [--game-friends N[:COMPANIONS]] [--web-pages DIR]
//
// It listens on 127.0.0.1 (a free port unless --port), prints its base URL, and runs until
// SIGINT/SIGTERM or --run-seconds. --seed-days gives every --token user N days of check-in
// history ending yesterday; --reached-city puts every --token user's game route at that city (DISTANCE
// along the next segment), every city of the route before it reached too, --game-energy gives them
// that much energy to spend on the game map, and --game-friends N:C makes N followed friends with
// avatars, the first C travelling with them.
// --web-pages serves the product's web pages of DIR (resources/web: "/question.html", ...), so an
// app whose product web URL is this double's opens them.
// The app's paths are those of installServerPaths (tests/support/ServerPaths.cpp), which gathers
// the groups of tests/support (an installXxxPaths(ApiDouble&) function per group of paths).
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "tests/support/ApiDouble.h"
#include "tests/support/CardPaths.h"
#include "tests/support/ServerPaths.h"
#include "tests/support/GamePaths.h"
#include "tests/support/WebPages.h"

namespace {

std::atomic<bool> g_stop{false};
void onSignal(int) { g_stop = true; }

// Seeded history ends yesterday, so that today is left for the demo's own check-ins.
std::string yesterday() {
    std::time_t now = std::time(nullptr) - 86400;
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

[[noreturn]] void usage(int code) {
    std::fprintf(code ? stderr : stdout,
                 "usage: api-double [--port N] [--db FILE] [--client-id ID] [--token TOKEN=USER]... "
                 "[--run-seconds N] [--seed-days N] [--reached-city ID=NAME[@DISTANCE]]... [--game-energy N] "
                 "[--game-friends N[:COMPANIONS]] [--web-pages DIR]\n");
    std::exit(code);
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    double runSeconds = -1;
    int seedDays = 0;
    std::string db = ":memory:";
    std::string clientId;
    std::vector<std::pair<std::string, std::string>> tokens;
    struct Reached {
        int id;
        std::string name;
        int distance;
    };
    std::vector<Reached> reachedCities;
    int gameEnergy = -1, gameFriends = 0, gameCompanions = 0;
    std::string webPages;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(2);
            return argv[++i];
        };
        if (a == "--port") {
            port = std::atoi(value().c_str());
        } else if (a == "--db") {
            db = value();
        } else if (a == "--client-id") {
            clientId = value();
        } else if (a == "--token") {
            std::string t = value();
            auto eq = t.find('=');
            if (eq == std::string::npos || eq == 0) usage(2);
            tokens.emplace_back(t.substr(0, eq), t.substr(eq + 1));
        } else if (a == "--seed-days") {
            seedDays = std::atoi(value().c_str());
            if (seedDays < 0) usage(2);
        } else if (a == "--reached-city") {
            std::string c = value();
            auto eq = c.find('=');
            if (eq == std::string::npos || eq == 0) usage(2);
            std::string name = c.substr(eq + 1);
            int distance = 0;
            if (auto at = name.find('@'); at != std::string::npos) {
                distance = std::atoi(name.c_str() + at + 1);
                name.resize(at);
            }
            reachedCities.push_back({std::atoi(c.substr(0, eq).c_str()), name, distance});
        } else if (a == "--game-energy") {
            gameEnergy = std::atoi(value().c_str());
            if (gameEnergy < 0) usage(2);
        } else if (a == "--game-friends") {
            std::string f = value();
            gameFriends = std::atoi(f.c_str());
            auto colon = f.find(':');
            gameCompanions = colon == std::string::npos ? 0 : std::atoi(f.c_str() + colon + 1);
            if (gameFriends < 0 || gameCompanions < 0) usage(2);
        } else if (a == "--web-pages") {
            webPages = value();
        } else if (a == "--run-seconds") {
            runSeconds = std::atof(value().c_str());
        } else if (a == "--help" || a == "-h") {
            usage(0);
        } else {
            usage(2);
        }
    }
    try {
        zestrel::testing::ApiDouble api(db);
        api.setClientId(clientId);
        zestrel::testing::installServerPaths(api);
        if (!webPages.empty()) zestrel::testing::installWebPages(api, webPages);
        for (const auto& [token, user] : tokens) {
            api.addToken(token, user);
            if (seedDays > 0) zestrel::testing::seedCardHistory(api, user, yesterday(), seedDays);
            for (const auto& c : reachedCities) zestrel::testing::setGameRouteCity(api, user, c.id, c.name, c.distance);
            if (gameEnergy >= 0) zestrel::testing::setGameEnergy(api, user, gameEnergy);
        }
        api.start(port);
        // The avatars' URLs need the port.
        for (const auto& [token, user] : tokens)
            if (gameFriends > 0) zestrel::testing::seedGameFriends(api, user, gameFriends, gameCompanions, api.baseURL());
        std::printf("api-double listening on %s\n", api.baseURL().c_str());
        std::fflush(stdout);
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        auto start = std::chrono::steady_clock::now();
        while (!g_stop) {
            if (runSeconds >= 0 &&
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= runSeconds)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        api.stop();
        std::printf("api-double stopped after %zu requests\n", api.requests().size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "api-double: %s\n", e.what());
        return 1;
    }
    return 0;
}
