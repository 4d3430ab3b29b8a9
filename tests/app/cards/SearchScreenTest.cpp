// The chooser's search screen: trimmed text, the used-card marks and refusals, the poster and
// the custom card screen with the text as typed; and the roads it opens.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Foundation/ZRSearchView.h"
#include "app/cards/ZRCardTableViewCell.h"
#include "app/Records/ZRCardTarget.h"
#include "app/cards/ZRCreateBacklogViewController.h"
#include "app/cards/ZRCreateNewCardViewController.h"
#include "app/cards/ZRManageClockViewController.h"
#include "app/cards/ZRCardManageCell.h"
#include "app/cards/ZRCardManageViewController.h"
#include "app/cards/ZRTargetManageViewController.h"
#include "app/cards/ZRSearchCardViewController.h"
#include "app/cards/ZRSelectedCardViewController.h"
#include "app/cards/ZRTargetSettingViewController.h"
#include "phone/ui/Label.h"
#include "tests/app/Foundation/ToastTestSupport.h"
#include "tests/app/cards/CardScreenFixture.h"

using namespace zestrel::testing;

namespace {

// Covers three screens reached from card choosing and settings: the full-screen card search, the
// list of reminders and the card management list. The tests put the real controllers on a
// navigation stack, call their table and text callbacks directly, and then look at which
// controller is on top. Screens open and close with animations, so time is advanced before the
// stack is read.
class SearchScreenTest : public CardScreenTest {
protected:
    std::shared_ptr<ZRSearchCardViewController> screen;
    std::shared_ptr<ZRNavigationController> nav;

    // The type and the date are set before the screen is presented. The type decides where a
    // chosen card leads: in these tests 0 goes to the target editor and 1 to the to-do editor.
    void open(uint64_t type) {
        screen = std::make_shared<ZRSearchCardViewController>();
        screen->searchCardViewType = type;
        screen->scheduleDate = phone::Date::now();
        nav = std::make_shared<ZRNavigationController>(screen);
        home->presentViewController(nav, false);
        advance(0.5);
    }
    // Setting the text does not go through the keyboard, so the change is reported to the screen
    // by hand.
    void type(const std::string& text) {
        screen->searchView()->inputView()->setText(text);
        screen->textDidChange();
    }
    std::string toast() {
        return shownToastText();
    }
};

TEST_F(SearchScreenTest, TrimmedTextSearchesAndTheUntrimmedTextNamesTheNewCard) {
    open(1);
    EXPECT_TRUE(screen->searchView()->inputView()->isFirstResponder());
    // The poster has two states: 9 before anything is typed, and 8 when the text finds no card.
    EXPECT_EQ(screen->posterView()->posterViewType(), 9u);
    // The spaces are cut off for the search, so this finds the same single card as the bare word.
    type("  仰卧 ");
    ASSERT_EQ(screen->results().size(), 1u);
    EXPECT_FALSE(screen->tableView()->isHidden());
    EXPECT_TRUE(screen->posterView()->isHidden());
    type(" 读书 ");
    EXPECT_TRUE(screen->results().empty());
    EXPECT_EQ(screen->posterView()->posterViewType(), 8u);
    screen->clickAddFriendsButtonShow();
    advance(1);
    auto* create = dynamic_cast<ZRCreateNewCardViewController*>(nav->topViewController());
    ASSERT_TRUE(create);
    // The new card gets the text with its spaces, not the trimmed text that was searched. The
    // screen type is passed on as well.
    EXPECT_EQ(create->custonCardName, " 读书 ");
    EXPECT_EQ(create->cardType, 1u);
}

TEST_F(SearchScreenTest, ReturnOnBlankTextSaysSoAndKeepsTheKeyboard) {
    open(0);
    type("   ");
    // Return is the one place where blank text brings a message. The field must keep the focus so
    // that typing can go on.
    screen->textFieldShouldReturn(*screen->searchView()->inputView());
    advance(0.05);
    EXPECT_EQ(toast(), "搜索内容不能为空");
    EXPECT_TRUE(screen->searchView()->inputView()->isFirstResponder());
}

TEST_F(SearchScreenTest, UsedCardsAreMarkedAndRefused) {
    // A stored target for card 102 is what makes the card used. It has to be in the store before
    // the search builds its row.
    auto t = std::make_shared<ZRCardTarget>();
    t->targetId = "plan-3";
    t->cardId = "102";
    ASSERT_TRUE(ZRDataService::sharedService().addObject(t));
    open(0);
    type("仰卧");
    auto cell = std::dynamic_pointer_cast<ZRCardTableViewCell>(
        screen->cellForRowAtIndexPath(*screen->tableView(), {0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->cardFinish()->isHidden());
    EXPECT_EQ(cell->cardFinish()->text(), "已添加目标");
    // The used card can still be selected, but that only brings up an alert. After it is confirmed
    // the search screen is still on top.
    screen->didSelectRowAtIndexPath(*screen->tableView(), {0, 0});
    run("wait 0.5\nexpect \"已经添加了这张目标卡片\"\ntap \"确定\"\nwait 0.5");
    EXPECT_EQ(nav->topViewController(), screen.get());
    // A card without a target goes on to the editor, which is told that it was opened from the
    // search.
    type("俯卧");
    screen->didSelectRowAtIndexPath(*screen->tableView(), {0, 0});
    advance(1);
    auto* editor = dynamic_cast<ZRTargetSettingViewController*>(nav->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isSearchVC);
}

// Follows the whole road: chooser, search presented over it, to-do editor pushed inside the
// presented stack. Saving must close that whole stack at once, not just step back to the search.
TEST_F(SearchScreenTest, AToDoFromTheChoosersSearchEndsBackAtTheChooserStack) {
    storeCommonCards({"100"});
    auto chooserNav = std::make_shared<ZRNavigationController>(home);
    // Home is placed in a navigation stack of its own because the chooser is pushed, not
    // presented.
    window->setRootViewController(chooserNav);
    auto chooser = std::make_shared<ZRSelectedCardViewController>();
    chooser->settingCardViewType = 1;
    chooser->scheduleDate = phone::Date::now();
    chooserNav->pushViewController(chooser, false);
    advance(0.5);
    chooser->entrySearchVC();
    advance(0.5);
    auto* presented = dynamic_cast<ZRNavigationController*>(chooser->presentedViewController());
    ASSERT_TRUE(presented);
    auto* search = dynamic_cast<ZRSearchCardViewController*>(presented->topViewController());
    ASSERT_TRUE(search);
    // The chooser's type is handed to the search, and without it the chosen card would not lead to
    // the to-do editor.
    EXPECT_EQ(search->searchCardViewType, 1u);
    search->searchView()->inputView()->setText("爬楼");
    search->textDidChange();
    search->didSelectRowAtIndexPath(*search->tableView(), {0, 0});
    advance(1);
    auto* editor = dynamic_cast<ZRCreateBacklogViewController*>(presented->topViewController());
    ASSERT_TRUE(editor);
    editor->saveCardShow();
    // The presented stack goes away only some time after the save, so its disappearance is waited
    // for before the store is read.
    ASSERT_TRUE(waitFor([&] { return !chooser->presentedViewController(); }));
    EXPECT_EQ(ZRCardService::sharedService().scheduleCardsWithDate(phone::Date::now()).size(), 1u);
}

}  // namespace

namespace {

class ReminderListTest : public CardScreenTest {};

TEST_F(ReminderListTest, ListsTheTargetsWithARemindersAndThePosterWithout) {
    // Days are numbered from Monday as 1, so 7 is Sunday.
    EXPECT_EQ(ZRManageClockViewController::weekdaysText("1,3,7"), "每周一、三、日");
    auto nav = std::make_shared<ZRNavigationController>(home);
    window->setRootViewController(nav);
    auto list = std::make_shared<ZRManageClockViewController>();
    nav->pushViewController(list, false);
    advance(0.5);
    EXPECT_TRUE(list->tableView()->isHidden());
    EXPECT_FALSE(list->poster()->isHidden());
    // The poster's text in two even lines, centred under its picture: "吧！" not alone.
    phone::Label* words = nullptr;
    // Only direct subviews are looked at, and the last label found is kept.
    for (const auto& sub : list->poster()->subviews())
        if (auto* l = dynamic_cast<phone::Label*>(sub.get())) words = l;
    ASSERT_TRUE(words);
    EXPECT_EQ(words->text(), "暂时还没有闹钟提醒，去添加个打卡目标吧！");
    // Lays out the label's own text without its last characters, at the label's width and with no
    // limit on height. The text has 20 characters: if the 14 left after cutting six still need two
    // lines, the second line of the full text holds more than six.
    const auto linesAt = [&](size_t cut) {
        phone::AttributedString text = words->displayedText();
        text = text.substring(phone::TextRange{0, text.length() - cut});
        return text.lineCount({words->frame().width(), 1e9});
    };
    ASSERT_EQ(linesAt(0), 2);
    EXPECT_EQ(linesAt(6), 2) << "the last line holds six characters or fewer";
    EXPECT_NEAR(words->frame().midX(), list->poster()->bounds().midX(), 0.5);
    // Two targets that differ in the clock switch: 102 without it and 101 with it. Both have a
    // time and weekdays, so only the switch can keep 102 out of the list.
    for (bool clock : {false, true}) {
        auto t = std::make_shared<ZRCardTarget>();
        t->targetId = clock ? "plan-on" : "plan-off";
        t->cardId = clock ? "101" : "102";
        t->isClock = clock;
        t->clockTime = "08:00";
        t->weekDays = "1,3,7";
        ASSERT_TRUE(ZRDataService::sharedService().addObject(t));
    }
    // The list reloads on the notification that the target editor sends after a save. Without it
    // the stored targets would not show on a screen that is already open.
    phone::NotificationCenter::defaultCenter().post(ZRTargetSettingViewController::kSaveSuccessNotification);
    ASSERT_EQ(list->cards().size(), 1u);
    EXPECT_EQ(list->cards()[0]->cardId, "101");
    EXPECT_FALSE(list->tableView()->isHidden());
    // The row shows its card once laid out.
    auto cell = list->tableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    cell->layoutIfNeeded();
    std::vector<std::string> shown;
    // Walks the views depth first and gathers the labels that have text, so the comparison below
    // also fixes their order. It is a std::function because it calls itself.
    std::function<void(const phone::View&)> collect = [&](const phone::View& v) {
        if (auto* l = dynamic_cast<const phone::Label*>(&v); l && !l->text().empty()) shown.push_back(l->text());
        for (const auto& sub : v.subviews()) collect(*sub);
    };
    collect(*cell);
    EXPECT_EQ(shown, (std::vector<std::string>{list->cards()[0]->name + "卡", "08:00", "每周一、三、日"}));
    list->didSelectRowAtIndexPath(*list->tableView(), {0, 0});
    advance(1);
    // The editor opens with the stored time, which shows that it was given the existing target and
    // not a new one.
    auto* editor = dynamic_cast<ZRTargetSettingViewController*>(nav->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->clockTime(), "08:00");
}

}  // namespace

namespace {

class CardManageTest : public CardScreenTest {};

TEST_F(CardManageTest, RowsFollowTheWeightTargetAndTheWalkingCard) {
    auto rows = ZRCardManageViewController::currentRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].subtitle, "未设置目标");
    EXPECT_EQ(rows[1].title, "计步卡");
    // With the walking card switched off its row disappears, and the row for the other cards moves
    // up from index 2 to index 1. The selection further down counts on that shift.
    walk().setWalkDailCardEnable(false);
    rows = ZRCardManageViewController::currentRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].title, "其他卡片的目标");
    auto nav = std::make_shared<ZRNavigationController>(home);
    window->setRootViewController(nav);
    auto screen = std::make_shared<ZRCardManageViewController>();
    nav->pushViewController(screen, false);
    advance(0.5);
    ASSERT_EQ(screen->rows().size(), 2u);
    // Index 1 must open the target list here. A choice made by fixed position would take it for
    // the walking card.
    screen->didSelectRowAtIndexPath(*screen->manageCardTableView(), {1, 0});
    advance(1);
    EXPECT_TRUE(dynamic_cast<ZRTargetManageViewController*>(nav->topViewController()));
}

// The list 75 points down, rows 60 high with their own lines and no table separators; each row
// sets whether its target and its line show, and every row keeps its arrow.
TEST_F(CardManageTest, RowsShowTheirLineSubtitleAndArrow) {
    auto nav = std::make_shared<ZRNavigationController>(home);
    window->setRootViewController(nav);
    auto screen = std::make_shared<ZRCardManageViewController>();
    nav->pushViewController(screen, false);
    advance(0.5);
    phone::TableView* table = screen->manageCardTableView();
    EXPECT_EQ(static_cast<phone::View*>(table)->frame().y(), 75);
    EXPECT_EQ(table->separatorStyle(), phone::TableViewCellSeparatorStyle::None);
    struct Expected {
        const char* title;
        const char* subtitle;
        bool subtitleHidden, lineHidden;
    };
    // The first row has no line above it and the last has no target text. Both are hidden, not
    // removed, so a reused cell has to set them each time. The 10000 steps are the target in force
    // when the test has set none.
    const Expected expected[] = {{"体重卡", "未设置目标", false, true},
                                 {"计步卡", "每日10000步", false, false},
                                 {"其他卡片的目标", "", true, false}};
    ASSERT_EQ(screen->rows().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].title);
        // The cell is asked from the table itself, so its height is the one the table gave it.
        auto cell = std::dynamic_pointer_cast<ZRCardManageCell>(table->cellForRowAtIndexPath({i, 0}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->frame().height(), 60);
        EXPECT_EQ(cell->cardNameLab()->text(), expected[i].title);
        EXPECT_EQ(cell->cardIdentifierLab()->text(), expected[i].subtitle);
        EXPECT_EQ(cell->cardIdentifierLab()->isHidden(), expected[i].subtitleHidden);
        ASSERT_TRUE(cell->cell_line());
        EXPECT_EQ(cell->cell_line()->isHidden(), expected[i].lineHidden);
        EXPECT_FALSE(cell->card_arrow()->isHidden());
    }
}

}  // namespace
