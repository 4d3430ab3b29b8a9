/*
 * Checks the card that pops up for a user: how it fills its labels from a profile, and how follow
 * and like taps travel to the opener's row, the server and the listening lists. A follow tap
 * changes the card and the row at once, but its request leaves only when the card closes, and a
 * refusal restores both records and notifies again. A like is sent with the tap and shows the
 * count that the server returns. Losing the network and opening a card from a list are covered as
 * well.
 */
#include <gtest/gtest.h>

#include "app/social/ZRSNSNotifications.h"
#include "app/social/ZRUserPopupView.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ProgressHUD.h"
#include "tests/app/Foundation/ToastTestSupport.h"
#include "tests/app/social/SocialScreensFixture.h"

using zestrel::testing::ApiDouble;

namespace {
class ZRUserPopupViewTest : public zestrel::testing::SocialScreensTest {
protected:
    // A card for the user as the server describes him, over a plain screen; the opener's record
    // is a copy, as a list row would be.
    std::shared_ptr<ZRUserPopupView> show(const std::shared_ptr<ZRSNSUser>& u, unsigned type = 3) {
        open(std::make_shared<phone::ViewController>());
        // Because the row is a separate object, a change seen in it proves that the card wrote to
        // both records.
        row = std::make_shared<ZRSNSUser>(*u);
        auto c = std::make_shared<ZRUserPopupView>();
        c->setSnUser(u);
        c->setOtherSnUser(row);
        // The type picks the notification that the card posts: in these tests 3 goes to the follow
        // list, 2 to the friends and 7 to the like list.
        c->setNotificationType(type);
        window->addSubview(c);
        advance(0.4);  // the zoom-in
        return c;
    }
    // Status 0 is no relation, 1 followed by the user, 2 a fan, 3 mutual.
    static std::shared_ptr<ZRSNSUser> profile(const std::string& id, int64_t status, int64_t fans) {
        auto u = std::make_shared<ZRSNSUser>();
        u->accountId = id;
        u->followStatus = status;
        u->fansCount = fans;
        return u;
    }
    std::shared_ptr<ZRSNSUser> row;
};
}  // namespace

TEST(ZRUserPopupViewAge, BracketsByDecadeAndHalfDecade) {
    const std::pair<const char*, const char*> cases[] = {
        {"1996-03-01", "95后"}, {"1990-12-31", "90后"}, {"1985-01-01", "85后"}, {"1983", "80后"},
        {"1987", "85后"},       {"1979-06-01", "80前"}, {"1900", "80前"},       {"", "00后"},
        {"2003-05-05", "00后"}, {"2007", "05后"},       {"2012", "10后"},
    };
    // The last digit of the year picks the half: 1983 gives 80后 and 1987 gives 85后. Years before
    // 1980 share one bracket, a bare year is enough, and an empty birthday counts as 00后.
    for (const auto& [birthday, bracket] : cases) {
        EXPECT_EQ(ZRUserPopupView::transformTimeOfBirthday(birthday), bracket) << birthday;
    }
}

TEST_F(ZRUserPopupViewTest, FillsTheCardFromTheProfile) {
    auto u = profile("u7", 0, -3);
    u->nickName = "  山间行者 ";
    u->cityId = 3;
    u->cityName = "上海";
    u->cardCount = 41;
    u->likedCount = 9;
    u->sex = 2;
    auto c = show(u);
    EXPECT_EQ(c->nickNameLab()->text(), "山间行者");
    EXPECT_EQ(c->fansNumLab()->text(), "粉丝  0");
    // The negative count is raised to 0 in the record too, not just on the label.
    EXPECT_EQ(u->fansCount, 0);
    EXPECT_EQ(c->siteLab()->text(), "第3站上海");
    EXPECT_EQ(c->punchCardNumLab()->text(), "累计打卡41张");
    EXPECT_EQ(c->praiseBtn()->currentTitle(), "9");
    // No birthday was set, so this is the bracket for an empty one.
    EXPECT_EQ(c->timeLab()->currentTitle(), "00后");
    EXPECT_EQ(c->sexIV()->image(), phone::imageNamed("women"));
    EXPECT_EQ(c->attentionBtn()->currentTitle(), "关注");
    EXPECT_FALSE(c->attentionBtn()->isHidden());
    // Icon and station text end 7.5 points left of the card's middle.
    EXPECT_NEAR(c->siteLab()->frame().maxX(), 140 - 7.5, 0.01);
    // The icon ends another 7.5 points before the text begins, so it moves with the text's width.
    EXPECT_NEAR(c->positionIV()->frame().maxX(), c->siteLab()->frame().minX() - 7.5, 0.01);

    auto nameless = profile("u8", 3, 2);
    nameless->cityName = "出发点";
    auto d = show(nameless);
    EXPECT_EQ(d->nickNameLab()->text(), "Velmora用户");
    // A profile without a city id shows the bare name, with no station number before it.
    EXPECT_EQ(d->siteLab()->text(), "出发点");
    EXPECT_EQ(d->attentionBtn()->currentTitle(), "相互关注");
    EXPECT_TRUE(d->attentionBtn()->isSelected());

    auto self = show(profile("me", 0, 1));
    // A card for the logged-in account offers no follow button.
    EXPECT_TRUE(self->attentionBtn()->isHidden());
}

TEST_F(ZRUserPopupViewTest, FollowTapsAreShownAtOnceAndOneRequestForTheFinalStateGoesWhenClosed) {
    user("u1");
    // The relation has to exist on the double as well as in the profile, since the card starts out
    // as followed.
    addFollow(api, "me", "u1");
    auto& notes = watch(ZRNotificationTypeFollowList);
    auto c = show(profile("u1", 1, 5));
    tapView(*c->attentionBtn());
    EXPECT_EQ(c->attentionBtn()->currentTitle(), "关注");
    // The tap takes the status from 1 to 0 and one fan off the count, from 5 to 4, in the card's
    // record and the row.
    EXPECT_EQ(c->snUser()->followStatus, 0);
    EXPECT_EQ(row->followStatus, 0);
    EXPECT_EQ(c->fansNumLab()->text(), "粉丝  4");
    advance(0.4);
    tapView(*c->attentionBtn());
    EXPECT_EQ(c->attentionBtn()->currentTitle(), "已关注");
    EXPECT_EQ(row->followStatus, 1);
    EXPECT_EQ(c->fansNumLab()->text(), "粉丝  5");
    // One notification per tap, each handing over the row's object, while the server has heard
    // nothing yet.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes.back(), row);
    EXPECT_EQ(requests("userfollow.shtml"), 0u);

    closeCard();
    EXPECT_EQ(c->superview(), nullptr);
    // The two taps cancel each other out, and still one request goes: having tapped decides, not a
    // difference from the start.
    ASSERT_TRUE(waitFor([&] { return requests("userfollow.shtml") == 1; }));
    settle();
    EXPECT_EQ(last("userfollow.shtml").params["type"], 0);  // the final state: following

    // A fan becomes mutual; closing sends the follow.
    user("u2");
    addFollow(api, "u2", "me");
    auto fan = show(profile("u2", 2, 0));
    tapView(*fan->attentionBtn());
    EXPECT_EQ(fan->attentionBtn()->currentTitle(), "相互关注");
    // Following a fan turns 2 into 3 and adds a fan, from 0 to 1.
    EXPECT_EQ(fan->snUser()->followStatus, 3);
    EXPECT_EQ(fan->fansNumLab()->text(), "粉丝  1");
    closeCard();
    ASSERT_TRUE(waitFor([&] { return requests("userfollow.shtml") == 2; }));
    EXPECT_EQ(last("userfollow.shtml").params["follow_accountId"], "u2");
    settle();

    // Closing without a tap sends nothing.
    show(profile("u2", 3, 1));
    closeCard();
    settle();
    EXPECT_EQ(requests("userfollow.shtml"), 2u);
}

TEST_F(ZRUserPopupViewTest, ARefusedUnfollowPutsTheRelationBackAndTellsTheListAgain) {
    user("u1");
    mutual("u1");
    auto& notes = watch(ZRNotificationTypeFriends);
    auto c = show(profile("u1", 3, 7), 2);
    tapView(*c->attentionBtn());
    // Undoing a mutual relation leaves 2, not 0: the other side still follows.
    EXPECT_EQ(row->followStatus, 2);
    // Set after the tap and before the close, because the close is what sends the request.
    api.failWithServerError(ApiDouble::userAPI("userfollow.shtml"), 1);
    closeCard();
    // The first notification came with the tap, the second with the refusal.
    ASSERT_TRUE(waitFor([&] { return notes.size() == 2; }));
    EXPECT_EQ(last("userfollow.shtml").params["type"], 1);
    // The row, the card's record and the fan count all return to what they were before the tap.
    EXPECT_EQ(row->followStatus, 3);
    EXPECT_EQ(c->snUser()->followStatus, 3);
    EXPECT_EQ(c->snUser()->fansCount, 7);
    EXPECT_EQ(notes.back(), row);
    EXPECT_FALSE(toast().empty());
    errors.clear();  // the HTTP layer logs the refused request
}

TEST_F(ZRUserPopupViewTest, OfflineFollowTapChangesNothingAndSendsNothing) {
    auto c = show(profile("u1", 0, 2));
    phone::Reachability::shared().setStatus(phone::Reachability::Status::NotReachable);
    tapView(*c->attentionBtn());
    EXPECT_EQ(toast(), "网络有点问题哦…");
    EXPECT_EQ(c->attentionBtn()->currentTitle(), "关注");
    // The refused tap does not count as one, so closing finds nothing to send.
    EXPECT_FALSE(c->isClick());
    closeCard();
    settle();
    EXPECT_TRUE(api.requests().empty());
}

// A list row opened offline: the profile request fails at once. Its toast comes only once the
// waiting spinner has gone, never under the spinner's fade.
TEST_F(ZRUserPopupViewTest, AProfileThatFailsShowsItsToastOnlyOnceTheSpinnerHasGone) {
    auto screen = open(std::make_shared<phone::ViewController>());
    phone::Reachability::shared().setStatus(phone::Reachability::Status::NotReachable);
    // An earlier test's toast would otherwise end the loop below at once.
    zestrel::testing::forgetToastText();
    ZRUserPopupView::showForUser(screen->view(), profile("u1", 0, 2), 3);
    EXPECT_TRUE(phone::ProgressHUD::isVisible());
    // Steps of a hundredth of a second, at most one second in all, stop right where the toast
    // appears. A longer step could pass over a moment in which spinner and toast are both on
    // screen.
    for (int i = 0; i < 100 && zestrel::testing::shownToastText().empty(); ++i) advance(0.01);
    EXPECT_EQ(zestrel::testing::shownToastText(), "网络有点问题哦…");
    EXPECT_EQ(phone::ProgressHUD::overlayView(), nullptr) << "the spinner over the toast";
    // A profile that failed to load opens no card.
    EXPECT_EQ(card(), nullptr);
}

TEST_F(ZRUserPopupViewTest, ALikeShowsTheServersCountAndASecondOneIsRefusedOnTheCard) {
    user("u1");
    auto& notes = watch(ZRNotificationTypeLikeList);
    auto c = show(profile("u1", 0, 0), 7);
    tapView(*c->praiseBtn());
    EXPECT_TRUE(c->praiseBtn()->isSelected());
    ASSERT_TRUE(waitFor([&] { return notes.size() == 1; }));
    // The number comes from the reply; the button was already selected before that.
    EXPECT_EQ(c->praiseBtn()->currentTitle(), "1");
    EXPECT_EQ(c->praiseBtn()->currentBackgroundImage(), phone::imageNamed("personal--page_icon_23.png"));
    EXPECT_TRUE(row->isLike);
    EXPECT_EQ(last("likeUser.shtml").params["like_accountId"], "u1");
    advance(2.5);
    tapView(*c->praiseBtn());
    EXPECT_EQ(toast(), "一天只能给ta加油一次哦！");
    settle();
    // The second tap is answered on the card alone, so the count of requests stays at 1.
    EXPECT_EQ(requests("likeUser.shtml"), 1u);

    auto liked = profile("u1", 0, 0);
    // A like already present in the profile blocks the button in the same way as one given on the
    // card.
    liked->isLike = true;
    auto d = show(liked);
    EXPECT_TRUE(d->praiseBtn()->isSelected());
    tapView(*d->praiseBtn());
    settle();
    EXPECT_EQ(requests("likeUser.shtml"), 1u);
}
