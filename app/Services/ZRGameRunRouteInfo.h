#pragma once
// The user's position on the game map's route, as the route reply and the cached route file
// give it (not stored as a record). Keys equal the member names.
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
