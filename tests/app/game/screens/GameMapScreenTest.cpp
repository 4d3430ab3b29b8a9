// The game-map screen through the home screen's map button: the engine started inside it (a new
// Director, GL view and search paths each time, the user's folder last, the session token in
// memory only), the game's notifications turned into app screens, and every way out ending the
// engine; togetherChange after the world map reaches the scene that runs, never a freed one.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <set>

#include "app/DataCenter/ZRUser.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "app/Foundation/ZRVisitorToken.h"
#include "app/Running/ZRRunResultDemoData.h"
#include "app/Services/ZREnergyAchievement.h"
#include "app/Services/ZREnergyService.h"
#include "app/Services/ZRGameMapService.h"
#include "app/Services/ZRRunService.h"
#include "app/Foundation/ZRCardNotifications.h"
#include "app/account/ZRLogingAlterView.h"
#include "app/game/AppDelegate.h"
#include "app/game/BaseLayer.h"
#include "app/game/FriendsNode.h"
#include "app/game/GameConstants.h"
#include "app/game/LevelScene.h"
#include "app/game/MainScene.h"
#include "app/game/MapLayer.h"
#include "app/game/ZRGameFriendAlertView.h"
#include "app/game/ZRGameMapBridge.h"
#include "app/game/ZRGameMapViewController.h"
#include "app/photo/ZRSkinDetailViewController.h"
#include "app/social/ZRSNSService.h"
#include "app/social/ZRUserPopupView.h"
#include "phone/graphics/Image.h"
#include "phone/ui/Application.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/foundation/Reachability.h"
#include "tests/app/Foundation/ToastTestSupport.h"
#include "quillon/2d/QLFontAtlasCache.h"
#include "quillon/2d/QLTransition.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/platform/ios/QLEAGLView.h"
#include "quillon/platform/ios/QLES2Renderer.h"
#include "quillon/ui/UIText.h"
#include "tests/app/calendar/HomeFixture.h"
#include "tests/support/SocialPaths.h"

using phone::Json;
using namespace zestrel::testing;

namespace {

// The engine's log lines while one lives (they go to standard output otherwise).
class EngineLines {
public:
    EngineLines() {
        current() = this;
        quillon::setLogOutput([](bool, const char* line) {
            if (current()) current()->lines.emplace_back(line);
        });
    }
    ~EngineLines() {
        quillon::setLogOutput(nullptr);
        current() = nullptr;
    }
    EngineLines(const EngineLines&) = delete;
    EngineLines& operator=(const EngineLines&) = delete;
    int count(const std::string& text) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    std::vector<std::string> lines;

private:
    static EngineLines*& current() {
        static EngineLines* lines = nullptr;
        return lines;
    }
};

class GameMapScreenTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // The profiles an earlier test looked up would answer from the cache.
        ZRSNSService::sharedService().reset();
        installSocialPaths(api);
        showHome();
    }
    void TearDown() override {
        // A screen still open ends its engine; the Director goes at its next pass.
        if (auto* nav = home ? home->navigationController() : nullptr) nav->popToRootViewControllerAnimated(false);
        advance(0.2);
        HomeTest::TearDown();
    }
    ZRGameMapViewController* openMap() {
        tap(centreOf(home->mapButton()));
        advance(1.0);
        auto* map = dynamic_cast<ZRGameMapViewController*>(home->navigationController()->topViewController());
        EXPECT_NE(map, nullptr);
        return map;
    }
    void post(const char* name, const Json& object = nullptr) {
        if (object.is_null())
            phone::NotificationCenter::defaultCenter().post(name);
        else
            phone::NotificationCenter::defaultCenter().post(name, std::any(object), object);
    }
    template <class T>
    T* topSubview(ZRGameMapViewController& map) {
        const auto& subviews = map.view()->subviews();
        return subviews.empty() ? nullptr : dynamic_cast<T*>(subviews.back().get());
    }
    // The route fetched again (as the home screen does when it shows), with what the double holds now.
    void fetchRoute() {
        bool done = false;
        ZRGameMapService::sharedService().getCurrentGameRunRouteInfoWithSucceedBlock([&](const ZRGameRunRouteInfo&) { done = true; },
                                                                                     [&](const phone::Error&) { done = true; });
        ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return done; }, 10));
    }
    std::string userFile(const char* name) { return phone::AppFolders::join(*ZRDataService::sharedService().currentUserPath(), name); }
};

}  // namespace

TEST_F(GameMapScreenTest, TheMapButtonStartsTheEngineInsideTheScreenAndEveryOpeningStartsItAfresh) {
    for (int opening = 0; opening < 2; ++opening) {
        ZRGameMapViewController* map = openMap();
        ASSERT_NE(map, nullptr);
        quillon::Director* director = quillon::Director::getInstanceIfExists();
        ASSERT_NE(director, nullptr);
        EXPECT_NE(dynamic_cast<MainScene*>(director->getRunningScene()), nullptr);
        EXPECT_EQ(map->view()->subviews().front().get(), map->surfaceView()) << "the surface lies beneath every other view";
        EXPECT_TRUE(director->getWinSize().equals(quillon::Size(750, 1334)));
        const auto wanted = ZRGameMapViewController::gameSearchPaths();
        EXPECT_EQ(std::count(wanted.begin(), wanted.end(), "GameResources/res"), 2);
        const auto paths = quillon::FileUtils::getInstance()->getSearchPaths();
        ASSERT_FALSE(paths.empty());
        EXPECT_EQ(paths.back(), *ZRDataService::sharedService().currentUserPath() + "/") << "the user's folder comes last";
        // The token reaches the game in memory only.
        EXPECT_EQ(AppDelegate::shared()->sessionToken(), user->token);
        EXPECT_EQ(phone::AppFolders::readFile(userFile("game_map_info")).find(user->token), std::string::npos);
        EXPECT_GT(map->surfaceView()->drawable()->presentedFrames(), 10u) << "the engine draws into the screen";
        // The 2D map clips with the stencil and tests no depth: its surface has a stencil buffer alone.
        ASSERT_NE(map->surfaceView()->renderer(), nullptr);
        glBindFramebuffer(GL_FRAMEBUFFER, map->surfaceView()->renderer()->defaultFramebuffer());
        GLint depthType = -1, stencilType = -1;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                              &depthType);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &stencilType);
        EXPECT_EQ(depthType, GL_NONE);
        EXPECT_EQ(stencilType, GL_RENDERBUFFER);
        // The swipe back is refused while the map is on top.
        auto* nav = dynamic_cast<ZRNavigationController*>(home->navigationController());
        ASSERT_NE(nav, nullptr);
        EXPECT_FALSE(nav->gestureRecognizerShouldBegin(*nav->interactivePopGestureRecognizer()));

        // The game's back button: its last frame stays as a picture while the screen goes.
        postExitGameMapNotification();
        auto* cover = topSubview<phone::ImageView>(*map);
        ASSERT_NE(cover, nullptr);
        EXPECT_NE(cover->image(), nullptr);
        EXPECT_FALSE(map->engineRunning());
        advance(1.0);
        EXPECT_EQ(quillon::Director::getInstanceIfExists(), nullptr) << "the Director let go at its next pass";
        EXPECT_EQ(home->navigationController()->topViewController(), home.get());
        EXPECT_TRUE(AppDelegate::shared()->sessionToken().empty());
    }
}

// One energy account a user: a check-in and a run add to the figure the server starts it at, and
// their popups, the route reply and the map's pool all give the same total.
TEST_F(GameMapScreenTest, ACheckInAndARunAddToTheOneEnergyAccountTheMapShows) {
    setGameEnergy(api, user->accountId, 800);
    kZRAddCanlendarCardNotification.post(punchable("100", 30));
    ASSERT_TRUE(waitFor([&] { return achievements.size() == 1; }));
    EXPECT_EQ(achievements[0].newEnergy, 10);
    EXPECT_EQ(achievements[0].initEnergy(), 800);
    EXPECT_EQ(achievements[0].currentEnergy, 810);

    ASSERT_TRUE(ZRRunService::sharedService().addRunningResult(ZRRunResultDemoData::sampleOutdoorResult()));
    ASSERT_TRUE(waitFor([&] { return achievements.size() == 2; }));
    EXPECT_EQ(achievements[1].type, uint64_t(ZREnergyCardTypeRun));
    EXPECT_EQ(achievements[1].initEnergy(), 810);
    EXPECT_EQ(achievements[1].currentEnergy, 820);

    std::optional<ZRGameRunRouteInfo> route;
    ZRGameMapService::sharedService().getCurrentGameRunRouteInfoWithSucceedBlock(
        [&](const ZRGameRunRouteInfo& info) { route = info; }, [](const phone::Error&) {});
    ASSERT_TRUE(waitFor([&] { return route.has_value(); }));
    EXPECT_EQ(route->energyValue, "820");

    // The two popups closed, one after the other.
    for (int i = 0; i < 4 && !ZRPopupQueue::sharedQueue().queue().empty(); ++i) {
        ZRPopupQueue::sharedQueue().queue().front()->hide();
        advance(1);
    }
    ASSERT_TRUE(ZRPopupQueue::sharedQueue().queue().empty());
    advance(2);  // the map button's bounce for the energy earned
    ZRGameMapViewController* map = openMap();
    ASSERT_NE(map, nullptr);
    advance(3);  // the pool counts up to what it holds
    auto* scene = dynamic_cast<MainScene*>(quillon::Director::getInstance()->getRunningScene());
    ASSERT_TRUE(scene && scene->baseLayer);
    EXPECT_EQ(scene->baseLayer->getEnergyText()->getString(), "820");
}

TEST_F(GameMapScreenTest, CompanionsChangedAfterTheWorldMapReachTheSceneThatRunsNow) {
    ZRGameMapViewController* map = openMap();
    ASSERT_NE(map, nullptr);
    quillon::Director* director = quillon::Director::getInstance();
    director->replaceScene(LevelScene::create());
    advance(0.5);
    director->replaceScene(MainScene::create());
    advance(0.5);
    // The scene the screen started is gone; the notice goes to the new one's map layer.
    ASSERT_NE(MainScene::runningMapLayer(), nullptr);
    post(ZRSNSService::kTogetherChangeNotification);
    advance(0.2);
    EXPECT_EQ(dynamic_cast<MainScene*>(director->getRunningScene())->mapLayer, MainScene::runningMapLayer());
    // While the chooser runs there is no map layer to reload: nothing happens.
    director->replaceScene(LevelScene::create());
    advance(0.6);
    EXPECT_EQ(MainScene::runningMapLayer(), nullptr);
    post(ZRSNSService::kTogetherChangeNotification);
    advance(0.2);
}

TEST_F(GameMapScreenTest, ANewCitySkinOpensItsSkinScreenAndARouteWithoutARouteEndsTheIndicator) {
    setGameRouteCity(api, user->accountId, 12, "杭州");
    ZRGameMapViewController* map = openMap();
    ASSERT_NE(map, nullptr);
    advance(1);
    // The home screen fetched the route: 杭州 is among the cities reached.
    postGameMapNewSkinNotification(12);
    advance(1);
    auto* skin = dynamic_cast<ZRSkinDetailViewController*>(home->navigationController()->topViewController());
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->detailInfo["cityName"], "杭州");
    EXPECT_EQ(skin->detailInfo["cityBuildingName"], "雷峰塔");
    EXPECT_NE(skin->detailInfo["filePath"].get<std::string>().find("/city_card_hangzhou.jpg"), std::string::npos);
    EXPECT_TRUE(skin->detailInfo["days"].is_number());
    home->navigationController()->popViewControllerAnimated(false);
    advance(0.5);

    // A city the cache does not list (福州, the next one): the route is fetched behind the
    // indicator first; a reply without a route ends the indicator with its message.
    api.on(ApiDouble::userAPI("getRoute.shtml"), [](const ApiRequest&) { return ApiReply::ok(nullptr); });
    postGameMapNewSkinNotification(13);
    EXPECT_TRUE(phone::ProgressHUD::isVisible());
    ASSERT_TRUE(phone::RunLoop::main().runUntil([] { return !phone::ProgressHUD::isVisible(); }, 10));
    EXPECT_EQ(toastText(), ZRGameMapService::kEmptyRouteLog);
    EXPECT_EQ(home->navigationController()->topViewController(), map);
}

TEST_F(GameMapScreenTest, AddingCompanionsAsksVisitorsToLogInAndShowsOthersThePickerOnce) {
    seedGameFriends(api, user->accountId, 3, 1, api.baseURL());
    fetchRoute();
    ZRGameMapViewController* map = openMap();
    ASSERT_NE(map, nullptr);
    postGameMapAddFriendNotification();
    ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return topSubview<ZRPopupView>(*map) != nullptr; }, 10));
    auto picker = map->popupView();
    EXPECT_EQ(picker->userList().size(), 3u);
    EXPECT_EQ(picker->selectedUserList().size(), 1u) << "the companion already travelling";
    postGameMapAddFriendNotification();  // a picker is open: nothing more
    advance(0.5);
    EXPECT_EQ(map->popupView(), picker);

    // Confirming sends the companions to the server; its answer rewrites the file and the map.
    picker->selectItemShow(*picker->cells()[2]->selectBtn);
    picker->sueAddFriendAction();
    ASSERT_TRUE(phone::RunLoop::main().runUntil(
        [&] { return api.requestsTo(ApiDouble::userAPI("togetherUser.shtml")).size() == 1; }, 10));
    advance(0.5);
    EXPECT_EQ(topSubview<ZRPopupView>(*map), nullptr);

    ZRVisitorToken::store("visitor");
    postGameMapAddFriendNotification();
    advance(0.5);
    bool prompt = false;
    for (const auto& v : window->subviews()) prompt = prompt || dynamic_cast<ZRLogingAlterView*>(v.get());
    EXPECT_TRUE(prompt);
    ZRVisitorToken::remove();
}

// The markers show faces: each companion's picture as the demo world serves it, and the
// default one of a user who has none (the test user). A face has eyes: small dark shapes in the
// middle of the picture, which a plain disc or a silhouette lacks.
TEST_F(GameMapScreenTest, EveryMarkerShowsAFaceTheCompanionsTheirOwn) {
    seedGameFriends(api, user->accountId, 4, 4, api.baseURL());
    fetchRoute();
    ASSERT_NE(openMap(), nullptr);
    MapLayer* layer = MainScene::runningMapLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getFriends().size(), 4u);
    auto downloaded = [&] {
        for (FriendsNode* f : layer->getFriends())
            if (f->getAvatarPath() == kDefaultLogo) return false;
        return true;
    };
    for (int i = 0; i < 100 && !downloaded(); ++i) {
        phone::RunLoop::main().runUntil(downloaded, 0.05);
        advance(0.1);
    }
    ASSERT_TRUE(downloaded());
    auto eyesIn = [](const std::string& name) {
        auto picture = phone::Image::fromFile(quillon::FileUtils::getInstance()->fullPathForFilename(name));
        if (!picture) return -1;
        const int w = picture->pixelWidth(), h = picture->pixelHeight();
        int dark = 0;
        for (int y = h / 4; y < h * 3 / 4; ++y)
            for (int x = w / 4; x < w * 3 / 4; ++x) {
                const phone::Color c = picture->pixelColor(x, y);
                if (c.alpha > 0.9 && c.red < 0.25 && c.green < 0.25 && c.blue < 0.25) ++dark;
            }
        return dark * 1000 / (w * h);  // per mille of the picture
    };
    std::set<std::string> pictures;
    for (FriendsNode* f : layer->getFriends()) {
        SCOPED_TRACE(f->getFriendInfo()->accountId);
        const int eyes = eyesIn(f->getAvatarPath());
        EXPECT_GE(eyes, 3);
        EXPECT_LE(eyes, 60);
        pictures.insert(phone::AppFolders::readFile(quillon::FileUtils::getInstance()->fullPathForFilename(f->getAvatarPath())));
    }
    EXPECT_EQ(pictures.size(), 4u) << "each companion a face of its own";
    EXPECT_EQ(layer->getAvatarPath(), kDefaultLogo);
    const int eyes = eyesIn(layer->getAvatarPath());
    EXPECT_GE(eyes, 3);
    EXPECT_LE(eyes, 60);
}

TEST_F(GameMapScreenTest, ATappedMarkerShowsTheFriendAlertForSeveralAndTheUserCardForOne) {
    seedGameFriends(api, user->accountId, 3, 3, api.baseURL());
    fetchRoute();
    ZRGameMapViewController* map = openMap();
    ASSERT_NE(map, nullptr);
    postGameMapShowFriendInfoNotification({"friend01", "friend02"});
    advance(0.5);
    ASSERT_NE(topSubview<ZRGameFriendAlertView>(*map), nullptr);
    postGameMapShowFriendInfoNotification({"friend03"});  // the alert is on top: ignored
    advance(0.3);
    auto* alert = topSubview<ZRGameFriendAlertView>(*map);
    ASSERT_NE(alert, nullptr);
    tapWindow(*window, *alert->cells()[1]->selectBtn);
    ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return topSubview<ZRUserPopupView>(*map) != nullptr; }, 10));
    topSubview<ZRUserPopupView>(*map)->removeFromSuperview();
    advance(0.5);  // the alert's way out

    // One id, or one no companion has: the user card of that id.
    postGameMapShowFriendInfoNotification({"friend03"});
    ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return topSubview<ZRUserPopupView>(*map) != nullptr; }, 10));
    topSubview<ZRUserPopupView>(*map)->removeFromSuperview();
    postGameMapShowFriendInfoNotification({});
    advance(0.5);
    EXPECT_EQ(topSubview<ZRUserPopupView>(*map), nullptr);
}

// The user card of a tapped marker closes with a zoom at a tap on its dim area; a second tap
// there that comes down while it closes and lifts after it went reaches no freed card.
TEST_F(GameMapScreenTest, ATapOnTheUserCardAsItClosesReachesNoFreedCard) {
    seedGameFriends(api, user->accountId, 1, 1, api.baseURL());
    fetchRoute();
    ZRGameMapViewController* map = openMap();
    ASSERT_NE(map, nullptr);
    MapLayer* layer = MainScene::runningMapLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getFriends().size(), 1u);
    layer->getFriends().front()->onClick(nullptr);
    ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return topSubview<ZRUserPopupView>(*map) != nullptr; }, 10));
    advance(ZRUserPopupView::kZoomSeconds + 0.1);
    auto* card = topSubview<ZRUserPopupView>(*map);
    std::weak_ptr<phone::View> weakCard = card->shared_from_this();
    // After the card's own action: did a tap reach it once it had gone?
    bool reachedAfterItWent = false;
    for (auto& r : phone::gestureRecognizers(*card->backgroundView()))
        r->addTarget([&reachedAfterItWent, weakCard](phone::GestureRecognizer&) { reachedAfterItWent |= weakCard.expired(); });
    const phone::View& content = *card->contentView();
    tap(content.convertPointToView(phone::Point(15, 60), nullptr));  // the card, beside the face
    advance(0.1);
    ASSERT_FALSE(weakCard.expired());
    const phone::Point dim = card->backgroundView()->convertPointToView(phone::Point(10, 150), nullptr);
    tap(dim);  // closes it
    advance(0.27);
    window->touchDown(0, dim);
    advance(0.05);
    EXPECT_TRUE(weakCard.expired()) << "the card went at the zoom's end";
    window->touchUp(0, dim);
    advance(0.1);
    EXPECT_FALSE(reachedAfterItWent);
    EXPECT_EQ(topSubview<ZRUserPopupView>(*map), nullptr);
}

// A companion picked on the friend alert while the network is down: the card's request fails
// at once, and its toast shows only once the waiting spinner has gone.
TEST_F(GameMapScreenTest, ACompanionPickedOfflineShowsTheToastOnlyOnceTheSpinnerHasGone) {
    seedGameFriends(api, user->accountId, 3, 3, api.baseURL());
    fetchRoute();
    ZRGameMapViewController* map = openMap();
    ASSERT_NE(map, nullptr);
    postGameMapShowFriendInfoNotification({"friend01", "friend02"});
    advance(0.5);
    auto* alert = topSubview<ZRGameFriendAlertView>(*map);
    ASSERT_NE(alert, nullptr);
    phone::Reachability::shared().setStatus(phone::Reachability::Status::NotReachable);
    struct Online {
        ~Online() { phone::Reachability::shared().setStatus(std::nullopt); }
    } online;
    forgetToastText();
    tapWindow(*window, *alert->cells()[0]->selectBtn);
    for (int i = 0; i < 100 && shownToastText().empty(); ++i) advance(0.01);
    EXPECT_EQ(shownToastText(), ZRHTTPManager::kNotReachableMessage);
    EXPECT_EQ(phone::ProgressHUD::overlayView(), nullptr) << "the spinner over the toast";
    advance(0.5);
    EXPECT_EQ(topSubview<ZRUserPopupView>(*map), nullptr);
}

TEST_F(GameMapScreenTest, GoingToARunEndsTheEngineAndTheBackgroundPausesIt) {
    ZRGameMapViewController* map = openMap();
    ASSERT_NE(map, nullptr);
    quillon::Director* director = quillon::Director::getInstance();
    const unsigned before = director->getTotalFrames();
    post(phone::Application::kDidEnterBackgroundNotification);
    advance(0.5);
    EXPECT_EQ(director->getTotalFrames(), before);
    post(phone::Application::kWillEnterForegroundNotification);
    advance(0.5);
    EXPECT_GT(director->getTotalFrames(), before);

    int runs = 0;
    auto token = phone::NotificationCenter::defaultCenter().addObserver(kZRGoToRunNotification, [&](const phone::Notification&) { ++runs; });
    postGameMapGoToRunNotification();
    phone::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(map->engineRunning());
    advance(0.3);
    EXPECT_EQ(quillon::Director::getInstanceIfExists(), nullptr);
}

// A map taken away before its engine drew a frame (the app sent to the background as the map
// opened, then the "Run" shortcut, whose notice pops the home's stack) ended its engine with the
// whole scene still held by the autorelease pool alone. The next opening drained the pool at
// its first frame, in its own GL context, where the old scene's buffer and texture names belong
// to the new scene's: the new labels drew with deleted buffers (GL errors, then a crash in the
// driver).
TEST_F(GameMapScreenTest, AMapTakenAwayBeforeItsFirstFrameTakesItsSceneAlongAndTheNextOneDrawsCleanly) {
    EngineLines engine;
    tap(centreOf(home->mapButton()));
    ASSERT_NE(dynamic_cast<ZRGameMapViewController*>(home->navigationController()->topViewController()), nullptr);
    phone::Application::shared().enterBackground();
    phone::NotificationCenter::defaultCenter().post(kZRGoToRunNotification);
    advance(1.0);
    ASSERT_EQ(home->navigationController()->topViewController(), home.get());
    ASSERT_EQ(quillon::Director::getInstanceIfExists(), nullptr);
    ASSERT_EQ(engine.count("destory Maplayer"), 1) << "the scene went with its engine";
    EXPECT_EQ(quillon::FontAtlasCache::count(), 0u);
    phone::Application::shared().enterForeground();
    if (home->presentedViewController()) home->dismissViewControllerAnimated(false);
    advance(0.5);

    ZRGameMapViewController* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_GT(map->surfaceView()->drawable()->presentedFrames(), 10u);
    EXPECT_EQ(engine.count("destory Maplayer"), 1) << "the new scene runs on";
    postExitGameMapNotification();
    advance(1.0);
    EXPECT_EQ(quillon::Director::getInstanceIfExists(), nullptr);
    EXPECT_EQ(engine.count("OpenGL error"), 0);
    EXPECT_EQ(engine.count("Assert failed"), 0);
}

// The "Run" shortcut while the map is up: the home pops its stack under the map. The map went on
// running and heeding the game through the slide, and a game notice then (a popup closing on a
// reached city, from inside the engine's frame) pushed the city's skin screen onto the stack it
// had left; the push ended the slide at once, which let go of the map, its GL view and the engine
// under the frame still running (a crash in the dispatcher).
TEST_F(GameMapScreenTest, AMapTheRunShortcutTakesAwayEndsItsEngineAsItGoesAndOpensNothingMore) {
    setGameRouteCity(api, user->accountId, 12, "杭州");
    ZRGameMapViewController* map = openMap();
    ASSERT_NE(map, nullptr);
    advance(1);
    const std::weak_ptr<phone::ViewController> weakMap = map->shared_from_this();
    auto* nav = home->navigationController();
    int gameFrames = 0;
    quillon::Director::getInstance()->getScheduler()->schedulePerFrame(
        [&](float) {
            if (nav->topViewController() != home.get()) return;
            if (++gameFrames == 1) postGameMapNewSkinNotification(12);
        },
        this, 0, false);
    phone::NotificationCenter::defaultCenter().post(kZRGoToRunNotification);
    ASSERT_FALSE(weakMap.expired()) << "the map slides away";
    EXPECT_FALSE(map->engineRunning());
    advance(0.1);
    EXPECT_EQ(quillon::Director::getInstanceIfExists(), nullptr) << "ended at its next pass, in the slide";
    EXPECT_EQ(gameFrames, 0);
    ASSERT_FALSE(weakMap.expired());
    ASSERT_NE(topSubview<phone::ImageView>(*map), nullptr) << "its last frame slides away with it";
    postGameMapNewSkinNotification(12);
    advance(1.0);
    EXPECT_TRUE(weakMap.expired());
    for (const auto& screen : nav->viewControllers())
        EXPECT_EQ(dynamic_cast<ZRSkinDetailViewController*>(screen.get()), nullptr) << "a skin screen of the map left";
    if (home->presentedViewController()) home->dismissViewControllerAnimated(false);
}

// The world-map button slides the chooser in over half a second; a map left meanwhile ended its
// engine with the chooser entered through the slide and never taken out: each of its nodes was
// freed still marked as running, a failed engine check apiece.
TEST_F(GameMapScreenTest, AMapLeftWhileTheWorldMapSlidesInEndsWithNoSceneLeftRunning) {
    EngineLines engine;
    ZRGameMapViewController* map = openMap();
    ASSERT_NE(map, nullptr);
    tap(phone::Point(94, 33));
    advance(0.2);
    ASSERT_NE(dynamic_cast<quillon::TransitionScene*>(quillon::Director::getInstance()->getRunningScene()), nullptr)
        << "the world map slides in";
    home->navigationController()->popToRootViewControllerAnimated(true);
    advance(1.0);
    EXPECT_EQ(quillon::Director::getInstanceIfExists(), nullptr);
    EXPECT_EQ(engine.count("still marked as running"), 0);
    EXPECT_EQ(engine.count("Assert failed"), 0);
}
