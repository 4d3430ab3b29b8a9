// The weight road by taps: the target setting screen (rulers, end day, description, saving and
// where it goes), the overview of a stored target, the weight entry panel and the tip card.
#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRDateSelectView.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Foundation/ZRCardNotifications.h"
#include "app/stats/ZRCardStatisticalViewController.h"
#include "app/stats/ZRIndexPageWeightCardTipsView.h"
#include "app/stats/ZRRuleView.h"
#include "app/stats/ZRStatsNotifications.h"
#include "app/stats/ZRTargetWeightViewController1.h"
#include "app/stats/ZRTargetWeightViewController2.h"
#include "app/Records/ZRWeightTarget.h"
#include "app/stats/ZRWeightView.h"
#include "app/Category/ColorHelper.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/ui/Screen.h"
#include "tests/app/Foundation/ToastTestSupport.h"
#include "tests/app/stats/StatsScreenFixture.h"
#include "tests/support/FullDisk.h"

namespace zestrel::testing {
namespace {

// Checks the target setting screen, the overview, the weight entry panel and the tip card one by
// one, mostly by setting rulers directly and then tapping or saving. push<>() puts a screen on a
// new navigation stack, and the stack's depth afterwards tells where a save went. Notifications
// are only recorded: observers fill added, goTo and hides, and no card posted here is stored.
// Targets, in contrast, do reach the data service, so tests that need a particular one delete the
// old one or replace it.
class WeightScreensTest : public StatsScreenTest {
protected:
    void SetUp() override {
        StatsScreenTest::SetUp();
        user->height = 170;
        auto& nc = phone::NotificationCenter::defaultCenter();
        observers.push_back(nc.addObserver(kZRAddCanlendarCardNotification.name(), [this](const phone::Notification& n) {
            if (auto c = n.objectAs<std::shared_ptr<ZRCalendarCard>>()) added.push_back(*c);
        }));
        observers.push_back(nc.addObserver(kZRHideWeightViewNotification, [this](const phone::Notification&) { ++hides; }));
        observers.push_back(nc.addObserver(kZRGoToTargetWeightViewNotification, [this](const phone::Notification& n) {
            goTo.push_back(n.userInfo);
        }));
    }
    void TearDown() override {
        // The observers write into this object's members, so they are removed before anything is
        // torn down.
        for (auto& o : observers) phone::NotificationCenter::defaultCenter().removeObserver(o);
        nav.reset();
        StatsScreenTest::TearDown();
    }
    // The screen pushed above a root (and, when `middle`, above a second screen).
    template <class VC>
    std::shared_ptr<VC> push(bool middle = false) {
        // The caller keeps this pointer, so the screen can still be examined after a save has
        // popped it.
        auto screen = std::make_shared<VC>();
        nav = std::make_shared<ZRNavigationController>(std::make_shared<phone::ViewController>());
        window->setRootViewController(nav);
        // With a middle screen the stack is three deep, which tells going back one level (2 left)
        // from going back to the root (1 left).
        if (middle) nav->pushViewController(std::make_shared<phone::ViewController>(), false);
        nav->pushViewController(screen, false);
        advance(1);
        return screen;
    }
    std::string toast() const { return shownToastText(); }
    // Attributed text wins when it is set, so one call reads labels of either kind.
    static std::string plain(const phone::Label& l) { return l.attributedText() ? l.attributedText()->string() : l.text(); }

    std::vector<phone::ObserverToken> observers;
    // Collects across rounds of a loop, so a test that counts per round clears it first.
    std::vector<std::shared_ptr<ZRCalendarCard>> added;
    std::vector<phone::Json> goTo;
    // Counts for the whole test and is not cleared between rounds.
    int hides = 0;
    std::shared_ptr<ZRNavigationController> nav;
};

TEST_F(WeightScreensTest, TheSettingScreenStartsFromTheProfileAndTheReasonableRange) {
    user->storedWeight = 62.4;
    auto screen = push<ZRTargetWeightViewController1>();
    EXPECT_NEAR(screen->currentWeightRuleView()->currentValue(), 62.4, 1e-9);
    EXPECT_EQ(screen->currentValueLabel()->text(), "62.4kg");
    // The target starts in the middle of the reasonable range, 62.84305. At 170 cm its ends equal
    // 18.5 and 24.99 times 2.89.
    EXPECT_NEAR(screen->weightView()->currentValue(), (53.465 + 72.2211) / 2, 1e-9);
    // The ruler keeps the unrounded middle; only the label is rounded.
    EXPECT_EQ(screen->targetValueLabel()->text(), "62.8kg");
    EXPECT_EQ(screen->desLabel()->text(), "您的合理体重:53.5kg~72.2kg");
    EXPECT_EQ(screen->startTimeLabel()->text(), "2017-06-15");
    // The end day starts out three months after today.
    EXPECT_EQ(screen->endTimeLabel()->text(), "2017-09-15");
    // The stored weigh-in also takes precedence over the profile's 62.4, which would have fitted
    // on the ruler.
    storeWeighInOn(10, -1);  // below the ruler: it shows the low end
    auto light = push<ZRTargetWeightViewController1>();
    EXPECT_EQ(light->currentValueLabel()->text(), "20.0kg");
}

TEST_F(WeightScreensTest, TheDescriptionFollowsTheRulersAndThePickedEndDay) {
    auto screen = push<ZRTargetWeightViewController1>();
    screen->currentWeightRuleView()->setCurrentValue(60);
    screen->weightView()->setCurrentValue(63);
    tapView(*screen->endRow());
    advance(0.6);
    EXPECT_TRUE(screen->dateSelectView()->isShow);
    // The picker has slid up to the bottom edge: 243 points high on a 667-point screen, its top is
    // at 424.
    EXPECT_DOUBLE_EQ(screen->dateSelectView()->frame().minY(), 667 - 243);
    // The chosen day is handed over directly instead of turning the picker's wheels.
    screen->dealWithCompleteClick(statsDay(10), false);
    advance(0.6);
    EXPECT_FALSE(screen->dateSelectView()->isShow);
    EXPECT_EQ(screen->endTimeLabel()->text(), statsDayString(10));
    // Ten days count as two weeks, rounded up, so 3.0 kg makes 1.50 a week.
    EXPECT_EQ(plain(*screen->desLabel2()), "目标增重3.0kg,平均每周增重1.50kg");
    EXPECT_EQ(screen->desLabel2()->attributedText()->attributesAt(4).color, ColorHelper::colorWithHexString("f9414d"));
    EXPECT_EQ(screen->desLabel3()->text(), "有点难度");
    // The day after today: one week, the whole change.
    screen->dealWithCompleteClick(statsDay(1), false);
    EXPECT_EQ(plain(*screen->desLabel2()), "目标增重3.0kg,平均每周增重3.00kg");
    // With both rulers on 60 there is no change to describe, so the text is emptied instead of
    // speaking of 0.0 kg.
    screen->weightView()->setCurrentValue(60);
    EXPECT_EQ(plain(*screen->desLabel2()), "");
}

TEST_F(WeightScreensTest, SavingTheSameWeightsIsRefused) {
    auto screen = push<ZRTargetWeightViewController1>();
    // Copies the current weight, whatever it started from, so the two are exactly equal.
    screen->weightView()->setCurrentValue(screen->currentWeightRuleView()->currentValue());
    screen->setTarget();
    advance(0.1);
    EXPECT_EQ(toast(), ZRTargetWeightViewController1::kSameWeightText);
    EXPECT_FALSE(ZRWeightService::sharedService().currentTarget());
    // Refusing comes before any effect: no target is stored, no weigh-in is posted, and the page
    // stays on top.
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(nav->topViewController(), screen.get());
}

TEST_F(WeightScreensTest, SavingStoresTheTargetRecordsTodaysWeighInAndGoesBack) {
    // The flag decides the way back: true returns one level, false returns to the root and also
    // asks for the weight view to be hidden. The order matters, because hides is expected to be 0
    // after the first round and 1 after the second.
    for (bool settings : {true, false}) {
        added.clear();
        auto screen = push<ZRTargetWeightViewController1>(true);
        screen->isSettingVC = settings;
        screen->currentWeightRuleView()->setCurrentValue(75);
        screen->weightView()->setCurrentValue(68);
        screen->dealWithCompleteClick(statsDay(30), false);
        screen->setTarget();
        advance(1);
        auto target = ZRWeightService::sharedService().currentTarget();
        ASSERT_TRUE(target);
        EXPECT_DOUBLE_EQ(target->initValue, 75);
        EXPECT_DOUBLE_EQ(target->targetValue, 68);
        EXPECT_EQ(target->beginTime, ZRDateHelper::sharedHelper().beginTimeCurrentDate(phone::Date::now()));
        // The chosen day counts in full, as the target ends at the end of that day and begins at
        // the start of today.
        EXPECT_EQ(target->endTime, ZRDateHelper::sharedHelper().endTimeCurrentDate(statsDay(30)));
        ASSERT_EQ(added.size(), 1u);
        ASSERT_TRUE(added[0]->weightResult);
        EXPECT_EQ(added[0]->cardId, "50");
        EXPECT_EQ(added[0]->weightResult->resultId, added[0]->resultId);
        // Saving also records a weigh-in: the first ruler's 75 becomes today's weight, and the
        // result carries the target's goal and first day.
        EXPECT_DOUBLE_EQ(added[0]->weightResult->currentValue, 75);
        EXPECT_DOUBLE_EQ(added[0]->weightResult->targetValue, 68);
        EXPECT_EQ(added[0]->weightResult->beginDate, target->beginTime);
        EXPECT_EQ(nav->viewControllers().size(), settings ? 2u : 1u) << settings;
        EXPECT_EQ(hides, settings ? 0 : 1) << settings;
    }
}

// A full disk: the target is neither stored nor sent, no weigh-in is made against it, and the page
// stays with what the user chose, to be saved again once there is room.
TEST_F(WeightScreensTest, SavingATargetTheDiskRefusesSaysSoAndStaysOnThePage) {
    auto screen = push<ZRTargetWeightViewController1>(true);
    screen->isSettingVC = true;
    screen->currentWeightRuleView()->setCurrentValue(75);
    screen->weightView()->setCurrentValue(68);
    {
        // The disk is full only inside this block, so the second save further down finds room.
        FullDisk full;
        screen->setTarget();
        advance(0.1);
    }
    EXPECT_EQ(toast(), ZRWeightService::kTargetNotSavedText);
    EXPECT_FALSE(ZRWeightService::sharedService().currentTarget());
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(nav->topViewController(), screen.get());
    // The condition is never true, so this simply runs the loop for 0.2 seconds; a request that
    // was sent would have time to appear before its absence is checked.
    phone::RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_TRUE(api.requestsTo(ApiDouble::api("card/updateplan")).empty());

    // The rulers are not set again: the stored 68 below shows that the page kept the user's
    // choice.
    screen->setTarget();
    advance(1);
    ASSERT_TRUE(ZRWeightService::sharedService().currentTarget());
    EXPECT_DOUBLE_EQ(ZRWeightService::sharedService().currentTarget()->targetValue, 68);
    EXPECT_EQ(added.size(), 1u);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(WeightScreensTest, TheOverviewShowsTheStoredTargetAndItsLength) {
    // The length runs from the target's first day to its last, not from today: 1 March to 31 May
    // is 30 + 30 + 31 = 91, although that end already lies in the past. The second case ends
    // before it begins and is called expired.
    struct Case {
        std::string begin, end, length;
    } cases[] = {{"2017-03-01", "2017-05-31", "91天后"}, {"2017-06-20", "2017-06-10", "目标已过期"}};
    for (const auto& c : cases) {
        // The target of the round before is removed, so the overview can only show the one stored
        // here.
        if (auto old = ZRWeightService::sharedService().currentTarget()) ZRDataService::sharedService().deleteObject(old);
        auto& h = ZRDateHelper::sharedHelper();
        auto t = std::make_shared<ZRWeightTarget>();
        t->initValue = 80;
        t->targetValue = 72.5;
        t->beginTime = h.beginTimeCurrentDate(*h.dateWithDayString(c.begin));
        t->endTime = h.endTimeCurrentDate(*h.dateWithDayString(c.end));
        ZRDataService::sharedService().addObject(t);
        auto screen = push<ZRTargetWeightViewController2>();
        EXPECT_EQ(screen->targetValueLabel()->text(), "72.5kg");
        EXPECT_EQ(screen->startTimeLabel()->text(), c.begin);
        EXPECT_EQ(screen->endTimeLabel()->text(), c.end);
        EXPECT_EQ(screen->currentDayToStartDaysLabel()->text(), c.length);
    }
}

TEST_F(WeightScreensTest, ChangingTheTargetAsksFirstAndTheOverviewShowsTheNewOne) {
    auto t = std::make_shared<ZRWeightTarget>();
    t->initValue = 80;
    t->targetValue = 70;
    t->beginTime = statsDay(-10);
    t->endTime = statsDay(20);
    ZRDataService::sharedService().addObject(t);
    auto overview = push<ZRTargetWeightViewController2>();
    tapView(*overview->setTargetButton());
    advance(0.5);
    auto* alert = labelWithText(*window, ZRTargetWeightViewController2::kChangeMessage);
    ASSERT_TRUE(alert);
    // Declining must leave the overview on top; the second tap on the button then asks again.
    tapView(*labelWithText(*window, "点错了"));
    advance(0.5);
    EXPECT_EQ(nav->topViewController(), overview.get());
    tapView(*overview->setTargetButton());
    advance(0.5);
    tapView(*labelWithText(*window, "确认"));
    advance(1);
    auto* setting = dynamic_cast<ZRTargetWeightViewController1*>(nav->topViewController());
    ASSERT_TRUE(setting);
    // The overview opens the setting screen in the mode that returns one level, so saving leads
    // back to it.
    EXPECT_TRUE(setting->isSettingVC);
    setting->currentWeightRuleView()->setCurrentValue(78);
    setting->weightView()->setCurrentValue(66);
    setting->setTarget();
    advance(1);
    // It is the same overview object as before, so the texts below prove that it reads the target
    // again when it reappears.
    EXPECT_EQ(nav->topViewController(), overview.get());
    EXPECT_EQ(overview->targetValueLabel()->text(), "66.0kg");
    EXPECT_EQ(overview->startTimeLabel()->text(), "2017-06-15");
    // Opens the statistics directly on the weight page, not on the first tab.
    tapView(*overview->statisticalButton());
    advance(1);
    auto* stats = dynamic_cast<ZRCardStatisticalViewController*>(nav->topViewController());
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->typeStr(), "ZRWeightStatisticalView");
}

TEST_F(WeightScreensTest, TheEntryPanelRecordsTheShownWeightAndShowsItsBmi) {
    storeWeighInOn(72.2, -1);
    auto panel = std::make_shared<ZRWeightView>(window->bounds());
    double recorded = 0;
    panel->recordWeightBtnBlock = [&](double kg) { recorded = kg; };
    panel->showInView(*window);
    advance(0.6);
    EXPECT_EQ(panel->weightLabel()->text(), "72.2kg");
    // 72.2 / 1.7² = 24.98: written 25.0, and its verdict is that of 25.0.
    EXPECT_EQ(plain(*panel->bmiLabel()), "BMI=25.0,属于微胖界");
    // With no target stored the button invites the user to set one.
    EXPECT_EQ(panel->targetButton()->titleForState(phone::ControlStateNormal), std::optional<std::string>("点击设置目标"));
    // Lies between two marks: label, current weight and recorded value all take the rounded 56.3,
    // so what is stored is what was shown.
    panel->ruleView()->setCurrentValue(56.26);
    EXPECT_EQ(panel->weightLabel()->text(), "56.3kg");
    EXPECT_DOUBLE_EQ(panel->currentWeight(), 56.3);
    tapView(*panel->recordButton());
    advance(0.5);
    EXPECT_DOUBLE_EQ(recorded, 56.3);
    EXPECT_FALSE(panel->superview());
}

TEST_F(WeightScreensTest, TheEntryPanelsTargetTabAndBackdrop) {
    for (bool withTarget : {false, true}) {
        // Each round expects exactly one request, so the one from the round before is dropped.
        goTo.clear();
        if (withTarget) {
            auto t = std::make_shared<ZRWeightTarget>();
            t->initValue = 60;
            t->targetValue = 55;
            t->beginTime = statsDay(-1);
            t->endTime = statsDay(30);
            ZRDataService::sharedService().addObject(t);
        }
        auto panel = std::make_shared<ZRWeightView>(window->bounds());
        int cancels = 0;
        panel->cancelBlock = [&] { ++cancels; };
        panel->showInView(*window);
        advance(0.6);
        EXPECT_EQ(panel->targetButton()->titleForState(phone::ControlStateNormal),
                  std::optional<std::string>(withTarget ? "目标体重:55.0kg" : "点击设置目标"));
        // The title that names the target is longer and gets a wider button.
        EXPECT_DOUBLE_EQ(panel->targetButton()->frame().width(), withTarget ? 120 : 100);
        tapView(*panel->targetButton());
        ASSERT_EQ(goTo.size(), 1u);
        // The flag tells the receiver whether a target already exists.
        EXPECT_EQ(goTo[0]["isSetTarget"], withTarget);
        // Asking for the target screen does not close the panel; only the tap on the backdrop
        // does, and it calls the cancel block once.
        EXPECT_TRUE(panel->superview());
        tap({10, 20});  // the backdrop
        advance(0.5);
        EXPECT_EQ(cancels, 1);
        EXPECT_FALSE(panel->superview());
    }
}

TEST_F(WeightScreensTest, ANarrowScreenGetsTheSmallerPanel) {
    // Set before the panel is built, because the panel picks its measures while it is constructed.
    phone::Screen::main().configure({320, 568}, 2);
    auto panel = std::make_shared<ZRWeightView>(phone::Rect(0, 0, 320, 568));
    EXPECT_DOUBLE_EQ(panel->contentView()->bounds().height(), 325);
    // The ruler starts 26 points below the weight label.
    EXPECT_DOUBLE_EQ(panel->ruleView()->frame().minY(), panel->weightLabel()->frame().maxY() + 30 - 4);
    // The screen is shared, so its size is put back for later tests.
    phone::Screen::main().reset();
}

TEST_F(WeightScreensTest, TheTipCardTellsTheBmiOrTheReachedTarget) {
    auto r = std::make_shared<ZRWeightResult>();
    r->currentValue = 72.4;
    // With no start weight or goal set, the text is the verdict alone: 72.4 / 2.89 = 25.05,
    // written 25.1.
    EXPECT_EQ(ZRIndexPageWeightCardTipsView::bmiText(*r), "BMI=25.1,属于微胖界");
    // From 76 down to a goal of 73, the weight of 72.4 has passed the goal, so the text opens with
    // the success.
    r->initValue = 76;
    r->targetValue = 73;
    EXPECT_EQ(ZRIndexPageWeightCardTipsView::bmiText(*r), "今天达成了目标，BMI=25.1,属于微胖界。");
    auto card = std::make_shared<ZRIndexPageWeightCardTipsView>(r);
    int opened = 0;
    card->goToStatisticalPageBlock = [&] { ++opened; };
    card->show();
    advance(0.6);
    EXPECT_EQ(card->weightLabel()->text(), "体重72.4kg");
    tapView(*card->curveButton());
    // Stops partway through the closing, where the block must not have run yet; by 0.7 seconds it
    // has run once and the card is gone.
    advance(0.3);
    EXPECT_EQ(opened, 0);  // after the card has closed
    advance(0.4);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(card->superview());
}

}  // namespace
}  // namespace zestrel::testing
