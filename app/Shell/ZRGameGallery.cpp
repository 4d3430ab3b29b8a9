// Gallery states of the game map: the map itself as the engine draws it inside the screen (the
// mascot on its way, companions, the HUD; the arrival popup; a game call waiting and timed out;
// the energy-empty panel), and the
// app-side views: the city share card (its card and its sheet), the companion picker (friends with
// some already travelling, several pages, none) and the friend alert of companions on one spot.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Records/ZRSNSUser.h"
#include "app/Shell/ZRGallery.h"
#include "app/game/ZRGameFriendAlertView.h"
#include "app/game/BaseLayer.h"
#include "app/game/GameImageDownload.h"
#include "app/game/GameMapDataManager.h"
#include "app/game/MainScene.h"
#include "app/game/MapLayer.h"
#include "app/game/PopupLayer.h"
#include "app/game/ZRGameMapCityShareView.h"
#include "app/game/ZRGameMapViewController.h"
#include "app/game/ZRPopupView.h"
#include "phone/foundation/AppFolders.h"
#include "phone/ui/ImageView.h"
#include "phone/foundation/RunLoop.h"
#include "phone/ui/Window.h"
#include "quillon/base/QLDirector.h"

namespace {

void gameGalleryLogIn() {
    auto user = std::make_shared<ZRUser>();
    user->accountId = "gallery01";
    user->token = "gallery-token";
    user->nickName = "演示用户";
    ZRDataService::sharedService().setUser(user);
}

std::vector<std::shared_ptr<ZRSNSUser>> gameGalleryFriends(int n) {
    static const char* const names[] = {"晨跑的小鹿", "阿杰", "Lily", "山间行者", "深夜健身房", "跳绳少女",
                                        "骑行去拉萨", "慢慢来", "周末爬山队", "小雨", "大海", "阿明"};
    std::vector<std::shared_ptr<ZRSNSUser>> out;
    for (int i = 0; i < n; ++i) {
        auto u = std::make_shared<ZRSNSUser>();
        u->accountId = "g" + std::to_string(100 + i);
        u->nickName = names[i % 12];
        out.push_back(u);
    }
    return out;
}

// Companions already travelling with the user: the first `n` of the friends.
void gameGalleryTravelling(int n) {
    phone::Json list = phone::Json::array();
    for (int i = 0; i < n; ++i) list.push_back({{"accountId", "g" + std::to_string(100 + i)}});
    if (auto folder = ZRDataService::sharedService().currentUserPath())
        phone::AppFolders::writeFileAtomically(phone::AppFolders::join(*folder, "game_friends_show"),
                                               phone::Json{{"show_friends", list}}.dump());
}

phone::Json gameGalleryCity(phone::Json extra) {
    phone::Json info = {{"cityId", 12}, {"cityName", "杭州"}, {"cityBuildingName", "雷峰塔"},
                        {"filePath", phone::AppFolders::bundle() + "/city_card_hangzhou.jpg"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) info[it.key()] = it.value();
    return info;
}

// The card as drawn, full screen.
void gameGalleryCard(phone::Window& w, const phone::Json& info) {
    auto card = std::make_shared<ZRGameMapCityShareView>(info);
    auto picture = std::make_shared<phone::ImageView>(w.bounds());
    picture->setImage(card->shareImage());
    w.addSubview(picture);
}

void gameGalleryPicker(phone::Window& w, int friends, int travelling) {
    gameGalleryLogIn();
    gameGalleryTravelling(travelling);
    auto picker = std::make_shared<ZRPopupView>();
    w.addSubview(picker);
    picker->setIsFriend(friends > 0);
    if (friends > 0) picker->setUserList(gameGalleryFriends(friends));
}

// A companion's picture as an earlier visit to the map left it in the game's cache: the demo
// world's face `face` (resources/avatars) under the address the companion's record names. The
// gallery is offline, so the markers show what the cache holds. Answers the address.
std::string gameGalleryCachedFace(int face) {
    char file[32];
    std::snprintf(file, sizeof file, "friend%02d.png", face);
    const std::string url = std::string("https://gallery.invalid/avatars/") + file;
    const std::string source = phone::AppFolders::pathForResource(std::string("avatars/") + file);
    if (source.empty()) return url;
    phone::AppFolders::writeFileAtomically(
        phone::AppFolders::join(phone::AppFolders::join(phone::AppFolders::documents(), "friendsPhoto"),
                                imageFileNameForUrl(url)),
        phone::AppFolders::readFile(source), 0644, false);
    return url;
}

// The game's state as the route call leaves it: the mascot 300 m past 杭州 on the way to 福州 (or,
// `pastFuzhou`, 300 m past 福州 on the way to 厦门) with `energy` to spend, four companions on the
// map (two of them on one spot), each with a face.
void gameGalleryMapState(bool pastFuzhou = false, int energy = 800) {
    gameGalleryLogIn();
    auto folder = ZRDataService::sharedService().currentUserPath();
    if (!folder) ZRGallery::unreached("no user folder for the game's state");
    const phone::Json state = {{"logoUrl", ""}, {"sex", 1}, {"newUser", false}, {"maxEnergy", 4000},
                               {"isPopup", false},
                               {"mapInfo", {{"cityId", pastFuzhou ? 13 : 12}, {"nextCityId", pastFuzhou ? 14 : 13},
                                            {"vDistance", 300}, {"energyValue", energy},
                                            {"cityName", pastFuzhou ? "福州" : "杭州"},
                                            {"nextCityName", pastFuzhou ? "厦门" : "福州"}}},
                               {"propsInfo", {{"id", 0}, {"step", 0}}}, {"routeResultList", phone::Json::array()}};
    phone::AppFolders::writeFileAtomically(phone::AppFolders::join(*folder, "game_map_info"), state.dump());
    phone::Json companions = phone::Json::array();
    const auto names = gameGalleryFriends(4);
    const int cities[] = {10, 10, 8, 13};
    const int distances[] = {120, 120, 400, 60};
    const int faces[] = {2, 1, 6, 3};
    for (size_t i = 0; i < names.size(); ++i)
        companions.push_back({{"accountId", names[i]->accountId}, {"nickName", names[i]->nickName},
                              {"cityId", cities[i]}, {"nextCityId", cities[i] + 1}, {"vDistance", distances[i]},
                              {"sex", static_cast<int>(i % 2)},
                              {"userFace", gameGalleryCachedFace(faces[i])}});
    phone::AppFolders::writeFileAtomically(phone::AppFolders::join(*folder, "game_friends_show"),
                                           phone::Json{{"show_friends", companions}}.dump());
}

// The game map screen pushed as the home screen's button does: a new engine drawing the scene.
std::shared_ptr<ZRGameMapViewController> gameGalleryMap(phone::Window& w, bool pastFuzhou = false, int energy = 800) {
    gameGalleryMapState(pastFuzhou, energy);
    auto screen = std::make_shared<ZRGameMapViewController>();
    auto nav = std::make_shared<ZRNavigationController>(screen);
    nav->setNavigationBarHidden(true);
    w.setRootViewController(nav);
    w.layoutIfNeeded();
    // A map that read no state draws a first visit with nothing to say so: the state fails instead.
    MapLayer* map = screen->mainScene ? screen->mainScene->mapLayer : nullptr;
    GameMapDataManager* journey = map ? map->getDataManager() : nullptr;
    if (!journey || !journey->store() || !journey->store()->isLoaded())
        ZRGallery::unreached("the game map found no game_map_info in its search paths (the user's folder " +
                             ZRDataService::sharedService().currentUserPath().value_or(std::string("none")) + ")");
    // Only the settled picture is kept: ten frames a second bring the animations to rest at a
    // sixth of the software rasteriser's work.
    if (quillon::Director* director = quillon::Director::getInstanceIfExists()) director->setAnimationInterval(1.0f / 10);
    return screen;
}

}  // namespace

void registerGameGalleryStates(ZRGallery& g) {
    // The engine's frames follow the run loop's clock: a few seconds put the mascot's and the
    // pool's animations at rest.
    g.add("game_map", "map", [](phone::Window& w) { gameGalleryMap(w); }, 3);
    // 福州 reached: its landmark beside 厦门's name and lock.
    g.add("game_map", "past_fuzhou", [](phone::Window& w) { gameGalleryMap(w, true); }, 3);
    g.add("game_map", "arrival_popup", [](phone::Window& w) {
        auto screen = gameGalleryMap(w);
        phone::RunLoop::main().advance(2);
        static City fuzhou;
        fuzhou.id = 13;
        fuzhou.name = "福州";
        if (PopupLayer* popup = PopupLayer::createArriveCityPopup()) {
            popup->setArriveCity(&fuzhou, nullptr);
            popup->show();
        }
    }, 3);
    // A game call whose server stays silent: the indicator holds back every touch but the back
    // button's, then the client's read timeout ends the call with the network message.
    g.add("game_map", "call_waiting", [](phone::Window& w) {
        auto screen = gameGalleryMap(w);
        phone::RunLoop::main().advance(2);
        if (screen->mainScene && screen->mainScene->baseLayer) screen->mainScene->baseLayer->showLoading();
    }, 1);
    g.add("game_map", "call_timed_out", [](phone::Window& w) {
        auto screen = gameGalleryMap(w);
        phone::RunLoop::main().advance(2);
        if (BaseLayer* hud = screen->mainScene ? screen->mainScene->baseLayer : nullptr) {
            hud->showLoading();
            hud->onGameRunResponse(nullptr, nullptr);
        }
    }, 1);
    // No energy left: a tap on the pool opens the energy-empty panel over a pool showing 0.
    g.add("game_map", "energy_empty", [](phone::Window& w) {
        auto screen = gameGalleryMap(w, false, 0);
        phone::RunLoop::main().advance(2);
        if (screen->mainScene && screen->mainScene->baseLayer) screen->mainScene->baseLayer->onEnergyPoolClick();
    }, 2);
    g.add("city_share_card", "card_hangzhou", [](phone::Window& w) {
        gameGalleryCard(w, gameGalleryCity({{"days", 23}, {"exceed", 0.8765}, {"tRanking", 1204}}));
    });
    g.add("city_share_card", "card_beijing", [](phone::Window& w) {
        gameGalleryCard(w, gameGalleryCity({{"cityId", 1}, {"cityName", "北京"}, {"cityBuildingName", "天安门"},
                                            {"filePath", phone::AppFolders::bundle() + "/city_card_default.jpg"},
                                            {"tRanking", 37}}));
    });
    g.add("city_share_card", "card_without_figures", [](phone::Window& w) { gameGalleryCard(w, gameGalleryCity({})); });
    g.add("city_share_card", "sheet", [](phone::Window& w) {
        gameGalleryCard(w, gameGalleryCity({{"days", 23}, {"exceed", 0.8765}}));
        std::make_shared<ZRGameMapCityShareView>(gameGalleryCity({{"days", 23}, {"exceed", 0.8765}}))->show();
    });
    g.add("companion_picker", "friends_two_travelling", [](phone::Window& w) { gameGalleryPicker(w, 7, 2); });
    g.add("companion_picker", "twelve_friends_two_pages", [](phone::Window& w) { gameGalleryPicker(w, 12, 10); });
    g.add("companion_picker", "no_friends", [](phone::Window& w) { gameGalleryPicker(w, 0, 0); });
    g.add("friend_alert", "two_on_one_spot", [](phone::Window& w) {
        std::make_shared<ZRGameFriendAlertView>(gameGalleryFriends(2), nullptr)->showInView(w);
    });
    g.add("friend_alert", "twelve_on_one_spot", [](phone::Window& w) {
        std::make_shared<ZRGameFriendAlertView>(gameGalleryFriends(12), nullptr)->showInView(w);
    });
}
