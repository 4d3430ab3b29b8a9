// The custom card screen: the name's keystroke and length rules (GB18030 bytes, composing text),
// the form by card type, and saving: refusals, the server's card, the next screen, failures.
#include <gtest/gtest.h>

#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/cards/ZRCardStyleViewController.h"
#include "app/Records/ZRCardTarget.h"
#include "app/cards/ZRCreateBacklogViewController.h"
#include "app/cards/ZRCreateNewCardViewController.h"
#include "app/Records/ZRCustomCard.h"
#include "app/cards/ZRTimePickerView.h"
#include "phone/ui/Label.h"
#include "phone/ui/ProgressHUD.h"
#include "tests/app/Foundation/ToastTestSupport.h"
#include "tests/app/cards/CardScreenFixture.h"

using namespace zestrel::testing;

namespace {

// Drives the custom card screen as a user would, by typing, tapping and opening its pickers, and
// checks the text, toasts, alerts, requests and stored records that result. A test opens the
// screen with a card type and a proposed name, acts on it, and advances time so that animations
// and replies can finish before it looks. Some steps call the screen's own handlers directly in
// place of a tap. Toasts belong to one shared view, so a test that expects a particular message,
// or none, clears the previous one first.
class CustomCardEditorTest : public CardScreenTest {
protected:
    std::shared_ptr<ZRCreateNewCardViewController> screen;
    std::shared_ptr<ZRNavigationController> nav;

    void open(uint64_t type, const std::string& name = "") {
        // Both the screen and its navigation controller are built anew, so a loop over cases
        // starts each one with a fresh form. The type, name and date are set before the push,
        // because the form is built from them.
        screen = std::make_shared<ZRCreateNewCardViewController>();
        screen->cardType = type;
        screen->custonCardName = name;
        screen->scheduleDate = phone::Date::now();
        nav = std::make_shared<ZRNavigationController>(home);
        window->setRootViewController(nav);
        // The push is not animated, but time still has to advance before the name field holds the
        // keyboard, which several tests require.
        nav->pushViewController(screen, false);
        advance(0.5);
    }
    phone::TextField& field() { return *screen->cardNameTF(); }
    std::string toast() {
        return shownToastText();
    }
    void clearToast() { ZRHUD::sharedView()->removeFromSuperview(); }
    void typeEach(const std::vector<std::string>& keys) {
        // Every string arrives as a single insertion, the way a keyboard delivers a key or a
        // chosen candidate, so the rules judge it as a whole.
        for (const auto& k : keys) field().insertText(k);
        advance(0.05);
    }
};

TEST_F(CustomCardEditorTest, KeystrokesRefuseMarksAndEmojiButNotPlusOrPastedSpaces) {
    // A replacement is refused whole if it contains a mark, as "a%" shows. A lone space is refused
    // without a message, while "a b" passes, and the empty string passes because it is what
    // deleting sends.
    struct Case {
        std::string replacement;
        bool accepted;
        std::string message;
    } cases[] = {
        {"a", true, ""},     {"7", true, ""},   {"+", true, ""},       {"a b", true, ""},
        {"", true, ""},      {" ", false, ""},  {"-", false, "请勿输特殊字符~"}, {"，", false, "请勿输特殊字符~"},
        {"【", false, "请勿输特殊字符~"}, {"\\", false, "请勿输特殊字符~"}, {"a%", false, "请勿输特殊字符~"},
        {"😀", false, "请勿输入表情~"}, {"跑步", true, ""},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that an accepted case is compared with an untouched, empty
        // message.
        std::string message;
        EXPECT_EQ(ZRCreateNewCardViewController::acceptsReplacement(c.replacement, &message), c.accepted) << c.replacement;
        EXPECT_EQ(message, c.message) << c.replacement;
    }
    struct Weight {
        std::string text;
        bool over;
    } weights[] = {{"", false}, {"abcdefghij", false}, {"abcdefghijk", true}, {"跑步跑步跑", false}, {"跑步跑步跑a", true}};
    // Ten is still allowed: five ideographs at two bytes each make 10 and pass, and one more
    // letter makes 11 and is over.
    for (const auto& w : weights) EXPECT_EQ(ZRCreateNewCardViewController::reachLengthLimit(w.text), w.over) << w.text;
}

TEST_F(CustomCardEditorTest, NameIsHeldToTenGB18030BytesButNotWhileComposing) {
    open(1);
    ASSERT_TRUE(field().isFirstResponder());
    typeEach({"读", "书", "跑", "步", "游"});
    EXPECT_EQ(field().text(), "读书跑步游");
    // The name already holds 10 bytes, so a sixth ideograph would make 12; it is dropped and the
    // text before it stays.
    typeEach({"泳"});
    EXPECT_EQ(field().text(), "读书跑步游");
    EXPECT_EQ(toast(), "最多只能输入5个汉字或10个字母~");
    clearToast();

    field().setText("");
    typeEach({"abcdefghi", "好"});  // 11 bytes: the ideograph would split at byte 10
    EXPECT_EQ(field().text(), "abcdefghi");

    phone::Keyboard::shared().setPrimaryLanguage("zh-Hans");
    field().setText("读书跑步游");
    field().setMarkedText("yong");
    EXPECT_EQ(field().text(), "读书跑步游");  // composing: nothing cut yet
    field().unmarkText();
    // Once composing has ended the limit applies again, so the committed ideograph is cut.
    field().insertText("泳");
    EXPECT_EQ(field().text(), "读书跑步游");
}

TEST_F(CustomCardEditorTest, ReturnKeepsTheKeyboardForAnEmptyOrTooLongName) {
    struct Case {
        std::string text;
        bool keyboard;
        std::string message;
    } cases[] = {{"", true, "请输入卡片名称~"},
                 {"   ", true, "请输入卡片名称~"},
                 {"abcdefghijk", true, "最多只能输入5个汉字或10个字母~"},
                 {"abcdefghij", false, ""}};
    for (const auto& c : cases) {
        // The proposed name is put in the field without being cut, which is how an 11-byte name
        // can be there when Return is pressed.
        open(1, c.text);
        ASSERT_TRUE(field().isFirstResponder());
        clearToast();
        field().insertText("\n");
        advance(0.05);
        EXPECT_EQ(field().isFirstResponder(), c.keyboard) << c.text;
        EXPECT_EQ(toast(), c.message) << c.text;
        // Return must not add a line break to the name, and a name that is too long is reported
        // but left for the user to shorten.
        EXPECT_EQ(field().text(), c.text);
    }
}

TEST_F(CustomCardEditorTest, FormAndParametersByCardType) {
    open(0, "读书");
    EXPECT_EQ(screen->numberOfSectionsInTableView(*screen->cardTableView()), 2);
    // Type 0 has no common switch, hence two sections and not three, and its card is sent as
    // common. Icon and unit have defaults, so the parameters are complete before the user picks
    // anything.
    EXPECT_EQ(screen->cardParams(), phone::Json({{"card_name", "读书"}, {"icon", "custom_card_01"}, {"unit", "个"}, {"is_common", 1}}));

    open(1, "读书");
    EXPECT_EQ(screen->numberOfSectionsInTableView(*screen->cardTableView()), 3);
    ASSERT_TRUE(screen->switchSegement());
    EXPECT_FALSE(screen->switchSegement()->isSwirchOn());
    EXPECT_EQ(screen->cardParams()["is_common"], 0);
    screen->clickChangeSwitchType(*screen->switchSegement(), true);
    EXPECT_EQ(screen->cardParams()["is_common"], 1);

    // The unit from the picker and the picture from the style screen.
    screen->didSelectRowAtIndexPath(*screen->cardTableView(), {1, 1});
    advance(0.5);
    ZRTimePickerView* sheet = nullptr;
    // The sheet is added to the screen's own view, so it is found among the direct subviews.
    for (const auto& v : screen->view()->subviews())
        if (auto* p = dynamic_cast<ZRTimePickerView*>(v.get())) sheet = p;
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->pickerView()->frameForComponent(0).width(), 100);  // the wheel's one column
    // Confirming without turning the wheel keeps the default unit; the choice of another one is
    // then passed to the screen's picker callback directly.
    run("tap \"完成\"\nwait 0.5");
    EXPECT_EQ(screen->motorUnitLabel()->text(), "个");
    screen->selectedPickerTimeWithTimeStr("分钟");
    screen->didSelectRowAtIndexPath(*screen->cardTableView(), {0, 0});
    advance(1);
    auto* style = dynamic_cast<ZRCardStyleViewController*>(nav->topViewController());
    ASSERT_TRUE(style);
    // Three pictures fit in a row: 3 × 102 plus four gaps of 17.25 is 375. Index 4 counts from
    // zero, so it is the second column of the second row, one step of 102 + 17.25 = 119.25 after
    // the first gap.
    EXPECT_EQ(ZRCardStyleViewController::pictureFrame(4, 375), phone::Rect(17.25 + 119.25, 140, 102, 120));
    // The tag counts from 0 and the icon names from 1, so tag 4 becomes custom_card_05. Leaving
    // through the left button carries the choice back to the form.
    style->setIconTag(4);
    style->showLeftButtonAction(*style->leftButton());
    advance(1);
    EXPECT_EQ(screen->cardParams(), phone::Json({{"card_name", "读书"}, {"icon", "custom_card_05"}, {"unit", "分钟"}, {"is_common", 1}}));
}

TEST_F(CustomCardEditorTest, SavingRefusesAnEmptyOrDuplicateNameAndAFullCommonList) {
    auto target = std::make_shared<ZRCardTarget>();
    target->targetId = "plan-9";
    target->cardId = "103";
    ASSERT_TRUE(ZRDataService::sharedService().addObject(target));
    struct Case {
        std::string name;
        size_t commonCards;
        std::string alert, message;
    } cases[] = {{"", 0, "卡片名称不能为空！", ""},
                 {"爬楼梯", 0, "该天已经有这张卡片了", ""},
                 {"读书", 40, "", "常用卡满了哦~"}};
    // The case with 40 common cards has to come last, since the stored list stays in place for any
    // case after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.commonCards) {
            // The same id forty times is enough, because the refusal depends on how many cards are
            // listed and not on which.
            std::vector<std::string> ids(c.commonCards, "100");
            storeCommonCards(ids);
        }
        open(1, c.name);
        clearToast();
        screen->saveCardShow();
        advance(0.5);
        // The alert is dismissed so that it does not cover the screen opened for the next case.
        if (!c.alert.empty()) run("expect \"" + c.alert + "\"\ntap \"取消\"\nwait 0.5");
        EXPECT_EQ(toast(), c.message);
    }
    EXPECT_TRUE(api.requestsTo(ApiDouble::api("defiontioncard/add")).empty());
}

TEST_F(CustomCardEditorTest, ATodoCardIsMadeOnTheServerThenItsToDoEntry) {
    int saved = 0;
    tokens.push_back(phone::NotificationCenter::defaultCenter().addObserver(
        ZRCreateBacklogViewController::kSaveSuccessNotification, [&](const phone::Notification&) { ++saved; }));
    // The search screen's stack, presented over the home screen; the proposed name is taken as is.
    screen = std::make_shared<ZRCreateNewCardViewController>();
    screen->cardType = 1;
    // The name contains a percent sign, a quote and a space. Typing "%" would be refused, but a
    // proposed name skips the keystroke rules and must reach the request and the record unchanged.
    screen->custonCardName = "50%' 书";
    screen->scheduleDate = phone::Date::now();
    nav = std::make_shared<ZRNavigationController>(screen);
    home->presentViewController(nav, false);
    advance(0.5);
    run("tap \"保存\"");
    // The next screen appears after the server has accepted the card, so its arrival shows that
    // the request and the record can be checked.
    ASSERT_TRUE(waitFor([&] { return dynamic_cast<ZRCreateBacklogViewController*>(nav->topViewController()) != nullptr; }));
    EXPECT_FALSE(phone::ProgressHUD::isVisible());
    auto sent = api.lastRequest(ApiDouble::api("defiontioncard/add")).params;
    EXPECT_EQ(sent["card_name"], "50%' 书");
    EXPECT_EQ(sent["is_common"], 0);
    auto custom = store()->objects<ZRCustomCard>().toVector();
    ASSERT_EQ(custom.size(), 1u);
    EXPECT_EQ(custom[0]->name, "50%' 书");
    // Both screens have a button with this title; the push has to finish first so that the second
    // tap lands on the to-do screen.
    advance(1);
    run("tap \"保存\"");
    ASSERT_TRUE(waitFor([&] { return saved == 1; }));
    EXPECT_EQ(api.lastRequest(ApiDouble::api("setUpcomingCard")).params["card_id"], custom[0]->cardId);
    // The stack was presented and not pushed, so finishing means that home has nothing presented
    // any more.
    EXPECT_FALSE(home->presentedViewController());
}

TEST_F(CustomCardEditorTest, AFailedCreationShowsTheServicesMessageAndStoresNothing) {
    // The reply reports success but carries no card_id, and without an id there is no card to
    // store, so the service treats it as a failure.
    api.on(ApiDouble::api("defiontioncard/add"), [](const ApiRequest&) { return ApiReply::ok({{"other", 1}}); });
    open(1, "读书");
    screen->saveCardShow();
    ASSERT_TRUE(waitFor([&] { return !toast().empty(); }));
    EXPECT_EQ(toast(), ZRCardService::kAddCustomCardFailedMessage);
    EXPECT_FALSE(phone::ProgressHUD::isVisible());
    EXPECT_EQ(store()->objects<ZRCustomCard>().count(), 0u);
    // The user stays on the form with the name still there and can try again.
    EXPECT_EQ(nav->topViewController(), screen.get());
}

TEST_F(CustomCardEditorTest, BackAlwaysAsks) {
    // Nothing has been entered, and the question is asked all the same.
    open(1);
    screen->showLeftButtonAction(*screen->leftButton());
    run("wait 0.5\nexpect \"是否保存这张自定义卡么？\"\ntap \"点错了\"\nwait 0.5");
    EXPECT_EQ(nav->topViewController(), screen.get());
    screen->showLeftButtonAction(*screen->leftButton());
    run("wait 0.5\ntap \"不保存\"\nwait 1");
    EXPECT_NE(nav->topViewController(), screen.get());
}

}  // namespace
