#pragma once
// One companion on the game map, as "game_friends_show" lists it.
#include <string>

struct MapFriendInfo {
    std::string nickName;
    int vDistance = 0;
    int sex = 0;  // 2 shows the picture "map_role.png"
    std::string userFace;
    std::string accountId;
    std::string cityName;
    int cityId = 0;
    std::string nextCityName;
    int nextCityId = 1;
};
