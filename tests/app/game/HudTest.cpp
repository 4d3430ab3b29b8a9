// The HUD: the energy pool's gauge and counted number, the energy-empty panel and the back key,
// and the game API calls behind the pool against the loopback API double.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

#include "app/Foundation/ZRAppConfig.h"
#include "app/game/BaseLayer.h"
#include "app/game/MainScene.h"
#include "app/game/MapLayer.h"
#include "app/game/ZRGameMapBridge.h"
#include "phone/foundation/NotificationCenter.h"
#include "quillon/2d/QLProgressTimer.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLEventKeyboard.h"
#include "quillon/base/QLUserDefault.h"
#include "quillon/ui/UIButton.h"
#include "quillon/ui/UIText.h"
#include "tests/app/game/GameSceneFixture.h"
#include "tests/support/ApiDouble.h"

namespace zestrel::testing {
namespace {

class HudTest : public GameSceneTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameSceneTest::SetUp());
        quillon::UserDefault::getInstance()->setBoolForKey("show_add_friends_tip", false);
        exits = phone::NotificationCenter::defaultCenter().addObserver(kZRExitGameMapNotification,
                                                                       [this](const phone::Notification&) { ++exitCount; });
    }
    void TearDown() override {
        phone::NotificationCenter::defaultCenter().removeObserver(exits);
        GameSceneTest::TearDown();
    }
    void open(const std::string& gameState) {
        files.writeFile("game_map_info", gameState);
        scene = MainScene::create();
        show(scene);
        map = scene->mapLayer;
        hud = scene->baseLayer;
        ASSERT_NE(hud, nullptr);
    }
    std::string toast() const {
        quillon::Node* t = hud->getChildByName("toast");
        if (!t) return "";
        for (quillon::Node* c : t->getChildren())
            if (auto* text = dynamic_cast<quillon::ui::Text*>(c)) return text->getString();
        return "";
    }
    MainScene* scene = nullptr;
    MapLayer* map = nullptr;
    BaseLayer* hud = nullptr;
    phone::ObserverToken exits;
    int exitCount = 0;
};

TEST_F(HudTest, thePoolCountsToTheNewEnergyWithinItsDurationAndBackDown) {
    open(gameState(3, 0, 2000));
    // Opening: from the energy shown last time (none) to 2000 of 4000 over 2 s.
    EXPECT_EQ(hud->getShownEnergy(), 0);
    stepSeconds(1.0);
    const int halfway = hud->getShownEnergy();
    EXPECT_GT(halfway, 500);
    EXPECT_LT(halfway, 2000);
    stepSeconds(1.3);
    EXPECT_EQ(hud->getEnergyText()->getString(), "2000");
    EXPECT_FALSE(hud->isCounting());
    EXPECT_NEAR(hud->getEnergyProgress()->getPercentage(), 50, 0.01);
    EXPECT_EQ(quillon::UserDefault::getInstance()->getIntegerForKey("total_energy", -1), 2000);

    hud->updatePool(1000, 1);
    stepSeconds(1.5);
    EXPECT_EQ(hud->getEnergyText()->getString(), "1000");
    EXPECT_NEAR(hud->getEnergyProgress()->getPercentage(), 25, 0.01);

    // The same energy again: set at once, nothing counts; a full pool glows.
    hud->setMaxEnergy(1000);
    hud->updatePool(1000, 1);
    EXPECT_FALSE(hud->isCounting());
    EXPECT_EQ(hud->getEnergyText()->getString(), "1000");
    EXPECT_TRUE(hud->getEnergyGlow()->isVisible());
}

TEST_F(HudTest, anEmptyPoolShowsThePanelThatATapClosesAndTheBackKeyClosesItBeforeLeaving) {
    open(gameState(3, 0, 0));
    stepSeconds(0.5);
    hud->onEnergyPoolClick();
    ASSERT_TRUE(hud->isEnergyEmptyShown());
    // Without a hint from the energy check, the panel's own text.
    quillon::Node* panel = hud->getMaskLayer()->getChildren().at(0)->getChildByName("panel");
    ASSERT_NE(panel, nullptr);
    auto* description = dynamic_cast<quillon::ui::Text*>(panel->getChildByName("text_description"));
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->getString(), "跑步的距离会转化为能量值，释放它获得前进！");
    stepSeconds(0.8);
    look("game_map_energy_empty");
    // A tap anywhere closes it.
    tap(375, 1200);
    stepSeconds(0.5);
    EXPECT_FALSE(hud->isEnergyEmptyShown());

    // The back key closes the panel; more back keys while it closes change nothing.
    hud->showEnergyEmpty("");
    stepSeconds(0.8);
    hud->onKeyReleased(quillon::EventKeyboard::KeyCode::KEY_BACK, nullptr);
    hud->onKeyReleased(quillon::EventKeyboard::KeyCode::KEY_BACK, nullptr);
    EXPECT_EQ(exitCount, 0);
    stepSeconds(0.5);
    EXPECT_FALSE(hud->isEnergyEmptyShown());
    // Another key only logs; the back key now leaves (the Director ends at its next pass).
    hud->onKeyReleased(quillon::EventKeyboard::KeyCode::KEY_ENTER, nullptr);
    EXPECT_EQ(exitCount, 0);
    // The system back key arrives as code 6.
    hud->onKeyReleased(static_cast<quillon::EventKeyboard::KeyCode>(6), nullptr);
    EXPECT_EQ(exitCount, 1);
}

TEST_F(HudTest, aMapWithoutCitiesCountsNoneReachedOfNone) {
    // The writable folder comes first in the search paths, before the shipped map.
    std::ofstream(files.writable + "map_china.xml") << R"(<?xml version="1.0"?><map><citys></citys><citylines></citylines></map>)";
    open(gameState(3, 0, 0));
    EXPECT_EQ(hud->getArrivedText()->getString(), "抵达城市 0/0");
}

TEST_F(HudTest, aNewUsersFirstRunTeachesThePoolBeforeItFills) {
    open(R"({"newUser":true,"maxEnergy":4000,"mapInfo":{"cityId":1,"vDistance":0,"energyValue":1500},"routeResultList":[]})");
    ASSERT_TRUE(hud->getTutorialOverlay()->isVisible());
    EXPECT_FALSE(hud->getPoolButton()->isTouchEnabled());
    EXPECT_FALSE(quillon::UserDefault::getInstance()->getBoolForKey("first_run", true));
    EXPECT_EQ(hud->getEnergyText()->getString(), "0");
    hud->onGetEnergyClick();
    stepSeconds(2.3);
    EXPECT_EQ(hud->getEnergyText()->getString(), "1500");
    EXPECT_TRUE(hud->getPoolButton()->isTouchEnabled());
    // The next tap on the pool puts the overlay away (and spends the energy).
    hud->onEnergyPoolClick();
    EXPECT_FALSE(hud->getTutorialOverlay()->isVisible());
    hud->hideLoading();
}

// The game API on the loopback double: the run call and the energy check.
class GameApiTest : public HudTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(HudTest::SetUp());
        gameApplication().setGameApiBaseUrl("");  // from the app's server: the double
        api.start();
        ZRAppSettings settings;
        settings.productionServer = api.baseURL();
        ZRAppConfig::setSettings(settings);
        for (const char* path : {kRun, kCheck}) api.acceptWithoutEnvelope(path);
        api.addToken("tok-1", "user-1");
        api.on(kCheck, [](const ApiRequest&) {
            ApiReply reply = ApiReply::ok();
            reply.body["checkenergy"] = {{"info", "2.5km"}, {"city", "苏州"}};
            return reply;
        });
    }
    void TearDown() override {
        api.stop();
        ZRAppConfig::setSettings(ZRAppSettings());
        HudTest::TearDown();
    }
    void answerRun(phone::Json route, int runDistance = 300) {
        api.on(kRun, [route, runDistance](const ApiRequest&) {
            ApiReply reply = ApiReply::ok();
            reply.body["gameResult"] = {{"runDistance", runDistance}, {"accountRoute", route}};
            return reply;
        });
    }
    void tapPool() { hud->onEnergyPoolClick(); }
    bool runAnswered() {
        return stepUntil([&] { return !api.requestsTo(kRun).empty() && !hud->getChildByName("loading"); });
    }
    static constexpr const char* kRun = "/userCenter/api/i/1.1/gameRun.shtml";
    static constexpr const char* kCheck = "/userCenter/api/i/1.1/checkEnergy.shtml";
    ApiDouble api;
};

TEST_F(GameApiTest, aRunSpendsTheEnergyMovesTheRoleAndAnEmptyPoolAsksHowFarIsLeft) {
    open(gameState(1, 1000, 800));
    stepSeconds(2.2);
    answerRun({{"cityId", 1}, {"nextCityId", 2}, {"vDistance", 1300}, {"tRanking", 4}, {"exceed", 12}, {"days", 3},
               {"energyValue", 0}});
    ::testing::internal::CaptureStdout();
    tapPool();
    EXPECT_NE(hud->getChildByName("loading"), nullptr);
    ASSERT_TRUE(runAnswered());
    ASSERT_TRUE(stepUntil([&] {
        return !quillon::UserDefault::getInstance()->getStringForKey("check_energy_reslut", "").empty();
    }));
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(quillon::UserDefault::getInstance()->getStringForKey("check_energy_reslut", ""),
              "跑步可以收集能量，大约再跑2.5km就可以到苏州了!");
    EXPECT_EQ(map->getDataManager()->getSegmentDistance(), 1300);
    EXPECT_EQ(map->getEnergyValue(), 0);
    // The integer "exceed" is the percentage it says.
    ASSERT_NE(map->getDataManager()->getArrialCity(1), nullptr);
    EXPECT_DOUBLE_EQ(map->getDataManager()->getArrialCity(1)->exceed, 12);
    EXPECT_EQ(map->getDataManager()->getArrialCity(1)->cityName, "北京");
    // The body is the form field "data" holding the JSON with the token from memory; the
    // token is never in the log.
    const ApiRequest run = api.lastRequest(kRun);
    EXPECT_EQ(run.envelope, (phone::Json{{"token", "tok-1"}, {"data", phone::Json::object()}}));
    EXPECT_EQ(log.find("tok-1"), std::string::npos) << log;
    EXPECT_NE(log.find("request  url " + api.baseURL() + kRun), std::string::npos) << log;
    // The next tap on the empty pool shows the sentence.
    tapPool();
    EXPECT_TRUE(hud->isEnergyEmptyShown());
}

TEST_F(GameApiTest, aTokenWithFormCharactersIsPercentEncodedAndArrivesWhole) {
    gameApplication().setSessionToken("a&b=c+d%e \"q\"\\");
    api.addToken("a&b=c+d%e \"q\"\\", "user-1");
    open(gameState(1, 0, 800));
    answerRun({{"energyValue", 500}});
    tapPool();
    ASSERT_TRUE(runAnswered());
    const ApiRequest run = api.lastRequest(kRun);
    EXPECT_EQ(run.envelope["token"], "a&b=c+d%e \"q\"\\");
    EXPECT_EQ(run.body.rfind("data=", 0), 0u);
    EXPECT_EQ(run.body.find('&'), std::string::npos) << run.body;
    EXPECT_EQ(run.fields.size(), 1u);
}

TEST_F(GameApiTest, aReplyWithoutEnergyKeepsTheStoredEnergyAndAsksNothingMore) {
    open(gameState(1, 0, 800));
    answerRun({{"cityId", 1}, {"vDistance", 300}});
    tapPool();
    ASSERT_TRUE(runAnswered());
    stepSeconds(0.3);
    EXPECT_EQ(map->getEnergyValue(), 800);
    EXPECT_EQ(map->getDataManager()->getSegmentDistance(), 300);
    EXPECT_TRUE(api.requestsTo(kCheck).empty());
    // No "days": no arrival record.
    EXPECT_EQ(map->getDataManager()->getArrialCity(1), nullptr);
}

TEST_F(GameApiTest, aNumberPastADoubleCostsItsOwnMemberAndTheReachedCityStays) {
    open(gameState(1, 0, 800));
    api.on(kRun, [](const ApiRequest&) {
        return ApiReply::rawReply(200, "application/json",
                                  R"({"result":{"status":1},"gameResult":{"runDistance":300,"accountRoute":)"
                                  R"({"cityId":1,"days":2,"exceed":5e308,"tRanking":-1e999,"energyValue":0}}})");
    });
    ::testing::internal::CaptureStdout();
    tapPool();
    ASSERT_TRUE(runAnswered());
    stepSeconds(0.3);
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("gameRun.shtml reply: a number out of range at offset 100 (\"exceed\") read as null"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("(\"tRanking\") read as null"), std::string::npos) << log;
    EXPECT_EQ(map->getDataManager()->getSegmentDistance(), 300);
    EXPECT_EQ(map->getEnergyValue(), 0);
    const auto* city = map->getDataManager()->getArrialCity(1);
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->days, 2);
    EXPECT_DOUBLE_EQ(city->exceed, 0);
}

TEST_F(GameApiTest, failuresShowTheirToastAndChangeNothing) {
    open(gameState(1, 0, 800));
    struct Case {
        std::function<void()> arrange;
        std::string toast;
    };
    const Case cases[] = {
        {[&] { api.on(kRun, [](const ApiRequest&) { return ApiReply::status(-1, "能量不足"); }); }, "能量不足"},
        {[&] { api.answerHtml(kRun, 1); }, "服务器出现异常，请稍后尝试!"},
        {[&] { api.failWithServerError(kRun, 1); }, "网络出现异常，请稍后尝试!"},
        {[&] { answerRun({{"energyValue", 0}}, 0); }, ""},
        // A hostile body: nesting that a recursive reader dies of.
        {[&] {
             api.on(kRun, [](const ApiRequest&) {
                 return ApiReply::rawReply(200, "application/json", std::string(300000, '[') + std::string(300000, ']'));
             });
         },
         "服务器出现异常，请稍后尝试!"},
    };
    for (const Case& c : cases) {
        api.clearRequests();
        c.arrange();
        tapPool();
        ASSERT_TRUE(runAnswered()) << c.toast;
        step();
        EXPECT_EQ(toast(), c.toast);
        EXPECT_EQ(map->getEnergyValue(), 800);
        EXPECT_EQ(map->getDataManager()->getSegmentDistance(), 0);
        EXPECT_TRUE(api.requestsTo(kCheck).empty());
        stepSeconds(2.6);  // the toast goes
    }
    // The energy check's failure clears the stored sentence.
    quillon::UserDefault::getInstance()->setStringForKey("check_energy_reslut", "old");
    api.failWithServerError(kCheck, 1);
    answerRun({{"energyValue", 0}});
    tapPool();
    ASSERT_TRUE(stepUntil([&] { return !api.requestsTo(kCheck).empty(); }));
    ASSERT_TRUE(stepUntil(
        [&] { return quillon::UserDefault::getInstance()->getStringForKey("check_energy_reslut", "x").empty(); }));
}

// A server that takes the connection and never answers (the kernel accepts it; nobody reads).
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/userCenter/api/"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST_F(HudTest, aStalledServerEndsAtTheReadTimeoutWithTheNetworkMessage) {
    SilentServer silent;
    gameApplication().setGameApiBaseUrl(silent.baseUrl());
    // The connect limit far above the read limit: only the read timeout can end the call in
    // time, even where frames come slowly (two loaded cores draw this map at a few a second).
    quillon::network::HttpClient::getInstance()->setTimeoutForConnect(300);
    quillon::network::HttpClient::getInstance()->setTimeoutForRead(1);
    open(gameState(1, 0, 800));
    stepSeconds(2.2);
    const auto asked = std::chrono::steady_clock::now();
    hud->onEnergyPoolClick();
    ASSERT_TRUE(hud->isLoading());
    ASSERT_TRUE(stepUntil([&] { return !hud->isLoading(); }, 90));
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(90));
    EXPECT_EQ(toast(), "网络出现异常，请稍后尝试!");
    EXPECT_EQ(map->getEnergyValue(), 800);
}

TEST_F(HudTest, whileACallRunsOnlyTheBackButtonTakesATouchAndItLeaves) {
    SilentServer silent;
    gameApplication().setGameApiBaseUrl(silent.baseUrl());
    open(gameState(1, 0, 800));
    stepSeconds(2.2);
    hud->onEnergyPoolClick();
    ASSERT_TRUE(hud->isLoading());
    // The world-map button under the indicator stays deaf.
    quillon::Scene* running = director->getRunningScene();
    for (quillon::Node* child : hud->getChildren()) {
        auto* button = dynamic_cast<quillon::ui::Button*>(child);
        if (button && button != hud->getBackButton() && button != hud->getPoolButton() &&
            button->getPosition().y > 1000) {
            tapNode(button);
            stepSeconds(0.2);
        }
    }
    EXPECT_EQ(director->getRunningScene(), running);
    EXPECT_EQ(exitCount, 0);
    tapNode(hud->getBackButton());
    EXPECT_EQ(exitCount, 1);
}

TEST_F(GameApiTest, theGameApiTakesHttpsOrThisMachineOnly) {
    gameApplication().setGameApiBaseUrl("http://api.zestrel.example/userCenter/api/");
    open(gameState(1, 0, 800));
    answerRun({{"energyValue", 0}});
    tapPool();
    EXPECT_EQ(hud->getChildByName("loading"), nullptr);
    EXPECT_EQ(toast(), "网络出现异常，请稍后尝试!");
    EXPECT_EQ(hud->buildApiUrl("gameRun.shtml"), "http://api.zestrel.example/userCenter/api/i/1.1/gameRun.shtml");
}

TEST_F(GameApiTest, aReplyAfterTheHudIsGoneIsDropped) {
    open(gameState(1, 0, 800));
    answerRun({{"energyValue", 0}});
    // The run's reply waits at the server until the HUD is gone.
    api.closeGate(kRun, false);
    tapPool();
    ASSERT_TRUE(stepUntil([&] { return api.heldAtGate(kRun) == 1; }, 20));
    // The map chooser replaces the scene: the HUD goes before the reply comes.
    director->replaceScene(quillon::Scene::create());
    step();
    step();
    drain();
    api.openGate(kRun);
    // The reply comes and is dropped: no energy check follows it. A request sent now is answered
    // after the run's reply was handed over, and one sent after that after any request its
    // handler sent.
    const std::string later = api.baseURL() + "/userCenter/api/i/1.1/later.shtml";
    ASSERT_TRUE(stepUntilAnswered(later));
    ASSERT_TRUE(stepUntilAnswered(later));
    EXPECT_TRUE(api.requestsTo(kCheck).empty());
}

}  // namespace
}  // namespace zestrel::testing
