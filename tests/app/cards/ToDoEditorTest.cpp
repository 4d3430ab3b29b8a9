// The to-do card screen: the note's 120-unit rule (whole characters only), saving a new entry,
// changing and deleting one, and the HUD and message on every failure.
#include <gtest/gtest.h>

#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Records/ZRCardSchedule.h"
#include "app/cards/ZRCreateBacklogViewController.h"
#include "phone/foundation/Reachability.h"
#include "phone/foundation/Unicode.h"
#include "phone/ui/Label.h"
#include "phone/ui/ProgressHUD.h"
#include "tests/app/cards/CardScreenFixture.h"
#include "tests/support/StoreRefusal.h"

using namespace zestrel::testing;

namespace {

// Puts the real editor on a navigation stack above the home screen and works it through its text
// view, its buttons and the scenario steps. Results are read from three sides: what the server
// double received, what the store holds, and what the screen shows.
class ToDoEditorTest : public CardScreenTest {
protected:
    // Held here as well as by the stack, so the editor can still be asked for and compared after
    // it has been popped.
    std::shared_ptr<ZRCreateBacklogViewController> editor;
    std::shared_ptr<ZRNavigationController> nav;

    // The editor's fields are set before its view is loaded, because the header, the note and the
    // delete button are filled from them. Each call builds a new editor and a new stack, so one
    // test can open the screen several times.
    void open(bool create, std::shared_ptr<ZRCalendarCard> card) {
        editor = std::make_shared<ZRCreateBacklogViewController>();
        editor->calendarCard = std::move(card);
        editor->isCreate = create;
        editor->scheduleDate = phone::Date::now().addingTimeInterval(86400);
        nav = std::make_shared<ZRNavigationController>(home);
        window->setRootViewController(nav);
        nav->pushViewController(editor, false);
        editor->view();
        advance(0.5);
    }
    // Makes a to-do entry for tomorrow on the server and the device; the day's to-do card.
    std::shared_ptr<ZRCalendarCard> storedEntry(const std::string& note) {
        auto todo = std::make_shared<ZRCardSchedule>();
        todo->cardId = "103";
        todo->info = note;
        todo->setDate(phone::Date::now().addingTimeInterval(86400));
        bool done = false;
        // A failure also ends the wait; it then shows in the counts below.
        ZRCardService::sharedService().addCardSchedule(todo, [&] { done = true; }, [&](const phone::Error&) { done = true; });
        EXPECT_TRUE(waitFor([&] { return done; }));
        auto cards = ZRCardService::sharedService().scheduleCardsWithDate(phone::Date::now().addingTimeInterval(86400));
        auto schedules = store()->objects<ZRCardSchedule>().toVector();
        EXPECT_EQ(cards.size(), 1u);
        EXPECT_EQ(schedules.size(), 1u);
        if (cards.empty() || schedules.empty()) return nullptr;
        cards[0]->schedule = schedules[0];  // as the home screen's day query attaches it
        return cards[0];
    }
    // Valid only after the editor has been made and its view loaded.
    phone::TextView& note() { return *editor->backlogTextView(); }
    // The toast is one shared view that exists even when it is not on screen. Its label alone
    // would not tell, so it must also have a superview.
    bool toastShows(const std::string& text) {
        return ZRHUD::sharedView()->superview() && ZRHUD::sharedView()->statusLabel()->text() == text;
    }
};

// The limit is counted in UTF-16 units, in which an emoji such as 😀 takes two. Text that does not
// fit is cut at the last whole character within the limit.
TEST_F(ToDoEditorTest, NoteKeepsAtMost120UnitsAndNeverHalfACharacter) {
    open(true, ZRCardService::sharedService().getCardWithId("103"));
    ASSERT_TRUE(note().becomeFirstResponder());
    note().insertText(std::string(200, 'a'));
    EXPECT_EQ(note().text(), std::string(120, 'a'));
    EXPECT_FALSE(editor->isChange());  // the part that fits is not the user's edit
    advance(0.1);
    EXPECT_TRUE(toastShows("最多输入120个字"));
    note().insertText("b");
    EXPECT_EQ(note().text(), std::string(120, 'a'));

    // 119 units and a pasted emoji pair: a pair of 2 units never goes in halfway.
    note().setText(std::string(119, 'a'));
    // One unit is free and the first emoji needs two, so nothing goes in.
    note().insertText("😀😀");
    EXPECT_EQ(note().text(), std::string(119, 'a'));
    note().setText(std::string(117, 'a'));
    // Three units are free: the first emoji brings the note to 119, and the second would make it
    // 121.
    note().insertText("😀😀");
    EXPECT_EQ(note().text(), std::string(117, 'a') + "😀");
    // Half of a surrogate pair has no valid UTF-8 form and would come back as the replacement
    // character U+FFFD.
    for (char16_t u : phone::unicode::toUtf16(note().text())) EXPECT_NE(u, 0xFFFD);

    struct Case {
        std::string text;
        // The limit handed to the function. The thumb with its skin tone is two code points of two
        // units each but one character, so a limit of 3 gives nothing at all and not a thumb
        // without its tone; with 5 there is room for it and the x.
        size_t units;
        std::string prefix;
    } cases[] = {{"ab😀c", 3, "ab"}, {"ab😀c", 4, "ab😀"}, {"写日记", 2, "写日"}, {"👍🏽x", 3, ""}, {"👍🏽x", 5, "👍🏽x"}};
    for (const auto& c : cases) EXPECT_EQ(ZRCreateBacklogViewController::prefixWithinUnits(c.text, c.units), c.prefix) << c.text;

    // Return ends editing and inserts nothing.
    note().setText("读书");
    note().insertText("\n");
    EXPECT_EQ(note().text(), "读书");
    EXPECT_FALSE(note().isFirstResponder());
}

TEST_F(ToDoEditorTest, HeaderNamesTheDayAndCardAndANewEntryIsSaved) {
    open(true, ZRCardService::sharedService().getCardWithId("103"));
    // The clock stands at 2017-06-15 and open() sets the day after, hence 06.16.
    EXPECT_EQ(editor->headerLabel()->text(), "将在06.16上添加一张 爬楼梯 卡");
    // There is nothing to delete yet on a new entry; the button shows only when a stored one is
    // opened.
    EXPECT_TRUE(editor->rightButton()->isHidden());
    EXPECT_FALSE(editor->placeholderLabel()->isHidden());
    // A late reply keeps the HUD up while it is checked (the scenario's steps run the loop).
    api.answerLate(ApiDouble::api("setUpcomingCard"), 0.5, 1);
    run("tap 100 250\ntype \"十层\"\ntap \"保存\"");
    // The reply is still on its way here. Were it immediate, the steps above might already have
    // run the loop past the HUD.
    EXPECT_TRUE(phone::ProgressHUD::isVisible());
    ASSERT_TRUE(waitFor([] { return !phone::ProgressHUD::isVisible(); }));
    auto sent = api.lastRequest(ApiDouble::api("setUpcomingCard")).params;
    EXPECT_EQ(sent["card_id"], "103");
    EXPECT_EQ(sent["info"], "十层");
    auto entries = ZRCardService::sharedService().scheduleCardsWithDate(editor->scheduleDate);
    ASSERT_EQ(entries.size(), 1u);
    auto schedules = store()->objects<ZRCardSchedule>().toVector();
    ASSERT_EQ(schedules.size(), 1u);
    EXPECT_EQ(schedules[0]->info, "十层");
}

TEST_F(ToDoEditorTest, FromTheSearchStackSavingClosesItAndPostsSuccess) {
    int posted = 0;
    tokens.push_back(phone::NotificationCenter::defaultCenter().addObserver(
        ZRCreateBacklogViewController::kSaveSuccessNotification, [&](const phone::Notification&) { ++posted; }));
    // Does not use open(), because here the editor is the root of a stack presented over the home
    // screen. There is nothing to pop back to, so saving has to dismiss the whole stack.
    editor = std::make_shared<ZRCreateBacklogViewController>();
    editor->calendarCard = ZRCardService::sharedService().getCardWithId("103");
    editor->isSearch = true;
    editor->scheduleDate = phone::Date::now();
    auto search = std::make_shared<ZRNavigationController>(editor);
    home->presentViewController(search, false);
    advance(0.5);
    editor->saveCardShow();
    ASSERT_TRUE(waitFor([&] { return posted == 1; }));
    EXPECT_FALSE(home->presentedViewController());
}

// Three different causes must look the same to the user: the HUD gone, one message, the screen
// still open, nothing stored.
TEST_F(ToDoEditorTest, EveryFailureClosesTheHudShowsTheMessageAndStoresNothing) {
    struct Case {
        const char* name;
        std::function<void()> fail;
    } cases[] = {
        {"reply without upcoming_id", [&] {
             api.on(ApiDouble::api("setUpcomingCard"), [](const ApiRequest&) { return ApiReply::ok({{"other", 1}}); });
         }},
        {"server error", [&] { api.failWithServerError(ApiDouble::api("setUpcomingCard")); }},
        {"no network", [] { phone::Reachability::shared().setStatus(phone::Reachability::Status::NotReachable); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.fail();
        open(true, ZRCardService::sharedService().getCardWithId("103"));
        editor->saveCardShow();
        ASSERT_TRUE(waitFor([] { return ZRHUD::sharedView()->superview() != nullptr; }));
        advance(0.1);
        EXPECT_FALSE(phone::ProgressHUD::isVisible());
        EXPECT_TRUE(toastShows("网络有点问题哦…"));
        EXPECT_EQ(nav->topViewController(), editor.get());  // the screen and its text stay
        EXPECT_EQ(store()->objects<ZRCardSchedule>().count(), 0u);
        // The toast is shared by all passes. Left on screen, it would end the next pass's wait
        // before that pass had failed.
        ZRHUD::sharedView()->removeFromSuperview();
    }
}

// The server took the to-do but the disk refused it: the toast says the phone could not keep it
// (not that the network failed), the screen stays, and the to-do appears once there is room.
TEST_F(ToDoEditorTest, AToDoTheDiskRefusedSaysSoAndArrivesWithRoom) {
    // Differs from the failures above in that the server has accepted the to-do, so the change is
    // held by the service and not dropped.
    open(true, ZRCardService::sharedService().getCardWithId("103"));
    {
        // Refuses inserts into this table until the inner block ends.
        StoreRefusal refused(store()->path(), "ZRCardSchedule", "INSERT");
        editor->saveCardShow();
        ASSERT_TRUE(waitFor([] { return ZRHUD::sharedView()->superview() != nullptr; }));
        advance(0.1);
        EXPECT_FALSE(phone::ProgressHUD::isVisible());
        EXPECT_TRUE(toastShows(ZRCardService::kScheduleNotSavedText));
        EXPECT_EQ(nav->topViewController(), editor.get());
        EXPECT_EQ(store()->objects<ZRCardSchedule>().count(), 0u);
    }
    // This is the save point that stores the held to-do. Its record and its entry for the next day
    // both appear, and the single request shows that it was not sent again.
    ZRCardService::sharedService().synchronizeTargetCard();
    EXPECT_EQ(store()->objects<ZRCardSchedule>().count(), 1u);
    EXPECT_EQ(ZRCardService::sharedService().scheduleCardsWithDate(phone::Date::now().addingTimeInterval(86400)).size(), 1u);
    EXPECT_EQ(api.requestsTo(ApiDouble::api("setUpcomingCard")).size(), 1u);
    ZRHUD::sharedView()->removeFromSuperview();
}

TEST_F(ToDoEditorTest, AChangedNoteReachesTheDelegateAndTheEntryCanBeDeleted) {
    struct Delegate : ZRCreateBacklogViewControllerDelegate {
        std::string note;
        void createBacklogViewControllerChangeNoteWithNote(ZRCreateBacklogViewController&, const std::string& n) override {
            note = n;
        }
    } delegate;
    // The card comes back with its to-do attached, and the editor takes the note and the
    // upcoming_id from there.
    auto card = storedEntry("旧备注");
    ASSERT_TRUE(card);
    open(false, card);
    editor->delegate = &delegate;
    EXPECT_EQ(note().text(), "旧备注");
    EXPECT_FALSE(editor->rightButton()->isHidden());
    note().becomeFirstResponder();
    // Typed at the end of the existing note, so the delegate must receive the whole new text and
    // not just the part that was added.
    note().insertText("！");
    editor->saveCardShow();
    ASSERT_TRUE(waitFor([&] { return !delegate.note.empty(); }));
    EXPECT_EQ(delegate.note, "旧备注！");
    EXPECT_EQ(api.lastRequest(ApiDouble::api("updUpcomingCard")).params["upcoming_id"], card->schedule->scheduleId);
    // The delegate is a local object held by its address, so the editor is parted from it once the
    // note has arrived.
    editor->delegate = nullptr;
    advance(1);  // the editor has left
    EXPECT_EQ(nav->topViewController(), home.get());

    int deleted = 0;
    tokens.push_back(phone::NotificationCenter::defaultCenter().addObserver(
        ZRCreateBacklogViewController::kDeleteNotification, [&](const phone::Notification&) { ++deleted; }));
    // The attached record still has the note from before the change, so it is read again before
    // the editor opens a second time.
    card->schedule = store()->objects<ZRCardSchedule>().toVector().at(0);  // the record as saved
    open(false, card);
    editor->showRightButtonAction(*editor->rightButton());
    run("wait 0.5\nexpect \"确定删掉这张待办卡?\"\ntap \"删除\"");
    // Not asserted here, so that the number of requests is still reported when the notification
    // does not come; the count of deletions is asserted after it.
    waitFor([&] { return deleted == 1; });
    EXPECT_EQ(api.requestsTo(ApiDouble::api("delUpcomingCard")).size(), 1u);
    ASSERT_EQ(deleted, 1);
    EXPECT_EQ(store()->objects<ZRCardSchedule>().count(), 0u);
}

// The first press on an edited note asks, and choosing to stay keeps the editor on top. The second
// press leaves without asking, though the note is still unsaved.
TEST_F(ToDoEditorTest, BackAsksOnceAfterAnEdit) {
    open(true, ZRCardService::sharedService().getCardWithId("103"));
    note().becomeFirstResponder();
    note().insertText("x");
    editor->showLeftButtonAction(*editor->leftButton());
    run("wait 0.5\nexpect \"不保存这张卡片么？\"\ntap \"点错了\"\nwait 0.5");
    EXPECT_EQ(nav->topViewController(), editor.get());
    editor->showLeftButtonAction(*editor->leftButton());
    advance(1);
    EXPECT_NE(nav->topViewController(), editor.get());
}

}  // namespace
