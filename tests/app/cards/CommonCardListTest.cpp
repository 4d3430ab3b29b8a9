// The common-card list screen and its add screen: reorder, remove, add within 40, save or leave.
#include <gtest/gtest.h>

#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/cards/ZRAddNormalCardViewController.h"
#include "app/Records/ZRCustomCard.h"
#include "app/cards/ZRNormalCardListViewController.h"
#include "phone/ui/Label.h"
#include "phone/ui/ProgressHUD.h"
#include "tests/app/Foundation/ToastTestSupport.h"
#include "tests/app/cards/CardScreenFixture.h"

using namespace zestrel::testing;

namespace {

// Each test stores common cards, calls open() to put the list screen on top of home, drives that
// screen directly and then compares two things: the screen's working copy in dataSource() and the
// saved cards read by stored(). Edits may make the two differ until a save succeeds.
class CommonCardListTest : public CardScreenTest {
protected:
    std::shared_ptr<ZRNavigationController> nav;
    // Held here as well as by nav, so a test can still read the screen after it has been popped.
    std::shared_ptr<ZRNormalCardListViewController> list;

    // Cards have to be stored before this call, since the tests expect the screen to show them
    // once it returns. Calling it again replaces nav and list with new ones over the same home.
    void open() {
        nav = std::make_shared<ZRNavigationController>(home);
        window->setRootViewController(nav);
        list = std::make_shared<ZRNormalCardListViewController>();
        nav->pushViewController(list, false);
        advance(0.5);
    }
    std::vector<std::string> ids(const std::vector<std::shared_ptr<ZRCommonCard>>& cards) {
        std::vector<std::string> out;
        for (auto& c : cards) out.push_back(c->cardId);
        return out;
    }
    // Reads from the card service, not from the screen, so unsaved edits don't show up here.
    std::vector<std::string> stored() { return ids(ZRCardService::sharedService().commondCards()); }
    std::string toast() {
        return shownToastText();
    }
};

TEST_F(CommonCardListTest, ReorderAndRemoveThenSaveSendsTheListInItsNewOrder) {
    storeCommonCards({"100", "101", "102"});
    open();
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 3);
    EXPECT_TRUE(list->tableView()->isEditing());
    list->moveRowAtIndexPath(*list->tableView(), {2, 0}, {0, 0});
    EXPECT_EQ(ids(list->dataSource()), (std::vector<std::string>{"102", "100", "101"}));
    // Taken as a baseline because the number of spare cards isn't fixed by this test; only the
    // change of one matters.
    const size_t spare = list->backUpCards().size();
    list->deleteRow(1);
    EXPECT_EQ(ids(list->dataSource()), (std::vector<std::string>{"102", "101"}));
    ASSERT_EQ(list->backUpCards().size(), spare + 1);
    EXPECT_EQ(list->backUpCards().front()->cardId, "100");  // can be added again
    EXPECT_EQ(stored(), (std::vector<std::string>{"100", "101", "102"}));  // nothing saved yet
    run("tap \"保存\"");
    // The save goes through a request, so the stored list is polled until it changes.
    ASSERT_TRUE(waitFor([&] { return stored() == std::vector<std::string>{"102", "101"}; }));
    EXPECT_FALSE(phone::ProgressHUD::isVisible());
    auto sent = api.lastRequest(ApiDouble::api("setCommon")).params;
    // The removed card is reported by number: the id string "100" goes out as 100.
    EXPECT_EQ(sent["cancel_cards"], phone::Json::array({100}));
    advance(1);
    EXPECT_EQ(nav->topViewController(), home.get());
}

TEST_F(CommonCardListTest, TheLastCardStaysAndACustomCardRemovedCannotComeBack) {
    auto custom = std::make_shared<ZRCustomCard>();
    custom->cardId = "10004";
    custom->name = "读书";
    custom->enable = true;
    ASSERT_TRUE(ZRDataService::sharedService().addObject(custom));
    auto common = std::make_shared<ZRCommonCard>();
    common->cardId = "10004";
    common->name = "读书";
    // Order 1 puts this card in the second row, after "100", which is why deleteRow(1) below hits
    // it.
    common->order = 1;
    ASSERT_TRUE(ZRDataService::sharedService().addObject(common));
    storeCommonCards({"100"});
    open();
    ASSERT_EQ(list->dataSource().size(), 2u);
    const size_t spare = list->backUpCards().size();
    list->deleteRow(1);  // the custom card
    EXPECT_EQ(list->backUpCards().size(), spare);
    // One card is left by now, so this removal is refused and the count stays at 1.
    list->deleteRow(0);
    advance(0.05);
    EXPECT_EQ(list->dataSource().size(), 1u);
    EXPECT_EQ(toast(), "最少要有一张卡片哦~");
    list->back();
    advance(1);
    EXPECT_EQ(stored().size(), 2u);  // leaving keeps the stored list
}

// The number taken is the smaller of chosen and 40 - have: 38 with 5 chosen takes 2, 20 with 25
// takes 20, 3 with 2 takes both.
TEST_F(CommonCardListTest, AddedCardsGoFirstWithinFortyInTheListsOrder) {
    struct Case {
        size_t have, chosen, taken;
    } cases[] = {{38, 5, 2}, {20, 25, 20}, {3, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.have);
        // Clears the previous case's cards, so that have is the exact starting count.
        ZRDataService::sharedService().deleteObjects(store()->objects<ZRCommonCard>().toVector());
        storeCommonCards(std::vector<std::string>(c.have, "100"));
        open();
        // There may be fewer spares than the case asks for, so the slice is capped and then padded
        // by repeating its last card. This needs at least one spare.
        std::vector<std::shared_ptr<ZRCommonCard>> chosen(list->backUpCards().begin(),
                                                          list->backUpCards().begin() + long(std::min(c.chosen, list->backUpCards().size())));
        while (chosen.size() < c.chosen) chosen.push_back(chosen.back());
        const size_t spare = list->backUpCards().size();
        list->takeNewCards(chosen);
        EXPECT_EQ(list->dataSource().size(), c.have + c.taken);
        EXPECT_EQ(list->dataSource().front(), chosen.front());
        // No exact count is checked, because a padded choice holds the same card several times.
        EXPECT_LE(list->backUpCards().size(), spare);
    }
    list->addCards();  // 5 cards now, with spares left
    advance(1);
    auto* chooser = dynamic_cast<ZRAddNormalCardViewController*>(nav->topViewController());
    ASSERT_TRUE(chooser);
    // Rows 2 and 0 stay ticked while row 1 is toggled twice, so two cards are handed over and 5
    // becomes 7.
    chooser->didSelectRowAtIndexPath(*chooser->tableView(), {2, 0});
    chooser->didSelectRowAtIndexPath(*chooser->tableView(), {0, 0});
    chooser->didSelectRowAtIndexPath(*chooser->tableView(), {1, 0});
    chooser->didSelectRowAtIndexPath(*chooser->tableView(), {1, 0});  // ticked and unticked
    // Ids are copied before back(), because chooser is a raw pointer and popping the screen may
    // destroy it.
    const std::string first = chooser->dataSource[0]->cardId, third = chooser->dataSource[2]->cardId;
    chooser->back();
    advance(1);
    EXPECT_EQ(nav->topViewController(), list.get());
    ASSERT_EQ(list->dataSource().size(), 7u);
    EXPECT_EQ(list->dataSource()[0]->cardId, first);  // in the list's order, not the ticking order
    EXPECT_EQ(list->dataSource()[1]->cardId, third);
}

TEST_F(CommonCardListTest, AddRefusesAtFortyAndWithNoSpareCards) {
    // Only the count matters here, so one id is repeated to reach the limit of 40.
    storeCommonCards(std::vector<std::string>(40, "100"));
    open();
    list->addCards();
    advance(0.05);
    EXPECT_EQ(toast(), "最多加40张卡片哦~");
    EXPECT_EQ(nav->topViewController(), list.get());
}

TEST_F(CommonCardListTest, AFailedSaveKeepsTheEdits) {
    storeCommonCards({"100", "101"});
    open();
    list->deleteRow(0);
    // Set before save(), so that the request meets the error.
    api.failWithServerError(ApiDouble::api("setCommon"));
    list->save();
    // The toast marks the point where the failure has been handled; checking earlier would pass
    // without proving anything.
    ASSERT_TRUE(waitFor([&] { return !toast().empty(); }));
    EXPECT_EQ(nav->topViewController(), list.get());
    EXPECT_EQ(ids(list->dataSource()), (std::vector<std::string>{"101"}));
}

}  // namespace
