#pragma once
// The screens' road to the screens they open: one table from a name to the code that opens
// the screen, so that a screen never includes the screens it opens. A name without an entry (a
// screen not built yet) shows the "not available yet" toast instead. The table's entries are
// the shell's (ZRHomeRoutes, app/Shell), the one place to extend when a screen lands; it hands
// them over with setDefaultEntries. Main thread only.
#include <functional>
#include <map>
#include <string>

#include "phone/ui/Responder.h"

class ZRHomeRouter {
public:
    static constexpr const char* kRunning = "running";          // "resultToResume" optional
    static constexpr const char* kStatistics = "statistics";
    static constexpr const char* kAccount = "account";           // login, settings, profile
    static constexpr const char* kLogin = "login";
    static constexpr const char* kSocial = "social";             // "screen": likes, friends, ranking
    static constexpr const char* kGameMap = "gamemap";
    static constexpr const char* kSkins = "skins";
    static constexpr const char* kTimeline = "timeline";
    static constexpr const char* kRunRecords = "runRecords";
    static constexpr const char* kTargetManage = "targetManage";
    static constexpr const char* kCardDetail = "cardDetail";     // "card"
    static constexpr const char* kTargetDetail = "targetDetail"; // "card", "type" (0 target, 1 to-do)
    static constexpr const char* kCardPicker = "cardPicker";     // "scheduleDate"
    // The daily step-target picker of a walking check-in: "target" (int64_t), "finish"
    // (std::function<void(int64_t)>, called with the confirmed target; not called when closed).
    static constexpr const char* kWalkTargetPicker = "walkTargetPicker";
    static constexpr const char* kMoreMenu = "moreMenu";         // "home" (phone::ViewController*)
    static constexpr const char* kSettings = "settings";
    static constexpr const char* kNormalCardList = "normalCardList";
    static constexpr const char* kRunSettings = "runSettings";
    static constexpr const char* kStepCountSetting = "stepCountSetting";
    static constexpr const char* kWechatAlert = "wechatAlert";
    static constexpr const char* kWeightTarget = "weightTarget";   // "isSetTarget" (bool)
    // The photo screen of a card or a run: "card", "navigation" (phone::NavigationController* to
    // push on) or else "presenter" (phone::ViewController* that presents it in a navigation of
    // its own), "shareRunningData" (ZRShareRunningData, runs).
    static constexpr const char* kObtainImage = "obtainImage";
    // The profile popup of an invitation's user: "user" (std::shared_ptr<ZRSNSUser>), "view"
    // (phone::View* to add it to).
    static constexpr const char* kUserPopup = "userPopup";
    // The result screen of a run card: "card" (std::shared_ptr<ZRCalendarCard> with its run
    // result), presented on "navigation" (phone::NavigationController*).
    static constexpr const char* kRunResult = "runResult";
    // The settings' card screens, pushed on "navigation" (phone::NavigationController*).
    static constexpr const char* kCardManage = "cardManage";
    static constexpr const char* kManageClock = "manageClock";
    // The share card of a city reached on the game map: "info" (phone::Json, the city's arrival
    // entry with "cityName", "cityBuildingName", "filePath").
    static constexpr const char* kCityShareCard = "cityShareCard";
    static constexpr const char* kNotAvailableText = "该功能暂未开放, 敬请期待~";

    using Opener = std::function<void(const phone::UserInfo& info)>;
    // Puts the default entries into a cleared table.
    using Installer = std::function<void(ZRHomeRouter& router)>;

    static ZRHomeRouter& shared();

    void setEntry(const std::string& name, Opener opener);
    void removeEntry(const std::string& name) { entries_.erase(name); }
    bool hasEntry(const std::string& name) const { return entries_.count(name) != 0; }
    // Opens the screen; without an entry shows kNotAvailableText. Returns whether it had one.
    bool open(const std::string& name, const phone::UserInfo& info = {});
    // The default entries from now on, and the table back to them.
    void setDefaultEntries(Installer installer);
    // Back to the default table (empty until the shell gave one).
    void reset();

private:
    ZRHomeRouter() = default;
    Installer installer_;
    std::map<std::string, Opener> entries_;
};
