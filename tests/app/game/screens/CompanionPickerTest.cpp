// The companion picker and the friend alert: the paged grid and its dots, the ten-companion
// limit, companions already travelling ticked from the start, the counter, and what each way
// out tells the delegate or the callback.
#include <gtest/gtest.h>

#include "app/Category/ColorHelper.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/game/ZRGameFriendAlertView.h"
#include "app/game/ZRPopupView.h"
#include "phone/foundation/AppFolders.h"
#include "tests/app/Foundation/ShellFixture.h"
#include "tests/app/Foundation/ToastTestSupport.h"

using phone::Json;
using zestrel::testing::ShellTest;

namespace {

// The user at index i has the id "f" + i, which lets tests go from a cell's index to an account
// id. Each call makes new objects, so users from two calls match by id and not by pointer.
std::vector<std::shared_ptr<ZRSNSUser>> friends(int n) {
    std::vector<std::shared_ptr<ZRSNSUser>> out;
    for (int i = 0; i < n; ++i) {
        auto u = std::make_shared<ZRSNSUser>();
        u->accountId = "f" + std::to_string(i);
        u->nickName = "跑友" + std::to_string(i);
        out.push_back(u);
    }
    return out;
}

// Cell sizes come from divisions such as 250 / 3, so frames are compared within a tiny tolerance
// instead of exactly.
void expectNear(const phone::Rect& a, const phone::Rect& b) {
    EXPECT_NEAR(a.minX(), b.minX(), 1e-9);
    EXPECT_NEAR(a.minY(), b.minY(), 1e-9);
    EXPECT_NEAR(a.width(), b.width(), 1e-9);
    EXPECT_NEAR(a.height(), b.height(), 1e-9);
}

// Keeps one inner list per call, so a confirmation with nobody ticked (one empty list) can be told
// from no call at all.
struct Delegate : ZRPopupViewDelegate {
    int addFriend = 0;
    std::vector<std::vector<std::string>> chosen;
    void showToAddFriendViewController() override { ++addFriend; }
    void selectedItemForUserList(const std::vector<std::shared_ptr<ZRSNSUser>>& users) override {
        std::vector<std::string> ids;
        for (const auto& u : users) ids.push_back(u->accountId);
        chosen.push_back(ids);
    }
};

// Signs a user in for each test, because the picker's saved companions live in that user's folder.
class CompanionPickerTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        auto user = std::make_shared<ZRUser>();
        user->accountId = "me";
        user->token = "tok";
        ZRDataService::sharedService().updateUser(user);
        ZRDataService::sharedService().setUser(user);
    }
    void TearDown() override {
        // The data service is shared, so the user is taken out before the shell is torn down and
        // does not carry over into another test.
        ZRDataService::sharedService().setUser(nullptr);
        ShellTest::TearDown();
    }
    // Companions already on the map, as the route or the social service wrote them.
    void travelling(std::vector<std::string> ids) {
        // Has to run before `open()`, as the picker takes its starting ticks from this file. It
        // also needs the signed-in user, whose path is dereferenced here.
        Json list = Json::array();
        for (const auto& id : ids) list.push_back({{"accountId", id}});
        phone::AppFolders::writeFileAtomically(
            phone::AppFolders::join(*ZRDataService::sharedService().currentUserPath(), "game_friends_show"),
            Json{{"show_friends", list}}.dump());
    }
    // With n = 0 no list is set and the picker shows its state without friends. The wait at the
    // end lets the entrance finish, so that taps land on a card at rest.
    std::shared_ptr<ZRPopupView> open(int n) {
        auto picker = std::make_shared<ZRPopupView>();
        picker->delegate = &delegate;
        window->addSubview(picker);
        picker->setIsFriend(n > 0);
        if (n > 0) picker->setUserList(friends(n));
        advance(0.35);
        return picker;
    }
    // Calls the selection handler directly rather than tapping, so cells on later pages can be
    // reached without scrolling. It toggles: a second call on the same cell unticks it.
    void tick(ZRPopupView& picker, size_t i) { picker.selectItemShow(*picker.cells()[i]->selectBtn); }

    Delegate delegate;
};

}  // namespace

TEST_F(CompanionPickerTest, TheGridPagesByNineWithDotsFromTenFriends) {
    struct Case {
        int friends;
        long pages;
        bool dots;
    };
    // The page count is the number of friends over nine, rounded up: 9 gives 1, 10 gives 2 and 19
    // gives 3.
    for (const Case c : {Case{9, 1, false}, Case{10, 2, true}, Case{19, 3, true}}) {
        auto picker = open(c.friends);
        const double W = 280, w = (W - 30) / 3, h = (385 - 110 - 30) / 3.0;
        // Each page is 280 wide and the last one drops its 30 gap, so the widths are 250, 530 and
        // 810.
        EXPECT_EQ(picker->userScrollView()->contentSize(), phone::Size(c.pages * W - 30, 385 - 110 - 30)) << c.friends;
        EXPECT_EQ(picker->indicatorView() != nullptr, c.dots) << c.friends;
        if (c.dots) {
            EXPECT_EQ(picker->indicatorView()->totalPage(), c.pages);
        }
        // The tenth friend opens the second page, at its top left.
        if (c.friends >= 10) {
            // Index 9 sits at x = 30 + 250 + 15 = 295, which is one page width (280) plus the same
            // 15 inset the first page has.
            expectNear(picker->cells()[9]->frame(), phone::Rect(30 + w * 3 + 15, 0, w, h));
        }
        // Cells fill row by row, three to a row, so index 4 is the middle of the page: second
        // column, second row.
        expectNear(picker->cells()[4]->frame(), phone::Rect(w + 15, h, w, h));
        picker->removeFromSuperview();
    }
}

TEST_F(CompanionPickerTest, TenCompanionsAtMostAndTheCounterFollows) {
    auto picker = open(12);
    for (size_t i = 0; i < 10; ++i) tick(*picker, i);
    EXPECT_EQ(picker->selectedUserList().size(), 10u);
    // The refused tick must leave both the list and the button as they were, which the checks
    // after the toast confirm.
    tick(*picker, 10);  // an eleventh
    advance(0.1);
    EXPECT_EQ(zestrel::testing::shownToastText(), "您只能选择10位同行好友");
    EXPECT_EQ(picker->selectedUserList().size(), 10u);
    EXPECT_FALSE(picker->cells()[10]->selectBtn->isSelected());
    // Unticking f3 brings the list down to nine and makes room for f11. New picks go to the end of
    // the list, so f11 is expected at the back.
    tick(*picker, 3);  // untick one, then another goes in
    tick(*picker, 11);
    ASSERT_EQ(picker->selectedUserList().size(), 10u);
    EXPECT_EQ(picker->selectedUserList().back()->accountId, "f11");
    EXPECT_EQ(picker->slideNumLabel()->attributedText()->string(), "10/12");

    // "确定" hands the list over and the card zooms away.
    picker->sueAddFriendAction();
    ASSERT_EQ(delegate.chosen.size(), 1u);
    EXPECT_EQ(delegate.chosen[0].size(), 10u);
    advance(0.4);
    EXPECT_EQ(picker->superview(), nullptr);
}

TEST_F(CompanionPickerTest, CompanionsAlreadyTravellingStartTickedBeyondTheLimit) {
    std::vector<std::string> ids;
    // Eleven ids, f0 to f10, one more than can be ticked by hand: the limit holds for new ticks
    // and does not trim companions already travelling.
    for (int i = 0; i < 11; ++i) ids.push_back("f" + std::to_string(i));
    travelling(ids);
    auto picker = open(12);
    EXPECT_EQ(picker->selectedUserList().size(), 11u);
    EXPECT_TRUE(picker->cells()[10]->selectBtn->isSelected());
    EXPECT_FALSE(picker->cells()[11]->selectBtn->isSelected());
    const auto& counter = *picker->slideNumLabel()->attributedText();
    EXPECT_EQ(counter.string(), "11/12");
    // Position 2 of "11/12" is the slash, where the light colour begins; position 0 belongs to the
    // ticked count and must differ from it.
    EXPECT_EQ(counter.attributesAt(2).color, ColorHelper::rgbColorWithRed(214, 224, 230));  // "/12" is light
    EXPECT_NE(counter.attributesAt(0).color, ColorHelper::rgbColorWithRed(214, 224, 230));
}

TEST_F(CompanionPickerTest, TheDimmedAreaClosesSilentlyAndAddFriendsGoesToTheDelegate) {
    auto picker = open(3);
    picker->sueAddFriendAction();  // nothing ticked: an empty list is sent
    ASSERT_EQ(delegate.chosen.size(), 1u);
    EXPECT_TRUE(delegate.chosen[0].empty());

    auto again = open(3);
    tap({20, 20});  // the dimmed background
    advance(0.4);
    EXPECT_EQ(again->superview(), nullptr);
    // Still the one call from the first picker, so closing by the background told the delegate
    // nothing.
    EXPECT_EQ(delegate.chosen.size(), 1u);

    auto empty = open(0);
    EXPECT_FALSE(empty->isFriend());
    // The closed picker can still be asked, because `again` keeps it alive after it left the
    // window.
    EXPECT_TRUE(again->isFriend());
    ASSERT_NE(empty->addFriendBtn(), nullptr);
    EXPECT_TRUE(empty->slideNumLabel()->isHidden());
    tapView(*empty->addFriendBtn());
    EXPECT_EQ(delegate.addFriend, 1);
    EXPECT_EQ(empty->superview(), window.get());  // stays open
}

TEST_F(CompanionPickerTest, TheFriendAlertListsTheOverlappingCompanionsAndReportsTheOneTapped) {
    struct Case {
        int friends;
        double body;
        bool dots;
    };
    // The body grows with the list up to 295 and stays there: 7 and 12 friends give the same
    // height, and only 12 need dots.
    for (const Case c : {Case{2, 115, false}, Case{7, 295, false}, Case{12, 295, true}}) {
        std::shared_ptr<ZRSNSUser> picked;
        // `picked` is declared anew on each turn, so a pick from the turn before cannot satisfy
        // the check. The callback holds it by reference, and it outlives the alert's use in that
        // turn.
        auto alert = std::make_shared<ZRGameFriendAlertView>(friends(c.friends), [&](const std::shared_ptr<ZRSNSUser>& u) { picked = u; });
        alert->showInView(*window);
        advance(0.3);
        EXPECT_EQ(alert->boxView()->frame().height(), c.body) << c.friends;
        // The content is the body plus a fixed 48, so 163 for two friends and 343 for the longer
        // lists.
        EXPECT_EQ(alert->contentView()->frame().height(), 48 + c.body);
        EXPECT_EQ(alert->indicatorView() != nullptr, c.dots);
        EXPECT_TRUE(alert->cells()[1]->selectImageView->isHidden());
        tapView(*alert->cells()[1]->selectBtn);
        ASSERT_TRUE(picked);
        EXPECT_EQ(picked->accountId, "f1");
        // Picking a companion is enough to close the alert; there is no separate confirmation as
        // in the picker.
        advance(0.3);
        EXPECT_EQ(alert->superview(), nullptr);
    }
}
