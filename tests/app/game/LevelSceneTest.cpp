// The map chooser: reached from the HUD's world-map button, left by its back key for a new map
// scene built again from the state files.
#include <gtest/gtest.h>

#include "app/game/BaseLayer.h"
#include "app/game/LevelScene.h"
#include "app/game/MainScene.h"
#include "app/game/MapLayer.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLEventKeyboard.h"
#include "quillon/ui/UIPageView.h"
#include "tests/app/game/GameSceneFixture.h"

namespace zestrel::testing {
namespace {

class LevelSceneTest : public GameSceneTest {};

TEST_F(LevelSceneTest, theWorldMapAndBackBuildANewMapSceneFromTheFiles) {
    files.writeFile("game_map_info", gameState(4, 0, 0));
    MainScene* first = MainScene::create();
    show(first);
    EXPECT_EQ(MainScene::runningMapLayer(), first->mapLayer);
    first->baseLayer->onWorldMapClick();
    stepSeconds(0.8);
    auto* level = dynamic_cast<LevelScene*>(director->getRunningScene());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(MainScene::runningMapLayer(), nullptr);
    // Two pages: the China map with its button, the maps to come.
    quillon::ui::PageView* pages = nullptr;
    LevelLayer* layer = nullptr;
    for (quillon::Node* child : level->getChildren())
        if (auto* l = dynamic_cast<LevelLayer*>(child)) layer = l;
    ASSERT_NE(layer, nullptr);
    for (quillon::Node* child : layer->getChildren())
        if (auto* p = dynamic_cast<quillon::ui::PageView*>(child)) pages = p;
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->getItems().size(), 2u);
    look("game_map_chooser");

    // The state changed meanwhile; the back key's new scene reads it.
    files.writeFile("game_map_info", gameState(6, 0, 0));
    quillon::EventKeyboard enter(quillon::EventKeyboard::KeyCode::KEY_ENTER, false);
    director->getEventDispatcher()->dispatchEvent(&enter);
    stepSeconds(0.1);
    EXPECT_EQ(director->getRunningScene(), level);
    quillon::EventKeyboard back(quillon::EventKeyboard::KeyCode::KEY_BACK, false);
    director->getEventDispatcher()->dispatchEvent(&back);
    stepSeconds(0.8);
    auto* second = dynamic_cast<MainScene*>(director->getRunningScene());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(MainScene::runningMapLayer(), nullptr);
    EXPECT_EQ(MainScene::runningMapLayer()->getDataManager()->getCurrentCity()->id, 6);
}

}  // namespace
}  // namespace zestrel::testing
