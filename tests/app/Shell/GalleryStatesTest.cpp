// Gallery states that show what a user meets: built as the gallery builds them, each agrees with
// itself. The punch panel fans out of the GO button its stand-in home shows, clear of the panel's
// bottom row; the game map's energy-empty panel lies over a pool that shows no energy.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "app/Records/ZRCalendarCard.h"
#include "app/Services/ZREnergyAchievement.h"
#include "app/Services/ZRStatisticalService.h"
#include "app/cards/ZRPunchCardDetailView.h"
#include "app/cards/ZRPunchCardKeyboardView.h"
#include "app/cards/ZRPunchCardView.h"
#include "app/game/BaseLayer.h"
#include "app/game/MainScene.h"
#include "app/game/MapLayer.h"
#include "app/game/ZRGameMapViewController.h"
#include "app/stats/ZRCardEnergyView.h"
#include "app/stats/ZREnergyContentView.h"
#include "app/stats/ZREnergyLabel.h"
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

// `zestrel --gallery g` keeps its data under the relative folder g: each state of the game map
// still draws the state its build wrote there (the city reached, the energy), not a first visit.
TEST_F(GalleryStatesTest, TheGameMapStatesDrawTheirStateFromARelativeFolder) {
    struct InFolder {
        explicit InFolder(const std::string& folder) : before(std::filesystem::current_path()) {
            std::filesystem::current_path(folder);
        }
        ~InFolder() { std::filesystem::current_path(before); }
        std::filesystem::path before;
    } inRoot(root);
    const struct {
        const char* state;
        const char* city;
        int energy;
    } states[] = {{"game_map-map", "杭州", 800},          {"game_map-past_fuzhou", "福州", 800},
                  {"game_map-arrival_popup", "杭州", 800}, {"game_map-call_waiting", "杭州", 800},
                  {"game_map-call_timed_out", "杭州", 800}, {"game_map-energy_empty", "杭州", 0}};
    for (const auto& s : states) {
        SCOPED_TRACE(s.state);
        ZRGallery::resetEnvironment("g/.data");
        show(s.state);
        auto* nav = dynamic_cast<phone::NavigationController*>(shown->rootViewController().get());
        ASSERT_TRUE(nav);
        auto* screen = dynamic_cast<ZRGameMapViewController*>(nav->topViewController());
        ASSERT_TRUE(screen && screen->mainScene && screen->mainScene->mapLayer);
        MapLayer& map = *screen->mainScene->mapLayer;
        ASSERT_TRUE(map.getDataManager() && map.getDataManager()->getCurrentCity());
        EXPECT_EQ(map.getDataManager()->getCurrentCity()->name, s.city);
        EXPECT_EQ(map.getEnergyValue(), s.energy);
        shown.reset();
        phone::RunLoop::main().advance(0.1);
    }
}

// The value entry of the custom card, from the grid's second page: its keypad, 90 minutes typed.
TEST_F(GalleryStatesTest, TheCustomCardsValueEntryShowsItsKeypadWithTheValueTyped) {
    show("value-entry-custom-hours");
    auto* entry = find<ZRPunchCardDetailView>(*shown);
    ASSERT_TRUE(entry) << "no value entry on screen";
    ASSERT_TRUE(entry->card);
    EXPECT_EQ(entry->card->cardId, "10001");
    EXPECT_EQ(entry->value(), "90");
    EXPECT_EQ(entry->unitLabel()->text(), "分钟");
    EXPECT_FALSE(entry->keyboardView()->isHidden());
}

// Each energy popup is one check-in's: the look its name says, a headline naming the card and the
// days in a row the history holds, and lines whose amounts are in the card's own unit.
TEST_F(GalleryStatesTest, EachEnergyPopupsTextsAreThoseOfOneCheckIn) {
    const std::pair<const char*, uint64_t> states[] = {{"energy-popup-energy-gained", ZREnergyContentTypeNormal},
                                                       {"energy-popup-counting", ZREnergyContentTypeNormal},
                                                       {"energy-popup-pool-full", ZREnergyContentTypeFull},
                                                       {"energy-popup-data-uploaded", ZREnergyContentTypeUploaded},
                                                       {"energy-popup-cheating", ZREnergyContentTypeCheat}};
    const std::regex days("连续打卡([0-9]+)天"), amount("([0-9]+(\\.[0-9]+)?)([^0-9.]+)$");
    for (const auto& [state, look] : states) {
        SCOPED_TRACE(state);
        show(state);
        auto* popup = find<ZRCardEnergyView>(*shown);
        ASSERT_TRUE(popup);
        const ZREnergyAchievement& a = *popup->achievement();
        ASSERT_TRUE(a.card);
        EXPECT_EQ(ZRCardEnergyView::contentTypeFor(a), look);
        const std::string title = popup->titleLabel()->text();
        EXPECT_NE(title.find("打了一张" + a.card->name + "卡"), std::string::npos) << title;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(title, m, days)) << title;
        EXPECT_EQ(std::stoll(m[1]), ZRStatisticalService::shareInstance().continuePunchDays()) << title;
        EXPECT_FALSE(popup->lineViews().empty());
        for (const auto& line : popup->lineViews()) {
            if (std::regex_search(line->text(), m, amount)) {
                EXPECT_EQ(m[3].str(), a.card->unit) << line->text();
            }
        }
        // The next state from a fresh start, as the gallery gives each.
        shown.reset();
        phone::RunLoop::main().advance(0.1);
        ZRGallery::resetEnvironment(root);
    }
}

}  // namespace
