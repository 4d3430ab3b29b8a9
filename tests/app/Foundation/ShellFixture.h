#pragma once
// The app's shell under test: a fresh data folder and user defaults, the virtual clock, a
// fresh UI (no animations, gestures, popups or toast left over) with a visible key window, the
// bundled resources found, and every error line collected (tests end without any).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Shell/ZRGallery.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRPopupQueue.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/RunLoop.h"
#include "phone/ui/Window.h"
#include "tests/app/Foundation/WindowTestSupport.h"

namespace zestrel::testing {

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = (std::filesystem::temp_directory_path() /
                ("zr-shell-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                   .string();
        phone::AppFolders::setBundleRoots({std::string(ZESTREL_BINARY_DIR) + "/resources",
                                           std::string(ZESTREL_SOURCE_DIR) + "/resources"});
        ZRGallery::resetEnvironment(root);
        ZRDataService::sharedService().setStartupWork(nullptr);
        ZRDataService::sharedService().setMigrationBlock(nullptr);
        phone::Logger::shared().removeAllSinks();
        phone::Logger::shared().addCallbackSink([this](phone::Logger::Level level, const std::string& m) {
            if (level >= phone::Logger::Level::Error) errors.push_back(m);
        });
        window = std::make_shared<phone::Window>();
        window->makeKeyAndVisible();
    }

    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << errors.front();
        window.reset();
        ZRGallery::resetEnvironment(root);
        ZRDataService::sharedService().setStartupWork(nullptr);
        ZRDataService::sharedService().setMigrationBlock(nullptr);
        phone::Logger::shared().removeAllSinks();
        phone::Logger::shared().addConsoleSink();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    static void advance(double seconds) { advanceUI(seconds); }
    void tap(phone::Point p) { tapWindow(*window, p); }
    void tapView(const phone::View& v) { tapWindow(*window, v); }
    // A logged-in user (no server needed) who registered on `createTime`.
    std::shared_ptr<ZRUser> logIn(const std::string& createTime = "") {
        auto user = std::make_shared<ZRUser>();
        user->accountId = "u2001";
        user->token = "tok";
        user->createTime = createTime;
        EXPECT_TRUE(ZRDataService::sharedService().setUser(user));
        return user;
    }

    std::string root;
    std::vector<std::string> errors;
    std::shared_ptr<phone::Window> window;
};

}  // namespace zestrel::testing
