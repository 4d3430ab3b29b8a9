/*
 * Brings the process-wide services to a known state before a test and takes the test's traces out
 * of them afterwards, because they outlive the fixture object. SetUp starts the API double first,
 * as the settings need its address, and sets the data root before anything is stored. A test then
 * calls logIn() to open a database, moves the virtual clock for delays and uses waitFor() for
 * replies. Logged errors collect in a list that tests can inspect.
 */
#pragma once
// The app foundation under test: a fresh data root (folders, user defaults, protected storage),
// the virtual clock, Wi-Fi, no user, the shell's routes and hooks, and the API double as the
// server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/DataCenter/ZRAPIOutbox.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Shell/ZRShellWiring.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/Reachability.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/TimeZone.h"
#include "phone/foundation/UserDefaults.h"
#include "tests/support/ApiDoubleFixture.h"

namespace zestrel::testing {

class AppFoundationTest : public ApiDoubleTest {
protected:
    static constexpr double kStart = 1497499200;  // 2017-06-15 12:00:00 in Shanghai

    void SetUp() override {
        ApiDoubleTest::SetUp();
        // The process id and the test's name keep runs at the same time out of each other's
        // folders.
        root = (std::filesystem::temp_directory_path() /
                ("zr-app-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                   .string();
        // A crashed run may have left a folder of the same name behind, and its database would
        // change the result.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        phone::AppFolders::setDataRoot(root);
        phone::UserDefaults::resetStandard(root + "/prefs");
        phone::TimeZone::setDefaultTimeZone(phone::TimeZone("Asia/Shanghai"));
        ZRShellWiring::install();  // the router's table and the services' hooks, as at start-up
        phone::RunLoop::main().reset();
        phone::RunLoop::main().useVirtualClock(kStart);
        phone::Reachability::shared().setStatus(phone::Reachability::Status::ReachableViaWiFi);
        ZRAppSettings settings;
        settings.productionServer = api.baseURL();
        ZRAppConfig::setSettings(settings);
        ZRHTTPManager::sharedManager().setToken("");
        ZRHTTPManager::sharedManager().setTimeoutInterval(5);
        ZRDataService::sharedService().setUser(nullptr);
        phone::Logger::shared().removeAllSinks();
        // The sink holds a pointer to this fixture, so TearDown has to remove it before the object
        // goes away.
        phone::Logger::shared().addCallbackSink([this](phone::Logger::Level level, const std::string& m) {
            if (level >= phone::Logger::Level::Error) errors.push_back(m);
        });
    }

    void TearDown() override {
        ZRHTTPManager::sharedManager().cancelAllOperations();
        // Lets what is already queued on the main loop, such as the ends of cancelled requests,
        // run before the user and the hooks are taken away.
        phone::RunLoop::main().runUntil([] { return false; }, 0.05);
        ZRDataService::sharedService().setUser(nullptr);
        // Hooks set by a test may refer to its local variables, so they must not be left for the
        // next login.
        ZRDataService::sharedService().setStartupWork(nullptr);
        ZRDataService::sharedService().setMigrationBlock(nullptr);
        ZRAPIOutbox::shared().setCachedResultHandler(nullptr);
        phone::Logger::shared().removeAllSinks();
        phone::Logger::shared().addConsoleSink();
        phone::Reachability::shared().setStatus(std::nullopt);
        phone::RunLoop::main().reset();
        ApiDoubleTest::TearDown();
        std::error_code ec;
        // With an error code the removal does not throw, so a failed cleanup cannot fail the test.
        std::filesystem::remove_all(root, ec);
    }

    // Runs the main loop until `pred` holds (replies come from the network thread).
    bool waitFor(const std::function<bool()>& pred, double seconds = 10) {
        // False means that the time ran out first, which is why tests wrap the call in
        // ASSERT_TRUE.
        return phone::RunLoop::main().runUntil(pred, seconds);
    }

    // A logged-in user with a token the double knows.
    std::shared_ptr<ZRUser> logIn(const std::string& accountId = "u1001", const std::string& token = "tok-1") {
        api.addToken(token, accountId);
        auto user = std::make_shared<ZRUser>();
        user->accountId = accountId;
        user->token = token;
        user->nickName = "跑者";
        // Stores the user and token before the user is set, in the same order as a login screen.
        ZRDataService::sharedService().updateUser(user);
        EXPECT_TRUE(ZRDataService::sharedService().setUser(user));
        return user;
    }

    std::string root;
    // Messages of level Error and above, oldest first.
    std::vector<std::string> errors;
};

}  // namespace zestrel::testing
