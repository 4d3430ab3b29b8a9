#pragma once
// The social screens under test: the shell's fresh UI and key window, the API double serving the
// social paths, a logged-in user "me" whom the double knows, and the social service's caches
// emptied. Screens go onto a navigation stack on the key window; replies are awaited in real
// time, touches and animations run on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/social/ZRSNSService.h"
#include "app/social/ZRUserPopupView.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/Reachability.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/TableView.h"
#include "tests/app/Foundation/ShellFixture.h"
#include "tests/app/Foundation/ToastTestSupport.h"
#include "tests/support/ApiDouble.h"
#include "tests/support/SocialPaths.h"

namespace zestrel::testing {

class SocialScreensTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        api.start();
        installSocialPaths(api);
        ZRAppSettings settings;
        settings.productionServer = api.baseURL();
        ZRAppConfig::setSettings(settings);
        // Generous: on a loaded machine the double may be slow to answer.
        ZRHTTPManager::sharedManager().setTimeoutInterval(20);
        phone::Reachability::shared().setStatus(phone::Reachability::Status::ReachableViaWiFi);
        phone::ProgressHUD::reset();
        // The toast is one view for the process: forget an earlier test's text.
        forgetToastText();
        ZRSNSService::installInDataService();
        ZRSNSService::sharedService().reset();
        api.addToken("tok-me", "me");
        addSocialUser(api, "me", {{"nickName", "我自己"}});
        me = std::make_shared<ZRUser>();
        me->accountId = "me";
        me->token = "tok-me";
        me->nickName = "我自己";
        ZRDataService::sharedService().updateUser(me);
        ASSERT_TRUE(ZRDataService::sharedService().setUser(me));
    }
    void TearDown() override {
        for (auto& o : observers) phone::NotificationCenter::defaultCenter().removeObserver(o);
        ZRHTTPManager::sharedManager().cancelAllOperations();
        phone::RunLoop::main().runUntil([] { return false; }, 0.05);
        ZRSNSService::sharedService().reset();
        phone::ProgressHUD::reset();
        phone::Reachability::shared().setStatus(std::nullopt);
        ZRAppConfig::setSettings(ZRAppSettings());
        api.stop();
        ShellTest::TearDown();
    }

    // A user the double knows ("nickName" 跑友<id> unless the profile says otherwise).
    void user(const std::string& id, phone::Json profile = phone::Json::object()) {
        if (!profile.contains("nickName")) profile["nickName"] = "跑友" + id;
        addSocialUser(api, id, profile);
    }
    void mutual(const std::string& id) {
        addFollow(api, "me", id);
        addFollow(api, id, "me");
    }

    // Shows the screen on a navigation stack (a plain root below it) and lets it lay out.
    template <class T>
    std::shared_ptr<T> open(std::shared_ptr<T> screen) {
        auto nav = std::make_shared<ZRNavigationController>(std::make_shared<phone::ViewController>());
        window->setRootViewController(nav);
        window->layoutIfNeeded();
        nav->pushViewController(screen, false);
        window->layoutIfNeeded();
        advance(0);
        return screen;
    }
    // Waits for replies from the double (real time), running the main queue.
    bool waitFor(const std::function<bool()>& pred, double seconds = 30) {
        return phone::RunLoop::main().runUntil(pred, seconds);
    }
    // Waits until every request sent so far has been answered and its blocks have run.
    void settle() {
        phone::RunLoop::main().runUntil([] { return false; }, 0.3);
        advance(0);
    }
    // Waits until a list screen has shown its first reply: rows, or a poster in their place.
    template <class S>
    bool waitForFirstPage(S& screen) {
        const bool shown = waitFor([&] { return !screen.userList().empty() || !screen.posterView()->isHidden(); });
        advance(0);
        return shown;
    }
    void tapRow(phone::TableView& table, int row, int section = 0) {
        auto cell = table.cellForRowAtIndexPath(phone::IndexPath(row, section));
        ASSERT_TRUE(cell);
        tapView(*cell);
    }
    // The user card on the key window, or nullptr.
    ZRUserPopupView* card() {
        std::function<ZRUserPopupView*(phone::View&)> find = [&](phone::View& v) -> ZRUserPopupView* {
            if (auto* c = dynamic_cast<ZRUserPopupView*>(&v)) return c;
            for (auto& s : v.subviews()) {
                if (auto* c = find(*s)) return c;
            }
            return nullptr;
        };
        return find(*window);
    }
    // Closes the card with a tap on its dimmed ground and lets the zoom-out end.
    void closeCard() {
        ASSERT_TRUE(card());
        tap(phone::Point(10, 10));
        advance(0.4);
    }
    // The toast's text ("" before the first toast).
    std::string toast() {
        return lastToastText();
    }
    // Records the objects posted under the name.
    std::vector<std::shared_ptr<ZRSNSUser>>& watch(const char* name) {
        auto& list = posted[name];
        observers.push_back(phone::NotificationCenter::defaultCenter().addObserver(name, [&list](const phone::Notification& n) {
            const auto* u = n.objectAs<std::shared_ptr<ZRSNSUser>>();
            list.push_back(u ? *u : nullptr);
        }));
        return list;
    }
    size_t requests(const char* path) { return api.requestsTo(ApiDouble::userAPI(path)).size(); }
    ApiRequest last(const char* path) { return api.lastRequest(ApiDouble::userAPI(path)); }

    ApiDouble api;
    std::shared_ptr<ZRUser> me;
    std::vector<phone::ObserverToken> observers;
    std::map<std::string, std::vector<std::shared_ptr<ZRSNSUser>>> posted;
};

}  // namespace zestrel::testing
