#pragma once
// The screens a screen may open through ZRHomeRouter, one struct per route: its fields are what
// the opening screen hands over, typed, and callers name the fields they fill
// (`ZRRoute::RunRecords{.navigation = nav}`), so a renamed field or a value of the wrong type
// fails to compile on both sides (the opener in app/Shell/ZRHomeRoutes.cpp and every caller). A new route
// is a struct here and an entry in ZRHomeRoutes. The records are only declared: this layer sits
// below them, and the shell, which fills the table, sees them whole.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "phone/foundation/Date.h"
#include "phone/foundation/Json.h"

class ZRCalendarCard;
class ZRRunningResult;
struct ZRShareRunningData;
class ZRSNSUser;
namespace phone {
class NavigationController;
class View;
class ViewController;
}  // namespace phone

namespace ZRRoute {

// A run: `indoor` shows the indoor tip screen, whose start presents the indoor run;
// `resultToResume` (a stored unfinished run) presents that run again; otherwise a new outdoor
// run after the location check.
struct Running {
    bool indoor = false;
    std::shared_ptr<ZRRunningResult> resultToResume;
};
// The statistics screen on the tab `type` (the card kinds' statistical types, 0 the first).
struct Statistics {
    int32_t type = 0;
};
// The profile screen.
struct Account {};
// The login screen, pushed once on the stack of `home` (the home screen), which during the
// launch is not yet the key window's root; without it on the key window's stack.
struct Login {
    phone::ViewController* home = nullptr;
};
// One of the social screens, pushed on the front-most stack (the more menu's, which opens them).
struct Social {
    enum class Screen { Likes, Friends, Ranking };
    Screen screen = Screen::Likes;
};
struct GameMap {};
// The skin list, pushed on `navigation` when given (the timeline, on the more menu's stack, opens
// it there), else on the home screen's.
struct Skins {
    phone::NavigationController* navigation = nullptr;
};
struct Timeline {};
// The run records, pushed on `navigation` when given (the more menu and the timeline open them
// on their own stack), else on the home screen's.
struct RunRecords {
    phone::NavigationController* navigation = nullptr;
};
struct TargetManage {};
// The detail popup of a card.
struct CardDetail {
    std::shared_ptr<ZRCalendarCard> card;
};
// The detail popup of a target (`type` 0) or a to-do entry (`type` 1).
struct TargetDetail {
    std::shared_ptr<ZRCalendarCard> card;
    int32_t type = 0;
};
// The card picker of a to-do day.
struct CardPicker {
    std::optional<phone::Date> scheduleDate;
};
// The daily step-target picker of a walking check-in: `finish` is called with the confirmed
// target (not when the picker is closed). The picker starts from the walk service's target.
struct WalkTargetPicker {
    std::function<void(int64_t)> finish;
};
// The more menu, presented over `home`.
struct MoreMenu {
    phone::ViewController* home = nullptr;
};
// The settings, pushed on `navigation` when given, else on the home screen's stack.
struct Settings {
    phone::NavigationController* navigation = nullptr;
};
struct NormalCardList {};
// The developer's API debug screens (developer builds only).
struct APIDebug {};
struct RunSettings {};
struct StepCountSetting {};
struct WechatAlert {};
// The weight target: the screen of a set target when `isSetTarget`, else the first one.
struct WeightTarget {
    bool isSetTarget = false;
};
// The photo screen of a card or a run: pushed on `navigation`, or else presented by `presenter`
// in a navigation of its own; `shareRunningData` is the run to share (runs only).
struct ObtainImage {
    std::shared_ptr<ZRCalendarCard> card;
    phone::NavigationController* navigation = nullptr;
    phone::ViewController* presenter = nullptr;
    std::shared_ptr<const ZRShareRunningData> shareRunningData;
};
// The profile popup of an invitation's user, added to `view`.
struct UserPopup {
    std::shared_ptr<ZRSNSUser> user;
    phone::View* view = nullptr;
};
// The result screen of a run card (`card` with its run result), presented on `navigation`.
struct RunResult {
    std::shared_ptr<ZRCalendarCard> card;
    phone::NavigationController* navigation = nullptr;
};
// The settings' card screens, pushed on `navigation`.
struct CardManage {
    phone::NavigationController* navigation = nullptr;
};
struct ManageClock {
    phone::NavigationController* navigation = nullptr;
};
// The share card of a city reached on the game map: `info` is the city's arrival entry
// ("cityName", "cityBuildingName", "filePath"), as the server sends it.
struct CityShareCard {
    phone::Json info = phone::Json::object();
};

}  // namespace ZRRoute
