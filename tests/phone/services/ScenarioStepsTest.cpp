#include "phone/services/ScenarioSteps.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/services/PushClient.h"
#include "phone/services/ShareKit.h"
#include "phone/services/UserNotificationCenter.h"
#include "phone/ui/ScenarioRunner.h"
#include "tests/phone/ui/UIFixture.h"

using namespace phone;
namespace fs = std::filesystem;

namespace {

struct OutsideWorld : ApplicationDelegate {
    std::vector<std::string> log;
    bool openURL(Application&, const AppURL& url, const Json&) override {
        log.push_back("url " + url.absoluteString());
        return true;
    }
    void performActionForShortcutItem(Application&, const ShortcutItem& item, std::function<void(bool)> done) override {
        log.push_back("shortcut " + item.type);
        done(true);
    }
    void didEnterBackground(Application&) override { log.push_back("background"); }
    void willEnterForeground(Application&) override { log.push_back("foreground"); }
    void didReceiveRemoteNotification(Application&, const Json& payload) override {
        log.push_back("push " + payload.dump());
    }
};

class ScenarioStepsTest : public phone::testing::UiScreensTest {
protected:
    void SetUp() override {
        UiScreensTest::SetUp();
        root = fs::temp_directory_path() / ("zestrel-steps-" + std::to_string(::getpid()));
        fs::remove_all(root);
        AppFolders::setDataRoot(root.string());
        PushClient::shared().reset();
        UserNotificationCenter::current().reset();
        ShareKit::shared().reset();
        PhotoLibrary::shared().reset();
        installScenarioSteps();
        world = std::make_shared<OutsideWorld>();
        Application::shared().setURLSchemes({"zestrelapp"});
        Application::shared().launch(world);
    }
    void TearDown() override {
        NotificationCenter::defaultCenter().removeObserver(this);
        PushClient::shared().reset();
        UserNotificationCenter::current().reset();
        ShareKit::shared().reset();
        PhotoLibrary::shared().reset();
        fs::remove_all(root);
        UiScreensTest::TearDown();
    }
    ScenarioResult run(const std::string& script) { return ScenarioRunner(window).runScript(script, "steps"); }

    fs::path root;
    std::shared_ptr<OutsideWorld> world;
};

TEST_F(ScenarioStepsTest, StepsHandTheOutsideWorldToTheApp) {
    PushClient::shared().registerForRemoteNotificationTypes(7);
    PushClient::shared().setUp({}, "b7c8d9e0f1a2b3c4d5e6f708", "AppStore", true);
    std::vector<Json> messages;
    NotificationCenter::defaultCenter().addObserver(PushClient::kDidReceiveMessageNotification,
                                                    [&](const Notification& n) { messages.push_back(n.userInfo); },
                                                    nullptr, this);
    ScenarioResult r = run(R"(
        wait 0.1
        push "有人关注了你"
        push-json "{\"aps\": {\"alert\": \"点赞\"}, \"type\": \"like\"}"
        push-message "like" "{\"type\": \"like\"}"
        open-url "zestrelapp://invitation?accId=7"
        open-url "zestrelappx://invitation?accId=7"
        shortcut "Run"
        background
        foreground
        share-result cancel
        login-result fail
        photo-access denied
    )");
    ASSERT_TRUE(r.passed) << r.describe();
    EXPECT_EQ(world->log, (std::vector<std::string>{
                              R"(push {"aps":{"alert":"有人关注了你"}})",
                              R"(push {"aps":{"alert":"点赞"},"type":"like"})",
                              "url zestrelapp://invitation?accId=7",
                              "shortcut Run",
                              "background",
                              "foreground",
                          }));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]["extras"]["type"], "like");

    // The queued outcomes are the next share's and login's.
    ShareKit::shared().registerActivePlatforms("key", {SharePlatform::QQFriend}, [](SharePlatform, SharePlatformSetup& s) {
        s.connectClientLibrary("QQ");
        s.setKeys({"4471630925", "Qm7vLp2XwR9kZt3N", ""});
    });
    ShareParameters text;
    text.text = "hi";
    std::vector<ShareState> states;
    ShareKit::shared().share(SharePlatform::QQFriend, text, [&](ShareState s, const Json&, const Error*) { states.push_back(s); });
    ShareKit::shared().getUserInfo(SharePlatform::QQFamily, nullptr,
                                   [&](ShareState s, const SocialUser*, const Error*) { states.push_back(s); });
    RunLoop::main().runPending();
    EXPECT_EQ(states, (std::vector<ShareState>{ShareState::Begin, ShareState::Cancel, ShareState::Fail}));
    PhotoLibrary::shared().requestAuthorization(nullptr);
    EXPECT_EQ(PhotoLibrary::shared().authorizationStatus(), PhotoAuthorizationStatus::Denied);
}

TEST_F(ScenarioStepsTest, MalformedStepsFailWithTheirLine) {
    for (const char* bad : {"push", "push-json \"[1, 2]\"", "share-result maybe", "photo-access \"yes\"", "background now"}) {
        ScenarioResult r = run(std::string("wait 0\n") + bad + "\n");
        EXPECT_FALSE(r.passed) << bad;
        EXPECT_EQ(r.line, 2) << bad;
    }
    EXPECT_THROW(ScenarioRunner::addStep("tap", [](ScenarioRunner&, const std::vector<std::string>&) {}), Exception);
}

}  // namespace
