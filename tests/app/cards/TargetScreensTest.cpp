// The weekly target screens: the segments and reminder panel, the target editor (new and
// changed targets, the common-card question, back), the target list (slots, limits, deletion
// with reflow) and the card picker, against the API double.
#include <gtest/gtest.h>

#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Records/ZRCardTarget.h"
#include "app/cards/ZRCardTableViewCell.h"
#include "app/cards/ZRSegmentView.h"
#include "app/cards/ZRSelectedCardViewController.h"
#include "app/cards/ZRSelectedItem.h"
#include "app/cards/ZRSettingBottomView.h"
#include "app/cards/ZRSettingMiddleView.h"
#include "app/cards/ZRTargetCardView.h"
#include "app/cards/ZRTargetManageViewController.h"
#include "app/cards/ZRTargetPosterView.h"
#include "app/cards/ZRTargetSettingViewController.h"
#include "phone/ui/Label.h"
#include "phone/ui/ProgressHUD.h"
#include "tests/app/Foundation/ToastTestSupport.h"
#include "tests/app/cards/CardScreenFixture.h"

using namespace zestrel::testing;

namespace {

// Fixture that puts a navigation controller with home at its bottom into the window, so tests can
// check which screen is on top after a save, a cancel or a back.
class TargetScreensTest : public CardScreenTest {
protected:
    std::shared_ptr<ZRNavigationController> nav;

    void SetUp() override {
        // The base set-up comes first because the window and home used below belong to it.
        CardScreenTest::SetUp();
        // These five are the common cards. A target for one of them is saved without a question,
        // while card "110" is left out so that its test gets one.
        storeCommonCards({"100", "101", "102", "103", "104"});
        nav = std::make_shared<ZRNavigationController>(home);
        window->setRootViewController(nav);
        advance(0.1);
    }
    // Pushes without animation, then lets half a second pass so the screen is laid out before it
    // is checked. Properties such as the card must be set before this call.
    template <class VC>
    std::shared_ptr<VC> push(std::shared_ptr<VC> vc) {
        nav->pushViewController(vc, false);
        advance(0.5);
        return vc;
    }
    // A target on the server and the device.
    void addTarget(const std::string& cardId, int64_t days, bool clock = false, const std::string& weeks = "1,2,3,4,5") {
        // The hour is fixed at 08:00, which differs from the editor's own 21:00, so a test can
        // tell a loaded hour from the default.
        auto t = std::make_shared<ZRCardTarget>();
        t->cardId = cardId;
        t->numberOfWeekDays = days;
        t->isClock = clock;
        t->clockTime = "08:00";
        t->weekDays = weeks;
        // Both callbacks set the flag, so the wait ends on a failure as well and does not run into
        // its time limit.
        bool done = false;
        ZRCardService::sharedService().addCardTarget(t, [&] { done = true; }, [&](const phone::Error&) { done = true; });
        ASSERT_TRUE(waitFor([&] { return done; }));
    }
    // Null means the card has no target. Tests poll this to learn that a save has reached the
    // service.
    std::shared_ptr<ZRCalendarCard> targetCard(const std::string& cardId) {
        for (auto& c : ZRCardService::sharedService().targetCards())
            if (c->cardId == cardId) return c;
        return nullptr;
    }
    std::string toast() {
        return shownToastText();
    }
    // Parameters of the latest request to the path, so a repeated save hides the earlier one.
    phone::Json lastPlan(const char* path) { return api.lastRequest(ApiDouble::api(path)).params; }
};

TEST_F(TargetScreensTest, SegmentsChooseOneDayCountOrSeveralWeekdaysInTheOrderTapped) {
    // Seven and six segments have the same width, 263/7, and only the gap changes. With seven on a
    // 375 wide screen it is (335 - 263) / 6 = 12. With six it is about 21.9, which puts the right
    // edge of the last one at 355, 20 from the side like the first.
    struct Case {
        size_t i, n;
        phone::Rect frame;
    } cases[] = {{0, 7, {20, 0, 263.0 / 7, 263.0 / 7}}, {1, 7, {20 + 263.0 / 7 + 12, 0, 263.0 / 7, 263.0 / 7}},
                 {5, 6, {20 + 5 * (263.0 / 7 + (335 - 6 * 263.0 / 7) / 5), 0, 263.0 / 7, 263.0 / 7}}};
    for (const auto& c : cases) EXPECT_EQ(ZRSegmentView::itemFrame(c.i, c.n, 375), c.frame) << c.i << "/" << c.n;

    ZRSegmentView days({0, 0, 375, 40});
    days.setItemNames({"2", "3", "4", "5", "6", "7"});
    // Untouched, the day row has its third item chosen, which is 4.
    EXPECT_EQ(days.cardDays(), "4");
    ZRSegmentView week({0, 0, 375, 40});
    week.setItemNames({"一", "二", "三", "四", "五", "六", "日"});
    // Untouched, the weekday row has Monday to Friday chosen, numbered from 1.
    EXPECT_EQ(week.weekdays(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    std::vector<std::string> posted;
    int changes = 0;
    auto& nc = phone::NotificationCenter::defaultCenter();
    tokens.push_back(nc.addObserver(ZRSegmentView::kReturnWeekArrNotification, [&](const phone::Notification& n) {
        posted = *n.objectAs<std::vector<std::string>>();
    }));
    tokens.push_back(nc.addObserver(ZRSegmentView::kIsChangeNotification, [&](const phone::Notification&) { ++changes; }));
    // Weekdays toggle one by one. Tapping Sunday appends 7 and tapping Monday removes 1; tapping
    // Monday again puts 1 at the end, since the list keeps the order of taps and is not sorted.
    // Each of the three taps posts a change.
    week.tapItem(*week.items()[6]);
    week.tapItem(*week.items()[0]);
    EXPECT_EQ(posted, (std::vector<std::string>{"2", "3", "4", "5", "7"}));
    week.tapItem(*week.items()[0]);
    EXPECT_EQ(posted, (std::vector<std::string>{"2", "3", "4", "5", "7", "1"}));
    EXPECT_EQ(changes, 3);
    // The day row holds a single choice, so choosing 2 must also clear the 4.
    days.tapItem(*days.items()[0]);
    EXPECT_EQ(days.cardDays(), "2");
    EXPECT_TRUE(days.items()[0]->isSelected());
    EXPECT_FALSE(days.items()[2]->isSelected());
}

TEST_F(TargetScreensTest, ANewTargetSavedUntouchedIsFourDaysWithTheReminderOff) {
    auto editor = std::make_shared<ZRTargetSettingViewController>();
    editor->calendarCard = ZRCardService::sharedService().getCardWithId("101");
    push(editor);
    EXPECT_FALSE(editor->isClock());
    int saved = 0;
    tokens.push_back(phone::NotificationCenter::defaultCenter().addObserver(
        ZRTargetSettingViewController::kSaveSuccessNotification, [&](const phone::Notification&) { ++saved; }));
    // Saves with nothing touched, so the request below shows the editor's defaults.
    editor->showRightButtonAction(*editor->rightButton());
    ASSERT_TRUE(waitFor([&] { return saved == 1; }));
    auto sent = lastPlan("setPlanCard");
    EXPECT_EQ(sent["card_id"], "101");
    EXPECT_EQ(sent["weekCardNum"], 4);
    // The reminder is off, yet its hour and weekdays are still sent with their default values.
    EXPECT_EQ(sent["isClock"], 0);
    EXPECT_EQ(sent["clockTime"], "21:00");
    EXPECT_EQ(sent["weekes"], "1,2,3,4,5");
    // The progress display must already be gone when the success notification has arrived.
    EXPECT_FALSE(phone::ProgressHUD::isVisible());
    ASSERT_TRUE(targetCard("101"));
}

TEST_F(TargetScreensTest, ATargetForACardOffThePanelAsksFirstAndCancelSendsNothing) {
    auto editor = std::make_shared<ZRTargetSettingViewController>();
    editor->calendarCard = ZRCardService::sharedService().getCardWithId("110");
    push(editor);
    // The card is not a common one, so the save stops at the question and no request goes out yet.
    editor->showRightButtonAction(*editor->rightButton());
    run("wait 0.5\nexpect \"设置目标后，卡片将变为你的常用卡\"\ntap \"取消\"\nwait 0.5");
    EXPECT_TRUE(api.requestsTo(ApiDouble::api("setPlanCard")).empty());
    // Cancel keeps the editor open, and the same editor can then be saved again and confirmed.
    EXPECT_EQ(nav->topViewController(), editor.get());
    editor->showRightButtonAction(*editor->rightButton());
    run("wait 0.5\ntap \"确定\"");
    ASSERT_TRUE(waitFor([&] { return targetCard("110") != nullptr; }));
}

TEST_F(TargetScreensTest, BackAsksOnlyAfterADayOrWeekdayWasTapped) {
    auto editor = std::make_shared<ZRTargetSettingViewController>();
    editor->calendarCard = ZRCardService::sharedService().getCardWithId("101");
    push(editor);
    // Switching the reminder changes its state but does not count as a change that back has to ask
    // about.
    editor->bottomView()->switchItem()->setIsSwirchOn(true);
    EXPECT_TRUE(editor->isClock());
    EXPECT_FALSE(editor->isChange());
    // The items run from 2 to 7, so index 4 is 6 days.
    editor->middleView()->segmentView()->tapItem(*editor->middleView()->segmentView()->items()[4]);
    EXPECT_EQ(editor->dayCount(), "6");
    EXPECT_TRUE(editor->isChange());
    editor->showLeftButtonAction(*editor->leftButton());
    // Choosing this answer keeps the editor and its values on screen.
    run("wait 0.5\nexpect \"不保存目标的修改么？\"\ntap \"点错了\"\nwait 0.5");
    EXPECT_EQ(nav->topViewController(), editor.get());

    auto quiet = std::make_shared<ZRTargetSettingViewController>();
    quiet->calendarCard = ZRCardService::sharedService().getCardWithId("101");
    // The second editor lies on top of the first. When back closes it without a question, the
    // first editor is on top again, which is what the last check expects.
    push(quiet);
    quiet->bottomView()->switchItem()->setIsSwirchOn(true);
    quiet->showLeftButtonAction(*quiet->leftButton());
    advance(1);
    EXPECT_EQ(nav->topViewController(), editor.get());
}

TEST_F(TargetScreensTest, ChangingATargetLoadsItsReminderOnlyWhenItIsOn) {
    // Card "101" is stored with the reminder off but with an hour and weekdays of its own; card
    // "102" has it on.
    addTarget("101", 3, false, "6,7");
    addTarget("102", 5, true, "1,3,7");
    // The day count loads in both cases. The stored 08:00 and "6,7" of card "101" are passed over
    // for 21:00 and Monday to Friday because its reminder is off, while card "102" shows what was
    // stored.
    struct Case {
        std::string cardId;
        std::string days, hour;
        std::vector<std::string> weekdays;
        bool clock;
    } cases[] = {{"101", "3", "21:00", {"1", "2", "3", "4", "5"}, false}, {"102", "5", "08:00", {"1", "3", "7"}, true}};
    for (const auto& c : cases) {
        auto editor = std::make_shared<ZRTargetSettingViewController>();
        editor->calendarCard = targetCard(c.cardId);
        ASSERT_TRUE(editor->calendarCard);
        // Set before the push, as the editor reads the target's values when it is shown.
        editor->isManageVC = true;
        push(editor);
        EXPECT_EQ(editor->dayCount(), c.days);
        EXPECT_EQ(editor->middleView()->segmentView()->cardDays(), c.days);
        EXPECT_EQ(editor->clockTime(), c.hour);
        EXPECT_EQ(editor->weekdays(), c.weekdays);
        EXPECT_EQ(editor->isClock(), c.clock);
        EXPECT_EQ(editor->bottomView()->selectTimeBtn()->titleForState(phone::ControlStateNormal), c.hour);
    }
    // A change keeps the plan id; a failure keeps the editor and its values.
    auto* editor = dynamic_cast<ZRTargetSettingViewController*>(nav->topViewController());
    // The loop ended with card "102", so its editor is on top and gets the failure. The toast must
    // appear and the editor must stay, so the same values can be sent again.
    api.failWithServerError(ApiDouble::api("updPlanCard"), 1);
    editor->showRightButtonAction(*editor->rightButton());
    ASSERT_TRUE(waitFor([&] { return !toast().empty(); }));
    EXPECT_EQ(toast(), "网络有点问题哦…");
    EXPECT_EQ(nav->topViewController(), editor);
    editor->showRightButtonAction(*editor->rightButton());
    // The failed request counts too, so the second save makes two.
    ASSERT_TRUE(waitFor([&] { return api.requestsTo(ApiDouble::api("updPlanCard")).size() == 2; }));
    // The plan id ties the change to the existing target, and the weekdays show that the failure
    // did not reset the editor.
    EXPECT_EQ(lastPlan("updPlanCard")["plan_id"], targetCard("102")->target->targetId);
    EXPECT_EQ(lastPlan("updPlanCard")["weekes"], "1,3,7");
}

TEST_F(TargetScreensTest, TheListShowsThePosterTilesAndFreeSlots) {
    // With no targets there is only the poster, and no button for the edit mode.
    auto list = push(std::make_shared<ZRTargetManageViewController>());
    EXPECT_FALSE(list->isManageTarget());
    EXPECT_TRUE(list->rightButton()->isHidden());
    EXPECT_EQ(list->posterView()->targetPosterViewType(), ZRTargetPosterViewType::notCardShow);
    nav->popViewControllerAnimated(false);

    addTarget("101", 4);
    // A new list is made after the target is added, so this checks how the screen builds itself
    // and not how it updates.
    list = push(std::make_shared<ZRTargetManageViewController>());
    ASSERT_TRUE(list->isManageTarget());
    // One tile and three free slots: the box is filled up to four.
    ASSERT_EQ(list->cardBoxView()->subviews().size(), 4u);
    auto* tile = dynamic_cast<ZRTargetCardView*>(list->cardBoxView()->subviews()[0].get());
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->squares().size(), 4u);  // 4 days, none punched
    EXPECT_EQ(tile->tileColor(), phone::Color::fromRGB255(93, 197, 220));
    // The expected place comes from the screen's own geometry functions. The check is that the
    // fourth slot is laid out by them, not that their figures are right.
    const auto g = ZRTargetManageViewController::geometry(375, false);
    const phone::Rect slot3 = ZRTargetManageViewController::slotFrame(3, g, 33, g.h);
    EXPECT_NEAR(list->cardBoxView()->subviews()[3]->frame().x(), slot3.x(), 1e-9);
    EXPECT_NEAR(list->cardBoxView()->subviews()[3]->frame().y(), slot3.y(), 1e-9);
    EXPECT_EQ(list->posterView()->targetPosterViewType(), ZRTargetPosterViewType::isCardShow);
    EXPECT_TRUE(list->posterView()->isInteraction());
    // The range runs from Monday to Sunday. The text is fixed, so it holds only while the fixture
    // runs in that week.
    EXPECT_EQ(list->dateLabel()->text(), "06.12周一 ~ 06.18周日");
}

TEST_F(TargetScreensTest, AddingATargetByTapsFromAFreeSlot) {
    addTarget("101", 4);
    auto list = push(std::make_shared<ZRTargetManageViewController>());
    // Index 0 is the tile of card "101", so index 1 is the first free slot, which is a plain
    // button.
    auto* fill = dynamic_cast<phone::Button*>(list->cardBoxView()->subviews()[1].get());
    ASSERT_TRUE(fill);
    list->clickAddCardButtonActionShow(*fill);
    advance(1);
    auto* picker = dynamic_cast<ZRSelectedCardViewController*>(nav->topViewController());
    ASSERT_TRUE(picker);
    // The weight card is left out of the picker and so cannot be given a target.
    for (const auto& c : picker->allCardList()) EXPECT_NE(c->name, "体重");
    // This card already has a target. The picker says so and stays open, and no editor is pushed.
    run("tap \"俯卧撑\"\nwait 0.5\nexpect \"已经添加了这张目标卡片\"\ntap \"确定\"\nwait 0.5");
    EXPECT_EQ(nav->topViewController(), picker);
    run("tap \"仰卧起坐\"\nwait 1");
    auto* editor = dynamic_cast<ZRTargetSettingViewController*>(nav->topViewController());
    ASSERT_TRUE(editor);
    editor->showRightButtonAction(*editor->rightButton());
    ASSERT_TRUE(waitFor([&] { return targetCard("102") != nullptr; }));
    advance(1);
    // A successful save takes both the editor and the picker off the stack and returns to the list
    // it began from.
    EXPECT_EQ(nav->topViewController(), list.get());
    int tiles = 0;
    // The box mixes tiles and free-slot buttons, so the cast counts only the tiles.
    for (auto& v : list->cardBoxView()->subviews()) tiles += dynamic_cast<ZRTargetCardView*>(v.get()) ? 1 : 0;
    EXPECT_EQ(tiles, 2);
}

TEST_F(TargetScreensTest, LimitsOfFourTargetsAndElevenCardsToday) {
    for (const char* id : {"100", "101", "102", "103"}) addTarget(id, 2);
    auto list = push(std::make_shared<ZRTargetManageViewController>());
    // At four targets the poster stops taking taps. The action is called directly below to reach
    // the message behind it.
    EXPECT_FALSE(list->posterView()->isInteraction());
    EXPECT_EQ(list->cardBoxView()->subviews().size(), 4u);  // four tiles, no free slot
    list->posterView()->showAddCardButtonAction();
    run("wait 0.5\nexpect \"目标满了哦...删掉一个目标吧\"\ntap \"取消\"\nwait 0.5");

    // Deleting the second of the targets closes the gap; the list keeps four slots.
    list->showRightButtonAction(*list->rightButton());
    EXPECT_TRUE(list->isEditing());
    // The index is the place in the list, counted from 0, so 1 is the second target.
    list->deleteCardViewShow(1);
    run("wait 0.5\ntap \"删除\"");
    // The service drops the target first; the extra half second lets the remaining tiles move into
    // place.
    ASSERT_TRUE(waitFor([&] { return ZRCardService::sharedService().targetCards().size() == 3; }));
    advance(0.5);
    const auto& box = list->cardBoxView()->subviews();
    ASSERT_EQ(box.size(), 4u);
    const auto g = ZRTargetManageViewController::geometry(375, false);
    // While editing, the slots take 5 and g.h + 45 where the plain list takes 33 and g.h. The tile
    // that moved into the gap must use the editing figures, since the mode is still on.
    EXPECT_NEAR(box[1]->frame().x(), ZRTargetManageViewController::slotFrame(1, g, 5, g.h + 45).x(), 1e-9);
    EXPECT_NEAR(box[1]->frame().height(), g.h + 45, 1e-9);
    EXPECT_TRUE(box[3]->isHidden());  // the new free slot shows when the edit mode ends
    // The same button ends the edit mode, and the free slot left by the deletion appears.
    list->showRightButtonAction(*list->rightButton());
    EXPECT_FALSE(box[3]->isHidden());

    // Twelve cards today: no room for a target's entry.
    std::vector<std::shared_ptr<ZRCalendarCard>> today;
    for (int i = 0; i < 12; ++i) {
        auto c = ZRCardService::sharedService().getCardWithId("104");
        c->punchSucceed = true;
        today.push_back(c);
    }
    ASSERT_TRUE(ZRDataService::sharedService().addObjects(today));
    // Three targets are left, so the limit of four no longer applies. The refusal comes from the
    // number of cards today, with its own message.
    list->posterView()->showAddCardButtonAction();
    run("wait 0.5\nexpect \"卡槽满了不可以添加目标了哦~\"\ntap \"确定\"");
}

TEST_F(TargetScreensTest, DeletingTheOnlyTargetBringsThePosterBack) {
    addTarget("101", 3);
    auto list = push(std::make_shared<ZRTargetManageViewController>());
    list->showRightButtonAction(*list->rightButton());
    list->deleteCardViewShow(0);
    run("wait 0.5\ntap \"删除\"");
    // Waits on the list's own state and not on the service, because the poster and button checked
    // next change with the screen.
    ASSERT_TRUE(waitFor([&] { return !list->isManageTarget(); }));
    // The list must end up as it looks when opened without targets: poster shown, edit button
    // hidden.
    EXPECT_TRUE(list->rightButton()->isHidden());
    EXPECT_EQ(list->posterView()->targetPosterViewType(), ZRTargetPosterViewType::notCardShow);
    EXPECT_FALSE(list->posterView()->isHidden());
}

TEST_F(TargetScreensTest, TilesColourTheRunCardAndCountTheWeeksPunches) {
    ZRTargetCardView tile({0, 0, 127, 206});
    auto run = ZRCardService::sharedService().getCardWithId("2");
    run->target = std::make_shared<ZRCardTarget>();
    run->target->cardId = "2";
    run->target->numberOfWeekDays = 4;
    run->target->isClock = true;
    tile.setCalendaerCard(run);
    // The run card has its own colour; the tile of card "101" in the list test has another.
    EXPECT_EQ(tile.tileColor(), phone::Color::fromRGB255(255, 131, 102));
    EXPECT_FALSE(tile.alarmIcon()->isHidden());
    EXPECT_TRUE(tile.achieveBadge()->isHidden());
    // Before a punch count is set there is one square for each of the 4 days.
    EXPECT_EQ(tile.squares().size(), 4u);
    // The square for a punch is appended after the empty ones, so it is the last in the list. The
    // first one lies at (5, 5), over the first day, in the tile's colour.
    tile.setDayNum(1);
    EXPECT_EQ(tile.squares().back()->frame(), phone::Rect(5, 5, 11, 11));
    EXPECT_EQ(tile.squares().back()->backgroundColor(), phone::Color::fromRGB255(255, 131, 102));
    ZRTargetCardView empty({0, 0, 127, 206});
    struct Delegate : ZRTargetCardViewDelegate {
        int taps = 0;
        void clickEntrCardSettingViewController(const std::shared_ptr<ZRCalendarCard>&, const std::shared_ptr<ZRCustomCard>&) override { ++taps; }
    } d;
    empty.delegate = &d;
    // The delegate is set but the tile has no card, so the tap is dropped. The second tile has one
    // and passes the tap on.
    empty.entrCardSettingAction();
    EXPECT_EQ(d.taps, 0);
    tile.delegate = &d;
    tile.entrCardSettingAction();
    EXPECT_EQ(d.taps, 1);
}

// A square per day of the target: a stored target of 100,000 days (from a reply before they
// were bounded) never finished drawing its tile.
TEST_F(TargetScreensTest, ATileDrawsAWeeksSquaresAtMost) {
    ZRTargetCardView tile({0, 0, 127, 206});
    auto run = ZRCardService::sharedService().getCardWithId("2");
    run->target = std::make_shared<ZRCardTarget>();
    run->target->cardId = "2";
    run->target->numberOfWeekDays = 100000;
    tile.setCalendaerCard(run);
    // The squares for days stop at 7, however large the stored target is.
    EXPECT_EQ(tile.squares().size(), 7u);
    // The punch count has the same bound, which adds 7 squares to the 7 for days.
    tile.setDayNum(100000);
    EXPECT_EQ(tile.squares().size(), 14u);
    // Squares are 11 wide and 13 apart, so the seventh starts at 5 + 13 * 6 = 83, still in the
    // first row.
    EXPECT_EQ(tile.squares().back()->frame(), phone::Rect(5 + 13 * 6, 5, 11, 11));
}

}  // namespace
