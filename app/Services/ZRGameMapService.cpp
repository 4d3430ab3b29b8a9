/*
 * Posts the user's token to "getRoute.shtml", stores the reply as files in the user's folder and
 * reads them back. The reply handler sets the energy capacity in memory, writes the files and
 * calls `succeed` last, so a caller may read the cache from there. cacheRunRouteInfo depends on
 * the "mapInfo" and "routeResultList" keys the handler writes, and routeInfoWithCityId on
 * cacheRunRouteInfo, so these must change together. Write errors are swallowed, so `succeed` does
 * not prove that the files are new.
 */
#include "app/Services/ZRGameMapService.h"

#include <algorithm>

#include "app/Category/DictionaryHelper.h"
#include "app/Category/JSONAdapter.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"

namespace {

std::optional<std::string> gameMapFilePath(const char* name) {
    // The folder is looked up on each call, so paths follow the current login. Without a folder,
    // writes are skipped and reads give nullopt.
    auto folder = ZRDataService::sharedService().currentUserPath();
    if (!folder) return std::nullopt;
    return phone::AppFolders::join(*folder, name);
}

// Compact JSON text, atomically; nothing for an empty container, and write errors are ignored.
void gameMapWriteJson(const char* name, const phone::Json& value) {
    auto path = gameMapFilePath(name);
    auto text = JSONAdapter::jsonString(value);
    // A skipped write leaves an earlier file of that name in place.
    if (!path || !text) return;
    try {
        phone::AppFolders::writeFileAtomically(*path, *text);
    } catch (const phone::Exception&) {
    }
}

// A missing member reads as 0, as the model mapper leaves it.
int32_t gameMapInt(const phone::Json& dictionary, const char* key) {
    // The accessor reads an absent number as -1, so the contains test is what yields 0 here. A
    // member that is present but null still goes to the accessor.
    return dictionary.is_object() && dictionary.contains(key) ? DictionaryHelper::zr_intForKey(dictionary, key) : 0;
}

}  // namespace

// Leaves arriveCityList null: the arrival entries lie beside the route in the reply and in the
// cache file, so each caller adds them afterwards.
ZRGameRunRouteInfo ZRGameRunRouteInfo::fromJson(const phone::Json& route) {
    ZRGameRunRouteInfo info;
    if (!route.is_object()) return info;
    info.cityId = gameMapInt(route, "cityId");
    info.accountId = DictionaryHelper::zr_stringForKey(route, "accountId").value_or("");
    // Kept as text here, while the energy service reads the same key as a number.
    info.energyValue = DictionaryHelper::zr_stringForKey(route, "energyValue").value_or("");
    info.cityName = DictionaryHelper::zr_stringForKey(route, "cityName").value_or("");
    info.nextCityName = DictionaryHelper::zr_stringForKey(route, "nextCityName").value_or("");
    info.vDistance = gameMapInt(route, "vDistance");
    info.nextDistance = gameMapInt(route, "nextDistance");
    return info;
}

ZRGameRunResult ZRGameRunResult::fromJson(const phone::Json& result) {
    ZRGameRunResult run;
    if (!result.is_object()) return run;
    run.runDistance = gameMapInt(result, "runDistance");
    // Without a route the run keeps a default one, with zeros and empty strings.
    if (auto route = DictionaryHelper::zr_dictionaryForKey(result, "accountRoute"))
        run.accountRoute = ZRGameRunRouteInfo::fromJson(*route);
    return run;
}

ZRGameRunPropsInfo ZRGameRunPropsInfo::fromJson(const phone::Json& props) {
    ZRGameRunPropsInfo info;
    if (!props.is_object()) return info;
    info.accountId = DictionaryHelper::zr_stringForKey(props, "accountId").value_or("");
    info.pType = gameMapInt(props, "pType");
    info.propsName = DictionaryHelper::zr_stringForKey(props, "propsName").value_or("");
    info.cDistance = gameMapInt(props, "cDistance");
    info.energyValue = DictionaryHelper::zr_stringForKey(props, "energyValue").value_or("");
    info.endTime = DictionaryHelper::zr_stringForKey(props, "endTime").value_or("");
    return info;
}

ZRGameMapService& ZRGameMapService::sharedService() {
    static ZRGameMapService service;
    return service;
}

void ZRGameMapService::getCurrentGameRunRouteInfoWithSucceedBlock(RouteSuccess succeed, Failure fail) {
    auto user = ZRDataService::sharedService().user();
    if (!user) {
        // This failure is reported before the method returns, so a caller must have its own state
        // ready before calling.
        if (fail) fail(phone::Error("Zestrel API Error", -1, "no user logged in"));
        return;
    }
    // The callbacks are captured by value because the reply can come after this method has
    // returned; `this` stays valid because sharedService hands out a static object.
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::userAPIWithString("getRoute.shtml"), phone::Json{{"token", user->token}},
        [this, succeed, fail](const phone::Json& reply) {
            auto route = DictionaryHelper::zr_dictionaryForKey(reply, "accountRoute");
            // Checked before anything is assigned or written, so such a reply leaves the previous
            // capacity as well as the files untouched.
            if (!route) {
                phone::Logger::shared().error(kEmptyRouteLog);
                if (fail) fail(phone::Error(ZRHTTPManager::kAPIErrorDomain, -1, kEmptyRouteLog));
                return;
            }
            auto props = DictionaryHelper::zr_dictionaryForKey(reply, "propses");
            auto results = DictionaryHelper::zr_arrayForKey(reply, "routeResult");
            // The raw member is kept beside the checked array: the state file and `succeed` get it
            // in whatever JSON type it came, the city file gets only an array.
            const phone::Json resultsRaw = reply.is_object() && reply.contains("routeResult") ? reply["routeResult"] : phone::Json();
            const bool hasMax = reply.is_object() && reply.contains("maxEnergy");
            // A missing member gives 0 and a null one -1; maxEnergy() answers 3500 for both, while
            // a reply of 5000 gives 5000.
            gameMapMaxEnergy = hasMax ? DictionaryHelper::zr_intForKey(reply, "maxEnergy") : 0;

            // Read again because the user may have logged out while the request ran; the fields
            // below then fall back to 0, empty or false.
            auto current = ZRDataService::sharedService().user();
            phone::Json state = phone::Json::object();
            state["mapInfo"] = *route;
            // Without a prop the file still holds a "propsInfo" object, its id a number and its
            // step a text.
            state["propsInfo"] = props ? *props : phone::Json{{"id", 0}, {"step", "0"}};
            if (hasMax && !reply["maxEnergy"].is_null()) state["maxEnergy"] = reply["maxEnergy"];
            state["sex"] = current ? current->sex : 0;
            // The session token stays out of this plain file: the game takes it from the app's
            // protected login when it starts.
            state["isPopup"] = false;
            state["logoUrl"] = current ? current->userFace : std::string();
            state["newUser"] = current && current->newUser;
            // When the key is left out, cacheRunRouteInfo gives a null arriveCityList.
            if (!resultsRaw.is_null()) state["routeResultList"] = resultsRaw;
            gameMapWriteJson(kInfoFileName, state);
            // An empty or missing list writes nothing, so the cities saved earlier remain.
            if (results && !results->empty()) gameMapWriteJson(kCityInfoFileName, *results);

            if (auto companions = DictionaryHelper::zr_arrayForKey(reply, "togethers"); companions && !companions->empty()) {
                // The first ones as the server lists them, then in order of distance.
                const size_t kept = std::min(companions->size(), kMaxCompanions);
                // The cut comes before the sort: of 250 companions the first 100 in server order
                // are kept, and a nearer one at place 101 is dropped.
                if (kept < companions->size())
                    phone::Logger::shared().error("getRoute.shtml: " + std::to_string(companions->size()) +
                                                  " companions in \"togethers\", the first " + std::to_string(kept) +
                                                  " kept");
                std::vector<phone::Json> sorted(companions->begin(), companions->begin() + static_cast<std::ptrdiff_t>(kept));
                // A companion without "vDistance" reads -1 and so sorts ahead of one at 0. Equal
                // distances keep the server's order, since the sort is stable.
                auto distance = [](const phone::Json& j) { return DictionaryHelper::zr_intForKey(j, "vDistance"); };
                std::stable_sort(sorted.begin(), sorted.end(),
                                 [&](const phone::Json& a, const phone::Json& b) { return distance(a) < distance(b); });
                gameMapWriteJson(kFriendsFileName, phone::Json{{"show_friends", sorted}});
            }
            ZRGameRunRouteInfo info = ZRGameRunRouteInfo::fromJson(*route);
            info.arriveCityList = resultsRaw;
            if (succeed) succeed(info);
        },
        [fail](const phone::Error& error) {
            if (fail) fail(error);
        });
}

std::optional<phone::Json> ZRGameMapService::getGameMapReachCities() const {
    auto path = gameMapFilePath(kCityInfoFileName);
    if (!path || !phone::AppFolders::fileExists(*path)) return std::nullopt;
    try {
        auto file = JSONAdapter::jsonValue(phone::AppFolders::readFile(*path));
        // Valid JSON of another type falls through to nullopt, so a caller that gets a value can
        // iterate it as a list.
        if (file && file->is_array()) return file;
    } catch (const phone::Exception&) {
    }
    return std::nullopt;
}

phone::Json ZRGameMapService::routeInfoWithCityId(const std::string& cityId) const {
    // Each call reads and parses the cache file again, so for many ids it is cheaper to hold one
    // cacheRunRouteInfo result. The first matching entry wins if an id occurs twice.
    if (auto route = cacheRunRouteInfo(); route && route->arriveCityList.is_array())
        for (const auto& entry : route->arriveCityList)
            if (auto id = DictionaryHelper::zr_stringForKey(entry, "cityId"); id && *id == cityId) return entry;
    return phone::Json::object();
}

std::optional<ZRGameRunRouteInfo> ZRGameMapService::cacheRunRouteInfo() const {
    auto path = gameMapFilePath(kInfoFileName);
    if (!path || !phone::AppFolders::fileExists(*path)) return std::nullopt;
    std::optional<phone::Json> file;
    try {
        // A file can vanish or fail between the existence check and this read, so the exception is
        // still needed.
        file = JSONAdapter::jsonValue(phone::AppFolders::readFile(*path));
    } catch (const phone::Exception&) {
        return std::nullopt;
    }
    if (!file || !file->is_object()) return std::nullopt;
    auto map = DictionaryHelper::zr_dictionaryForKey(*file, "mapInfo");
    if (!map) return std::nullopt;
    ZRGameRunRouteInfo info = ZRGameRunRouteInfo::fromJson(*map);
    // Anything but an array becomes null, which is why routeInfoWithCityId tests is_array before
    // its loop.
    info.arriveCityList = DictionaryHelper::zr_arrayForKey(*file, "routeResultList").value_or(phone::Json());
    return info;
}

std::optional<std::vector<std::shared_ptr<ZRSNSUser>>> ZRGameMapService::togetherFirends() const {
    auto path = gameMapFilePath(kFriendsFileName);
    if (!path || !phone::AppFolders::fileExists(*path)) return std::nullopt;
    std::string text;
    try {
        text = phone::AppFolders::readFile(*path);
    } catch (const phone::Exception&) {
        return std::nullopt;
    }
    std::vector<std::shared_ptr<ZRSNSUser>> users;
    auto file = JSONAdapter::jsonValue(text);
    if (!file) return users;
    if (auto list = DictionaryHelper::zr_arrayForKey(*file, "show_friends")) {
        for (const auto& entry : *list) {
            // The cap counts users, not entries, so an entry that yields no user takes no place.
            // It is applied again here because the file may hold more than the reply handler would
            // write.
            if (users.size() >= kMaxCompanions) {
                phone::Logger::shared().error(std::string(kFriendsFileName) + ": " + std::to_string(list->size()) +
                                              " companions, the first " + std::to_string(kMaxCompanions) + " read");
                break;
            }
            if (auto user = ZRSNSUser::fromJson(entry)) users.push_back(user);
        }
    }
    return users;
}
