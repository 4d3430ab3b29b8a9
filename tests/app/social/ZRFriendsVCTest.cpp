/*
 * Runs the mutual-friends screen against the API double: its rows, heading, the totals on its two
 * buttons, the poster that replaces an empty or failed list, and paging. Users and relations are
 * set up first, then the screen is opened and its first page awaited. From there the tests tap
 * rows, the user card and the buttons, and compare the list in memory with the labels and the
 * requests the double has seen. The card changes the list through the relation it reports, so
 * several checks follow one user out of the list and back.
 */
#include <gtest/gtest.h>

#include "app/social/ZRAddFriendVC.h"
#include "app/social/ZRAttentionViewController.h"
#include "app/social/ZRFansViewCell.h"
#include "app/social/ZRFansViewController.h"
#include "app/social/ZRFriendsVC.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/LoadMoreFooter.h"
#include "phone/ui/NavigationController.h"
#include "tests/app/social/SocialScreensFixture.h"

using zestrel::testing::ApiDouble;

namespace {
class ZRFriendsVCTest : public zestrel::testing::SocialScreensTest {
protected:
    // Compares with the request count from before opening, so a test can open the screen more than
    // once. The checks are EXPECT, since gtest's ASSERT macros need a function that returns void.
    std::shared_ptr<ZRFriendsVC> openFriends() {
        const size_t before = requests("userEachFollowList.shtml");
        auto s = open(std::make_shared<ZRFriendsVC>());
        EXPECT_TRUE(waitFor([&] { return requests("userEachFollowList.shtml") == before + 1; }));
        EXPECT_TRUE(waitForFirstPage(*s));
        advance(0.5);  // the refresh strip glides shut
        return s;
    }
};
}  // namespace

TEST_F(ZRFriendsVCTest, RowsShowNameStationCountAndRelation) {
    struct Case {
        const char* accountId;
        const char* nickName;
        const char* cityName;
        int64_t cityId, status;
        const char* site;
        const char* place;
        const char* icon;
        bool button;
    };
    // A cityId of 0 shows the city name as the station and leaves the place empty; an empty city
    // name blanks both, even with id 3. Otherwise id 7 gives "第7站" with the city beside it. Status
    // 1 and 3 have icons of their own, while 0 and 2 share the add icon.
    const Case cases[] = {
        {"a", "", "出发点", 0, 0, "出发点", "", "add_cell", true},
        {"b", "跑友", "苏州", 7, 1, "第7站", "苏州", "fans_other", true},
        {"c", "跑友", "", 3, 2, "", "", "add_cell", true},
        {"d", "跑友", "杭州", 2, 3, "第2站", "杭州", "fans_Focus", true},
        {"me", "我自己", "上海", 1, 0, "第1站", "上海", "add_cell", false},  // the own row: no button
    };
    for (const Case& c : cases) {
        auto cell = std::make_shared<ZRFansViewCell>();
        // The cell stands alone here, outside a table, so its frame and layout are set by hand.
        cell->setFrame(phone::Rect(0, 0, 375, 70));
        auto u = std::make_shared<ZRSNSUser>();
        u->accountId = c.accountId;
        u->nickName = c.nickName;
        u->cityName = c.cityName;
        u->cityId = c.cityId;
        u->followStatus = c.status;
        u->cardCount = 12;
        cell->setSnUser(u);
        cell->layoutIfNeeded();
        // The dereference looks at the first character, so an empty name expects the default one.
        EXPECT_EQ(cell->userNameLab()->text(), *c.nickName ? c.nickName : "Velmora用户") << c.accountId;
        EXPECT_EQ(cell->siteLab()->text(), c.site) << c.accountId;
        EXPECT_EQ(cell->placeLab()->text(), c.place) << c.accountId;
        EXPECT_EQ(cell->punchCardNumLab()->text(), "打卡12张");
        EXPECT_EQ(cell->addBtn()->imageForState(phone::ControlStateNormal), phone::imageNamed(c.icon)) << c.accountId;
        EXPECT_EQ(!cell->addBtn()->isHidden(), c.button) << c.accountId;
    }
}

TEST_F(ZRFriendsVCTest, ListsMutualFriendsAndFollowsTheCardsRelationChanges) {
    for (const char* id : {"a", "b", "c"}) {
        user(id);
        mutual(id);
    }
    // "f" is followed but does not follow back. He raises the follows total to 4, while the fans
    // total and the mutual list stay at 3.
    user("f");
    addFollow(api, "me", "f");
    auto s = openFriends();
    EXPECT_EQ(s->headTitleLab()->text(), "3个相互关注");
    EXPECT_EQ(s->attentionBtn()->numLabel()->text(), "4");
    EXPECT_EQ(s->fansBtn()->numLabel()->text(), "3");
    ASSERT_EQ(s->userList().size(), 3u);
    EXPECT_FALSE(s->tableView()->isHidden());
    EXPECT_TRUE(s->posterView()->isHidden());
    EXPECT_FALSE(s->tableView()->loadMoreFooter());  // one page
    auto* cell = dynamic_cast<ZRFansViewCell*>(s->tableView()->cellForRowAtIndexPath(phone::IndexPath(0, 0)).get());
    ASSERT_TRUE(cell);
    // The bare cell in the row test shows its button for a mutual friend; in this list the button
    // is hidden.
    EXPECT_TRUE(cell->addBtn()->isHidden());

    // Unfollowing "b" in his card takes him out; following again puts him back at the top.
    tapRow(*s->tableView(), 1);
    ASSERT_TRUE(waitFor([&] { return card() != nullptr; }));
    EXPECT_EQ(last("lookUserInfo.shtml").params["accountId"], "b");
    EXPECT_EQ(s->selectecIndex(), 1);
    advance(0.4);
    tapView(*card()->attentionBtn());
    // Checked without a wait: the list changes with the tap and does not depend on a server reply.
    EXPECT_EQ(s->userList().size(), 2u);
    EXPECT_EQ(s->headTitleLab()->text(), "2个相互关注");
    advance(0.4);
    tapView(*card()->attentionBtn());
    ASSERT_EQ(s->userList().size(), 3u);
    // He was at index 1 and comes back at index 0. The list of followed users differs here, as it
    // restores the old position.
    EXPECT_EQ(s->userList().front()->accountId, "b");
    EXPECT_EQ(s->headTitleLab()->text(), "3个相互关注");
    // A like leaves list and count as they are.
    advance(0.4);
    tapView(*card()->praiseBtn());
    EXPECT_TRUE(card()->praiseBtn()->isSelected());
    ASSERT_TRUE(waitFor([&] { return requests("likeUser.shtml") == 1; }));
    settle();
    EXPECT_EQ(s->userList().size(), 3u);
    closeCard();
    // Two taps on the button, unfollow and follow, end in a single request, and it is awaited only
    // once the card is closed.
    ASSERT_TRUE(waitFor([&] { return requests("userfollow.shtml") == 1; }));
    EXPECT_EQ(last("userfollow.shtml").params["type"], 0);
    settle();

    // Removing the last friends shows the poster.
    for (int i = 0; i < 3; ++i) {
        // Changes a copy, so the object in the list keeps its old status until reloadDataWithUI
        // handles the change. Status 2 takes the user out, which makes the next friend the front
        // one; three rounds empty the list of three.
        auto u = std::make_shared<ZRSNSUser>(*s->userList().front());
        u->followStatus = 2;
        s->reloadDataWithUI(u);
    }
    EXPECT_TRUE(s->tableView()->isHidden());
    EXPECT_FALSE(s->posterView()->isHidden());
    EXPECT_EQ(s->headTitleLab()->text(), "0个相互关注");
}

TEST_F(ZRFriendsVCTest, WithoutFriendsThePosterOffersTheAddFriendScreenAndTheTotalsStay) {
    user("f");
    addFollow(api, "me", "f");
    auto s = openFriends();
    EXPECT_TRUE(s->tableView()->isHidden());
    EXPECT_FALSE(s->posterView()->isHidden());
    EXPECT_EQ(s->posterView()->posterTextLabel()->text(), "一个人很孤单，找个朋友去狂欢？");
    EXPECT_FALSE(s->posterView()->addFriendBtn()->isHidden());
    EXPECT_EQ(s->attentionBtn()->numLabel()->text(), "1");
    EXPECT_EQ(s->fansBtn()->numLabel()->text(), "");  // a total of 0 shows no number
    tapView(*s->posterView()->addFriendBtn());
    advance(0.5);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZRAddFriendVC>(s->navigationController()->viewControllers().back()));
    settle();
}

TEST_F(ZRFriendsVCTest, AFailedFirstPageShowsTheNoNetworkPosterWithoutItsButton) {
    api.failWithServerError(ApiDouble::userAPI("userEachFollowList.shtml"));
    // The helper works for a failed load too: it waits for the request and the end of the first
    // load, not for rows.
    auto s = openFriends();
    EXPECT_TRUE(s->tableView()->isHidden());
    EXPECT_EQ(s->posterView()->posterTextLabel()->text(), "网络有点问题哦…");
    EXPECT_TRUE(s->posterView()->addFriendBtn()->isHidden());
    EXPECT_EQ(toast(), "");  // no error text besides the poster
    errors.clear();
}

TEST_F(ZRFriendsVCTest, TheFansBadgeShowsUnreadFollowsUntilTheFansListOpens) {
    // The push has to come before the screen opens, as the badge is checked right after opening.
    // Its allNew value of 4 becomes the unread count.
    ZRSNSService::sharedService().handleJPushMessage({{"extras", {{"type", "follow"}, {"allNew", 4}}}});
    auto s = openFriends();
    EXPECT_FALSE(s->fansBtn()->whiteDotLab()->isHidden());
    EXPECT_EQ(s->fansBtn()->whiteDotLab()->text(), "4");
    tapView(*s->fansBtn());
    advance(0.5);
    EXPECT_TRUE(s->fansBtn()->whiteDotLab()->isHidden());
    EXPECT_EQ(ZRSNSService::sharedService().unreadMessagCounteWithType("follow"), 0);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZRFansViewController>(s->navigationController()->viewControllers().back()));
    settle();

    // With the count at zero, a newly opened screen must hide the badge rather than show "0".
    ZRSNSService::sharedService().resetUnreadMessageCountWithType("follow");
    auto quiet = openFriends();
    EXPECT_TRUE(quiet->fansBtn()->whiteDotLab()->isHidden());
}

TEST_F(ZRFriendsVCTest, FurtherPagesAppendAndAFailedOneIsAskedForAgain) {
    // Makes two full pages and a third with 5 rows.
    for (int i = 0; i < zestrel::testing::kSocialPageSize * 2 + 5; ++i) {
        const std::string id = "p" + std::to_string(i);
        user(id);
        mutual(id);
    }
    auto s = openFriends();
    ASSERT_EQ(s->userList().size(), size_t(zestrel::testing::kSocialPageSize));
    auto& footer = s->tableView()->loadMoreFooter();
    ASSERT_TRUE(footer);

    // Fails one request only, which is page 2 because the first page is already loaded. page_num
    // stays at 1 after it, so the next pull asks for page 2 again.
    api.failWithServerError(ApiDouble::userAPI("userEachFollowList.shtml"), 1);
    footer->beginRefreshing();
    ASSERT_TRUE(waitFor([&] { return requests("userEachFollowList.shtml") == 2; }));
    ASSERT_TRUE(waitFor([&] { return !footer->isRefreshing(); }));
    advance(0);
    EXPECT_EQ(last("userEachFollowList.shtml").params["page_num"], 2);
    EXPECT_EQ(s->page_num(), 1);
    EXPECT_FALSE(toast().empty());
    EXPECT_EQ(footer->state(), phone::LoadMoreFooter::State::Idle);
    errors.clear();

    // The first page and the failed page 2 make two requests, so the repeated page 2 is the third,
    // hence page + 1. Page 4 has no rows left to bring, and the footer ends in NoMoreData.
    for (int page : {2, 3, 4}) {
        footer->beginRefreshing();
        ASSERT_TRUE(waitFor([&] { return requests("userEachFollowList.shtml") == size_t(page + 1); }));
        ASSERT_TRUE(waitFor([&] { return !footer->isRefreshing(); }));
        advance(0);
        EXPECT_EQ(last("userEachFollowList.shtml").params["page_num"], page);
    }
    EXPECT_EQ(s->userList().size(), size_t(zestrel::testing::kSocialPageSize * 2 + 5));
    EXPECT_EQ(footer->state(), phone::LoadMoreFooter::State::NoMoreData);
}
