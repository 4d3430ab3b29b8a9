#pragma once
// The account screens under test: the shell's fresh UI and key window (with a navigation
// controller as its root) and the API double serving the user centre's account paths.
#include <gtest/gtest.h>

#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Foundation/ZRNavigationController.h"
#include "phone/foundation/Reachability.h"
#include "phone/ui/ProgressHUD.h"
#include "tests/app/Foundation/ShellFixture.h"
#include "tests/support/AccountPaths.h"
#include "tests/support/ApiDouble.h"

namespace zestrel::testing {

class AccountTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        api.start();
        installAccountPaths(api);
        ZRAppSettings settings;
        settings.productionServer = api.baseURL();
        ZRAppConfig::setSettings(settings);
        ZRHTTPManager::sharedManager().setToken("");
        ZRHTTPManager::sharedManager().setTimeoutInterval(5);
        phone::Reachability::shared().setStatus(phone::Reachability::Status::ReachableViaWiFi);
        phone::ProgressHUD::reset();
    }
    void TearDown() override {
        ZRHTTPManager::sharedManager().cancelAllOperations();
        phone::RunLoop::main().runUntil([] { return false; }, 0.05);
        phone::ProgressHUD::reset();
        phone::Reachability::shared().setStatus(std::nullopt);
        ZRAppConfig::setSettings(ZRAppSettings());
        api.stop();
        ShellTest::TearDown();
    }
    // Shows `screen` as the root of a navigation stack on the key window.
    std::shared_ptr<ZRNavigationController> showInNavigation(std::shared_ptr<phone::ViewController> screen) {
        auto nav = std::make_shared<ZRNavigationController>(std::move(screen));
        window->setRootViewController(nav);
        window->layoutIfNeeded();
        advance(0);
        return nav;
    }
    // Waits for replies from the double (real time), running the main queue.
    bool waitFor(const std::function<bool()>& pred, double seconds = 10) {
        return phone::RunLoop::main().runUntil(pred, seconds);
    }

    ApiDouble api;
};

}  // namespace zestrel::testing
