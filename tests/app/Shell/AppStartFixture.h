#pragma once
// The app started as a user starts it (its delegate, its screens) against the API double that
// serves every path: the fixture of the start-up tests.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <sqlite3.h>

#include "app/Category/ZRDateHelper.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRSyncInfo.h"
#include "app/Running/ZRRunningViewController2.h"
#include "app/Services/ZRUserService.h"
#include "app/Shell/ZRAppDelegate.h"
#include "app/calendar/ZRCalendarViewController.h"
#include "app/social/ZRSNSService.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/net/HttpClient.h"
#include "phone/store/SQLiteDatabase.h"
#include "phone/ui/Application.h"
#include "phone/ui/NavigationController.h"
#include "tests/app/Foundation/ShellFixture.h"
#include "tests/support/ApiDouble.h"
#include "tests/support/ServerPaths.h"

using zestrel::testing::ShellTest;

// Ends the test program as a failure when what it guards has not ended in time: a start-up whose
// salvage never ended would otherwise hang the test for good.
class StartWatchdog {
public:
    explicit StartWatchdog(std::string what) : what_(std::move(what)), thread_([this] {
        std::unique_lock<std::mutex> lock(m_);
        if (!cv_.wait_for(lock, std::chrono::minutes(2), [this] { return done_; })) {
            std::fprintf(stderr, "FAILED: %s did not end within 2 minutes\n", what_.c_str());
            std::fflush(stderr);
            std::_Exit(1);
        }
    }) {}
    ~StartWatchdog() {
        {
            std::lock_guard<std::mutex> lock(m_);
            done_ = true;
        }
        cv_.notify_one();
        thread_.join();
    }

private:
    std::string what_;
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread thread_;
};

class AppDelegateTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        window.reset();  // the app makes its own
        // The server is the API double with all of the server's paths: whatever the start-up and
        // the home ask of it on their own is answered, so an error line is the app's.
        api.start();
        zestrel::testing::installServerPaths(api);
        api.addToken("tok", "u2001");
        savedSettings = ZRAppConfig::settings();
        ZRAppSettings s = savedSettings;
        s.productionServer = api.baseURL();
        ZRAppConfig::setSettings(s);
        auto& nc = phone::NotificationCenter::defaultCenter();
        for (const char* name : {kZRGoToRunNotification, kZRSNSInvitationNotification, ZRSNSService::kNewMessageNotification})
            tokens.push_back(nc.addObserver(name, [this](const phone::Notification& n) { posted.push_back(n.name); }));
        ZRSNSService::sharedService().setInvitationAccountID(std::nullopt);
    }
    void TearDown() override {
        for (auto t : tokens) phone::NotificationCenter::defaultCenter().removeObserver(t);
        delegate.reset();
        api.stop();
        ZRAppConfig::setSettings(savedSettings);
        ShellTest::TearDown();
    }
    phone::Window& launch(const phone::LaunchOptions& options = {}) {
        delegate = std::make_shared<ZRAppDelegate>();
        phone::Application::shared().setURLSchemes({ZRAppDelegate::kScheme});
        phone::Application::shared().launch(delegate, options);
        // The delegate's logger sinks write to the console and files: collect errors only.
        phone::Logger::shared().removeAllSinks();
        phone::Logger::shared().addCallbackSink([this](phone::Logger::Level level, const std::string& m) {
            if (level >= phone::Logger::Level::Error) errors.push_back(m);
        });
        return *delegate->window();
    }
    // Runs the loop until every request the app sent has had its answer handled.
    static bool requestsAnswered() {
        return phone::RunLoop::main().runUntil([] { return phone::HttpClient::openRequestsInProcess() == 0; }, 20);
    }
    ZRCalendarViewController* homeScreen() const {
        auto* nav = dynamic_cast<ZRNavigationController*>(delegate->window()->rootViewController().get());
        return nav ? dynamic_cast<ZRCalendarViewController*>(nav->topViewController()) : nullptr;
    }
    // A new start of the app as a phone that stopped leaves it, guarded: a start whose salvage
    // never ended would otherwise hang the test for good.
    void relaunch() {
        stopApp();
        ZRHTTPManager::sharedManager().setToken("");
        ZRUserService::sharedService().reset();
        StartWatchdog watchdog("a start-up");
        launch();
    }
    // The calendar rows of the open database (0 with none open).
    static size_t cards() {
        auto& data = ZRDataService::sharedService();
        return data.isDatabaseOpen() ? data.database()->objects<ZRCalendarCard>().count() : 0;
    }
    // Whether every history window is merged into the open database.
    static bool historyMerged() {
        auto& data = ZRDataService::sharedService();
        if (!data.isDatabaseOpen()) return false;
        auto windows = data.database()->objects<ZRSyncInfo>();
        return windows.count() > 0 && windows.where("succeed == %@", false).count() == 0;
    }
    // The app gone as a phone that stops leaves it: its requests dropped, no database open.
    void stopApp() {
        ZRHTTPManager::sharedManager().cancelAllOperations();
        delegate.reset();
        phone::Application::shared().reset();
        ZRDataService::sharedService().setUser(nullptr);
    }
    // u2001 signed in, an account of fifty days.
    static void storeDemoUser(int daysSinceRegistering = 50) {
        auto user = std::make_shared<ZRUser>();
        user->accountId = "u2001";
        user->token = "tok";
        user->iscompleteinfo = true;
        user->createTime =
            ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date::now().addingTimeInterval(-daysSinceRegistering * 86400.0));
        ZRDataService::sharedService().updateUser(user);
    }
    // A first start of u2001 on an emptied folder, up to the home with the server's history.
    void startAfresh() {
        auto& data = ZRDataService::sharedService();
        std::filesystem::remove_all(root + "/Documents/u2001");
        delegate.reset();
        phone::Application::shared().reset();
        data.setUser(nullptr);
        ZRUserService::sharedService().reset();
        storeDemoUser();
        launch();
        advance(1.5);
        ASSERT_TRUE(homeScreen());
        ASSERT_TRUE(phone::RunLoop::main().runUntil(
            [&] { return historyMerged() && data.database()->objects<ZRCalendarCard>().count() > 40; }, 20));
        advance(2);
    }
    // A page in the middle of the calendar table of `file` goes bad under the running app. The
    // write-ahead log is emptied into the file first, so that the page is read from the file.
    static void damageACalendarPage(const std::string& file) {
        sqlite3* writer = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &writer, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        const int checkpointed = sqlite3_exec(writer, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        sqlite3_close_v2(writer);
        ASSERT_EQ(checkpointed, SQLITE_OK);
        phone::SQLiteDatabase raw(file);
        const int64_t size = raw.query("SELECT page_size FROM pragma_page_size")[0]["page_size"].get<int64_t>();
        const auto leaves =
            raw.query("SELECT pageno FROM dbstat WHERE name = 'ZRCalendarCard' AND pagetype = 'leaf' ORDER BY pageno");
        ASSERT_GE(leaves.size(), 3u) << "the table spans pages";
        const int64_t page = leaves[leaves.size() / 2]["pageno"].get<int64_t>();
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp((page - 1) * size);
        f << std::string(static_cast<size_t>(size), '\xFF');
    }
    // Nobody signed in, the "Run" shortcut is not taken and the home under the login screen opens
    // no run for anyone who asks it: a run there would be kept by nobody. A run screen anywhere
    // in the chain the root presents would be a run started.
    void expectTheRunShortcutStartsNoRun() {
        posted.clear();
        bool handled = true;
        phone::Application::shared().performShortcutItem({"Run", "", nullptr}, [&](bool h) { handled = h; });
        EXPECT_FALSE(handled);
        EXPECT_TRUE(posted.empty());
        advance(1);
        phone::NotificationCenter::defaultCenter().post(kZRGoToRunNotification);
        advance(1);
        for (auto* vc = delegate->window()->rootViewController()->presentedViewController(); vc; vc = vc->presentedViewController()) {
            auto* presented = dynamic_cast<phone::NavigationController*>(vc);
            EXPECT_FALSE(dynamic_cast<ZRRunningViewController2*>(vc) ||
                         (presented && dynamic_cast<ZRRunningViewController2*>(presented->topViewController())))
                << "a run screen is shown";
        }
    }
    int64_t serverCount(const std::string& where) {
        return (*api.db().queryOne("SELECT COUNT(*) AS n FROM card_results WHERE user = 'u2001' AND deleted = 0 AND " + where))["n"]
            .get<int64_t>();
    }

    std::shared_ptr<ZRAppDelegate> delegate;
    zestrel::testing::ApiDouble api;
    ZRAppSettings savedSettings;
    std::vector<phone::ObserverToken> tokens;
    std::vector<std::string> posted;
};
