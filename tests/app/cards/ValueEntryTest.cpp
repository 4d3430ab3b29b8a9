// The value entry panel: the keys' rules, the description line, and what a punch posts.
#include <gtest/gtest.h>

#include "app/cards/ZRPunchCardCollectionView.h"
#include "app/cards/ZRPunchCardDetailView.h"
#include "app/cards/ZRPunchCardKeyboardView.h"
#include "app/Services/ZRValueMatchDescriptionService.h"
#include "phone/ui/VisualEffectView.h"
#include "tests/app/cards/CardScreenFixture.h"

using namespace zestrel::testing;

namespace {

// Tests the value entry panel in two ways: the static helpers valueAfterKey and descriptionFor run
// over tables with no panel open, while the other two tests reach the panel through the home
// screen's buttons. openEntry needs the cards stored beforehand, selects one in the grid and hands
// back what entry finds among the punch panel's subviews. keys then presses buttons in order. What
// the screen shows depends on the seconds passed to advance, so the calls to it belong to the
// checks that follow them.
class ValueEntryTest : public CardScreenTest {
protected:
    // If no grid card has this id, nothing is selected and entry() finds no panel, so callers
    // assert the pointer before they use it. The two advance(1) calls give the grid, and then the
    // entry panel, time to appear.
    ZRPunchCardDetailView* openEntry(const std::string& cardId) {
        home->openPunchPanel();
        panel()->punchButton()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
        advance(1);
        auto* grid = panel()->collectionView();
        for (const auto& item : grid->cardViews())
            if (item->card()->cardId == cardId) grid->punchCardDidSelect(*item);
        advance(1);
        return entry();
    }
    // The pointer is borrowed from the subview list. Once the panel may have closed, call this
    // again instead of keeping the old pointer; null means there is no punch panel or no entry
    // view in it.
    ZRPunchCardDetailView* entry() {
        auto p = panel();
        if (!p) return nullptr;
        for (const auto& v : p->subviews())
            if (auto* e = dynamic_cast<ZRPunchCardDetailView*>(v.get())) return e;
        return nullptr;
    }
    // The result of key() is dereferenced unchecked, so each label must be one the panel has a key
    // for.
    void keys(ZRPunchCardDetailView& e, const std::vector<std::string>& list) {
        for (const auto& k : list) e.buttonClick(*e.key(k));
    }
};

TEST_F(ValueEntryTest, KeysBuildTheValueWithinTheUnitsDigitLimit) {
    struct Case {
        std::string unit;
        std::vector<std::string> keys;
        std::string value;
    } cases[] = {
        {"个", {}, "0"},
        {"个", {"del"}, "0"},
        {"个", {"0"}, "0"},
        {"个", {"7", "del"}, "0"},
        {"个", {"1", "2", "del"}, "1"},
        {"个", {"0", "5", "0"}, "50"},
        {"分钟", {"1", "2", "3", "4", "5"}, "1234"},
        {"个", {"1", "2", "3", "4", "5", "6"}, "12345"},
    };
    // Each result is the next key's input, starting from "0". In {"0", "5", "0"} the first zero
    // changes nothing, 5 replaces it and the last zero is appended, giving 50. Minutes stop at
    // four digits, so the fifth key is dropped; 个 takes five and drops the sixth. Deleting the
    // last digit leaves "0", not an empty text.
    for (const auto& c : cases) {
        std::string v = "0";
        for (const auto& k : c.keys) v = ZRPunchCardDetailView::valueAfterKey(v, c.unit, k);
        EXPECT_EQ(v, c.value) << c.unit << " " << c.keys.size();
    }
}

TEST_F(ValueEntryTest, DescriptionConvertsCustomUnitsAndShowsCaloriesForCatalogueCards) {
    // The id matters as much as the unit: with "10001" 30 minutes become hours, while card "100",
    // also in minutes, gets a calorie text.
    auto custom = [](const std::string& unit) {
        ZRCalendarCard c;
        c.cardId = "10001";
        c.unit = unit;
        return c;
    };
    auto& values = ZRValueMatchDescriptionService::sharedService();
    auto fitness = *ZRCardService::sharedService().getCardWithId("100");  // 7 kcal a minute
    std::string food = values.calorieMatchDescriptionWithCalorie(210);
    // The panel shows a sign where the service writes the word. The word has to be in the
    // service's text, because replace throws when find returns npos.
    food.replace(food.find("约等于"), std::string("约等于").size(), "≈");
    // Whole results drop their decimals, others keep two for hours and three for kilometres: 61 /
    // 60 = 1.0167 shows as 1.02, 1500 m as 1.500, 120 minutes as plain 2. The fitness card burns
    // 30 × 7 = 210.
    struct Case {
        ZRCalendarCard card;
        std::string value;
        std::string text;
    } cases[] = {
        {custom("分钟"), "0", "请输入运动数值"},
        {custom("分钟"), "60", "相当于1小时"},
        {custom("分钟"), "61", "相当于1.02小时"},
        {custom("分钟"), "30", "相当于0.50小时"},
        {custom("分钟"), "90", "相当于1.50小时"},
        {custom("分钟"), "120", "相当于2小时"},
        {custom("米"), "1000", "相当于1公里"},
        {custom("米"), "1", "相当于0.001公里"},
        {custom("米"), "1500", "相当于1.500公里"},
        {custom("个"), "3", "好好运动, 诚实记录"},
        {fitness, "30", "消耗了210大卡" + food},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZRPunchCardDetailView::descriptionFor(c.card, c.value), c.text) << c.card.unit << " " << c.value;
    // A card without a calorie row burns nothing and gets the peanut.
    ZRCalendarCard none;
    none.cardId = "0";
    EXPECT_EQ(ZRPunchCardDetailView::descriptionFor(none, "5"), "消耗了0大卡≈1颗花生");
}

TEST_F(ValueEntryTest, OpensWithThePromptAndADisabledPunchAndGoesBackToTheGrid) {
    storeCommonCards({"100", "101"});
    auto* e = openEntry("101");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->countLabel()->text(), "0");
    EXPECT_EQ(e->unitLabel()->text(), "个");
    EXPECT_EQ(e->descriptionLabel()->text(), "请输入运动数值");
    EXPECT_FALSE(e->punchButton()->isEnabled());
    EXPECT_DOUBLE_EQ(e->keyboardView()->frame().y(), 667 - 332);
    // The card is centred across a width of 375: (375 - 178) / 2 = 98.5 on each side.
    EXPECT_EQ(e->itemView->frame(), phone::Rect((375 - 178) / 2.0, 65, 178, 240));
    EXPECT_DOUBLE_EQ(panel()->collectionView()->alpha(), 0);
    keys(*e, {"2"});
    EXPECT_TRUE(e->punchButton()->isEnabled());

    // Read before back(), since the entry view is gone half a second later.
    const phone::Rect origin = e->originFrame();
    EXPECT_EQ(origin, phone::Rect(144, static_cast<phone::View*>(panel()->collectionView()->scrollView())->frame().y(), 89, 120));
    e->back();
    advance(0.5);
    EXPECT_FALSE(entry());
    EXPECT_DOUBLE_EQ(panel()->collectionView()->alpha(), 1);
}

TEST_F(ValueEntryTest, PunchPostsTheCardWithItsResultAfterItFliesIntoTheFreeSlot) {
    struct Case {
        uint64_t mode;       // the month list has a free slot to fly into, the week list none
        double postedAfter;  // seconds after the punch
    } cases[] = {{0, 0.9}, {1, 0.6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.postedAfter);
        // Both rounds share one home screen. Without clearing the recorded cards and the stored
        // ones, the second round would count the first round's card as well.
        home->forgetAdded();
        home->calendarView().setMode(c.mode);
        ZRDataService::sharedService().deleteObjects(store()->objects<ZRCommonCard>().toVector());
        storeCommonCards({"100"});
        auto* e = openEntry("100");
        ASSERT_TRUE(e);
        keys(*e, {"3", "0"});
        // Taken before the punch, because its blur and its superview are checked while it closes
        // and afterwards.
        auto root = panel();
        e->punch();
        e->punch();  // a second tap while it flies posts nothing more
        // Brackets the moment of posting to within 0.05 s: with a free slot nothing is posted at
        // 0.85 s and the card is there by 0.95 s; without one the bounds are 0.55 s and 0.65 s.
        advance(c.postedAfter - 0.05);
        EXPECT_TRUE(home->added().empty());
        EXPECT_DOUBLE_EQ(root->blurView()->alpha(), 0);
        advance(0.1);
        ASSERT_EQ(home->added().size(), 1u);
        auto card = home->added()[0];
        ASSERT_TRUE(card->cardResult);
        EXPECT_EQ(card->cardResult->resultId, card->resultId);
        EXPECT_DOUBLE_EQ(card->cardResult->value, 30);
        EXPECT_EQ(card->cardResult->unit, "分钟");
        EXPECT_EQ(card->calories, 210);
        advance(0.3);
        EXPECT_FALSE(root->superview());
        EXPECT_EQ(home->added().size(), home->handedOver.size());  // every hand-over stored
    }
}

}  // namespace
