#include "phone/services/PushClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/services/UserNotificationCenter.h"
#include "tests/phone/ui/UIFixture.h"

using namespace phone;
namespace fs = std::filesystem;

namespace {

struct RecordingAppDelegate : ApplicationDelegate {
    std::vector<std::string> tokens, failures;
    std::vector<Json> remote;
    void didRegisterForRemoteNotificationsWithDeviceToken(Application&, const std::string& token) override {
        tokens.push_back(token);
    }
    void didFailToRegisterForRemoteNotificationsWithError(Application&, const std::string& error) override {
        failures.push_back(error);
    }
    void didReceiveRemoteNotification(Application&, const Json& payload) override { remote.push_back(payload); }
};

struct PresentingDelegate : UserNotificationCenterDelegate {
    unsigned options = UserNotificationOptionAlert | UserNotificationOptionBadge;
    std::vector<std::string> bodies;
    void userNotificationCenterWillPresentNotification(UserNotificationCenter&, const UserNotification& n,
                                                       std::function<void(unsigned)> completion) override {
        bodies.push_back(n.content.body);
        completion(options);
    }
};

class PushClientTest : public phone::testing::UiScreensTest {
protected:
    void SetUp() override {
        UiScreensTest::SetUp();
        root = fs::temp_directory_path() /
               ("zestrel-push-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        AppFolders::setDataRoot(root.string());
        PushClient::shared().reset();
        UserNotificationCenter::current().reset();
        app = std::make_shared<RecordingAppDelegate>();
        Application::shared().launch(app);
    }
    void TearDown() override {
        NotificationCenter::defaultCenter().removeObserver(this);
        PushClient::shared().reset();
        UserNotificationCenter::current().reset();
        fs::remove_all(root);
        UiScreensTest::TearDown();
    }
    void registerForPush() {
        PushClient::shared().registerForRemoteNotificationTypes(7);
        RunLoop::main().runPending();
    }

    fs::path root;
    std::shared_ptr<RecordingAppDelegate> app;
};

TEST_F(PushClientTest, RegistrationHandsTheDelegateOneDeviceTokenPerInstallation) {
    registerForPush();
    ASSERT_EQ(app->tokens.size(), 1u);
    EXPECT_TRUE(std::regex_match(app->tokens[0], std::regex("<([0-9a-f]{8} ){7}[0-9a-f]{8}>"))) << app->tokens[0];
    EXPECT_TRUE(UserNotificationCenter::current().isAuthorized());
    EXPECT_EQ(UserNotificationCenter::current().authorizedOptions(), 7u);

    // The next start of the same installation gets the same token.
    PushClient::shared().reset();
    registerForPush();
    ASSERT_EQ(app->tokens.size(), 2u);
    EXPECT_EQ(app->tokens[1], app->tokens[0]);
}

TEST_F(PushClientTest, RegistrationFailsWhenTheUserRefusesNotifications) {
    UserNotificationCenter::current().setUserAnswer(false);
    registerForPush();
    EXPECT_TRUE(app->tokens.empty());
    EXPECT_EQ(app->failures.size(), 1u);
    PushClient::shared().deliverRemoteNotification({{"aps", {{"alert", "没人收到"}}}});
    RunLoop::main().runPending();
    EXPECT_TRUE(app->remote.empty());
}

TEST_F(PushClientTest, SetUpLogsInWithAStableRegistrationId) {
    int logins = 0;
    NotificationCenter::defaultCenter().addObserver(PushClient::kDidLoginNotification, [&](const Notification&) { ++logins; },
                                                    nullptr, this);
    PushClient::shared().setUp({}, "", "AppStore", true);
    RunLoop::main().runPending();
    EXPECT_FALSE(PushClient::shared().isSetUp()) << "no key, no connection";

    PushClient::shared().setUp({}, "b7c8d9e0f1a2b3c4d5e6f708", "AppStore", true);
    EXPECT_EQ(logins, 0) << "the login comes later";
    RunLoop::main().runPending();
    EXPECT_EQ(logins, 1);
    std::string id = PushClient::shared().registrationID();
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(PushClient::shared().channel(), "AppStore");
    EXPECT_TRUE(PushClient::shared().isProduction());

    PushClient::shared().reset();
    PushClient::shared().setUp({}, "b7c8d9e0f1a2b3c4d5e6f708", "AppStore", true);
    RunLoop::main().runPending();
    EXPECT_EQ(PushClient::shared().registrationID(), id);
}

TEST_F(PushClientTest, RemoteNotificationGoesWhereTheAppsStateAndDelegatesSendIt) {
    registerForPush();
    Json payload = {{"aps", {{"alert", "有人给你点赞"}, {"badge", 3}}}, {"type", "like"}};
    PushClient& push = PushClient::shared();
    UserNotificationCenter& center = UserNotificationCenter::current();

    // In front, without a notification-centre delegate: the app delegate.
    push.deliverRemoteNotification(payload);
    RunLoop::main().runPending();
    ASSERT_EQ(app->remote.size(), 1u);
    EXPECT_EQ(app->remote[0], payload);
    EXPECT_TRUE(center.deliveredNotifications().empty());

    // In front, with one: it decides how it is presented.
    PresentingDelegate presenter;
    center.setDelegate(&presenter);
    push.deliverRemoteNotification(payload);
    RunLoop::main().runPending();
    EXPECT_EQ(presenter.bodies, (std::vector<std::string>{"有人给你点赞"}));
    EXPECT_EQ(app->remote.size(), 1u);
    ASSERT_EQ(center.deliveredNotifications().size(), 1u);
    EXPECT_EQ(Application::shared().applicationIconBadgeNumber(), 3);
    presenter.options = UserNotificationOptionNone;
    push.deliverRemoteNotification(payload);
    RunLoop::main().runPending();
    EXPECT_EQ(center.deliveredNotifications().size(), 1u) << "not presented";

    // Behind the app: the notification list, without asking anybody.
    Application::shared().enterBackground();
    push.deliverRemoteNotification({{"aps", {{"alert", {{"title", "Zestrel"}, {"body", "新粉丝"}}}}}});
    RunLoop::main().runPending();
    EXPECT_EQ(presenter.bodies.size(), 2u);
    ASSERT_EQ(center.deliveredNotifications().size(), 2u);
    EXPECT_EQ(center.deliveredNotifications().back().content.title, "Zestrel");
    EXPECT_EQ(center.deliveredNotifications().back().content.body, "新粉丝");
}

TEST_F(PushClientTest, CustomMessagesArePostedWhileLoggedInAndKeptUntilTheLogin) {
    std::vector<Json> messages;
    NotificationCenter::defaultCenter().addObserver(PushClient::kDidReceiveMessageNotification,
                                                    [&](const Notification& n) { messages.push_back(n.userInfo); },
                                                    nullptr, this);
    PushClient& push = PushClient::shared();
    push.deliverCustomMessage("早到的", {{"type", "follow"}});
    RunLoop::main().runPending();
    EXPECT_TRUE(messages.empty());

    push.setUp({}, "b7c8d9e0f1a2b3c4d5e6f708", "AppStore", true);
    RunLoop::main().runPending();
    push.deliverCustomMessage("点赞", {{"type", "like"}, {"accountId", "a9"}}, "Zestrel");
    RunLoop::main().runPending();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0]["content"], "早到的");
    EXPECT_EQ(messages[1], (Json{{"content", "点赞"}, {"title", "Zestrel"}, {"extras", {{"type", "like"}, {"accountId", "a9"}}}}));
}

TEST_F(PushClientTest, EventLogKeepsNeitherKeyNorTokens) {
    registerForPush();
    PushClient& push = PushClient::shared();
    push.registerDeviceToken(app->tokens.at(0));
    push.setUp({}, "b7c8d9e0f1a2b3c4d5e6f708", "AppStore", true);
    RunLoop::main().runPending();
    push.handleRemoteNotification({{"aps", {{"alert", "私人消息"}}}});
    std::vector<std::string> events;
    std::string all;
    for (const Json& e : push.loggedEvents()) {
        events.push_back(e["event"]);
        all += e.dump();
    }
    EXPECT_EQ(events, (std::vector<std::string>{"register", "deviceToken", "setup", "login", "remoteNotification"}));
    std::string hex = app->tokens[0].substr(1, 8);
    for (const std::string& secret : {std::string("b7c8d9e0f1a2b3c4d5e6f708"), hex, push.registrationID(),
                                      std::string("私人消息")})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
}

}  // namespace
