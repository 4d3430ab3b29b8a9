#pragma once
// The login road under test: the account screens' fixture with the sharing kit registered, a
// stand-in home screen at the root of the key window's navigation stack, the login
// announcements counted and helpers that read the top tip and tap what a user taps.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRThirdOperateService.h"
#include "app/Foundation/ZRVisitorToken.h"
#include "app/account/ZRTopTipsView.h"
#include "app/calendar/ZRCalendarViewController.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/media/ImagePickerController.h"
#include "phone/services/ShareKit.h"
#include "phone/ui/Keyboard.h"
#include "tests/app/Foundation/ToastTestSupport.h"
#include "tests/app/account/AccountFixture.h"

namespace zestrel::testing {

class LoginTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        phone::ShareKit::shared().reset();
        ZRThirdOperateService::registerShareApps();
        phone::ImagePickerController::reset();
        phone::Keyboard::shared().reset();
        home = std::make_shared<phone::ViewController>();
        nav = showInNavigation(home);
        phone::NotificationCenter::defaultCenter().addObserver(kZRLoginSucceedNotification, [this](const phone::Notification& n) {
            announcements.push_back(n.userInfo);
        }, nullptr, this);
    }
    void TearDown() override {
        phone::NotificationCenter::defaultCenter().removeObserver(this);
        ZRVisitorToken::remove();
        phone::ShareKit::shared().reset();
        AccountTest::TearDown();
    }
    // The text of the top tip on the window (empty without one).
    std::string tip() const {
        for (const auto& v : window->subviews())
            if (auto t = std::dynamic_pointer_cast<ZRTopTipsView>(v)) return t->tipsLabel()->text();
        return {};
    }
    // The status toast's text once its queued show has run (empty before any).
    std::string hudText() {
        advance(0);
        return lastToastText();
    }
    // Lets the shown tip and the HUDs go, so that the next one is seen.
    void settle() { advance(2.5); }
    // Waits for a reply of `path` to have been handled (the HUD gone).
    bool waitForReply(const std::string& path, size_t count = 1) {
        const bool ok = waitFor([&] { return api.requestsTo(path).size() >= count && !phone::ProgressHUD::isVisible(); });
        advance(0.5);
        return ok;
    }
    void type(phone::TextField& field, const std::string& text) {
        field.becomeFirstResponder();
        field.insertText(text);
    }
    // The front-most button showing `title` on the window, or nullptr.
    phone::Button* buttonTitled(const std::string& title) const {
        std::function<phone::Button*(phone::View&)> find = [&](phone::View& v) -> phone::Button* {
            const auto& subs = v.subviews();
            for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
                if (auto* b = dynamic_cast<phone::Button*>(it->get()); b && !b->isHidden() && b->currentTitle() == title) return b;
                if (auto* found = find(**it)) return found;
            }
            return nullptr;
        };
        return find(*window);
    }
    phone::ViewController* top() const { return nav->topViewController(); }

    std::shared_ptr<phone::ViewController> home;
    std::shared_ptr<ZRNavigationController> nav;
    std::vector<phone::Json> announcements;
};

}  // namespace zestrel::testing
