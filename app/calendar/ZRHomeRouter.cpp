/*
 * Maps screen names to opener functions, so that a caller needs only a name and a user info; the
 * default openers push onto the key window's navigation controller.
 */
#include "app/calendar/ZRHomeRouter.h"

#include "app/Foundation/ZRHUD.h"
#include "app/stats/ZRCardStatisticalViewController.h"
#include "app/stats/ZRTargetWeightViewController1.h"
#include "app/stats/ZRTargetWeightViewController2.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/ViewController.h"
#include "phone/ui/Window.h"

ZRHomeRouter& ZRHomeRouter::shared() {
    static ZRHomeRouter router;
    return router;
}

void ZRHomeRouter::setEntry(const std::string& name, Opener opener) {
    // An empty opener removes the name, so a stored entry can be called without a check.
    if (opener) entries_[name] = std::move(opener);
    else entries_.erase(name);
}

// True means that an opener ran, not that a screen appeared: homeRouterPush does nothing when the
// key window has no navigation controller at its root.
bool ZRHomeRouter::open(const std::string& name, const phone::UserInfo& info) {
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        ZRHUD::showWithStatus(kNotAvailableText);
        return false;
    }
    auto opener = it->second;  // an opener may replace the table
    opener(info);
    return true;
}

void ZRHomeRouter::reset() {
    // Clearing first also drops names added through setEntry; installDefaultEntries alone would
    // overwrite just its own names.
    entries_.clear();
    installDefaultEntries();
}

namespace {
// The navigation controller at the root of the key window (the home screen's).
phone::NavigationController* homeRouterNavigation() {
    phone::Window* w = phone::Window::keyWindow();
    return w ? dynamic_cast<phone::NavigationController*>(w->rootViewController().get()) : nullptr;
}
void homeRouterPush(std::shared_ptr<phone::ViewController> vc) {
    if (auto* nav = homeRouterNavigation()) nav->pushViewController(std::move(vc), true);
}
}  // namespace

// The screens that exist today.
void ZRHomeRouter::installDefaultEntries() {
    entries_[kStatistics] = [](const phone::UserInfo&) { homeRouterPush(std::make_shared<ZRCardStatisticalViewController>()); };
    // "isSetTarget" (bool): the target screen of a set target, else the first target screen.
    entries_[kWeightTarget] = [](const phone::UserInfo& info) {
        const bool* set = phone::userInfoValue<bool>(info, "isSetTarget");
        // A null pointer and a stored false both lead to the first target screen.
        if (set && *set) {
            homeRouterPush(std::make_shared<ZRTargetWeightViewController2>());
            return;
        }
        auto first = std::make_shared<ZRTargetWeightViewController1>();
        // Both fields are set before the push, so they are in place when the navigation controller
        // takes the screen.
        first->fromPage = 0;
        first->isNeedBackToCalendar = true;
        homeRouterPush(first);
    };
}
