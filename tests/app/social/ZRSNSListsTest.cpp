/*
 * Covers three lists built on one base screen: followed users, fans, and people who liked the own
 * profile. The first two ask the same address and differ in the type parameter. The fans screen
 * makes a second request for new fans and moves them from the general list into a section of their
 * own, so its tests must wait for both replies. The likes screen makes a similar second request,
 * and its rows show the age of the like in place of the button. Replies come from the double's
 * data unless a test sets its own handler.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "app/social/ZRAttentionViewController.h"
#include "app/social/ZRFansViewCell.h"
#include "app/social/ZRFansViewController.h"
#include "app/social/ZRGainPraiseVC.h"
#include "app/social/ZRSNSNotifications.h"
#include "phone/ui/Label.h"
#include "phone/ui/LoadMoreFooter.h"
#include "tests/app/social/SocialScreensFixture.h"

using zestrel::testing::ApiDouble;

namespace {
class ZRSNSListsTest : public zestrel::testing::SocialScreensTest {
protected:
    // The address is passed in because two of the screens share one. Comparing with the count from
    // before keeps an earlier screen's request from passing for this one's.
    template <class T>
    std::shared_ptr<T> openList(const char* path) {
        const size_t before = requests(path);
        auto s = open(std::make_shared<T>());
        EXPECT_TRUE(waitFor([&] { return requests(path) == before + 1; }));
        // With if constexpr only the branch for T is compiled, so newFansList is asked of the fans
        // screen alone.
        if constexpr (std::is_same_v<T, ZRFansViewController>) {
            // New fans may take every fan out of the others before a look at the list.
            EXPECT_TRUE(waitFor([&] { return !s->newFansList().empty() || !s->userList().empty() || !s->posterView()->isHidden(); }));
        } else {
            EXPECT_TRUE(waitForFirstPage(*s));
        }
        advance(0.5);  // the refresh strip glides shut
        return s;
    }
    // The pointer owns nothing and is null when there is no such cell, so callers check it first
    // and fetch it again after a redraw.
    ZRFansViewCell* cellAt(phone::TableView& t, int row, int section = 0) {
        return dynamic_cast<ZRFansViewCell*>(t.cellForRowAtIndexPath(phone::IndexPath(row, section)).get());
    }
    // Reads the first subview of the header. A missing header, an empty one or a first subview
    // that is not a label gives an empty string.
    std::string headerText(phone::TableView& t, int section) {
        auto header = t.headerViewForSection(section);
        if (!header || header->subviews().empty()) return "";
        auto* label = dynamic_cast<phone::Label*>(header->subviews().front().get());
        return label ? label->text() : "";
    }
};
}  // namespace

TEST_F(ZRSNSListsTest, EmptyListsShowTheirOwnPosterWithoutAnAddButton) {
    auto follows = openList<ZRAttentionViewController>("userfollowList.shtml");
    auto fans = openList<ZRFansViewController>("userfollowList.shtml");
    auto likes = openList<ZRGainPraiseVC>("likeuserList.shtml");
    // The plain pointers stay valid because the three shared pointers above hold the screens until
    // the test ends.
    const std::pair<ZRSNSListViewController*, const char*> cases[] = {
        {follows.get(), "啊，你还没关注别人..."}, {fans.get(), "啊，你还没有粉丝..."}, {likes.get(), "快来赞我..快赞我..赞我..我.."}};
    for (const auto& [screen, text] : cases) {
        EXPECT_TRUE(screen->tableView()->isHidden()) << text;
        EXPECT_FALSE(screen->posterView()->isHidden()) << text;
        EXPECT_EQ(screen->posterView()->posterTextLabel()->text(), text);
        EXPECT_TRUE(screen->posterView()->addFriendBtn()->isHidden());
    }
    // Depends on the order above: the fans screen opened after the follows screen, so the last
    // request to the shared address is its own.
    EXPECT_EQ(last("userfollowList.shtml").params["type"], 1);  // the fans list asks for fans
    // The likes list's new likes (no fans, no new fans), asked once its first page is there.
    EXPECT_TRUE(waitFor([&] { return requests("usernewfollowlikeList.shtml") >= 1; }));
    settle();
    // Counted after settling, so a late second request would show up here.
    EXPECT_EQ(requests("usernewfollowlikeList.shtml"), 1u);
}

TEST_F(ZRSNSListsTest, UnfollowingInTheCardTakesTheRowOutAndFollowingAgainPutsItBackInPlace) {
    for (const char* id : {"a", "b", "c"}) {
        user(id);
        addFollow(api, "me", id);
    }
    auto s = openList<ZRAttentionViewController>("userfollowList.shtml");
    ASSERT_EQ(s->userList().size(), 3u);
    // Copies the id, since the row leaves the list. The test assumes no particular order of a, b
    // and c, only that the same user returns to index 1.
    const std::string middle = s->userList()[1]->accountId;
    ASSERT_TRUE(cellAt(*s->tableView(), 1));
    EXPECT_FALSE(cellAt(*s->tableView(), 1)->addBtn()->isHidden());
    tapRow(*s->tableView(), 1);
    ASSERT_TRUE(waitFor([&] { return card() != nullptr; }));
    advance(0.4);
    tapView(*card()->attentionBtn());
    ASSERT_EQ(s->userList().size(), 2u);
    advance(0.4);
    tapView(*card()->attentionBtn());
    ASSERT_EQ(s->userList().size(), 3u);
    EXPECT_EQ(s->userList()[1]->accountId, middle);
    closeCard();
    // Unfollowing and following again in the card end in one request, as on the friends screen.
    ASSERT_TRUE(waitFor([&] { return requests("userfollow.shtml") == 1; }));
    settle();
}

TEST_F(ZRSNSListsTest, NewFansHaveTheirOwnSectionAndAFanIsFollowedFromHisRow) {
    for (const char* id : {"n1", "n2", "o1", "o2"}) {
        user(id);
        addFollow(api, id, "me");
    }
    // Makes o2 a mutual relation, so the section of other fans has one fan who can be followed and
    // one who already is.
    addFollow(api, "me", "o2");
    // The server counts n1 and n2 as new.
    api.on(ApiDouble::userAPI("usernewfollowlikeList.shtml"), [](const zestrel::testing::ApiRequest&) {
        auto reply = zestrel::testing::ApiReply::ok(nullptr);
        reply.body["users"] = {{{"accountId", "n1"}, {"nickName", "新1"}, {"isFollow", 2}},
                               {{"accountId", "n2"}, {"nickName", "新2"}, {"isFollow", 2}}};
        reply.body["allNew"] = 2;
        return reply;
    });
    auto s = openList<ZRFansViewController>("userfollowList.shtml");
    // openList may return as soon as the general list has rows, which can be before the new fans
    // arrive.
    ASSERT_TRUE(waitFor([&] { return !s->newFansList().empty(); }));
    settle();
    ASSERT_EQ(s->tableView()->numberOfSections(), 2);
    EXPECT_EQ(headerText(*s->tableView(), 0), "2个新粉丝");
    EXPECT_EQ(headerText(*s->tableView(), 1), "其他粉丝");
    EXPECT_EQ(s->newFansList().size(), 2u);
    ASSERT_EQ(s->userList().size(), 2u);  // no fan is in both sections
    for (const auto& u : s->userList()) EXPECT_EQ(u->accountId.front(), 'o');

    // The mutual fan's button is selected and does nothing.
    int mutualRow = s->userList()[0]->accountId == "o2" ? 0 : 1;
    // Section 1 holds the other fans, as the new ones take section 0. The row was looked up by id,
    // so the order of o1 and o2 does not matter.
    auto* mutualCell = cellAt(*s->tableView(), mutualRow, 1);
    ASSERT_TRUE(mutualCell);
    EXPECT_TRUE(mutualCell->addBtn()->isSelected());
    tapView(*mutualCell->addBtn());
    // Gives a wrongly sent request time to reach the double before the count is checked.
    settle();
    EXPECT_EQ(requests("userfollow.shtml"), 0u);

    // Following a new fan: selected at once, "关注成功！", the row redrawn with the reply's status.
    auto& notes = watch(ZRNotificationTypeNewFansList);
    auto* fanCell = cellAt(*s->tableView(), 1, 0);
    ASSERT_TRUE(fanCell);
    EXPECT_FALSE(fanCell->addBtn()->isSelected());
    tapView(*fanCell->addBtn());
    // Checked before any wait, so the button has to change with the tap and not with the reply.
    EXPECT_TRUE(fanCell->addBtn()->isSelected());
    ASSERT_TRUE(waitFor([&] { return notes.size() == 1; }));
    EXPECT_EQ(toast(), "关注成功！");
    EXPECT_EQ(last("userfollow.shtml").params["follow_accountId"], "n2");
    // n2 came with isFollow 2, a fan not followed back. After the follow his status is 3, the
    // mutual one.
    EXPECT_EQ(s->newFansList()[1]->followStatus, 3);
    EXPECT_EQ(s->selectecIndex(), 1);
    s->tableView()->layoutIfNeeded();
    // The redraw may put another cell in this row, so it is fetched again rather than read through
    // fanCell.
    auto* redrawn = cellAt(*s->tableView(), 1, 0);
    ASSERT_TRUE(redrawn);
    redrawn->layoutIfNeeded();
    EXPECT_TRUE(redrawn->addBtn()->isSelected());
}

TEST_F(ZRSNSListsTest, WhenAllFansAreNewOneSectionStaysUnderTheNewFansHeader) {
    for (const char* id : {"n1", "n2"}) {
        user(id);
        addFollow(api, id, "me");
    }
    // No handler is set here, so the double's own reply counts both fans as new. That empties the
    // general list, yet the table must stay visible because the new fans still have rows.
    auto s = openList<ZRFansViewController>("userfollowList.shtml");
    ASSERT_TRUE(waitFor([&] { return !s->newFansList().empty(); }));
    settle();
    EXPECT_EQ(s->tableView()->numberOfSections(), 1);
    EXPECT_TRUE(s->userList().empty());
    EXPECT_EQ(headerText(*s->tableView(), 0), "2个新粉丝");
    EXPECT_FALSE(s->tableView()->isHidden());
}

TEST_F(ZRSNSListsTest, ALikesRowShowsTheAgeOfTheLike) {
    const double now = phone::Date::now().timeIntervalSince1970();
    // An age is cut down to whole minutes, hours or days, so the little time that passes during
    // the test does no harm. An age of less than a minute, or a like dated in the future, gives no
    // text.
    const std::pair<double, const char*> cases[] = {
        {now - 5 * 60, "5分钟前"}, {now - 3 * 3600, "3小时前"}, {now - 2 * 86400, "2天前"},
        {now, ""},                {now + 600, ""},
    };
    // The times here are in seconds and likeAgeText takes milliseconds, hence the factor 1000;
    // likeTime below uses the same unit.
    for (const auto& [when, text] : cases) EXPECT_EQ(ZRGainPraiseVC::likeAgeText(when * 1000), text) << text;

    user("l1", {{"likeTime", (now - 120) * 1000}});
    // Puts the like straight into the double's database, with l1 as the one who likes and the own
    // account as the one liked.
    api.db().exec("INSERT INTO social_likes(liker, likee, seq) VALUES ('l1', 'me', 1)");
    auto s = openList<ZRGainPraiseVC>("likeuserList.shtml");
    ASSERT_EQ(s->userList().size(), 1u);
    auto* cell = cellAt(*s->tableView(), 0);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->timeLabel()->isHidden());
    EXPECT_TRUE(cell->addBtn()->isHidden());
    EXPECT_EQ(cell->timeLabel()->text(), "2分钟前");
}

TEST_F(ZRSNSListsTest, AFailedFurtherPageOfFansIsAskedForAgain) {
    // Three fans more than a page, so page 2 exists and brings 3 rows.
    for (int i = 0; i < zestrel::testing::kSocialPageSize + 3; ++i) {
        const std::string id = "f" + std::to_string(i);
        user(id);
        addFollow(api, id, "me");
    }
    // No new fans, so every fan stays in the one list.
    api.on(ApiDouble::userAPI("usernewfollowlikeList.shtml"), [](const zestrel::testing::ApiRequest&) {
        auto reply = zestrel::testing::ApiReply::ok(nullptr);
        reply.body["users"] = phone::Json::array();
        reply.body["allNew"] = 0;
        return reply;
    });
    auto s = openList<ZRFansViewController>("userfollowList.shtml");
    settle();
    ASSERT_EQ(s->userList().size(), size_t(zestrel::testing::kSocialPageSize));
    auto& footer = s->tableView()->loadMoreFooter();
    ASSERT_TRUE(footer);
    // Set after the first page has loaded, so the dropped connection hits page 2.
    api.dropConnection(ApiDouble::userAPI("userfollowList.shtml"), 1);
    footer->beginRefreshing();
    ASSERT_TRUE(waitFor([&] { return footer->state() == phone::LoadMoreFooter::State::Idle; }));
    // A failed page leaves page_num alone. The next pull therefore asks for page 2 again, and its
    // 3 rows complete the list with none skipped.
    EXPECT_EQ(s->page_num(), 1);
    EXPECT_FALSE(toast().empty());
    errors.clear();
    footer->beginRefreshing();
    ASSERT_TRUE(waitFor([&] { return s->userList().size() == size_t(zestrel::testing::kSocialPageSize + 3); }));
    EXPECT_EQ(last("userfollowList.shtml").params["page_num"], 2);
}
