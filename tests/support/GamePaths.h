#pragma once
// The game map on the API double.
//   - "getRoute.shtml" (the app's envelope): the user's position on the route (the chain's first
//     city, the start, until moved), the cities reached ("routeResult": the start is none of
//     them), the energy held, "maxEnergy" and the companions
//     ("togethers": the users of social_together, with their own positions). The energy held
//     is the user's one account, which check-ins and runs add to.
//   - "gameRun.shtml" and "checkEnergy.shtml" under the game's own path ("/userCenter/api/i/1.1/"),
//     no envelope: the form field "data" holds {"token": ..., "data": {}}. A run turns all the
//     energy held into distance (one unit per energy point) and moves the user along the chain,
//     recording each city reached; the energy check tells how far the next city still is. A token
//     the double does not know answers {"result":{"status":-1,"msg":"登录失效请重新登录"}}.
//   - "/avatars/<name>.png": the friends' faces (resources/avatars, drawn by the build), for the
//     users' "userFace".
// Faults are injected per path as for every other path (gamePath() gives the full path).
#include <string>
#include <vector>

#include "tests/support/ApiDouble.h"

namespace zestrel::testing {

struct GameCity {
    int id = 0;
    std::string name;
    int distanceToNext = 0;  // the segment to the next city of the chain (0 for the last)
};

// "/userCenter/api/i/1.1/" + name
std::string gamePath(const std::string& name);
// The game API's base URL, as the app's setting gives it ("<base>/userCenter/api/").
std::string gameApiBaseURL(const ApiDouble& api);

void installGamePaths(ApiDouble& api);
// The route's chain of cities, in order (a built-in chain until set).
void setGameChain(ApiDouble& api, const std::vector<GameCity>& chain);
std::vector<GameCity> gameChain(ApiDouble& api);
// Moves the user to that city, `vDistance` along the next segment (a negative one: that far
// short of the next city), and records it as reached with every city of the chain before it but
// the start (those already recorded keep their records).
void setGameRouteCity(ApiDouble& api, const std::string& userId, int cityId, const std::string& cityName,
                      int vDistance = 0);
// The user's one energy account: what the route reply gives ("energyValue"), what a game run
// spends, and what check-ins and runs add to (tests/support/CardPaths.h). Set, it is the
// starting figure those add to.
void setGameEnergy(ApiDouble& api, const std::string& userId, int energy);
int gameEnergy(ApiDouble& api, const std::string& userId);
// Adds what a check-in or a run earned; the account's new total.
int addGameEnergy(ApiDouble& api, const std::string& userId, int earned);
// `count` users "friend01".. followed by `userId`, with avatars under `baseURL` + "/avatars/";
// the first `companions` of them travel with him. Their positions lie along the chain's first
// segments, the first two on one spot.
void seedGameFriends(ApiDouble& api, const std::string& userId, int count, int companions, const std::string& baseURL);

}  // namespace zestrel::testing
