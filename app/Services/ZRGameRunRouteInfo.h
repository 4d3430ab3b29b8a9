#pragma once
// The game map's route records, as the game API's replies and the cached route file give them
// (not stored in the database): the user's position on the route, a run's result and a prop.
// Keys equal the member names.
#include <cstdint>
#include <string>

#include "phone/foundation/Json.h"

struct ZRGameRunRouteInfo {
    int32_t cityId = 0;  // the last city reached
    std::string accountId;
    std::string energyValue;
    std::string cityName;
    std::string nextCityName;
    int32_t vDistance = 0;
    int32_t nextDistance = 0;
    // The arrival entries, one per city reached ("cityId", "cityName", "tRanking", "exceed", "days").
    phone::Json arriveCityList;

    // From a route dictionary; a city id given as text is read as its number.
    static ZRGameRunRouteInfo fromJson(const phone::Json& route);
};

// A run's result in the game API's "gameResult": the distance it added and the route after it.
struct ZRGameRunResult {
    int32_t runDistance = 0;
    ZRGameRunRouteInfo accountRoute;

    static ZRGameRunResult fromJson(const phone::Json& result);
};

// A prop the user holds.
struct ZRGameRunPropsInfo {
    std::string accountId;
    int32_t pType = 0;
    std::string propsName;
    int32_t cDistance = 0;
    std::string energyValue;
    std::string endTime;

    static ZRGameRunPropsInfo fromJson(const phone::Json& props);
};
