// The walking card's popups and step target screen: the target wheel's rows and preselection,
// saving through the walk service, the picker flag the service reads, the result popup's texts.
#include <gtest/gtest.h>

#include "app/Foundation/ZRNavigationController.h"
#include "app/cards/ZRStepCountSettingViewController.h"
#include "app/cards/ZRWalkCardResultView.h"
#include "app/cards/ZRWalkCardTargetView.h"
#include "app/cards/ZRWalkCardTipsView.h"
#include "phone/ui/Label.h"
#include "tests/app/cards/CardScreenFixture.h"

using namespace zestrel::testing;

namespace {

// Runs the walking card's popups and the step target screen on the shared card screen, with the
// walk service behind them. Static helpers such as targetRows and titleFor are checked directly;
// the popups are shown, given time to open, then closed by a tap or a call. A popup leaves its
// superview only after its closing time has passed, so those checks come after a further advance.
// Targets set through setTarget are settled first, which lets a picker created next read the new
// value.
class WalkViewsTest : public CardScreenTest {
protected:
    void setTarget(int64_t steps) {
        walk().updateDailyWalkCardWithTargetValue(steps);
        settle();
    }
    std::shared_ptr<ZRWalkResult> result(int64_t steps, int64_t target, double daysAgo, double metres = 0) {
        auto r = std::make_shared<ZRWalkResult>();
        r->currentValue = steps;
        r->targetValue = target;
        r->storedDistance = metres;
        // Whole days are counted back from now, so 0 is today and 1 falls on yesterday, which
        // changes the result popup's wording.
        r->setBeginDate(phone::Date::now().addingTimeInterval(-86400 * daysAgo));
        return r;
    }
};

TEST_F(WalkViewsTest, RowsRunFrom5000To30000AndTheCurrentTargetIsPreselected) {
    const auto rows = ZRWalkCardTargetView::targetRows();
    // Steps of 1000 with both ends included: (30000 - 5000) / 1000 + 1 = 26.
    ASSERT_EQ(rows.size(), 26u);
    EXPECT_EQ(rows.front(), "5000");
    EXPECT_EQ(rows.back(), "30000");
    // 10000 sits at (10000 - 5000) / 1000 = 5. A target that matches no row, whether between two
    // rows (5500), below the range (0) or above it (31000), falls back to row 0 and not to the
    // nearest row.
    struct Case {
        int64_t target;
        int row;
    } cases[] = {{10000, 5}, {5500, 0}, {0, 0}, {30000, 25}, {31000, 0}};
    for (const auto& c : cases) EXPECT_EQ(ZRWalkCardTargetView::rowForTarget(c.target), c.row) << c.target;

    setTarget(10000);
    auto picker = std::make_shared<ZRWalkCardTargetView>();
    EXPECT_EQ(picker->targetValue(), 10000);
    // The settings screen must preselect from the same stored target as the popup, so 10000 gives
    // row 5 here too.
    auto screen = std::make_shared<ZRStepCountSettingViewController>();
    auto nav = std::make_shared<ZRNavigationController>(home);
    window->setRootViewController(nav);
    nav->pushViewController(screen, false);
    advance(0.5);
    EXPECT_EQ(screen->pickerView()->selectedRowInComponent(0), 5);

}

TEST_F(WalkViewsTest, SavingTheWheelCallsTheBlockStoresAndSendsTheTarget) {
    int64_t got = 0;
    auto picker = std::make_shared<ZRWalkCardTargetView>();
    picker->finishBlock = [&](int64_t v) { got = v; };
    picker->show();
    EXPECT_TRUE(ZRWalkCardTargetView::onScreen());
    advance(0.6);
    // Row 3 is 5000 + 3 × 1000 = 8000, the value expected in the block, in the request and in the
    // service.
    picker->pickerView()->selectRow(3, 0, false);
    run("tap \"保存\"");
    EXPECT_EQ(got, 8000);
    EXPECT_FALSE(ZRWalkCardTargetView::onScreen());  // from the start of the closing
    // The request may go out after the tap has returned, so wait for it. The assertion ends the
    // test if it never comes, before lastRequest is asked for it.
    ASSERT_TRUE(waitFor([&] { return !api.requestsTo(ApiDouble::api("card/updateplan")).empty(); }));
    EXPECT_EQ(api.lastRequest(ApiDouble::api("card/updateplan")).params["plan_result"], 8000);
    EXPECT_EQ(walk().currentTargetValue(), 8000);
    advance(0.6);
    EXPECT_FALSE(picker->superview());
}

TEST_F(WalkViewsTest, ATapOnTheBackgroundClosesThePickerWithoutSaving) {
    // A known target other than the default makes the last check meaningful: closing without
    // saving must leave 6000 in the service.
    setTarget(6000);
    bool called = false;
    auto picker = std::make_shared<ZRWalkCardTargetView>();
    picker->finishBlock = [&](int64_t) { called = true; };
    picker->show();
    advance(0.6);
    run("tap 20 40\nwait 0.6");
    EXPECT_FALSE(called);
    EXPECT_FALSE(picker->superview());
    EXPECT_EQ(walk().currentTargetValue(), 6000);
    // A tap on the card itself keeps it open.
    auto again = std::make_shared<ZRWalkCardTargetView>();
    again->show();
    advance(0.6);
    // The frame is read after the opening time, so the tap lands on the card where it came to
    // rest: centred, 30 points below its top edge.
    const phone::Rect card = again->containerView()->frame();
    runner->tapAt(phone::Point(card.midX(), card.y() + 30));
    advance(0.6);
    EXPECT_TRUE(again->superview());
}

TEST_F(WalkViewsTest, ThePickerOnScreenKeepsTheServiceFromAddingTheWalkingCard) {
    auto picker = std::make_shared<ZRWalkCardTargetView>();
    picker->show();
    advance(0.6);
    EXPECT_TRUE(ZRWalkCardTargetView::onScreen());
    // Counted while the picker is already up, so the comparison holds however many walking cards
    // the fixture starts with.
    const size_t before = ZRCardService::sharedService().allWalkCards().size();
    walk().autoAddWalkCardIfNeed();
    settle();
    EXPECT_EQ(ZRCardService::sharedService().allWalkCards().size(), before);
    picker->hide();
    advance(0.6);
}

TEST_F(WalkViewsTest, TheResultPopupSaysWhatTheWalkAmountsTo) {
    // Both rows are 10000 - 3000 = 7000 steps short and differ only in the day. Today the target
    // can still be reached, so the text encourages and the button to change it is there;
    // yesterday's walk is a plain miss without a button.
    struct Case {
        int64_t steps, target;
        double daysAgo;
        std::string title, detail;
        bool button;
    } cases[] = {
        {3000, 10000, 0, "啊哦，还没打卡哦~", "距离打卡还有7000步，打卡成功后，打开app可以获得能量哦！", true},
        {3000, 10000, 1, "啊哦，这张卡没打成功...", "距离目标差了7000步", false},
    };
    for (const auto& c : cases) {
        auto r = result(c.steps, c.target, c.daysAgo);
        EXPECT_EQ(ZRWalkCardResultView::titleFor(*r), c.title);
        EXPECT_EQ(ZRWalkCardResultView::detailFor(*r), c.detail);
        ZRWalkCardResultView view(r);
        EXPECT_EQ(view.modifyButton() != nullptr, c.button);
    }
    auto done = result(12000, 10000, 0);
    EXPECT_EQ(ZRWalkCardResultView::titleFor(*done), "打卡成功了!");
    // rfind with position 0 matches only at the start, so this pins the prefix and leaves the
    // comparison that follows it free to vary.
    EXPECT_EQ(ZRWalkCardResultView::detailFor(*done).rfind("走了12000步,相当于", 0), 0u);

    // This counter hides the fixture's setTarget method for the rest of the test.
    int setTarget = 0, finished = 0;
    tokens.push_back(phone::NotificationCenter::defaultCenter().addObserver(
        ZRWalkCardResultView::kSetTargetNotification, [&](const phone::Notification&) { ++setTarget; }));
    auto popup = std::make_shared<ZRWalkCardResultView>(result(3000, 10000, 0));
    popup->finishBlock = [&] { ++finished; };
    popup->show();
    advance(0.6);
    // Choosing to change the target must do three things: post the notification once, run
    // finishBlock once and close the popup.
    popup->modifyTarget();
    advance(0.6);
    EXPECT_EQ(setTarget, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(popup->superview());

    auto tips = std::make_shared<ZRWalkCardTipsView>();
    tips->show();
    advance(0.6);
    run("tap 187 333\nwait 0.6");
    EXPECT_FALSE(tips->superview());
}

}  // namespace
