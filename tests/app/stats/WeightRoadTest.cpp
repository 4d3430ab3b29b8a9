// The weight road by taps and drags only: set a target on the two rulers, weigh in through the
// entry panel, then see the weight page and the overview.
#include "app/Foundation/ZRNavigationController.h"
#include "app/Foundation/ZRCardNotifications.h"
#include "app/stats/ZRCardStatisticalViewController.h"
#include "app/stats/ZRRuleView.h"
#include "app/stats/ZRTargetWeightViewController1.h"
#include "app/stats/ZRTargetWeightViewController2.h"
#include "app/stats/ZRWeightStatisticalView.h"
#include "app/Records/ZRWeightTarget.h"
#include "app/Category/ZRTextFormat.h"
#include "app/stats/ZRWeightView.h"
#include "phone/foundation/NotificationCenter.h"
#include "tests/app/stats/StatsScreenFixture.h"

namespace zestrel::testing {
namespace {

// Plays the whole weight story with taps and drags: a target is set from the statistics screen, a
// weigh-in follows a day later, and a new statistics screen reports the progress. Saving and
// recording both end in a card notification, and the test's observer stores that card and its
// result, which later screens read back. dragRuler() makes the choices, so expected texts are
// built from the values the rulers came to rest on. The clock must move before the second
// weigh-in, and the statistics must be cleared before the new screen is built.
class WeightRoadTest : public StatsScreenTest {
protected:
    // A horizontal drag of `dx` points across the ruler (10 points a mark), then its glide to rest.
    void dragRuler(ZRRuleView& ruler, double dx) {
        // The ruler's bounds are converted to window coordinates, because the touches are sent to
        // the window; the drag starts at the middle.
        auto f = ruler.convertRectToView(ruler.bounds(), nullptr);
        phone::Point p{f.midX(), f.midY()};
        window->touchDown(0, p);
        for (int i = 1; i <= 12; ++i) {
            advance(0.02);
            window->touchMove(0, {p.x + dx * i / 12, p.y});
        }
        advance(0.2);  // held still: no glide
        window->touchUp(0, {p.x + dx, p.y});
        advance(2);

    }
    // Marks lie 0.1 kg apart from 20 kg up, so 62.8 is step 428. The tolerance is needed because
    // 0.1 has no exact binary form.
    static bool onAMark(double kg) {
        double steps = (kg - 20) / 0.1;
        return std::fabs(steps - std::round(steps)) < 1e-6;
    }
};

TEST_F(WeightRoadTest, SetATargetWeighInAndSeeTheProgress) {
    user->height = 170;
    // The setting screen starts its current weight from this, and the test leaves that ruler
    // alone, so the stored target must begin at 80.
    user->storedWeight = 80;
    std::vector<std::shared_ptr<ZRCalendarCard>> added;
    auto token = phone::NotificationCenter::defaultCenter().addObserver(kZRAddCanlendarCardNotification.name(), [&](const phone::Notification& n) {
        // The home screen stores the weigh-in; here the test does.
        if (auto c = n.objectAs<std::shared_ptr<ZRCalendarCard>>()) {
            ZRDataService::sharedService().addObject(*c);
            // The result is an object of its own and is stored beside its card.
            ZRDataService::sharedService().addObject((*c)->weightResult);
            added.push_back(*c);
        }
    });
    auto stats = std::make_shared<ZRCardStatisticalViewController>();
    stats->setDefaultSelectStatisticalType(3);
    auto nav = std::make_shared<ZRNavigationController>(std::make_shared<phone::ViewController>());
    window->setRootViewController(nav);
    nav->pushViewController(stats, false);
    advance(1);
    tapView(*stats->editBtn());
    advance(1);
    auto* setting = dynamic_cast<ZRTargetWeightViewController1*>(nav->topViewController());
    ASSERT_TRUE(setting);
    // Makes saving go back one level, to the statistics screen, as checked after the save.
    setting->isSettingVC = true;
    // The target ruler starts mid-range (62.8 kg); dragging the scale right lowers the value.
    const double before = setting->weightView()->currentValue();
    dragRuler(*setting->weightView(), 150);
    const double target = setting->weightView()->currentValue();
    EXPECT_TRUE(onAMark(target)) << target;
    // At 10 points a mark, 150 points are 15 marks, or 1.5 kg. Only an upper limit is checked,
    // since a glide may carry the ruler further.
    EXPECT_LE(target, before - 1.5 + 1e-6);  // 150 points and the glide after them
    EXPECT_EQ(setting->targetValueLabel()->text(), zrTextFormat("%.1fkg", target));
    tapView(*labelWithText(*window, "保存"));
    advance(1);
    auto stored = ZRWeightService::sharedService().currentTarget();
    ASSERT_TRUE(stored);
    EXPECT_NEAR(stored->targetValue, target, 1e-9);
    EXPECT_NEAR(stored->initValue, 80, 1e-9);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(nav->topViewController(), stats.get());

    // Tomorrow's weigh-in through the entry panel.
    phone::RunLoop::main().useVirtualClock(phone::Date::now().timeIntervalSince1970() + 86400);
    auto panel = std::make_shared<ZRWeightView>(window->bounds());
    // The panel hands over only a number. The block adds the target's start weight, goal and first
    // day, from which the progress is later measured.
    panel->recordWeightBtnBlock = [&](double kg) {
        auto card = ZRCardService::sharedService().getWeightCard();
        auto r = std::make_shared<ZRWeightResult>();
        // The shared id ties the result to its card.
        r->resultId = card->resultId;
        r->currentValue = kg;
        r->initValue = stored->initValue;
        r->targetValue = stored->targetValue;
        r->beginDate = stored->beginTime;
        r->setCurrentDate(phone::Date::now());
        card->setDate(ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date::now()));
        card->weightResult = r;
        kZRAddCanlendarCardNotification.post(card);
    };
    panel->showInView(*window);
    advance(0.6);
    dragRuler(*panel->ruleView(), 200);
    // Parsing stops at the unit, so "78.0kg" gives 78. Dragging 200 points takes at least 2 kg off
    // the 80.
    const double weighed = std::atof(panel->weightLabel()->text().c_str());
    EXPECT_TRUE(onAMark(panel->ruleView()->currentValue()));
    EXPECT_LE(weighed, 78);
    // Staying above the goal keeps the target unreached, so the page still has a remainder to
    // show.
    EXPECT_GT(weighed, target);
    tapView(*panel->recordButton());
    advance(1);
    ASSERT_EQ(added.size(), 2u);

    // A new statistics screen shows the progress.
    nav->popViewControllerAnimated(false);
    // Drops what the services computed before the weigh-in, so that the new screen counts it.
    clearStatistics();
    auto again = std::make_shared<ZRCardStatisticalViewController>();
    again->setDefaultSelectStatisticalType(3);
    nav->pushViewController(again, false);
    advance(3);
    ZRWeightStatisticalView* page = nullptr;
    for (auto& v : again->scrollView()->subviews())
        if (auto* p = dynamic_cast<ZRWeightStatisticalView*>(v.get())) page = p;
    ASSERT_TRUE(page);
    EXPECT_EQ(page->weightAndTargetLabel()->text(), zrTextFormat("当前%.1fkg 目标%.1fkg", weighed, target));
    // Only the beginning is compared, because the amount lost depends on where the drag ended.
    EXPECT_EQ(page->dayAndWeightAndTargetLabel()->text().rfind("用1天减重", 0), 0u) << page->dayAndWeightAndTargetLabel()->text();
    EXPECT_FALSE(page->dayAndWeightLabel()->isHidden());
    tapView(*again->editBtn());
    advance(1);
    auto* overview = dynamic_cast<ZRTargetWeightViewController2*>(nav->topViewController());
    ASSERT_TRUE(overview);
    EXPECT_EQ(overview->targetValueLabel()->text(), zrTextFormat("%0.1fkg", target));
    // From the target's first day, 15 June, to its default end, 15 September, is 92 days; counting
    // from the moved clock would give 91.
    EXPECT_EQ(overview->currentDayToStartDaysLabel()->text(), "92天后");
    phone::NotificationCenter::defaultCenter().removeObserver(token);
}

}  // namespace
}  // namespace zestrel::testing
