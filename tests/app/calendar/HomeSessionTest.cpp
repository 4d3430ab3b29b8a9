// Start-up, logout and an invalid token on the home screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Foundation/ZRPath.h"
#include "app/Foundation/ZRUploadStatus.h"
#include "app/Foundation/ZRVisitorToken.h"
#include "app/cards/ZRCardResult.h"
#include "tests/app/calendar/HomeFixture.h"

using namespace zestrel::testing;
using Demo = ZRCalendarDemoData;

namespace {

class HomeSessionTest : public HomeTest {};

TEST_F(HomeSessionTest, StartWithoutAUsableLoginOpensTheLoginScreenAndStartsNothing) {
    struct Case {
        bool loggedIn, complete, visitor, login;
    } cases[] = {{false, false, false, true}, {true, false, false, true}, {true, false, true, false},
                 {true, true, false, false}};
    for (const auto& c : cases) {
        ZRVisitorToken::remove();
        if (c.visitor) ZRVisitorToken::store("v-1");
        user->iscompleteinfo = c.complete;
        ZRDataService::sharedService().setUser(c.loggedIn ? user : nullptr);
        auto& login = captureRoute(ZRHomeRouter::kLogin);
        login.clear();
        api.clearRequests();
        showHome();
        EXPECT_EQ(login.size(), c.login ? 1u : 0u) << c.loggedIn << c.complete << c.visitor;
        if (c.login) {
            phone::RunLoop::main().runUntil([] { return false; }, 0.2);
            EXPECT_TRUE(api.requests().empty());
        }
    }
}

TEST_F(HomeSessionTest, InvalidTokenClosesTheSessionButKeepsRecordsNotUploaded) {
    auto failed = Demo::addCheckIn("100", 0, 9, 30, ZRUploadStatus::kFailed);
    auto uploaded = Demo::addCheckIn("101", 0, 10, 30, ZRUploadStatus::kUploaded);
    auto& login = captureRoute(ZRHomeRouter::kLogin);
    showHome();
    ASSERT_EQ(home->todayRecords().size(), 2u);
    phone::UserDefaults::standard().setBool("first_run", true);
    phone::NotificationCenter::defaultCenter().post(kZRTokenInvalidateNotification);
    EXPECT_EQ(login.size(), 1u);
    EXPECT_EQ(toastText(), "登录失效请重新登录");
    EXPECT_FALSE(ZRDataService::sharedService().isDatabaseOpen());
    EXPECT_TRUE(home->cardRecords().empty());
    EXPECT_TRUE(phone::UserDefaults::standard().objectForKey("first_run").is_null());
    EXPECT_FALSE(std::filesystem::exists(ZRPath::currentLoginUserInfoPath()));
    // Logging in again finds the failed check-in, still waiting for its retry.
    ASSERT_TRUE(ZRDataService::sharedService().setUser(user));
    auto kept = store()->objectForPrimaryKey<ZRCardResult>(failed->resultId);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->uploadStatus, ZRUploadStatus::kFailed);
}

TEST_F(HomeSessionTest, VisitorLogoutKeepsTheRecordsAccountLogoutClearsTheScreen) {
    Demo::addCheckIn("100", 0, 9, 30);
    auto& login = captureRoute(ZRHomeRouter::kLogin);
    ZRVisitorToken::store("v-1");
    showHome();
    phone::NotificationCenter::defaultCenter().post(kZRLogoutNotification);
    EXPECT_EQ(login.size(), 1u);
    EXPECT_TRUE(ZRDataService::sharedService().isDatabaseOpen());
    EXPECT_EQ(home->todayRecords().size(), 1u);
    ZRVisitorToken::remove();
    phone::UserDefaults::standard().setInteger("total_energy", 12);
    phone::NotificationCenter::defaultCenter().post(kZRLogoutNotification);
    EXPECT_EQ(login.size(), 2u);
    EXPECT_FALSE(ZRDataService::sharedService().isDatabaseOpen());
    EXPECT_TRUE(home->todayRecords().empty());
    EXPECT_TRUE(phone::UserDefaults::standard().objectForKey("total_energy").is_null());
}

TEST_F(HomeSessionTest, ScreenScaleFromThePixelSize) {
    struct Case {
        double w, h, s;
    } cases[] = {{750, 1334, 1}, {1242, 2208, 1.1}, {1125, 2436, 1}, {640, 960, 0.8}, {640, 1136, 640.0 / 750},
                 {1536, 2048, 0.8}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ZRCalendarViewController::screenScale(phone::Size(c.w, c.h)), c.s) << c.w << "x" << c.h;
}

TEST_F(HomeSessionTest, ScreensNotBuiltYetShowTheNotAvailableToast) {
    showHome();
    tap(centreOf(home->skinButton()));
    EXPECT_EQ(toastText(), ZRHomeRouter::kNotAvailableText);
}

}  // namespace
