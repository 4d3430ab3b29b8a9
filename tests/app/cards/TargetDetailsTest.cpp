// The details of a target or to-do entry: the windows (ring, buttons by the entry's day, ruled
// note), the stand-alone punch panel, and the details screen's punch, note and target roads.
#include <gtest/gtest.h>

#include "app/Foundation/ZRExpandButton.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "app/Records/ZRCardSchedule.h"
#include "app/Records/ZRCardTarget.h"
#include "app/cards/ZRCreateBacklogViewController.h"
#include "app/cards/ZRPunchCardKeyboardView.h"
#include "app/cards/ZRPunchTargetCardDetailView.h"
#include "app/cards/ZRTargetCardDetailsViewController.h"
#include "app/cards/ZRTargetCardWindowOperationView.h"
#include "app/cards/ZRTargetCardWindowProgressView.h"
#include "app/cards/ZRTargetCardWindowView.h"
#include "app/cards/ZRTargetSettingViewController.h"
#include "app/cards/ZRToDoCardLabel.h"
#include "app/cards/ZRToDoCardWindowView.h"
#include "phone/ui/Label.h"
#include "tests/app/cards/CardScreenFixture.h"

using namespace zestrel::testing;

namespace {

// Fixture for the details windows and screen. The helpers only set fields on a card taken from the
// service, so each test states the day, note or week count it depends on.
class TargetDetailsTest : public CardScreenTest {
protected:
    // Type 2 goes with a schedule. The day is an offset from now, so -1 is yesterday, 0 is today
    // and 1 is tomorrow.
    std::shared_ptr<ZRCalendarCard> toDoEntry(const std::string& cardId, double daysFromNow, const std::string& note) {
        auto card = ZRCardService::sharedService().getCardWithId(cardId);
        card->type = 2;
        card->schedule = std::make_shared<ZRCardSchedule>();
        card->schedule->cardId = cardId;
        card->schedule->info = note;
        card->schedule->setDate(phone::Date::now().addingTimeInterval(86400 * daysFromNow));
        return card;
    }
    // Type 1 goes with a target. The weekly goal sits on the target but the punches made this week
    // sit on the card, so replacing the target keeps the count done.
    std::shared_ptr<ZRCalendarCard> targetEntry(const std::string& cardId, int64_t days, int64_t done) {
        auto card = ZRCardService::sharedService().getCardWithId(cardId);
        card->type = 1;
        card->target = std::make_shared<ZRCardTarget>();
        card->target->cardId = cardId;
        card->target->targetId = "plan-7";
        card->target->numberOfWeekDays = days;
        card->punchTimeCurrentWeek = done;
        return card;
    }
    // Tests pass 0 for a target entry and 1 for a to-do entry. The controller is shown through the
    // popup queue and not presented directly, so a second has to run before its windows can be
    // checked.
    std::shared_ptr<ZRTargetCardDetailsViewController> showDetails(int32_t type, std::shared_ptr<ZRCalendarCard> card) {
        auto details = std::make_shared<ZRTargetCardDetailsViewController>();
        details->targetCardDetailsType = type;
        details->calendarCard = std::move(card);
        ZRPopupQueue::sharedQueue().addView(details);
        advance(1);
        return details;
    }
    // Looks only at the direct subviews of the window. Null means no panel is open, which the run
    // test relies on. The window owns the panel, so the pointer is good only while the panel stays
    // there.
    ZRPunchTargetCardDetailView* punchPanel() {
        for (const auto& v : window->subviews())
            if (auto* p = dynamic_cast<ZRPunchTargetCardDetailView*>(v.get())) return p;
        return nullptr;
    }
};

TEST_F(TargetDetailsTest, TheRingShowsTheWeeksProgressCappedAtTheFullCircle) {
    // The text keeps the real count while the progress stops at 1: 4 punches for a target of 3
    // read "4/3" with a full ring, and 1 of 4 gives 0.25.
    struct Case {
        int64_t done, target;
        std::string text;
        double progress;
    } cases[] = {{0, 3, "0/3", 0}, {3, 3, "3/3", 1}, {4, 3, "4/3", 1}, {1, 4, "1/4", 0.25}};
    for (const auto& c : cases) {
        ZRTargetCardWindowProgressView ring({0, 0, 180, 180}, c.done, c.target);
        EXPECT_EQ(ring.countLabel()->text(), c.text);
        EXPECT_DOUBLE_EQ(ring.progress(), c.progress) << c.text;
    }
    // The window starts at 2 of 5. The new target brings only its day count, so the 2 before the
    // slash in "2/2" must still come from the card.
    ZRTargetCardWindowView window({0, 0, 295, 487}, targetEntry("101", 5, 2));
    auto lower = std::make_shared<ZRCardTarget>();
    lower->numberOfWeekDays = 2;
    window.updateUI(lower);
    EXPECT_EQ(window.progressView()->countLabel()->text(), "2/2");
}

TEST_F(TargetDetailsTest, TheToDoWindowOffersItsButtonsByTheEntrysDay) {
    // Yesterday's entry is expired and can be neither punched nor edited, today's can be both, and
    // tomorrow's can only be edited. The middle button exists on each of the three days; only its
    // response to taps changes.
    struct Case {
        double day;
        bool expired, punchTaps, edit;
    } cases[] = {{-1, true, false, false}, {0, false, true, true}, {1, false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        ZRToDoCardWindowView w({0, 0, 295, 487}, toDoEntry("103", c.day, ""));
        EXPECT_EQ(w.expiredLabel() != nullptr, c.expired);
        ASSERT_TRUE(w.operationView()->middleButton());
        EXPECT_EQ(w.operationView()->middleButton()->isUserInteractionEnabled(), c.punchTaps);
        EXPECT_EQ(w.operationView()->rightButton() != nullptr, c.edit);
        // The entries have an empty note, so the label falls back to the hint.
        EXPECT_EQ(w.toDoCardLabel()->text(), ZRToDoCardWindowView::kHint);
    }
    ZRToDoCardWindowView w({0, 0, 295, 487}, toDoEntry("103", 0, "短"));
    EXPECT_FALSE(w.moreFlagLabel());
    // A note too long for the label brings the ellipsis and the flag.
    w.updateUI(std::string(40, 'x') + "很长很长的备注，" + std::string(200, 'y'));
    EXPECT_TRUE(w.toDoCardLabel()->isNeedEllipsis());
    EXPECT_TRUE(w.moreFlagLabel());
    // The same window goes back to a short note, so updateUI must take the flag away as well as
    // add it.
    w.updateUI("短");
    EXPECT_FALSE(w.moreFlagLabel());
}

TEST_F(TargetDetailsTest, TheStandAlonePanelPostsTheCardAfterItsFadeOrNothingOnBack) {
    auto panel = std::make_shared<ZRPunchTargetCardDetailView>(window->bounds());
    // The card is set before the panel is added and animated.
    panel->setCard(ZRCardService::sharedService().getCardWithId("100"));
    window->addSubview(panel);
    panel->startAnimation();
    advance(0.5);
    EXPECT_EQ(panel->descriptionLabel()->text(), "请输入运动数值");
    // With no value typed yet the prompt is shown and the punch button stays disabled.
    EXPECT_FALSE(panel->punchButton()->isEnabled());
    EXPECT_DOUBLE_EQ(panel->backButton()->alpha(), 1);
    // The keys 2 and 5 make the value 25. Nothing may be posted 0.55 s after the punch; the card
    // arrives within the next 0.1 s, once the fade is over.
    run("tap 187 30\ntap \"2\"\ntap \"5\"\ntap \"打卡\"\nwait 0.55");
    EXPECT_TRUE(home->added().empty());
    advance(0.1);
    ASSERT_EQ(home->added().size(), 1u);
    // The result must carry the same id as its card, or the two could not be matched.
    EXPECT_EQ(home->added()[0]->cardResult->resultId, home->added()[0]->resultId);
    EXPECT_DOUBLE_EQ(home->added()[0]->cardResult->value, 25);
    EXPECT_FALSE(panel->superview());

    auto second = std::make_shared<ZRPunchTargetCardDetailView>(window->bounds());
    second->setCard(ZRCardService::sharedService().getCardWithId("100"));
    window->addSubview(second);
    second->startAnimation();
    advance(0.5);
    second->back();
    advance(0.5);
    EXPECT_FALSE(second->superview());
    // The one card is still the first panel's, so going back removed the second panel without
    // posting.
    EXPECT_EQ(home->added().size(), 1u);
}

TEST_F(TargetDetailsTest, PunchingATargetEntryOpensThePanelAndClosesTheDetails) {
    auto details = showDetails(0, targetEntry("101", 3, 1));
    ASSERT_TRUE(details->targetWindow());
    EXPECT_EQ(home->presentedViewController() != nullptr, true);
    // A punch swaps one screen for another: the details are dismissed and the panel appears in the
    // window for the same card.
    details->punch();
    advance(1);
    EXPECT_TRUE(punchPanel());
    EXPECT_EQ(punchPanel()->card->cardId, "101");
    EXPECT_FALSE(home->presentedViewController());
    // The details must leave the popup queue too, not just the screen.
    EXPECT_TRUE(ZRPopupQueue::sharedQueue().queue().empty());
}

TEST_F(TargetDetailsTest, ARunEntryStartsARunInsteadOfAPanel) {
    int runs = 0;
    tokens.push_back(phone::NotificationCenter::defaultCenter().addObserver(
        kZRGoToRunNotification, [&](const phone::Notification&) { ++runs; }));
    // Card "2" is the run card. Its punch posts the run notification once and opens no panel.
    auto details = showDetails(1, toDoEntry("2", 0, ""));
    details->punch();
    advance(1);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(punchPanel());
}

TEST_F(TargetDetailsTest, TheNoteEditedTwiceStartsFromTheFirstSavedNote) {
    auto entry = toDoEntry("103", 0, "旧的");
    auto details = showDetails(1, entry);
    // The editor is pushed on the navigation controller that holds the details, so it is found as
    // the top controller.
    details->editNote();
    advance(1);
    auto* nav = details->navigationController();
    ASSERT_TRUE(nav);
    auto* editor = dynamic_cast<ZRCreateBacklogViewController*>(nav->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->backlogTextView()->text(), "旧的");
    // Calls the editor's callback directly, in place of typing and saving, and the open window
    // must show the new note at once.
    details->createBacklogViewControllerChangeNoteWithNote(*editor, "新的");
    EXPECT_EQ(details->toDoWindow()->toDoCardLabel()->text(), "新的");
    // The pop may free the first editor, so its raw pointer is not used again until it is looked
    // up anew. The second editor must start from the note just saved, not from the one the entry
    // was opened with.
    nav->popViewControllerAnimated(false);
    details->editNote();
    advance(1);
    editor = dynamic_cast<ZRCreateBacklogViewController*>(nav->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->backlogTextView()->text(), "新的");

    // Any deleted to-do closes the details.
    phone::NotificationCenter::defaultCenter().post(ZRCardService::kScheduleDeleteNotification);
    // The notification carries no object, so closing cannot depend on which entry was deleted.
    advance(1);
    EXPECT_FALSE(home->presentedViewController());
}

TEST_F(TargetDetailsTest, AChangedTargetReachesTheOpenWindow) {
    auto details = showDetails(0, targetEntry("101", 5, 2));
    details->modifyTarget();
    advance(1);
    auto* editor = dynamic_cast<ZRTargetSettingViewController*>(details->navigationController()->topViewController());
    ASSERT_TRUE(editor);
    // This flag marks the editor as changing an existing target and not making a new one.
    EXPECT_TRUE(editor->isManageVC);
    auto changed = std::make_shared<ZRCardTarget>();
    changed->numberOfWeekDays = 3;
    // Posting the change stands in for a save in the editor. The card's 2 punches stay and the
    // goal drops from 5 to 3, giving "2/3".
    ZRCardService::kTargetDidChangeNotification.post(changed);
    EXPECT_EQ(details->targetWindow()->progressView()->countLabel()->text(), "2/3");
}

}  // namespace
