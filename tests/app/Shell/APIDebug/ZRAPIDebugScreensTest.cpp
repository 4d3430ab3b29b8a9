// The API debug screens: the menu, the lists of all and of failed calls, a call's details with
// copy and share, over the redacted and capped log the gateway keeps.
#include <gtest/gtest.h>

#if ZESTREL_API_DEBUG_SCREENS

#include "app/Shell/APIDebug/ZRAPIDebugDetailViewController.h"
#include "app/Shell/APIDebug/ZRAPIDebugViewController.h"
#include "app/Shell/APIDebug/ZRDebugListViewController.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Foundation/ZRThirdOperateService.h"
#include "phone/foundation/RunLoop.h"
#include "phone/services/Pasteboard.h"
#include "phone/services/ShareKit.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/ScenarioRunner.h"
#include "tests/app/Foundation/ShellFixture.h"
#include "tests/support/ApiDouble.h"

using phone::Json;
using zestrel::testing::ShellTest;

// Walks the API debug screens of a logged-in shell in a test window. Calls enter the gateway's log
// either directly through call() or by a real request to a local test server, and the screens read
// them back from the database of ZRDataService, so SetUp logs in before anything is logged.
// Scripts run by run() tap through the menu, list and details, which sit on a navigation
// controller presented over the root; stack() and top() find the current screen from there.
class ZRAPIDebugScreensTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        logIn();
        ZRThirdOperateService::registerShareApps();
        root = std::make_shared<phone::ViewController>();
        window->setRootViewController(root);
    }
    // One call a second, as the gateway records them.
    void call(const std::string& path, const std::optional<Json>& params, const std::optional<std::string>& reply,
              bool ok) {
        // The clock moves before the record is made, so no two calls share a time and newest first
        // has one answer.
        advance(1);
        ZRHTTPManager::sharedManager().addDebugInfoWithURL(ZRAppConfig::apiWithString(path), params, reply, ok);
    }
    // A failed ASSERT here leaves only this helper, not the test that called it. That is why
    // callers check with top() that the expected screen is there before they use it.
    void run(const std::string& script) {
        phone::ScenarioRunner runner(window);
        auto result = runner.runScript(script);
        ASSERT_TRUE(result.passed) << result.describe();
    }
    phone::NavigationController* stack() const {
        return dynamic_cast<phone::NavigationController*>(root->presentedViewController());
    }
    template <class T>
    T* top() const {
        // Null both when nothing is presented and when the top screen is of another type, so one
        // ASSERT_TRUE checks both. The pointer is borrowed: fetch it again after the stack has
        // changed.
        return stack() ? dynamic_cast<T*>(stack()->topViewController()) : nullptr;
    }

    std::shared_ptr<phone::ViewController> root;
};

TEST_F(ZRAPIDebugScreensTest, FailedRequestsListsOnlyFailuresNewestFirstAndOpensTheirDetails) {
    call("card/add", Json{{"card_id", "1"}}, R"({"result":{"status":1}})", true);
    call("card", Json{{"start_date", "2017-06-01"}}, "网络开了小差，请稍后再试", false);  // a transport failure
    // What makes this a failure in the log is the false passed here, as with the plain-text reply
    // above.
    call("setCommon", Json{{"add_cards", {3}}}, R"({"result":{"status":0,"msg":"失败"}})", false);

    ZRAPIDebugViewController::present();
    advance(0.5);
    ASSERT_TRUE(top<ZRAPIDebugViewController>());
    EXPECT_EQ(stack()->topViewController()->navigationItem()->title(), "API Debug");

    run("tap \"失败请求\"\nwait 0.5\n");
    auto* list = top<ZRDebugListViewController>();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->failRequest);
    // Three calls were logged and the first was a success, which leaves two; the last one logged,
    // setCommon, comes first.
    ASSERT_EQ(list->items().size(), 2u);
    EXPECT_EQ(list->items()[0].debugInfo->url, "/zestrel/i/2.6/setCommon");
    EXPECT_EQ(list->items()[1].debugInfo->url, "/zestrel/i/2.6/card");
    list->tableView()->layoutIfNeeded();
    // Keeps hold of the cell while the raw pointer taken from it below is in use.
    auto shown = list->tableView()->cellForRowAtIndexPath({0, 0});
    auto* cell = dynamic_cast<ZRAPIDebugListCell*>(shown.get());
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->bounds().height(), 64);
    EXPECT_EQ(cell->statusLabel()->text(), "失败");
    // The third call, three seconds after the start at 12:00:00. The list shows local time; the
    // details below show the second call in UTC, 04:00:02 for 12:00:02 here.
    EXPECT_EQ(cell->dateLabel()->text(), "2017-06-15 12:00:03");
    EXPECT_EQ(cell->accessoryType(), phone::TableViewCellAccessoryType::DisclosureIndicator);

    run("tap \"/zestrel/i/2.6/card\"\nwait 0.5\n");
    auto* detail = top<ZRAPIDebugDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->rowText(0), ZRAppConfig::server());
    EXPECT_EQ(detail->rowText(1), "/zestrel/i/2.6/card");
    EXPECT_EQ(detail->rowText(2), "2017-06-15 04:00:02 +0000");
    // Parameters are shown as JSON indented by four spaces; parsing and dumping the expected value
    // gives it the same layout.
    EXPECT_EQ(detail->rowText(3), Json::parse(R"({"start_date":"2017-06-01"})").dump(4));
    EXPECT_EQ(detail->rowText(4), "网络开了小差，请稍后再试");  // not JSON: as it came

    // Back to the menu: all requests, the success in green.
    stack()->popToRootViewControllerAnimated(false);
    run("tap \"所有请求\"\nwait 0.5\nexpect \"成功\"\n");
    ASSERT_TRUE(top<ZRDebugListViewController>());
    EXPECT_EQ(top<ZRDebugListViewController>()->items().size(), 3u);
    // The close button is tapped on the menu, so the list has to be popped first.
    stack()->popToRootViewControllerAnimated(false);
    run("tap \"关闭\"\nwait 0.6\n");
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(ZRAPIDebugScreensTest, DetailsCopyAndShareTheSameTextWithoutTheSecrets) {
    // A real call through the gateway: it keeps the call without its secrets.
    zestrel::testing::ApiDouble api;
    api.start();
    api.allowWithoutToken(zestrel::testing::ApiDouble::userAPI("login.shtml"));
    api.on(zestrel::testing::ApiDouble::userAPI("login.shtml"), [](const zestrel::testing::ApiRequest&) {
        // The reply mixes values that must not be kept (token, openid) with one that must (nick),
        // so the checks below catch both too little and too much being removed.
        return zestrel::testing::ApiReply::ok({{"token", "tok-secret"}, {"openid", "oid-9"}, {"nick", "小明"}});
    });
    const ZRAppSettings saved = ZRAppConfig::settings();
    ZRAppSettings s = saved;
    s.productionServer = api.baseURL();
    ZRAppConfig::setSettings(s);
    bool done = false;
    // Either outcome sets the flag, so the wait below ends on a failed login too.
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::userAPIWithString("login.shtml"),
        Json{{"mobile", "13800000000"}, {"password", "hunter2"}, {"code", "4711"}},
        [&](const Json&) { done = true; }, [&](const phone::Error&) { done = true; });
    ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return done; }, 20));
    const std::string server = api.baseURL();
    api.stop();
    // The settings are back before the details are built, yet the text must still name the test
    // server: the domain comes from the record, not from the current settings.
    ZRAppConfig::setSettings(saved);

    auto detail = std::make_shared<ZRAPIDebugDetailViewController>();
    detail->debugInfo = ZRDataService::sharedService().database()->objects<ZRAPIDebugInfo>().toVector().at(0);
    auto nav = std::make_shared<phone::NavigationController>(detail);
    root->presentViewController(nav, false);
    advance(0.1);

    const std::string text = detail->shareText();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check. It stops at the time's label because the time itself is not fixed here.
    EXPECT_EQ(text.rfind("域名:" + server + "\nURL:/userCenter/api/i/2.6/login.shtml\n时间:", 0), 0u) << text;
    EXPECT_NE(text.find("13800000000"), std::string::npos);
    EXPECT_NE(text.find("小明"), std::string::npos);
    for (const char* secret : {"hunter2", "4711", "tok-secret", "oid-9"}) EXPECT_EQ(text.find(secret), std::string::npos);

    detail->navigationItem()->rightBarButtonItem()->perform();
    advance(0.4);
    run("tap \"复制\"\nwait 0.4\n");
    EXPECT_EQ(ZRHUD::sharedView()->statusLabel()->text(), "复制到剪贴板");
    EXPECT_EQ(phone::Pasteboard::general().string(), text);

    advance(3);
    detail->navigationItem()->rightBarButtonItem()->perform();
    advance(0.4);
    run("tap \"分享到QQ\"\nwait 0.4\n");
    // One share only: the copy before it did not go through ShareKit. It also guards the index 0
    // used below.
    ASSERT_EQ(phone::ShareKit::shared().shares().size(), 1u);
    EXPECT_EQ(ZRHUD::sharedView()->statusLabel()->text(), "分享成功");
    EXPECT_EQ(phone::ShareKit::shared().shares()[0].platform, phone::SharePlatform::QQFriend);
    EXPECT_EQ(phone::ShareKit::shared().shares()[0].parameters.text, text);
}

TEST_F(ZRAPIDebugScreensTest, MissingTextsShowEmptyRowsAndTheLogKeepsOnlyItsCap) {
    call("card/getplan", std::nullopt, std::nullopt, false);
    auto detail = std::make_shared<ZRAPIDebugDetailViewController>();
    detail->debugInfo = ZRDataService::sharedService().database()->objects<ZRAPIDebugInfo>().toVector().at(0);
    // Loads the view without presenting it, which is enough to fill the rows.
    detail->view();
    EXPECT_EQ(detail->rowText(3), "");
    EXPECT_EQ(detail->rowText(4), "");

    // Every record past the cap pushes the oldest out.
    for (size_t i = 0; i < ZRHTTPManager::kDebugLogLimit + 2; ++i) {
        phone::RunLoop::main().advance(1);
        ZRHTTPManager::sharedManager().addDebugInfoWithURL(ZRAppConfig::server() + "/n/" + std::to_string(i), std::nullopt,
                                                           std::string("{}"), true);
    }
    // failRequest stays at its default, which lists successes too; every call logged in the loop
    // is one.
    ZRDebugListViewController list;
    list.titleText = "所有请求";
    list.view();
    ASSERT_EQ(list.items().size(), ZRHTTPManager::kDebugLogLimit);
    EXPECT_EQ(list.items().front().debugInfo->url, "/n/" + std::to_string(ZRHTTPManager::kDebugLogLimit + 1));
    // With a cap of L, the loop adds L + 2 records to the one already there, L + 3 in all. The
    // three oldest go: card/getplan, /n/0 and /n/1. What stays runs from /n/2 to /n/(L + 1), which
    // is L records.
    EXPECT_EQ(list.items().back().debugInfo->url, "/n/2");
}

#endif  // ZESTREL_API_DEBUG_SCREENS
