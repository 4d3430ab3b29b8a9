// The arrival popup's timeline: the entrance, the button that starts the exit at once, and the
// close callback called once with what the popup was given.
#include <gtest/gtest.h>

#include "app/game/BaseLayer.h"
#include "app/game/GameMapDataManager.h"
#include "app/game/MainScene.h"
#include "app/game/MapLayer.h"
#include "app/game/PopupLayer.h"
#include "app/game/ZRGameMapBridge.h"
#include "phone/foundation/NotificationCenter.h"
#include "quillon/base/QLUserDefault.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimeline.h"
#include "tests/app/game/GameSceneFixture.h"

namespace zestrel::testing {
namespace {

class PopupLayerTest : public GameSceneTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameSceneTest::SetUp());
        show(quillon::Scene::create());
    }
    City city;
    ArrialCity record;
};

TEST_F(PopupLayerTest, theButtonDuringTheEntranceStartsTheExitAndTheCallbackComesOnceAfterIt) {
    PopupLayer* popup = PopupLayer::createArriveCityPopup();
    ASSERT_NE(popup, nullptr);
    popup->retain();  // looked at after it removed itself
    popup->setArriveCity(&city, &record);
    popup->show();
    int calls = 0;
    popup->setCloseCallback([&](City* c, ArrialCity* r) {
        ++calls;
        EXPECT_EQ(c, &city);
        EXPECT_EQ(r, &record);
    });
    ASSERT_NE(popup->getTimeline(), nullptr);
    EXPECT_EQ(popup->getTimeline()->getTimelines().empty(), false);
    stepSeconds(0.5);
    EXPECT_LT(popup->getTimeline()->getCurrentFrame(), 120);
    popup->onArriveButtonClick();
    step();
    EXPECT_GE(popup->getTimeline()->getCurrentFrame(), 120);
    popup->onArriveButtonClick();  // a second tap restarts the exit; still one close
    stepSeconds(0.2);
    EXPECT_EQ(calls, 0);
    stepSeconds(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(popup->getParent(), nullptr);
    stepSeconds(0.5);
    EXPECT_EQ(calls, 1);
    popup->release();
}

TEST_F(PopupLayerTest, aPanelThatCannotLoadClosesAtOnceInsteadOfStayingOnScreen) {
    quillon::FileUtils::getInstance()->setSearchPaths({files.writable});
    PopupLayer* popup = PopupLayer::createArriveCityPopup();
    ASSERT_NE(popup, nullptr);
    popup->retain();
    int calls = 0;
    popup->setArriveCity(&city, nullptr);
    popup->show();
    popup->setCloseCallback([&](City*, ArrialCity*) { ++calls; });
    stepSeconds(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
}

// Taps through the engine's dispatcher on the game's own scene: the popup over the map and the HUD
// takes every touch, its button closes it, and nothing under it (the map, the pool, the HUD's
// panels and their run button) hears of the tap.
class PopupOverMapTest : public GameSceneTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameSceneTest::SetUp());
        quillon::UserDefault::getInstance()->setBoolForKey("show_add_friends_tip", false);
        auto& center = phone::NotificationCenter::defaultCenter();
        for (const char* name : {kZRGameMapGoToRunNotification, kZRGameMapNewSkinNotification, kZRExitGameMapNotification,
                                 kZRGameMapAddFriendNotification, kZRGameMapShowFriendInfoNotification})
            tokens.push_back(center.addObserver(name, [this, name](const phone::Notification&) { posted.push_back(name); }));
        files.writeFile("game_map_info", gameState(12, 300, 0));
        scene = MainScene::create();
        show(scene);
        stepSeconds(2.5);
    }
    void TearDown() override {
        for (auto& t : tokens) phone::NotificationCenter::defaultCenter().removeObserver(t);
        GameSceneTest::TearDown();
    }
    PopupLayer* openPopup() {
        PopupLayer* popup = PopupLayer::createArriveCityPopup();
        popup->retain();  // looked at after it removed itself
        popup->setArriveCity(&city, &record);
        popup->show();
        popup->setCloseCallback([this](City* c, ArrialCity*) {
            if (c) postGameMapNewSkinNotification(c->id);
        });
        stepSeconds(2.5);
        return popup;
    }
    quillon::Node* arriveButton(PopupLayer* popup) {
        return popup->getPanel() ? popup->getPanel()->getChildByName("arrive_city_btn") : nullptr;
    }
    MainScene* scene = nullptr;
    City city;
    ArrialCity record;
    std::vector<phone::ObserverToken> tokens;
    std::vector<std::string> posted;
};

TEST_F(PopupOverMapTest, theButtonClosesThePopupAndNothingUnderItHearsTheTap) {
    city.id = 13;
    PopupLayer* popup = openPopup();
    quillon::Node* button = arriveButton(popup);
    ASSERT_NE(button, nullptr);
    const quillon::Vec2 mapAt = scene->mapLayer->getPosition();
    tapNode(button);
    stepSeconds(1);
    EXPECT_EQ(popup->getParent() == nullptr, true);
    EXPECT_EQ(posted, std::vector<std::string>{kZRGameMapNewSkinNotification});
    EXPECT_FALSE(scene->baseLayer->isEnergyEmptyShown());
    EXPECT_EQ(scene->mapLayer->getPosition(), mapAt);
    // And after it went, the same spot is the map's again.
    tapNode(scene->baseLayer);
    stepSeconds(1);
    EXPECT_EQ(posted.size(), 1u);
    popup->release();
}

}  // namespace
}  // namespace zestrel::testing
