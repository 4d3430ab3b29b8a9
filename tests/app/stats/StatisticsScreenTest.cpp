// The statistics screen by taps: tabs, paging, the edit and target buttons, the share panel,
// leaving; and each page's texts for the weeks the Parts describe. Today is Thursday 2017-06-15.
#include <chrono>
#include <thread>

#include "app/Foundation/ZRExpandButton.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Foundation/ZRThirdOperateService.h"
#include "app/Records/ZRWeightResult.h"
#include "app/stats/ZRCalorieStatisticalView.h"
#include "app/stats/ZRCardStatisticalViewController.h"
#include "app/stats/ZRRunningStatisticalView.h"
#include "app/stats/ZRStatisticalScreenshotView.h"
#include "app/stats/ZRStepCountStatisticalView.h"
#include "app/stats/ZRTargetWeightViewController1.h"
#include "app/stats/ZRTargetWeightViewController2.h"
#include "app/stats/ZRWeightStatisticalView.h"
#include "app/Records/ZRWeightTarget.h"
#include "phone/foundation/AppFolders.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/sensors/Pedometer.h"
#include "phone/services/AnalyticsClient.h"
#include "phone/services/ShareKit.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/ProgressHUD.h"
#include "tests/app/Foundation/ToastTestSupport.h"
#include "tests/app/stats/StatsScreenFixture.h"
#include "tests/support/FullDisk.h"

namespace zestrel::testing {
namespace {

// Opens the statistics screen on a 375-point window, drives it with taps, swipes and direct
// delegate calls, and compares the resulting texts, frames and navigation stack. A test stores its
// records first when a page has to show them, because open() builds a new screen and lets it
// settle. page<>() then finds one statistic's page in the horizontal scroll view, and pageTo()
// moves that page to another week. ShareKit, the photo library and the step switch are shared
// singletons, so SetUp puts them into a known state before each test. kScreenW is the unit of both
// kinds of paging: one tab or one week is 375 points.
constexpr double kScreenW = 375;

class StatisticsScreenTest : public StatsScreenTest {
protected:
    // The base runs first because it creates the window and prepares the data this method goes on
    // to change. The height of 170 cm enters each BMI below as a divisor of 1.7² = 2.89.
    void SetUp() override {
        StatsScreenTest::SetUp();
        phone::Pedometer::shared().setStepCountingAvailable(true);
        phone::ShareKit::shared().reset();
        phone::PhotoLibrary::shared().reset();
        user->height = 170;
    }
    // Screen and navigation controller are released before the base drops the window and resets
    // the UI state they were shown in.
    void TearDown() override {
        screen.reset();
        nav.reset();
        // The switch outlives the test, and one test turns it off; left off, it would take the
        // step tab away from whatever runs next.
        phone::Pedometer::shared().setStepCountingAvailable(true);
        StatsScreenTest::TearDown();
    }
    // Builds a new screen each time, so a second call in one test replaces the first screen and
    // its stack. The default tab is set before the push, and the plain controller underneath gives
    // the back button somewhere to return to.
    void open(int32_t tab) {
        screen = std::make_shared<ZRCardStatisticalViewController>();
        screen->setDefaultSelectStatisticalType(tab);
        auto home = std::make_shared<phone::ViewController>();
        nav = std::make_shared<ZRNavigationController>(home);
        window->setRootViewController(nav);
        nav->pushViewController(screen, false);
        advance(1);
    }
    // Returns the first subview of the wanted class and throws when there is none, since a
    // reference cannot say "not found". Take the reference again after another open(), because it
    // points into the screen that was replaced.
    template <class Page>
    Page& page() {
        for (auto& v : screen->scrollView()->subviews())
            if (auto* p = dynamic_cast<Page*>(v.get())) return *p;
        throw std::runtime_error("no page");
    }
    // The number is the tab's position, not its statistic: without a step counter the weight tab
    // is tab(2), although open() still asks for it as 3.
    phone::View* tab(int i) { return screen->buttomView()->viewWithTag(10000 + i); }
    // Pages the week collection to week i as a swipe that ended there would.
    static void pageTo(ZRCardStatisticalBaseView& p, size_t week) {
        // Moving the offset here involves no touch, so the end-of-deceleration call is made by
        // hand on the next line. The week is not range-checked, which lets a test over-scroll on
        // purpose.
        p.collectionView()->setContentOffset({kScreenW * static_cast<double>(week), 0});
        p.scrollViewDidEndDecelerating(*p.collectionView());
    }
    // A hidden label may still hold an old text; the marker keeps such a label from passing as a
    // shown one.
    static std::string text(const std::shared_ptr<phone::Label>& l) { return l->isHidden() ? "<hidden>" : l->text(); }
    std::string toast() const { return shownToastText(); }
    // Offsets are days from today, and the target covers whole days: it begins at the start of its
    // first day and ends at the end of its last. With -10 and 20 it runs from 2017-06-05 to
    // 2017-07-05.
    std::shared_ptr<ZRWeightTarget> storeTarget(double init, double goal, int beginOffset, int endOffset) {
        auto t = std::make_shared<ZRWeightTarget>();
        t->initValue = init;
        t->targetValue = goal;
        t->beginTime = ZRDateHelper::sharedHelper().beginTimeCurrentDate(statsDay(beginOffset));
        t->endTime = ZRDateHelper::sharedHelper().endTimeCurrentDate(statsDay(endOffset));
        ZRDataService::sharedService().addObject(t);
        return t;
    }

    std::shared_ptr<ZRCardStatisticalViewController> screen;
    std::shared_ptr<ZRNavigationController> nav;
};

TEST_F(StatisticsScreenTest, TabsFollowTheDeviceAndTheDefault) {
    open(1);
    ASSERT_EQ(screen->itemArr().size(), 4u);
    EXPECT_DOUBLE_EQ(screen->scrollView()->contentOffset().x, kScreenW);
    EXPECT_EQ(screen->typeStr(), "ZRRunningStatisticalView");
    // Four buttons of 25 points leave 275 points, shared by five gaps of 55, so the second tab
    // starts at 25 + 110 = 135.
    const double g = (kScreenW - 100) / 5;
    EXPECT_EQ(tab(1)->frame(), phone::Rect(25 + 2 * g, 17.5, 25, 25));
    EXPECT_DOUBLE_EQ(screen->selectFlagView()->frame().minX(), tab(1)->frame().minX());
    EXPECT_TRUE(screen->editBtn()->isHidden());

    // Changed before the screen is built, so that the new screen lays out three tabs instead of
    // four.
    phone::Pedometer::shared().setStepCountingAvailable(false);
    open(3);
    ASSERT_EQ(screen->itemArr().size(), 3u);
    EXPECT_EQ(screen->itemArr()[2].type, "ZRWeightStatisticalView");
    // Three buttons leave 300 points for four gaps of 75, which puts the third tab at 50 + 225 =
    // 275.
    const double g3 = (kScreenW - 75) / 4;
    EXPECT_EQ(tab(2)->frame(), phone::Rect(50 + 3 * g3, 17.5, 25, 25));
    // The scroll offset follows the tab's position, so weight sits at 2 × 375 = 750 here and at
    // 1125 on a device with steps.
    EXPECT_DOUBLE_EQ(screen->scrollView()->contentOffset().x, 2 * kScreenW);
    EXPECT_FALSE(screen->editBtn()->isHidden());
    // Steps asked for on a device without them: the first tab.
    open(2);
    EXPECT_EQ(screen->typeStr(), "ZRCalorieStatisticalView");
    EXPECT_TRUE(screen->itemArr()[0].isSelect);
}

TEST_F(StatisticsScreenTest, SwipingAndTappingATabLeaveTheSameState) {
    open(0);
    screen->scrollView()->setContentOffset({3 * kScreenW, 0});
    screen->scrollViewDidEndDecelerating(*screen->scrollView());
    advance(1);
    // The state after the swipe is copied before anything else moves, to be compared with the
    // state after a tap.
    auto swiped = std::make_tuple(screen->typeStr(), screen->selectFlagView()->frame(), screen->editBtn()->isHidden());
    // Going to the first tab in between makes the later tap on the weight tab a real change;
    // without it the swiped state would simply still be there.
    tapView(*tab(0));
    advance(1);
    EXPECT_EQ(screen->typeStr(), "ZRCalorieStatisticalView");
    EXPECT_TRUE(screen->editBtn()->isHidden());
    tapView(*tab(3));
    advance(1);
    EXPECT_EQ(std::make_tuple(screen->typeStr(), screen->selectFlagView()->frame(), screen->editBtn()->isHidden()), swiped);
    EXPECT_EQ(std::get<0>(swiped), "ZRWeightStatisticalView");
    EXPECT_FALSE(std::get<2>(swiped));
    EXPECT_DOUBLE_EQ(screen->scrollView()->contentOffset().x, 3 * kScreenW);
}

TEST_F(StatisticsScreenTest, EditOpensTheOverviewWithATargetAndTheSettingScreenWithout) {
    open(3);
    tapView(*screen->editBtn());
    advance(1);
    EXPECT_TRUE(dynamic_cast<ZRTargetWeightViewController1*>(nav->topViewController()));
    nav->popViewControllerAnimated(false);
    // Stored after the screen was opened and popped back to, so the edit button has to look for a
    // target when it is tapped, not when the screen is built.
    storeTarget(80, 70, -10, 20);
    tapView(*screen->editBtn());
    advance(1);
    EXPECT_TRUE(dynamic_cast<ZRTargetWeightViewController2*>(nav->topViewController()));
}

TEST_F(StatisticsScreenTest, TheAddTargetButtonOfTheWeightPageOpensTheSettingScreen) {
    // A weigh-in with no target is the state in which the page offers its add-target button; the
    // assertion below confirms it is visible before the tap.
    storeWeighInOn(70, -1);
    open(3);
    auto& weight = page<ZRWeightStatisticalView>();
    ASSERT_FALSE(weight.setTargetView()->isHidden());
    tapView(*weight.setTargetButton());
    advance(1);
    auto* setting = dynamic_cast<ZRTargetWeightViewController1*>(nav->topViewController());
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->fromPage, 0);
}

TEST_F(StatisticsScreenTest, BackClearsTheCachesAndPops) {
    storeStepsOn(-1, 100);
    open(2);
    // This read comes before the second record is stored, so a list kept by the service would
    // still end in 100.
    EXPECT_EQ(ZRStepCountStatisticalService::shareInstance().avgStepCountArr().back(), 100);
    storeStepsOn(0, 50);
    // Found by its place among the subviews, as the share button is at index 2; a view inserted
    // ahead of them would make these taps land elsewhere.
    tapView(*screen->view()->subviews()[1]);  // the back button, first of the top bar
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // The last entry is the week's sum, 100 + 50, whatever the method's name suggests. A list kept
    // from before the tap would give 100.
    EXPECT_EQ(ZRStepCountStatisticalService::shareInstance().avgStepCountArr().back(), 150);
}

TEST_F(StatisticsScreenTest, TheShareImageLeavesOutTheTopAndTabBands) {
    open(0);
    auto image = ZRCardStatisticalViewController::cutImage(screen->createShareImage());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 750);
    // The picture has two pixels a point: 375 points become 750 pixels, and 667 - 100 = 567 points
    // become 1134.
    EXPECT_EQ(image->pixelHeight(), (667 - 100) * 2);
}

TEST_F(StatisticsScreenTest, SharePanelSavesAndSharesTheComposedPicture) {
    // SetUp has reset ShareKit, so the share apps are registered again before the panel is used.
    ZRThirdOperateService::registerShareApps();
    open(0);
    auto& analytics = phone::AnalyticsClient::shared();
    // Cleared before and after the test: earlier events must not satisfy the name checks at the
    // end, and these must not reach another test.
    analytics.reset();
    analytics.setLogPath(ZRDataService::sharedService().user() ? phone::AppFolders::join(phone::AppFolders::dataRoot(), "events.log") : "");
    analytics.start({"k", 1, ""});
    tapView(*screen->view()->subviews()[2]);  // share
    advance(1);
    // Held here: the panel closes (and would go) before the last checks.
    std::shared_ptr<ZRStatisticalScreenshotView> panel;
    // The panel is looked for in the window, not under the screen's view, because that is where it
    // is added.
    for (auto& v : window->subviews())
        if (auto p = std::dynamic_pointer_cast<ZRStatisticalScreenshotView>(v)) panel = p;
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->screenshotImage());
    EXPECT_DOUBLE_EQ(panel->screenshotImage()->size().height, 567 + 100);  // the page and the footer
    // The page at 80 percent is 453.6 points high, and 88 more give 541.6.
    EXPECT_DOUBLE_EQ(panel->containerView()->frame().height(), 567 * 0.8 + 88);
    // Saving keeps the panel open.
    panel->shareButtonClick(4);
    // A short step, so that the toast is still on screen when it is read.
    advance(0.1);
    EXPECT_EQ(toast(), ZRStatisticalScreenshotView::kSavedText);
    EXPECT_EQ(phone::PhotoLibrary::shared().savedPhotos().size(), 1u);
    EXPECT_TRUE(panel->superview());
    // The first platform share compresses behind the HUD, then shares and closes.
    panel->shareButtonClick(0);
    // Compression takes real time that the virtual clock cannot skip. Each round sleeps 5 ms and
    // then runs the UI for a moment so the result can be delivered; 2000 rounds cap the wait at
    // about ten seconds instead of hanging.
    for (int i = 0; i < 2000 && phone::ShareKit::shared().shares().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        advance(0.001);
    }
    advance(1);
    ASSERT_EQ(phone::ShareKit::shared().shares().size(), 1u);
    EXPECT_EQ(phone::ShareKit::shared().shares()[0].platform, phone::SharePlatform::WechatTimeline);
    EXPECT_TRUE(panel->compressScreenshot());
    EXPECT_FALSE(panel->superview());
    // All events are joined into one string, so the checks prove that both names were logged but
    // not their order or number.
    std::string events;
    for (const auto& e : analytics.loggedEvents()) events += e.dump();
    EXPECT_NE(events.find("statics_share_click"), std::string::npos);
    EXPECT_NE(events.find("statics_share_succeed"), std::string::npos);
    analytics.reset();
}

TEST_F(StatisticsScreenTest, CaloriePageRanksTheWeekAndPagesBack) {
    storeCaloriesOn("1", "计步", -10, 300);   // last week: the walking card alone
    // Five cards burn 100, 99, 98, 97 and 96, which makes 490 for the week. Only three are ranked,
    // and the third label reads as card "卡2" followed by its 98.
    for (int i = 0; i < 5; ++i) storeCaloriesOn(std::to_string(100 + i), "卡" + std::to_string(i), -2, 100 - i);
    open(0);
    auto& p = page<ZRCalorieStatisticalView>();
    // The current week ends today, a Thursday, while the finished week below runs through to its
    // Sunday.
    EXPECT_EQ(p.dateLabel()->text(), "2017.06.12~2017.06.15");
    EXPECT_EQ(text(p.totalCalorieLabel()), "总共消耗490大卡");
    EXPECT_EQ(text(p.buttomTitleLabel()), "本周热量消耗TOP3");
    EXPECT_EQ(text(p.thirdLabel()), "卡298大卡");
    pageTo(p, 0);
    EXPECT_EQ(p.dateLabel()->text(), "2017.06.05~2017.06.11");
    EXPECT_EQ(text(p.buttomTitleLabel()), "本周热量消耗TOP1");
    // The record was stored as 计步 but is shown as 走路; with a single card the title says TOP1 and
    // the second row is hidden.
    EXPECT_EQ(text(p.firstLabel()), "走路300大卡");
    EXPECT_EQ(text(p.secondLabel()), "<hidden>");
    pageTo(p, 5);  // over-scrolled: nothing changes
    EXPECT_EQ(text(p.firstLabel()), "走路300大卡");
}

TEST_F(StatisticsScreenTest, ACalorieWeekWithoutCheckInsSaysSo) {
    open(0);
    auto& p = page<ZRCalorieStatisticalView>();
    EXPECT_EQ(text(p.totalCalorieLabel()), "总共消耗0大卡");
    EXPECT_EQ(text(p.foodLabel()), "消耗了1颗花生的热量");
    EXPECT_EQ(text(p.firstLabel()), "一张卡也没打哟");
    EXPECT_EQ(text(p.buttomTitleLabel()), "<hidden>");
    // The message stands alone, so it is centred in the lower view instead of keeping its place as
    // first of three rows.
    EXPECT_DOUBLE_EQ(p.firstLabel()->center().y, p.buttomView()->bounds().height() / 2);
}

TEST_F(StatisticsScreenTest, RunningPageCountsTheWeeksRunsAndBestPace) {
    storeRunOn(-10, 3.2, "05'59\"");   // Monday of last week
    storeRunOn(-4, 5.0, "06'01\"");    // its Sunday
    open(1);
    auto& p = page<ZRRunningStatisticalView>();
    // A week without runs still shows its count, but leaves out the distance part.
    EXPECT_EQ(text(p.countAndDistanceLabel()), "跑步0次");
    EXPECT_EQ(text(p.noDataTipLabel()), "无最佳数据");
    EXPECT_EQ(text(p.speedLabel()), "<hidden>");
    pageTo(p, 0);
    EXPECT_EQ(text(p.countAndDistanceLabel()), "跑步2次,共8.20km");
    // Farthest and fastest come from different runs: 5.0 km is the Sunday run, while 05'59"
    // belongs to the 3.2 km one, because the lower pace is the better one.
    EXPECT_EQ(text(p.maxDistanceLabel()), "本周最远距离5.00km");
    EXPECT_EQ(text(p.speedLabel()), "本周最佳配速05'59\"");
    EXPECT_EQ(text(p.noDataTipLabel()), "<hidden>");
}

TEST_F(StatisticsScreenTest, StepPageShowsTheTipForAWeekWithoutADistanceText) {
    storeStepsOn(-9, 30000, 10000, 25000);  // last week: 25 km
    open(2);
    auto& p = page<ZRStepCountStatisticalView>();
    EXPECT_EQ(text(p.tipLabel()), "是不是忘了添加计步卡？");
    // Read without text(), because this label is emptied, not necessarily hidden, when the week
    // has no steps.
    EXPECT_EQ(p.avgStepCountLabel()->text(), "");
    pageTo(p, 0);
    EXPECT_EQ(text(p.finishCountLabel()), "走路达标1次");
    // Despite the label's name, this is the week's total.
    EXPECT_EQ(text(p.avgStepCountLabel()), "本周合计30000步");
    // Finding the sign at position 0 means "starts with"; the comparison that follows it is left
    // open.
    EXPECT_EQ(p.desLabel()->text().rfind("≈", 0), 0u);
    EXPECT_EQ(text(p.tipLabel()), "<hidden>");
}

TEST_F(StatisticsScreenTest, WeightPageTextsFollowTheTargetAndTheWeighIns) {
    // Each case stores its data, then names the five labels, with "<hidden>" for one that must not
    // show. In the first, 80 to 76 is 4 of the 10 kg wanted, so 40%, with 6.0 left, and 76 / 2.89
    // gives 26.3. In the expired case, day -40 to the weigh-in on day -6 is 34 days, and a target
    // lasting through day -5 is 4 full days past. With three weigh-ins and no target, the first
    // and last count: 70 to 69.5 is 0.5, and the 71 between is ignored.
    struct Case {
        const char* what;
        std::function<void()> data;
        std::string top, bmi, upper, lower, single;
    } cases[] = {
        {"target in force, lost 4 of 10",
         [&] { storeTarget(80, 70, -10, 20); storeWeighInOn(76, 0, 70, 80, -10); },
         "当前76.0kg 目标70.0kg", "BMI=26.3 属于微胖界", "用10天减重4.0kg,达成目标40%", "剩余20天,还要减重6.0kg", "<hidden>"},
        {"target in force, gained",
         [&] { storeTarget(80, 70, -10, 20); storeWeighInOn(82, 0, 70, 80, -10); },
         "当前82.0kg 目标70.0kg", "BMI=28.4 该减肥了", "用10天,增重2.0kg", "剩余20天,还要减重12.0kg", "<hidden>"},
        {"target in force, unchanged",
         [&] { storeTarget(80, 70, -10, 20); storeWeighInOn(80, 0, 70, 80, -10); },
         "当前80.0kg 目标70.0kg", "BMI=27.7 属于微胖界", "过去10天,体重持平了", "剩余20天,还要减重10.0kg", "<hidden>"},
        {"weighed in on the day the target began",
         [&] { storeTarget(80, 70, 0, 20); storeWeighInOn(79, 0, 70, 80, 0); },
         "当前79.0kg 目标70.0kg", "BMI=27.3 属于微胖界", "<hidden>", "<hidden>", "剩余20天,还要减重9.0kg"},
        {"target expired",
         [&] { storeTarget(80, 70, -40, -5); storeWeighInOn(76, -6, 70, 80, -40); },
         "当前76.0kg 目标70.0kg", "BMI=26.3 属于微胖界", "用34天,减重4.0kg,达成目标40%", "目标过期4天", "<hidden>"},
        {"no target, one reached today",
         [&] { storeWeighInOn(69.5, 0, 70, 75, -30); },
         "当前69.5kg", "BMI=24.0 在标准身材行列", "今天你达成了目标", "用30天，减重5.5kg", "<hidden>"},
        {"no target, three weigh-ins",
         [&] { storeWeighInOn(70, -20); storeWeighInOn(71, -10); storeWeighInOn(69.5, -1); },
         "当前69.5kg", "BMI=24.0 在标准身材行列", "<hidden>", "<hidden>", "2017.05.26至今,已减重0.5kg"},
        {"no weigh-ins: the profile weight",
         [&] { user->storedWeight = 66; },
         "当前66.0kg", "BMI=22.8 在标准身材行列", "<hidden>", "<hidden>", "还没打过体重卡"},
    };
    // The cases share one fixture, so the weigh-ins and target of the one before are deleted
    // first. The profile weight is not put back, so a case added after the last one would start
    // with its 66.
    for (const auto& c : cases) {
        for (auto& card : ZRCardService::sharedService().allWeightCards()) ZRDataService::sharedService().deleteObject(card);
        if (auto t = ZRWeightService::sharedService().currentTarget()) ZRDataService::sharedService().deleteObject(t);
        // Runs before open(), so the page is built from this case's records alone.
        c.data();
        open(3);
        auto& p = page<ZRWeightStatisticalView>();
        EXPECT_EQ(text(p.weightAndTargetLabel()), c.top) << c.what;
        EXPECT_EQ(text(p.bmiLabel()), c.bmi) << c.what;
        EXPECT_EQ(text(p.dayAndWeightAndTargetLabel()), c.upper) << c.what;
        EXPECT_EQ(text(p.dayAndWeightLabel()), c.lower) << c.what;
        EXPECT_EQ(text(p.neverPunchWeightLabel()), c.single) << c.what;
    }
}

TEST_F(StatisticsScreenTest, TheBmiFollowsTheShownWeightNotAStaleProfile) {
    // The profile deliberately disagrees with the weigh-in, so a BMI taken from the wrong source
    // would show.
    user->storedWeight = 60;
    storeWeighInOn(72.3, -1);
    open(3);
    auto& p = page<ZRWeightStatisticalView>();
    EXPECT_EQ(text(p.weightAndTargetLabel()), "当前72.3kg");
    EXPECT_EQ(text(p.bmiLabel()), "BMI=25.0 属于微胖界");  // 72.3 / 1.7², not 60's 20.8
}

TEST_F(StatisticsScreenTest, ThePageOpensOnTheNewestWeekAndASwipeShowsTheOneBefore) {
    storeCaloriesOn("100", "健身", -20, 100);
    storeCaloriesOn("100", "健身", -8, 100);
    open(0);
    auto& p = page<ZRCalorieStatisticalView>();
    // The oldest record falls in the week of 22 May. The week of 29 May has none but still gets a
    // page, so four weeks run up to the current one at index 3.
    ASSERT_EQ(p.sourceDataArr().size(), 4u);
    EXPECT_DOUBLE_EQ(p.collectionView()->contentOffset().x, 3 * kScreenW);
    // A swipe to the right across the chart band.
    auto band = p.ceterView()->convertRectToView(p.ceterView()->bounds(), nullptr);
    window->touchDown(0, {100, band.midY()});
    // Ten moves of 20 points carry the finger from 100 to 300, with time passing between them and
    // no pause before release, as in a real swipe.
    for (int i = 1; i <= 10; ++i) {
        advance(0.016);
        window->touchMove(0, {100 + 20.0 * i, band.midY()});
    }
    window->touchUp(0, {300, band.midY()});
    advance(2);
    window->renderScreen(2);
    advance(1);
    EXPECT_DOUBLE_EQ(p.collectionView()->contentOffset().x, 2 * kScreenW);
    EXPECT_EQ(p.dateLabel()->text(), "2017.06.05~2017.06.11");
    EXPECT_EQ(text(p.totalCalorieLabel()), "总共消耗100大卡");
}

TEST_F(StatisticsScreenTest, ACompressorThatGivesNothingIsTriedOnceThenThePictureGoesAsItIs) {
    ZRThirdOperateService::registerShareApps();
    auto page = phone::Image::withColor(phone::Color::white(), phone::Size(375, 567), 2);
    auto panel = std::make_shared<ZRStatisticalScreenshotView>(page);
    panel->show();
    advance(1);
    {
        // Stays in force through the waiting loop, since the compressor does its work after the
        // click has returned.
        zestrel::testing::FullDisk full;  // the compressor cannot write its files
        panel->shareButtonClick(1);
        for (int i = 0; i < 2000 && phone::ShareKit::shared().shares().empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            advance(0.001);
        }
    }
    advance(1);
    ASSERT_EQ(phone::ShareKit::shared().shares().size(), 1u);
    EXPECT_EQ(phone::ShareKit::shared().shares()[0].platform, phone::SharePlatform::WechatSession);
    // The uncompressed picture itself is kept as the result, so both getters give the same object.
    EXPECT_EQ(panel->compressScreenshot(), panel->screenshotImage());
    EXPECT_FALSE(phone::ProgressHUD::isVisible());
}

}  // namespace
}  // namespace zestrel::testing
