// The punch panel's card search and its custom card panel: typing (composing Chinese text,
// blank text), the results table over the keyboard, choosing a catalogue or custom card, and
// creating a custom card that is punched at once, by taps against the API double.
#include <gtest/gtest.h>

#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRUploadStatus.h"
#include "app/cards/ZRAddCustomCardView.h"
#include "app/Records/ZRCustomCard.h"
#include "app/cards/ZRPunchCardCollectionView.h"
#include "app/cards/ZRPunchCardDetailView.h"
#include "app/cards/ZRPunchCardItemView.h"
#include "app/cards/ZRSearchCardView.h"
#include "phone/ui/Label.h"
#include "phone/ui/ProgressHUD.h"
#include "tests/app/Foundation/ToastTestSupport.h"
#include "tests/app/cards/CardScreenFixture.h"

using namespace zestrel::testing;

namespace {

// Drives the search view and the custom card view that open on top of the punch panel. Each test
// opens the search through taps, then either taps on or calls the view directly, and reads the
// state from the topmost view of the wanted type. Cards and toasts are shared between the steps of
// a test, so loops clear what the last pass left. A finished punch is checked through the home
// screen, as on the ordinary road.
class SearchPanelTest : public CardScreenTest {
protected:
    void SetUp() override {
        CardScreenTest::SetUp();
        storeCommonCards({"100", "101"});
    }
    // Goes through the panel's direct subviews from last to first, so the view in front wins when
    // several of one type are stacked. Gives null without a panel or a match, which the tests also
    // use to show that a view has closed. The pointer does not own the view.
    template <class V>
    V* top() {
        auto p = panel();
        if (!p) return nullptr;
        for (auto it = p->subviews().rbegin(); it != p->subviews().rend(); ++it)
            if (auto* v = dynamic_cast<V*>(it->get())) return v;
        return nullptr;
    }
    // Needs the home screen in front with no panel open, since it starts from GO.
    ZRSearchCardView* openSearch() {
        run("tap \"GO\"\nwait 1\ntap \"运动打卡\"\nwait 1\ntap \"查找更多卡片\"\nwait 0.5");
        return top<ZRSearchCardView>();
    }
    std::string toast() {
        return shownToastText();
    }
    // Stores the card before returning it, so it must be called before the search that should find
    // it.
    std::shared_ptr<ZRCustomCard> customCard(const std::string& id, const std::string& name) {
        auto c = std::make_shared<ZRCustomCard>();
        c->cardId = id;
        c->name = name;
        c->unit = "米";
        c->icon = "custom_card_02";
        c->enable = true;
        c->setDate(phone::Date::now());
        EXPECT_TRUE(ZRDataService::sharedService().addObject(c));
        return c;
    }
};

TEST_F(SearchPanelTest, TypingShowsResultsNoMatchOrTheEmptyState) {
    auto* search = openSearch();
    ASSERT_TRUE(search);
    EXPECT_TRUE(search->textField()->isFirstResponder());
    const double line = search->lineView()->frame().maxY();
    // Blank text is treated like no text: no tip, no clear button, and the create button 120 below
    // the line. When nothing matches, the tip appears and pushes the button down to 40 + 20 + 80 =
    // 140. With a match the button is hidden, so the 0 in that row is not checked.
    struct Case {
        std::string text;
        size_t results;
        bool table, tips, create, clear;
        double createTop;
    } cases[] = {
        {"仰卧", 1, true, false, false, true, 0},
        {"   ", 0, false, false, true, false, line + 120},
        {"没有的卡", 0, false, true, true, true, line + 40 + 20 + 80},
        {"", 0, false, false, true, false, line + 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        search->textField()->setText(c.text);
        // The editing event is sent by hand after the text is set, standing in for a key press.
        search->textField()->sendActionsForControlEvents(phone::ControlEventEditingChanged);
        EXPECT_EQ(search->dataSource().size(), c.results);
        EXPECT_EQ(!search->tableView()->isHidden(), c.table);
        EXPECT_EQ(!search->tipsLabel()->isHidden(), c.tips);
        EXPECT_EQ(!search->createButton()->isHidden(), c.create);
        EXPECT_EQ(!search->clearButton()->isHidden(), c.clear);
        if (c.create) {
            EXPECT_DOUBLE_EQ(search->createButton()->frame().y(), c.createTop);
        }
    }
    // Chinese typed with an input method: the composing text searches nothing until committed.
    search->textField()->setText("");
    // The letters are still marked text, so the list must stay empty. Inserting the finished word
    // commits it, and only then is its one match expected.
    search->textField()->setMarkedText("yang");
    EXPECT_TRUE(search->dataSource().empty());
    search->textField()->setMarkedText("仰卧起");
    search->textField()->insertText("仰卧起坐");
    ASSERT_EQ(search->dataSource().size(), 1u);
    search->clear();
    EXPECT_TRUE(search->tableView()->isHidden());
    EXPECT_TRUE(search->clearButton()->isHidden());

    run("tap \"取消\"\nwait 0.5");
    // Cancelling removes only the search view. The panel stays, with its card collection fully
    // visible again.
    EXPECT_FALSE(top<ZRSearchCardView>());
    EXPECT_DOUBLE_EQ(panel()->collectionView()->alpha(), 1);
}

TEST_F(SearchPanelTest, ResultsShrinkByWholeRowsAboveTheKeyboard) {
    auto* search = openSearch();
    ASSERT_TRUE(search);
    const double top = static_cast<phone::View*>(search->tableView())->frame().y();
    // The table keeps as many whole rows of 50 as fit between its top and the keyboard. A keyboard
    // of 667 - top - 100 leaves exactly 100, so 2 rows; one that leaves 49 gives none. At 600 the
    // keyboard reaches above the table's top, and the height must stop at 0 and not turn negative.
    struct Case {
        double keyboard;
        int rows;
    } cases[] = {{216, 5}, {667 - top - 2 * 50, 2}, {667 - top - 49, 0}, {600, 0}};
    for (const auto& c : cases) {
        // The keyboard is only announced, not shown: the frame puts its top edge at 667 minus its
        // height on a screen 375 wide.
        phone::NotificationCenter::defaultCenter().post(
            phone::Keyboard::kWillShowNotification, {},
            {{phone::Keyboard::kFrameEndUserInfoKey, {{"x", 0}, {"y", 667 - c.keyboard}, {"width", 375}, {"height", c.keyboard}}}});
        EXPECT_DOUBLE_EQ(static_cast<phone::View*>(search->tableView())->frame().height(), c.rows * 50.0) << c.keyboard;
    }
    phone::NotificationCenter::defaultCenter().post(phone::Keyboard::kWillHideNotification);
    // Once the keyboard is gone the table runs down to the bottom of the screen again, with no
    // rounding to whole rows.
    EXPECT_DOUBLE_EQ(static_cast<phone::View*>(search->tableView())->frame().maxY(), 667);
}

// Typing the first two characters is enough to find the stored card. The entry view must show the
// custom card's own id, name, unit and icon, since the upload is made from them.
TEST_F(SearchPanelTest, ACustomResultIsPunchedAsTheTemplateCardWithItsIdNameUnitAndIcon) {
    auto custom = customCard("10007", "跳远练习");
    auto* search = openSearch();
    ASSERT_TRUE(search);
    run("type \"跳远\"\nwait 0.1\ntap \"跳远练习\"\nwait 0.5");
    auto* entry = top<ZRPunchCardDetailView>();
    ASSERT_TRUE(entry);
    ASSERT_TRUE(entry->card);
    EXPECT_EQ(entry->card->cardId, "10007");
    EXPECT_EQ(entry->card->name, "跳远练习");
    EXPECT_EQ(entry->card->unit, "米");
    EXPECT_EQ(entry->card->icon, "custom_card_02");
    EXPECT_EQ(entry->itemView->customCard(), custom);
    // Centred across a width of 375: (375 - 178) / 2 = 98.5.
    EXPECT_EQ(entry->itemView->frame(), phone::Rect((375 - 178) / 2.0, 65, 178, 240));
    EXPECT_EQ(entry->originFrame(), phone::Rect());
    // The search view is only faded out behind the entry, not removed.
    EXPECT_DOUBLE_EQ(search->alpha(), 0);
    // The unit is metres, so 1500 is also shown as 1.500 kilometres.
    run("tap \"1\"\ntap \"5\"\ntap \"0\"\ntap \"0\"\nexpect \"相当于1.500公里\"\ntap \"打卡\"\nwait 1.5");
    ASSERT_EQ(home->added().size(), 1u);
    auto card = home->added()[0];
    ASSERT_TRUE(waitFor([&] {
        auto r = store()->objectForPrimaryKey<ZRCardResult>(card->resultId);
        return r && r->uploadStatus == ZRUploadStatus::kUploaded;
    }));
    // A custom card's result goes to its own address, not to the one for common cards.
    EXPECT_EQ(api.lastRequest(ApiDouble::api("defiontioncard/result")).params["card_id"], "10007");
}

TEST_F(SearchPanelTest, ACatalogueCardFoundByTapsIsPunched) {
    ASSERT_TRUE(openSearch());
    run("type \"仰卧\"\nwait 0.1\ntap \"仰卧起坐\"\nwait 0.5\ntap \"2\"\ntap \"0\"\ntap \"打卡\"\nwait 1.5");
    ASSERT_EQ(home->added().size(), 1u);
    EXPECT_EQ(home->added()[0]->cardId, "102");
    EXPECT_DOUBLE_EQ(home->added()[0]->cardResult->value, 20);
    EXPECT_EQ(home->added().size(), home->handedOver.size());  // every hand-over stored
    EXPECT_FALSE(panel());
}

// The limit counts stored rows, not different cards: all of them carry the id 100, and the
// fortieth still closes the way. At 39 there is room for one more.
TEST_F(SearchPanelTest, TheCreateButtonOpensTheCustomPanelBelowFortyCommonCards) {
    struct Case {
        size_t common;
        bool opens;
    } cases[] = {{39, true}, {40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.common);
        // The two cards stored in the set-up, and those of the last pass, would otherwise add to
        // the count.
        ZRDataService::sharedService().deleteObjects(store()->objects<ZRCommonCard>().toVector());
        storeCommonCards(std::vector<std::string>(c.common, "100"));
        // A toast left from before would be read as this pass's message.
        ZRHUD::sharedView()->removeFromSuperview();
        auto* search = openSearch();
        ASSERT_TRUE(search);
        search->createCustomCard();
        advance(0.5);
        EXPECT_EQ(top<ZRAddCustomCardView>() != nullptr, c.opens);
        EXPECT_EQ(toast(), c.opens ? "" : "常用卡满了哦~");
        // The panel is taken away so that the next pass can start from GO again.
        panel()->removeFromSuperview();
    }
}

TEST_F(SearchPanelTest, ACustomCardMadeFromTheSearchIsPunchedAtOnce) {
    auto* search = openSearch();
    ASSERT_TRUE(search);
    run("type \"读书\"\nwait 0.1\nexpect \"啊噢~没有这张卡\"\ntap \"创建自定义卡\"\nwait 0.5");
    auto* add = top<ZRAddCustomCardView>();
    ASSERT_TRUE(add);
    EXPECT_EQ(add->nameField()->text(), "读书");
    EXPECT_TRUE(add->nameField()->isFirstResponder());
    EXPECT_TRUE(add->commonButton()->isSelected());
    // The search text becomes the name, and the rest are the defaults: the first icon, minutes as
    // the unit, and the common mark on.
    EXPECT_EQ(add->cardParams(), phone::Json({{"card_name", "读书"}, {"icon", "custom_card_01"}, {"unit", "分钟"}, {"is_common", 1}}));
    run("tap \"保存\"");
    // The entry view opens only after the server has answered the save, so it is waited for and
    // not expected at once.
    ASSERT_TRUE(waitFor([&] { return top<ZRPunchCardDetailView>() != nullptr; }));
    EXPECT_FALSE(top<ZRAddCustomCardView>());
    EXPECT_FALSE(phone::ProgressHUD::isVisible());
    auto stored = store()->objects<ZRCustomCard>().toVector();
    ASSERT_EQ(stored.size(), 1u);
    // The new card goes to the front of the common cards, before the two from the set-up.
    EXPECT_EQ(ZRCardService::sharedService().commondCards().front()->cardId, stored[0]->cardId);
    auto* entry = top<ZRPunchCardDetailView>();
    EXPECT_EQ(entry->card->cardId, stored[0]->cardId);
    advance(0.5);
    // The default unit is minutes, so 60 is shown as one hour. A custom card brings no calories.
    run("tap \"6\"\ntap \"0\"\nexpect \"相当于1小时\"\ntap \"打卡\"\nwait 1.5");
    ASSERT_EQ(home->added().size(), 1u);
    EXPECT_EQ(home->added()[0]->cardId, stored[0]->cardId);
    EXPECT_EQ(home->added()[0]->calories, 0);
}

TEST_F(SearchPanelTest, TheCustomPanelRefusesBadNamesOnSaveAndKeepsItsInputsOnAFailure) {
    auto* search = openSearch();
    ASSERT_TRUE(search);
    search->createCustomCard();
    advance(0.5);
    auto* add = top<ZRAddCustomCardView>();
    ASSERT_TRUE(add);
    // Each name breaks one rule: blank, six Chinese characters where five are allowed, eleven
    // letters where ten are, a hyphen, and an emoji. Each has its own message except the two that
    // are too long.
    struct Case {
        std::string name;
        std::string message;
    } cases[] = {{"   ", "请输入卡片名称~"},
                 {"读书读书读书", "最多只能输入5个汉字或10个字母~"},
                 {"abcdefghijk", "最多只能输入5个汉字或10个字母~"},
                 {"a-b", "请勿输特殊字符~"},
                 {"读😀", "请勿输入表情~"}};
    for (const auto& c : cases) {
        ZRHUD::sharedView()->removeFromSuperview();
        add->nameField()->setText(c.name);  // pasted past the typing filter
        add->save();
        advance(0.05);
        EXPECT_EQ(toast(), c.message) << c.name;
    }
    // A refused name must be stopped before any request is made.
    EXPECT_TRUE(api.requestsTo(ApiDouble::api("defiontioncard/add")).empty());

    // Typing goes through the same filter.
    add->nameField()->setText("");
    // The at sign and the leading space are dropped as they are typed. The space inside the last
    // text and the plus sign are kept.
    add->nameField()->insertText("@");
    add->nameField()->insertText(" ");
    add->nameField()->insertText("跳 绳+");
    EXPECT_EQ(add->nameField()->text(), "跳 绳+");

    api.failWithServerError(ApiDouble::api("defiontioncard/add"));
    // The common mark starts selected, so one click turns it off and the request carries 0.
    add->commonButtonClick();
    add->save();
    ASSERT_TRUE(waitFor([&] { return !phone::ProgressHUD::isVisible() && !toast().empty(); }));
    EXPECT_EQ(api.lastRequest(ApiDouble::api("defiontioncard/add")).params["is_common"], 0);
    // After the failure the same view is still open with the name as typed, and nothing has been
    // stored, so the user can save again.
    EXPECT_EQ(top<ZRAddCustomCardView>(), add);
    EXPECT_EQ(add->nameField()->text(), "跳 绳+");
    EXPECT_EQ(store()->objects<ZRCustomCard>().count(), 0u);

    add->back();
    advance(0.5);
    EXPECT_FALSE(top<ZRAddCustomCardView>());
    EXPECT_DOUBLE_EQ(search->alpha(), 1);
}

TEST_F(SearchPanelTest, CarouselItemsShrinkAndSpreadByTheirOffset) {
    // The size falls by half the distance from the centre and stops at the given minimum, 0.6
    // here. At 0.5 it is 1 - 0.25 = 0.75; at 0.9 it would be 0.55, so 0.6 holds. The sign of the
    // offset does not matter for the size.
    struct Case {
        double offset;
        double scale;
    } cases[] = {{0, 1}, {0.5, 0.75}, {0.9, 0.6}, {1, 0.6}, {-2, 0.6}};
    for (const auto& c : cases) {
        auto t = ZRAddCustomCardView::itemTransform(c.offset, 6, 165, 1.18, 0.6);
        EXPECT_DOUBLE_EQ(t.scaleX, c.scale) << c.offset;
        EXPECT_DOUBLE_EQ(t.scaleY, c.scale) << c.offset;
    }
    // r = max(w f / 2, (w f / 2) / tan(pi / 4 / n)); moved by r sin(o / n pi / 2) f.
    const double half = 165 * 1.18 / 2, r = half / std::tan(M_PI / 4 / 6);
    EXPECT_NEAR(ZRAddCustomCardView::itemTransform(1, 6, 165, 1.18, 0.6).translateX, r * std::sin(M_PI / 12) * 1.18, 1e-9);
    EXPECT_DOUBLE_EQ(ZRAddCustomCardView::itemTransform(0, 6, 165, 1.18, 0.6).translateX, 0);
    EXPECT_DOUBLE_EQ(ZRAddCustomCardView::itemTransform(0.5, 4, 60, 1.2, 0.75).scaleX, 0.75);
}

}  // namespace
