#pragma once
// The game map's route on the API double: "getRoute.shtml" answers the user's position on the
// route (city 0, the start, until setGameRouteCity moves it) with the cities reached so far.
#include <string>

#include "tests/support/ApiDouble.h"

namespace zestrel::testing {

void installGamePaths(ApiDouble& api);
// Moves the user to that city of the route (and records it as reached).
void setGameRouteCity(ApiDouble& api, const std::string& userId, int cityId, const std::string& cityName);

}  // namespace zestrel::testing
