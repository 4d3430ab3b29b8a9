#include "phone/services/ScenarioSteps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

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

// A view that keeps the loop's clock at each touch phase, and throws on a move when told to (a
// fault of the app under a gesture).
class GestureTarget : public View {
public:
    using View::View;
    bool throwsOnMove = false;
    double firstTime = -1, lastTime = -1;
    int began = 0, ended = 0, cancelled = 0;
    void touchesBegan(const TouchSet& t, const Event*) override { seen(began, t); }
    void touchesMoved(const TouchSet& t, const Event*) override {
        seen(moves, t);
        if (throwsOnMove) throw std::runtime_error("the view failed");
    }
    void touchesEnded(const TouchSet& t, const Event*) override { seen(ended, t); }
    void touchesCancelled(const TouchSet& t, const Event*) override { seen(cancelled, t); }

private:
    void seen(int& count, const TouchSet& t) {
        count += static_cast<int>(t.size());
        const double now = RunLoop::main().now();
        if (firstTime < 0) firstTime = now;
        lastTime = now;
    }
    int moves = 0;
};

// Piped into the live app, gestures run on the real clock and take their time there; one that
// fails on its way lifts its fingers, so the next touch is taken.
TEST_F(ScenarioStepsTest, GesturesRunOnTheRealClockAndLiftTheirFingersWhenTheyFail) {
    struct Case { const char* step; int fingers; };
    const Case cases[] = {
        {"drag 100 300 250 300 0.1", 1},
        {"pinch 187 300 100 200 0.1", 2},
        {"rotate 187 300 50 0 90 0.1", 2},
    };
    RunLoop::main().useRealClock();
    for (const auto& c : cases) {
        for (bool fails : {false, true}) {
            auto target = std::make_shared<GestureTarget>(Rect{0, 0, 375, 667});
            target->setMultipleTouchEnabled(true);
            target->throwsOnMove = fails;
            window->addSubview(target);
            ScenarioResult r = run(c.step);
            if (fails) {
                EXPECT_FALSE(r.passed) << c.step;
                EXPECT_EQ(r.message, "the view failed") << c.step;
                EXPECT_EQ(target->cancelled, c.fingers) << c.step;
            } else {
                EXPECT_TRUE(r.passed) << r.describe();
                EXPECT_EQ(target->ended, c.fingers) << c.step;
                EXPECT_GE(target->lastTime - target->firstTime, 0.1) << c.step;
            }
            EXPECT_EQ(target->began, c.fingers) << c.step;
            for (int f = 0; f < 2; ++f) EXPECT_EQ(window->touchForFinger(f), nullptr) << c.step << ", finger " << f;
            target->throwsOnMove = false;
            EXPECT_TRUE(run("tap 100 100").passed) << "a tap after " << c.step;
            target->removeFromSuperview();
        }
    }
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
