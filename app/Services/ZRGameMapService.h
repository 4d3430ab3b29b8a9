#pragma once
// The app's side of the game map's data: the energy pool's capacity; fetches the user's route ("getRoute.shtml") and keeps
// it in the user's folder as the game's files ("game_map_info", "game_map_city_info",
// "game_friends_show"), and reads the cached route back for the home screen's skin.
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Records/ZRSNSUser.h"
#include "app/Services/ZRGameRunRouteInfo.h"
#include "phone/foundation/Error.h"

class ZRGameMapService {
public:
    static constexpr const char* kInfoFileName = "game_map_info";
    static constexpr const char* kCityInfoFileName = "game_map_city_info";
    static constexpr const char* kFriendsFileName = "game_friends_show";
    static constexpr const char* kEmptyRouteLog = "获取游戏地图信息为空!";

    using RouteSuccess = std::function<void(const ZRGameRunRouteInfo&)>;
    using Failure = std::function<void(const phone::Error&)>;

    static ZRGameMapService& sharedService();

    static constexpr int64_t kDefaultMaxEnergy = 3500;
    // Companions kept from a reply and read from the file at most. The picker chooses 10; a
    // list of thousands (a broken or hostile server) froze the map that draws one marker each.
    static constexpr size_t kMaxCompanions = 100;

    // The last route reply's "maxEnergy"; 0 until one arrives (not persisted).
    int64_t gameMapMaxEnergy = 0;
    // gameMapMaxEnergy when above 0, else 3500: the energy pool's capacity.
    int64_t maxEnergy() const { return gameMapMaxEnergy > 0 ? gameMapMaxEnergy : kDefaultMaxEnergy; }

    // Fetches the route and writes the game files. A request failure reaches `fail` (files
    // unchanged); so does a reply without "accountRoute" (logged as kEmptyRouteLog, nothing
    // written), so that a caller's progress indicator always ends. Without a logged-in user
    // nothing is sent and `fail` gets an error.
    void getCurrentGameRunRouteInfoWithSucceedBlock(RouteSuccess succeed, Failure fail);
    // The route of "game_map_info"; nullopt without the file or a user, or for a bad file.
    std::optional<ZRGameRunRouteInfo> cacheRunRouteInfo() const;

    // The arrived-city entries of "game_map_city_info" (each with at least "cityId"); nothing
    // without the file or a user, or for a file that is no JSON array.
    std::optional<phone::Json> getGameMapReachCities() const;
    // The cached route's arrival entry whose "cityId" (as text) is the id; {} when there is none.
    phone::Json routeInfoWithCityId(const std::string& cityId) const;

    // The companions of "game_friends_show" in file order; nullopt when it cannot be read, empty
    // for a file that is no JSON or has no "show_friends" list.
    std::optional<std::vector<std::shared_ptr<ZRSNSUser>>> togetherFirends() const;

    // Forgets the reply's energy capacity (tests).
    void reset() { gameMapMaxEnergy = 0; }

private:
    ZRGameMapService() = default;
};
