// The run settings: the screen's run type and option rows, its switches, the option screens
// (frequency, map type, voice source with its samples and the mute switch), the voice-source
// overlay and the single-choice picker page of the in-run panel.
#include <gtest/gtest.h>

#include "app/Foundation/ZRNavigationController.h"
#include "app/Running/ZRRunAudioConfigView.h"
#include "app/Running/ZRRunConfigSelectCell.h"
#include "app/Running/ZRRunConfigSelectView.h"
#include "app/Services/ZRRunConfigService.h"
#include "app/Running/ZRRunConfigViewController.h"
#include "app/Running/ZRRunSettingViewController.h"
#include "app/Foundation/ZRCardNotifications.h"
#include "app/Foundation/ZRHomeRouter.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/media/AudioSession.h"
#include "phone/sensors/Pedometer.h"
#include "phone/ui/Application.h"
#include "tests/app/Running/RunResultFixture.h"

namespace {

class RunSettingScreens : public zrtest::RunResultTest {
protected:
    void SetUp() override {
        RunResultTest::SetUp();
        ZRRunConfigService::resetSharedService();
        phone::AudioSession::sharedInstance().reset();
        phone::Pedometer::shared().setStepCountingAvailable(true);
        tokens.push_back(phone::NotificationCenter::defaultCenter().addObserver(
            kNCRunSettingRunTypeNotification, [this](const phone::Notification&) { ++runTypePosts; }));
        nav = std::make_shared<ZRNavigationController>(std::make_shared<phone::ViewController>());
        window->setRootViewController(nav);
    }
    void TearDown() override {
        settings.reset();
        nav.reset();
        phone::Pedometer::shared().setStepCountingAvailable(true);
        phone::Application::shared().setIdleTimerDisabled(false);
        ZRRunConfigService::resetSharedService();
        phone::AudioSession::sharedInstance().reset();
        RunResultTest::TearDown();
    }
    void openSettings() {
        settings = std::make_shared<ZRRunSettingViewController>();
        nav->pushViewController(settings, false);
        advance(0.5);
        settings->runSetTableView()->layoutIfNeeded();
    }
    ZRRunSettingCell* row(int r, int section) {
        return dynamic_cast<ZRRunSettingCell*>(settings->runSetTableView()->cellForRowAtIndexPath(phone::IndexPath(r, section)).get());
    }
    std::shared_ptr<ZRRunConfigViewController> openOption(uint64_t type) {
        auto screen = std::make_shared<ZRRunConfigViewController>();
        screen->runConfigType = type;
        screen->indexPath = phone::IndexPath(4, 1);
        screen->dismissBlock = [this](const phone::IndexPath&) { ++reported; };
        nav->pushViewController(screen, false);
        advance(0.5);
        return screen;
    }

    std::shared_ptr<ZRNavigationController> nav;
    std::shared_ptr<ZRRunSettingViewController> settings;
    int runTypePosts = 0, reported = 0;
};

TEST_F(RunSettingScreens, TheRunTypeDecidesTheMapRow) {
    openSettings();
    auto* table = settings->runSetTableView();
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(1), 7);
    EXPECT_EQ(row(6, 1)->icon_title()->text(), "地图显示");
    EXPECT_EQ(row(6, 1)->set_info()->text(), "平面地图");
    EXPECT_FALSE(row(0, 0)->select_icon()->isHidden());
    EXPECT_TRUE(row(0, 0)->cell_line()->isHidden());
    EXPECT_FALSE(row(1, 0)->cell_line()->isHidden());

    settings->clickZRRunSettingCell(phone::IndexPath(1, 0));
    EXPECT_EQ(table->numberOfRowsInSection(1), 6);
    EXPECT_EQ(phone::UserDefaults::standard().integerForKey(kZRRuningTypeKey), 2);
    EXPECT_EQ(runTypePosts, 1);
    settings->clickZRRunSettingCell(phone::IndexPath(1, 0));  // again: posted again, rows as they are
    EXPECT_EQ(table->numberOfRowsInSection(1), 6);
    EXPECT_EQ(runTypePosts, 2);
    settings->clickZRRunSettingCell(phone::IndexPath(0, 0));
    EXPECT_EQ(table->numberOfRowsInSection(1), 7);
    EXPECT_EQ(phone::UserDefaults::standard().integerForKey(kZRRuningTypeKey), 1);
}

TEST_F(RunSettingScreens, WithoutStepCountingOnlyTheOptionsShow) {
    phone::Pedometer::shared().setStepCountingAvailable(false);
    phone::UserDefaults::standard().setInteger(kZRRuningTypeKey, 2);
    openSettings();
    auto* table = settings->runSetTableView();
    ASSERT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 6);
    auto header = settings->viewForHeaderInSection(*table, 0);
    auto* label = dynamic_cast<phone::Label*>(header->subviews().front().get());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "跑步中设置");
    // Each kind of row shows its own parts, whatever the cell showed before.
    auto* voiceSwitch = row(0, 0);
    EXPECT_FALSE(voiceSwitch->merSwitch()->isHidden());
    EXPECT_TRUE(voiceSwitch->arrow()->isHidden());
    auto* frequency = row(4, 0);
    EXPECT_TRUE(frequency->merSwitch()->isHidden());
    EXPECT_FALSE(frequency->arrow()->isHidden());
    EXPECT_EQ(frequency->set_info()->text(), "1公里");
    EXPECT_EQ(row(5, 0)->set_info()->text(), ZRRunConfigService::sharedService().voiceConfig()->name);
}

TEST_F(RunSettingScreens, SwitchesStoreAtOnceAndScreenOnKeepsTheScreenAwake) {
    ZRRunConfigService::sharedService().setScreen(true);
    openSettings();
    EXPECT_TRUE(phone::Application::shared().isIdleTimerDisabled());  // applied when the row shows
    auto* voice = row(0, 1);
    const bool before = ZRRunConfigService::sharedService().voice();
    tapView(*voice->merSwitch());
    EXPECT_EQ(ZRRunConfigService::sharedService().voice(), !before);
    tapView(*row(3, 1)->merSwitch());
    EXPECT_FALSE(ZRRunConfigService::sharedService().screen());
    EXPECT_FALSE(phone::Application::shared().isIdleTimerDisabled());
}

TEST_F(RunSettingScreens, AChosenFrequencyShowsInTheSettingsRow) {
    openSettings();
    settings->clickZRRunSettingCell(phone::IndexPath(4, 1));
    advance(1);
    auto* option = dynamic_cast<ZRRunConfigViewController*>(nav->topViewController());
    ASSERT_TRUE(option);
    ASSERT_TRUE(option->configTableView());
    EXPECT_DOUBLE_EQ(option->configTableView()->phone::View::frame().height(), 54 * 4);
    option->configTableView()->layoutIfNeeded();
    EXPECT_EQ(option->currentSelectNum(), std::optional<int64_t>(1));
    option->didSelectRowAtIndexPath(*option->configTableView(), phone::IndexPath(3, 0));
    EXPECT_EQ(ZRRunConfigService::sharedService().voiceFrequencyIndex(), 3);
    nav->popViewControllerAnimated(false);
    advance(0.5);
    settings->runSetTableView()->layoutIfNeeded();
    EXPECT_EQ(row(4, 1)->set_info()->text(), "5公里");
}

TEST_F(RunSettingScreens, ChoosingTheChosenOptionReportsNothing) {
    auto screen = openOption(ZRRunConfigViewController::kMapType);
    screen->configTableView()->layoutIfNeeded();
    screen->didSelectRowAtIndexPath(*screen->configTableView(), phone::IndexPath(0, 0));
    EXPECT_EQ(reported, 0);
    screen->didSelectRowAtIndexPath(*screen->configTableView(), phone::IndexPath(1, 0));
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(ZRRunConfigService::sharedService().mapTypeIndex(), std::optional<int64_t>(1));
    auto cell = std::dynamic_pointer_cast<ZRRunConfigSelectCell>(screen->configTableView()->cellForRowAtIndexPath(phone::IndexPath(1, 0)));
    EXPECT_FALSE(cell->selectImageView()->isHidden());
}

TEST_F(RunSettingScreens, VoicePacksSelectAndPlayTheirSampleUnlessSilenced) {
    auto screen = openOption(ZRRunConfigViewController::kVoiceSource);
    const auto& items = screen->itemList();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0]->isSelected());
    EXPECT_TRUE(items[1]->isSelected());  // the stored voice type is 1
    screen->itemClick(*items[1]);
    EXPECT_EQ(reported, 0);
    screen->itemClick(*items[0]);
    EXPECT_TRUE(items[0]->isSelected());
    EXPECT_FALSE(items[1]->isSelected());
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(ZRRunConfigService::sharedService().voiceTypeIndex(), phone::Json(0));

    // Silenced: a toast and no sound; the choice stays.
    phone::MuteSwitch::shared().setMuted(true);
    tapView(*items[1]->audioButton());
    advance(0.5);
    EXPECT_EQ(toast(), ZRRunAudioSamplePlayer::kMutedText);
    EXPECT_FALSE(screen->audioPlayer());
    EXPECT_TRUE(items[0]->isSelected());

    // Sound on: the pack's sample plays; another pack's sample stops it at once.
    phone::MuteSwitch::shared().setMuted(false);
    tapView(*items[0]->audioButton());
    advance(0.2);
    auto first = screen->audioPlayer();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_NE(first->path().find("voice_male.bundle/complete.mp3"), std::string::npos);
    EXPECT_TRUE(phone::AudioSession::sharedInstance().isActive());
    tapView(*items[1]->audioButton());
    advance(0.2);
    EXPECT_FALSE(first->isPlaying());
    ASSERT_TRUE(screen->audioPlayer());
    EXPECT_NE(screen->audioPlayer()->path().find("voice_female.bundle"), std::string::npos);
    // When it ends the session is let go, so other apps' sound comes back.
    advance(screen->audioPlayer()->duration() + 0.5);
    EXPECT_FALSE(phone::AudioSession::sharedInstance().isActive());
}

TEST_F(RunSettingScreens, TheVoiceSourceOverlayStoresAndReportsWhenClosed) {
    auto overlay = std::make_shared<ZRRunAudioConfigView>();
    int finished = 0;
    overlay->finishBlock = [&] { ++finished; };
    overlay->show();
    EXPECT_EQ(overlay->superview(), window.get());
    overlay->itemClick(*overlay->itemViews()[0]);
    EXPECT_EQ(ZRRunConfigService::sharedService().voiceTypeIndex(), phone::Json(0));
    EXPECT_EQ(finished, 0);
    overlay->hide();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(overlay->superview());
}

TEST_F(RunSettingScreens, ThePickerPageMarksStoresAndClosesAfterASecond) {
    auto picker = std::make_shared<ZRRunConfigSelectView>(window->bounds(), "语音播报频率");
    int chosen = -1;
    picker->changeVoiceBlock = [&](int64_t r) { chosen = int(r); };
    picker->setDataArray(ZRRunConfigService::sharedService().voiceFrequencyArray());
    picker->pop();
    picker->mapTypeTableView()->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(picker->mapTypeTableView()->phone::View::frame().height(), 54 * 4);
    EXPECT_EQ(picker->currentSelectCell(), std::optional<int64_t>(1));
    picker->chooseRow(1);  // already chosen: no block, stays open
    advance(2);
    EXPECT_EQ(chosen, -1);
    EXPECT_TRUE(picker->superview());
    // A touch on the grey ground leaves it open.
    tapAt(phone::Point(200, 400));
    advance(1);
    EXPECT_TRUE(picker->superview());
    picker->chooseRow(0);
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(ZRRunConfigService::sharedService().voiceFrequencyIndex(), 0);
    advance(0.9);
    EXPECT_TRUE(picker->superview());
    advance(0.6);
    EXPECT_FALSE(picker->superview());

    // The top bar outside the back button closes a page at once; a picker with no block marks nothing.
    auto plain = std::make_shared<ZRRunConfigSelectView>(window->bounds(), "地图显示");
    plain->setDataArray(ZRRunConfigService::sharedService().mapTypeArray());
    plain->pop();
    plain->mapTypeTableView()->layoutIfNeeded();
    EXPECT_FALSE(plain->currentSelectCell());
    tapAt(phone::Point(300, 30));
    advance(0.5);
    EXPECT_FALSE(plain->superview());
}

TEST_F(RunSettingScreens, TheHomeRouterOpensTheSettings) {
    ZRHomeRouter::shared().reset();
    EXPECT_TRUE(ZRHomeRouter::shared().open(ZRRoute::RunSettings{}));
    advance(1);
    EXPECT_TRUE(dynamic_cast<ZRRunSettingViewController*>(nav->topViewController()));
}

}  // namespace
