/*
 * Runs the friend search screen the way a user does: opened from the add-friend screen, typed
 * into, submitted, paged and cancelled. The helpers reach the screen through the real search
 * button and keep its text field, and a search waits first for the request and then for the reply
 * to reach the screen. The tests then compare what was sent with what is shown: result rows, the
 * poster text standing in for an empty list, toasts and the loading overlay.
 */
#include <gtest/gtest.h>

#include "app/social/ZRAddFriendVC.h"
#include "app/social/ZRFansViewCell.h"
#include "app/social/ZRSNSNotifications.h"
#include "app/social/ZRSearchFriendVC.h"
#include "phone/ui/LoadMoreFooter.h"
#include "tests/app/social/SocialScreensFixture.h"

using zestrel::testing::ApiDouble;

namespace {
class ZRSearchFriendVCTest : public zestrel::testing::SocialScreensTest {
protected:
    // The search as the add-friend screen opens it: presented over it, without animation.
    std::shared_ptr<ZRSearchFriendVC> openSearch() {
        addFriend = open(std::make_shared<ZRAddFriendVC>());
        settle();
        auto* header = dynamic_cast<ZRSearchView*>(addFriend->addFriendTableView()->headerViewForSection(0).get());
        EXPECT_TRUE(header);
        // ASSERT cannot be used in a function that returns a value, so the helper records the
        // failure with EXPECT and returns null, which the tests check for.
        if (!header) return nullptr;
        tapView(*header->searchBtn());
        auto search = std::dynamic_pointer_cast<ZRSearchFriendVC>(addFriend->presentedViewController()
                                                                      ? addFriend->presentedViewController()->shared_from_this()
                                                                      : nullptr);
        EXPECT_TRUE(search);
        screen = search;
        if (search) {
            // A plain pointer into the search view; it stays usable because screen holds the view
            // controller.
            field = search->searchView()->inputView();
            EXPECT_TRUE(field->isFirstResponder());
        }
        return search;
    }
    // Submits a text and returns once the reply has been shown. It works for a failed reply as
    // well, since the overlay goes in both cases.
    void search(const std::string& text) {
        // insertText adds to what the field holds, so the old text has to go first.
        field->setText("");
        field->insertText(text);
        // Counting from the present number lets a test search more than once.
        const size_t before = requests("searchUser.shtml");
        field->returnKey();
        ASSERT_TRUE(waitFor([&] { return requests("searchUser.shtml") == before + 1; }));
        ASSERT_TRUE(answered());
        advance(0.5);  // the loading overlay fades out
    }
    // Waits until the first page's reply has reached the screen (its overlay then goes).
    bool answered() {
        return waitFor([&] {
            // Work already queued on the run loop has to run before the overlay's alpha says
            // anything about the reply.
            phone::RunLoop::main().runPending();
            return screen->loadingView() && screen->loadingView()->alpha() < 0.01;
        });
    }
    std::shared_ptr<ZRSearchFriendVC> screen;
    std::shared_ptr<ZRAddFriendVC> addFriend;
    phone::TextField* field = nullptr;
};
}  // namespace

TEST_F(ZRSearchFriendVCTest, ComposedChineseIsSentAsTypedAndABlankTextNeverLeaves) {
    user("a", {{"nickName", "晨跑的小鹿"}});
    user("b", {{"nickName", "夜跑"}});
    auto s = openSearch();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->posterView()->posterTextLabel()->text(), "输入好友昵称就可以找到ta了！");
    EXPECT_TRUE(s->searchView()->deleteBtn()->isHidden());

    // Spaces and a tab only: the screen answers with a toast and the field keeps the focus.
    field->insertText(" \t ");
    field->returnKey();
    advance(0);
    EXPECT_EQ(toast(), "请输入您要搜索的内容!");
    EXPECT_TRUE(field->isFirstResponder());
    settle();
    // Checked after settling, so that a request sent late would be counted too.
    EXPECT_EQ(requests("searchUser.shtml"), 0u);

    // Composing text is not yet entered; the chosen characters are, with the spaces as typed.
    field->setText("");
    field->insertText(" ");
    field->setMarkedText("pao");
    // The letters being composed are not part of text yet; only the space entered before them is.
    EXPECT_EQ(field->text(), " ");
    field->insertText("跑");
    EXPECT_EQ(field->text(), " 跑");
    EXPECT_FALSE(s->searchView()->deleteBtn()->isHidden());
    field->returnKey();
    EXPECT_FALSE(field->isFirstResponder());
    ASSERT_TRUE(s->loadingView());
    EXPECT_EQ(s->loadingView()->statusLabel()->text(), "正在搜索中...");
    ASSERT_TRUE(waitFor([&] { return requests("searchUser.shtml") == 1; }));
    ASSERT_TRUE(answered());
    // The leading space is sent along: the blank check looks at the text but does not trim it.
    EXPECT_EQ(last("searchUser.shtml").params, (phone::Json{{"nick_name", " 跑"}, {"page_num", 1}}));
    // The double matches the text as sent: " 跑" is in neither name.
    EXPECT_EQ(s->posterView()->posterTextLabel()->text(), "没找到耶，是不是打错了？");

    // Without the space both names contain the character, which gives two rows.
    search("跑");
    ASSERT_EQ(s->userList().size(), 2u);
    EXPECT_FALSE(s->searchTableView()->isHidden());
    EXPECT_TRUE(s->posterView()->isHidden());
    advance(1);
    EXPECT_EQ(s->loadingView()->superview(), nullptr);

    // Editing keeps the results; emptying the field clears them and shows the hint.
    field->insertText("步");
    // The field now reads 跑步, yet the rows of the last search stay.
    EXPECT_EQ(s->userList().size(), 2u);
    EXPECT_FALSE(s->searchTableView()->isHidden());
    // The first deletion leaves 跑 and keeps the results; the second empties the field, and that
    // clears them.
    field->deleteBackward();
    field->deleteBackward();
    EXPECT_TRUE(s->userList().empty());
    EXPECT_TRUE(s->searchTableView()->isHidden());
    EXPECT_FALSE(s->posterView()->isHidden());
    EXPECT_EQ(s->posterView()->posterTextLabel()->text(), "输入好友昵称就可以找到ta了！");
}

TEST_F(ZRSearchFriendVCTest, NoResultThenTheClearButtonBringsTheHintBack) {
    auto s = openSearch();
    ASSERT_TRUE(s);
    search("没有这个人");
    EXPECT_TRUE(s->searchTableView()->isHidden());
    EXPECT_EQ(s->posterView()->posterTextLabel()->text(), "没找到耶，是不是打错了？");
    // The clear button has to do the same as deleting by hand: no text, no button, and the opening
    // hint in place of the message about no result.
    tapView(*s->searchView()->deleteBtn());
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(s->searchView()->deleteBtn()->isHidden());
    EXPECT_EQ(s->posterView()->posterTextLabel()->text(), "输入好友昵称就可以找到ta了！");

    // One refused request. The poster then names the network, which sets a failure apart from a
    // search that found nobody.
    api.failWithServerError(ApiDouble::userAPI("searchUser.shtml"), 1);
    search("跑");
    EXPECT_EQ(s->posterView()->posterTextLabel()->text(), "网络有点问题哦…");
    EXPECT_EQ(s->loadingView()->superview(), nullptr);
    // The refusal is expected here, so its log entry is dropped.
    errors.clear();
}

TEST_F(ZRSearchFriendVCTest, TheOwnRowHasNoFollowButtonAndAResultIsFollowedFromItsRow) {
    user("a", {{"nickName", "我自己的跑友"}});
    auto s = openSearch();
    ASSERT_TRUE(s);
    search("我自己");
    // The logged-in user matches the text as well. The order of the two rows is not assumed; own
    // finds the row by account id.
    ASSERT_EQ(s->userList().size(), 2u);
    const int own = s->userList()[0]->accountId == "me" ? 0 : 1;
    // Asks the table for the cell each time instead of keeping one, because a reload may give the
    // same cell to another row.
    auto cell = [&](int row) {
        s->searchTableView()->layoutIfNeeded();
        auto c = std::dynamic_pointer_cast<ZRFansViewCell>(s->searchTableView()->cellForRowAtIndexPath(phone::IndexPath(row, 0)));
        if (c) c->layoutIfNeeded();
        return c;
    };
    EXPECT_TRUE(cell(own)->addBtn()->isHidden());
    auto other = cell(1 - own);
    ASSERT_FALSE(other->addBtn()->isHidden());
    auto& notes = watch(ZRNotificationTypeSearchList);
    // A late reply keeps the row as the tap left it while it is checked (the reply reloads the
    // table, which may hand this cell to another row).
    api.answerLate(ApiDouble::userAPI("userfollow.shtml"), 0.5, 1);
    tapView(*other->addBtn());
    // The button changes with the tap, half a second before the reply arrives.
    EXPECT_TRUE(other->addBtn()->isSelected());
    ASSERT_TRUE(waitFor([&] { return notes.size() == 1; }));
    EXPECT_EQ(toast(), "关注成功！");
    // The stored row follows once the request has succeeded; status 1 means followed.
    EXPECT_EQ(s->userList()[size_t(1 - own)]->followStatus, 1);
    EXPECT_TRUE(cell(1 - own)->addBtn()->isSelected());
    tapView(*cell(1 - own)->addBtn());  // a selected button does nothing
    settle();
    // Still one request: the tap on the selected button sent neither a second follow nor an
    // unfollow.
    EXPECT_EQ(requests("userfollow.shtml"), 1u);
}

TEST_F(ZRSearchFriendVCTest, FurtherPagesFollowTheEditedTextAndAFailedOneIsAskedForAgain) {
    // Two full pages and two users more, so page 1 is certain to have a successor.
    for (int i = 0; i < zestrel::testing::kSocialPageSize * 2 + 2; ++i) user("r" + std::to_string(i), {{"nickName", "跑友" + std::to_string(i)}});
    auto s = openSearch();
    ASSERT_TRUE(s);
    search("跑友");
    ASSERT_EQ(s->userList().size(), size_t(zestrel::testing::kSocialPageSize));
    auto& footer = s->searchTableView()->loadMoreFooter();
    ASSERT_TRUE(footer);
    api.failWithServerError(ApiDouble::userAPI("searchUser.shtml"), 1);
    footer->beginRefreshing();
    ASSERT_TRUE(waitFor([&] { return requests("searchUser.shtml") == 2; }));
    ASSERT_TRUE(waitFor([&] { return !footer->isRefreshing(); }));
    // The page number moves only with a page that arrived. After the failure it is still 1, so the
    // next pull asks for page 2 again and does not skip to 3.
    EXPECT_EQ(s->page_num(), 1);
    errors.clear();

    field->insertText("1");  // edited, not searched: the next page is of "跑友1"
    footer->beginRefreshing();
    ASSERT_TRUE(waitFor([&] { return requests("searchUser.shtml") == 3; }));
    settle();
    EXPECT_EQ(last("searchUser.shtml").params, (phone::Json{{"nick_name", "跑友1"}, {"page_num", 2}}));
}

TEST_F(ZRSearchFriendVCTest, CancelDismissesAtOnce) {
    auto s = openSearch();
    ASSERT_TRUE(s);
    tapView(*s->searchView()->cancelBtn());
    // Checked before any time passes: the dismissal must not wait for an animation.
    EXPECT_EQ(addFriend->presentedViewController(), nullptr);
    settle();
}
