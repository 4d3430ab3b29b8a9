// The punch panel: the fan of buttons by direction and run type, the step-card button, the
// weight record, the common-card grid's pages and layout, and what closes the panel.
#include <gtest/gtest.h>

#include "app/Foundation/ZRExpandButton.h"
#include "app/Foundation/ZRIndicatorView.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "app/cards/ZRPunchCardCollectionView.h"
#include "app/cards/ZRPunchCardDetailView.h"
#include "app/Records/ZRWeightTarget.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/VisualEffectView.h"
#include "tests/app/cards/CardScreenFixture.h"

using namespace zestrel::testing;

namespace {

// The panel belongs to the home screen and is opened through it, so these tests also cover what
// the home screen does with the notifications the panel posts.
class PunchPanelTest : public CardScreenTest {
protected:
    // The wait of one second lets the grid's fly-in finish. The returned pointer does not own the
    // grid, so it must be fetched again once the panel has been removed.
    ZRPunchCardCollectionView* openGrid() {
        home->openPunchPanel();
        panel()->punchButton()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
        advance(1);
        return panel()->collectionView();
    }
    // The first n ids of a fixed list without the run, weight and step cards. n may be at most 12;
    // `resize` would fill up a longer list with empty ids.
    std::vector<std::string> ids(size_t n) {
        std::vector<std::string> all = {"99", "100", "101", "102", "103", "104", "105", "106", "108", "109", "110", "111"};
        all.resize(n);
        return all;
    }
};

TEST_F(PunchPanelTest, ButtonsFanOutOfTheGoButtonByDirection) {
    struct Case {
        uint64_t direction;
        // Neighbouring buttons are 97 points apart. Upwards the punch button sits on the GO button
        // and weight is farthest away at -194; downwards weight sits on it and punch is farthest
        // at 194.
        double weight, run, punch;  // centre lines relative to the GO button
    } cases[] = {{0, -194, -97, 0}, {1, 0, 97, 194}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        // The panel takes its direction from the calendar's mode, so the mode must be set before
        // the panel opens.
        home->calendarView().setMode(c.direction);  // the month list fans up, the week list down
        home->openPunchPanel();
        auto p = panel();
        advance(2);
        const double y = home->goCenter().y;
        EXPECT_DOUBLE_EQ(p->weightButton()->center().y, y + c.weight);
        EXPECT_DOUBLE_EQ(p->runButton()->center().y, y + c.run);
        EXPECT_DOUBLE_EQ(p->punchButton()->center().y, y + c.punch);
        EXPECT_EQ(p->weightButton()->frame().size, phone::Size(63, 67));
        // Labels: 110 points left of their button, their top on its centre line.
        EXPECT_DOUBLE_EQ(p->runLabel()->frame().x(), p->runButton()->frame().x() - 110);
        EXPECT_DOUBLE_EQ(p->runLabel()->frame().y(), y + c.run);
        EXPECT_TRUE(p->blurView()->effect().has_value());
        // The step-card button moved 18 points right of the run-settings label.
        EXPECT_DOUBLE_EQ(p->walkButton()->frame().x(), p->runSettingLabel()->frame().maxX() + 18);
        EXPECT_DOUBLE_EQ(p->runSettingButton()->frame().y(), home->view()->bounds().height() - 63);
        // The panel leaves its superview only after the closing animation, and the next round
        // needs it gone before it opens another one.
        p->hide();
        advance(1);
        EXPECT_FALSE(p->superview());
    }
}

TEST_F(PunchPanelTest, RunButtonFollowsTheStoredRunType) {
    struct Case {
        std::optional<int64_t> type;
        // The case without a stored type has to come first, since the value written by one round
        // stays for the next. Only type 2 means indoor; an unknown 3 falls back to the outdoor
        // run.
        std::string title;
    } cases[] = {{std::nullopt, "户外跑步"}, {1, "户外跑步"}, {2, "室内跑步"}, {3, "户外跑步"}};
    for (const auto& c : cases) {
        if (c.type) phone::UserDefaults::standard().setInteger(kZRRuningTypeKey, *c.type);
        home->openPunchPanel();
        EXPECT_EQ(panel()->runLabel()->currentTitle(), c.title);
        EXPECT_EQ(panel()->runButton()->imageForState(phone::ControlStateNormal),
                  phone::imageNamed(c.type == 2 ? "punch_run_indoor" : "punch_run"));
        panel()->removeFromSuperview();
    }
}

TEST_F(PunchPanelTest, StepCardButtonHidesForAWalkCardOnTheDayOrADeviceWithoutStepCounting) {
    home->openPunchPanel();
    EXPECT_FALSE(panel()->walkButton()->isHidden());
    panel()->removeFromSuperview();

    auto walk = ZRCardService::sharedService().getWalkCard();
    // This panel is built by hand because the list passed in is what tells it which cards the day
    // already has.
    auto p = std::make_shared<ZRPunchCardView>(home->view()->bounds(), std::vector<std::shared_ptr<ZRCalendarCard>>{walk},
                                               phone::Rect(), phone::Rect());
    p->showInView(*home->view());
    EXPECT_TRUE(p->walkButton()->isHidden());
    EXPECT_TRUE(p->walkLabel()->isHidden());
    p->removeFromSuperview();

    // The home screen's day has no walk card, as the first part showed, so only the missing step
    // counting can hide the button now.
    phone::Pedometer::shared().setStepCountingAvailable(false);
    home->openPunchPanel();
    EXPECT_TRUE(panel()->walkButton()->isHidden());
}

TEST_F(PunchPanelTest, RunAndRunSettingsPostTheirNotificationsAndTheWalkCardGoesWithoutAValue) {
    int runs = 0, settings = 0;
    std::vector<std::shared_ptr<ZRCalendarCard>> cards;
    auto& nc = phone::NotificationCenter::defaultCenter();
    // The tokens are kept in the fixture so that the observers stay registered while the test
    // runs.
    tokens.push_back(nc.addObserver(kZRGoToRunNotification, [&](const phone::Notification&) { ++runs; }));
    tokens.push_back(nc.addObserver(kZRJumpRunSetViewController, [&](const phone::Notification&) { ++settings; }));
    home->openPunchPanel();
    run("tap \"跑步设置\"\nwait 0.5");
    EXPECT_EQ(settings, 1);
    EXPECT_TRUE(panel());  // stays open under the pushed screen
    // The settings screen covers the panel, so it has to be popped before a tap can reach the run
    // button.
    home->navigationController()->popViewControllerAnimated(false);  // the settings the home screen opened
    advance(0.5);
    run("tap \"户外跑步\"\nwait 0.5");
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(panel());

    std::vector<std::shared_ptr<ZRCalendarCard>> posted;
    tokens.push_back(nc.addObserver(kZRAddCanlendarCardNotification.name(), [&](const phone::Notification& n) {
        if (auto c = n.objectAs<std::shared_ptr<ZRCalendarCard>>()) posted.push_back(*c);
    }));
    home->openPunchPanel();
    auto p = panel();
    p->walkButton()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
    // The tap only starts the fade; the card is posted when the fade is done, so nothing may have
    // arrived yet.
    EXPECT_TRUE(posted.empty());  // after the fade
    advance(0.5);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(posted[0]->isWalkCard());
    ASSERT_EQ(home->asHandedOver.size(), 1u);
    EXPECT_FALSE(home->asHandedOver[0].walkResult);  // the home screen adds the day's steps
    EXPECT_FALSE(p->superview());
}

TEST_F(PunchPanelTest, StepCardWithoutPermissionShowsTheAlertAndKeepsThePanel) {
    // Unlike a device without step counting, a refused permission leaves the button visible; the
    // attempt ends at the alert and no card is added.
    phone::Pedometer::shared().setAuthorized(false);
    home->openPunchPanel();
    run("wait 0.6\ntap \"添加计步卡\"\nwait 0.5\nexpect \"打开运动与健身权限才能正常使用哟~\"");
    EXPECT_TRUE(home->added().empty());
    EXPECT_TRUE(panel());
}

TEST_F(PunchPanelTest, WeightRecordPostsTheCardThenDeletesAReachedTargetAndClosesQuietly) {
    // The target runs from ten days back to ten days ahead, which makes it the current one. It
    // goes from 70 down to 65, so the 64.5 recorded below reaches it.
    auto target = std::make_shared<ZRWeightTarget>();
    target->initValue = 70;
    target->targetValue = 65;
    target->beginTime = phone::Date::now().addingTimeInterval(-86400 * 10);
    target->endTime = phone::Date::now().addingTimeInterval(86400 * 10);
    ASSERT_TRUE(ZRDataService::sharedService().addObject(target));
    // Observers must still find the target when the card is posted. The observer notes that at the
    // very moment of the post, as a check after `recordWeight` would come too late.
    bool targetPresentAtPost = false;
    tokens.push_back(phone::NotificationCenter::defaultCenter().addObserver(
        kZRAddCanlendarCardNotification.name(),
        [&](const phone::Notification&) { targetPresentAtPost = ZRWeightService::sharedService().currentTarget() != nullptr; }));
    home->openPunchPanel();
    auto p = panel();
    p->recordWeight(64.5);
    ASSERT_EQ(home->added().size(), 1u);
    auto w = home->added()[0]->weightResult;
    ASSERT_TRUE(w);
    EXPECT_DOUBLE_EQ(w->currentValue, 64.5);
    // The record carries the target's start and goal itself, so both remain readable after the
    // target is deleted.
    EXPECT_DOUBLE_EQ(w->targetValue, 65);
    EXPECT_DOUBLE_EQ(w->initValue, 70);
    EXPECT_EQ(w->resultId, home->added()[0]->resultId);
    EXPECT_TRUE(targetPresentAtPost);
    EXPECT_FALSE(ZRWeightService::sharedService().currentTarget());
    // The panel stays for a moment after the record: still there at 0.3 s, gone by 0.65 s.
    advance(0.3);
    EXPECT_TRUE(p->superview());
    advance(0.35);
    EXPECT_FALSE(p->superview());
}

TEST_F(PunchPanelTest, GridPagesHoldNineCardsAndTheIndicatorHidesForOnePage) {
    struct Case {
        size_t cards;
        long pages;
        bool indicatorHidden;
    } cases[] = {{0, 0, false}, {9, 1, true}, {10, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cards);
        // `storeCommonCards` adds to what is stored, so each round first empties the list.
        ZRDataService::sharedService().deleteObjects(store()->objects<ZRCommonCard>().toVector());
        if (c.cards) storeCommonCards(ids(c.cards));
        auto* grid = openGrid();
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->cardViews().size(), c.cards);  // run and weight have their own buttons
        EXPECT_EQ(grid->indicator()->totalPage(), c.pages);
        EXPECT_EQ(grid->indicator()->isHidden(), c.indicatorHidden);
        EXPECT_DOUBLE_EQ(grid->scrollView()->contentSize().width, 375.0 * double(c.pages));
        if (c.cards == 10) {
            // Index 9 is the first place of the second page: the same 30 points of margin, moved
            // right by one page width to 405.
            EXPECT_EQ(grid->cardViews()[9]->frame(), phone::Rect(30 + 375, 0, 89, 120));
        }
        panel()->removeFromSuperview();
    }
}

TEST_F(PunchPanelTest, GridLayoutAndFlyIn) {
    // 375 points wide at scale 1: items 89 x 120, gaps (375 - 58 - 267) / 2 = 25.
    struct Case {
        size_t index;
        phone::Rect frame;
    } cases[] = {{0, {30, 0, 89, 120}}, {2, {258, 0, 89, 120}}, {4, {144, 145, 89, 120}},
                 {8, {258, 290, 89, 120}}, {9, {405, 0, 89, 120}}, {13, {519, 145, 89, 120}}};
    // Index 13 is place 4 of the second page, the middle of its grid: x = 375 + 30 + 89 + 25 = 519
    // and y = 120 + 25 = 145.
    for (const auto& c : cases) EXPECT_EQ(ZRPunchCardCollectionView::itemFrame(c.index, 375, 1), c.frame) << c.index;

    storeCommonCards(ids(12));
    auto* grid = openGrid();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->searchControl()->frame(), phone::Rect(30, 64, 315, 32));
    EXPECT_DOUBLE_EQ(static_cast<phone::View*>(grid->scrollView())->frame().height(), 3 * 120 + 2 * 25);
    EXPECT_EQ(grid->settingButton()->frame(), phone::Rect(315, 611, 30, 30));
    for (size_t i = 0; i < grid->cardViews().size(); ++i)
        EXPECT_EQ(grid->cardViews()[i]->frame(), ZRPunchCardCollectionView::itemFrame(i, 375, 1)) << i;

    // The fly-in starts with the top-left card after 0.1 s and ends with the bottom-right one.
    panel()->removeFromSuperview();
    // Opened step by step here, because `openGrid` waits a full second and the fly-in would be
    // over.
    home->openPunchPanel();
    panel()->punchButton()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
    grid = panel()->collectionView();
    advance(0.2);
    // A view's centre already holds its final place during the animation; only the layer's
    // presentation value tells where the card is drawn at the moment.
    auto shown = [](const ZRPunchCardItemView& v) {
        return std::get<phone::Point>(v.layer()->presentationValueForKeyPath("position"));
    };
    EXPECT_NE(shown(*grid->cardViews()[8]).x, grid->cardViews()[8]->center().x);  // still waiting
    // At 0.55 s in all, both the first and the last card have arrived.
    advance(0.35);
    EXPECT_EQ(shown(*grid->cardViews()[0]).x, grid->cardViews()[0]->center().x);
    EXPECT_EQ(shown(*grid->cardViews()[8]).x, grid->cardViews()[8]->center().x);
}

TEST_F(PunchPanelTest, TapsOnTheSearchFieldOrSettingsKeepTheGridOpenAndElsewhereCloseIt) {
    storeCommonCards(ids(3));
    int lists = 0;
    tokens.push_back(phone::NotificationCenter::defaultCenter().addObserver(
        kZRGoToNormalCardListViewController, [&](const phone::Notification&) { ++lists; }));
    openGrid();
    // This is the centre of the settings button, whose frame starts at (315, 611) and is 30 points
    // wide and high.
    run("tap 330 626\nwait 0.6");  // the settings button
    EXPECT_EQ(lists, 1);
    EXPECT_TRUE(panel());
    home->navigationController()->popViewControllerAnimated(false);  // the list the home screen opened
    advance(0.5);
    run("tap 40 80\nwait 0.6");  // the search field opens the search over the grid
    EXPECT_TRUE(panel());
    run("expect \"取消\"\ntap \"取消\"\nwait 0.6");
    // At the settings button's height but well left of it, so the tap counts as outside and closes
    // the panel.
    run("tap 200 640\nwait 0.6");
    EXPECT_FALSE(panel());
}

TEST_F(PunchPanelTest, GridFollowsTheCommonCardList) {
    storeCommonCards(ids(3));
    auto* grid = openGrid();
    EXPECT_EQ(grid->cardViews().size(), 3u);
    storeCommonCards({"112"});
    // The open grid takes up the new card on this notification, within the post itself: 3 + 1 = 4
    // views without any time passing.
    phone::NotificationCenter::defaultCenter().post(ZRCardService::kCommonCardDidChangeNotification);
    EXPECT_EQ(grid->cardViews().size(), 4u);
}

}  // namespace
