// Gallery states that show what a user meets: built as the gallery builds them, each agrees with
// itself. The punch panel fans out of the GO button its stand-in home shows, clear of the panel's
// bottom row; the game map's energy-empty panel lies over a pool that shows no energy.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/cards/ZRPunchCardView.h"
#include "app/game/BaseLayer.h"
#include "app/game/MainScene.h"
#include "app/game/MapLayer.h"
#include "app/game/ZRGameMapViewController.h"
#include "phone/ui/AnimationDriver.h"
#include "phone/ui/Button.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/Screen.h"
#include "phone/ui/ViewController.h"
#include "quillon/ui/UIText.h"
#include "tests/app/Foundation/ShellFixture.h"

using zestrel::testing::ShellTest;

namespace {

class GalleryStatesTest : public ShellTest {
protected:
    void TearDown() override {
        shown.reset();
        // A game map that went with its window ends its engine at the next frame.
        phone::RunLoop::main().advance(0.1);
        ShellTest::TearDown();
    }
    // The state on a window of its own, as the gallery puts it up, settled as for its picture.
    void show(const std::string& name) {
        ZRGallery::shared().registerAll();
        const auto& states = ZRGallery::shared().states();
        auto it = std::find_if(states.begin(), states.end(), [&](const ZRGallery::State& s) { return s.name() == name; });
        ASSERT_NE(it, states.end()) << name;
        window.reset();
        shown = std::make_shared<phone::Window>(phone::Screen::main().bounds());
        auto root = std::make_shared<phone::ViewController>();
        root->view()->setBackgroundColor(phone::Color::white());
        shown->setRootViewController(root);
        shown->makeKeyAndVisible();
        it->build(*shown);
        phone::RunLoop::main().runPending();
        phone::RunLoop::main().advance(it->settleSeconds);
        phone::AnimationDriver::shared().update();
    }
    template <class T>
    static T* find(phone::View& root) {
        if (auto* t = dynamic_cast<T*>(&root)) return t;
        for (auto& v : root.subviews())
            if (T* t = find<T>(*v)) return t;
        return nullptr;
    }
    static phone::Rect onScreen(const phone::View& v) { return v.convertRectToView(v.bounds(), nullptr); }

    std::shared_ptr<phone::Window> shown;
};

TEST_F(GalleryStatesTest, ThePunchPanelFansOutOfItsGoButtonClearOfTheBottomRow) {
    show("punch-panel-month");
    auto* panel = find<ZRPunchCardView>(*shown);
    ASSERT_TRUE(panel);
    phone::Button* go = nullptr;
    for (auto& v : shown->rootViewController()->view()->subviews())
        if (auto* b = dynamic_cast<phone::Button*>(v.get()); b && b->currentTitle() == std::string("GO")) go = b;
    ASSERT_TRUE(go);
    EXPECT_EQ(onScreen(*go).center(), panel->punchButtonCenter);
    const std::pair<const char*, phone::View*> fan[] = {
        {"记录体重", panel->weightButton()}, {"记录体重 label", panel->weightLabel()}, {"户外跑步", panel->runButton()},
        {"户外跑步 label", panel->runLabel()}, {"运动打卡", panel->punchButton()}, {"运动打卡 label", panel->punchLabel()}};
    const std::pair<const char*, phone::View*> row[] = {{"跑步设置", panel->runSettingButton()},
                                                        {"跑步设置 label", panel->runSettingLabel()},
                                                        {"添加计步卡", panel->walkButton()},
                                                        {"添加计步卡 label", panel->walkLabel()}};
    for (const auto& f : fan)
        for (const auto& r : row)
            if (!r.second->isHidden()) {
                EXPECT_FALSE(onScreen(*f.second).intersects(onScreen(*r.second))) << f.first << " over " << r.first;
            }
}

TEST_F(GalleryStatesTest, TheEnergyEmptyPanelLiesOverAPoolWithoutEnergy) {
    show("game_map-energy_empty");
    auto* nav = dynamic_cast<phone::NavigationController*>(shown->rootViewController().get());
    ASSERT_TRUE(nav);
    auto* screen = dynamic_cast<ZRGameMapViewController*>(nav->topViewController());
    ASSERT_TRUE(screen && screen->mainScene && screen->mainScene->baseLayer && screen->mainScene->mapLayer);
    BaseLayer& hud = *screen->mainScene->baseLayer;
    EXPECT_TRUE(hud.isEnergyEmptyShown());
    EXPECT_EQ(screen->mainScene->mapLayer->getEnergyValue(), 0);
    ASSERT_TRUE(hud.getEnergyText());
    EXPECT_EQ(hud.getEnergyText()->getString(), "0");
}

}  // namespace
