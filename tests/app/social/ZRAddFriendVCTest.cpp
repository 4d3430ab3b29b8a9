/*
 * Checks the add-friend screen in two ways. The static builders of the invitation link and text
 * are called directly with made-up users. The opened screen is then tapped row by row, and the
 * share kit's record shows which platform got which title, text and link. The own profile has to
 * arrive before the taps, because station, city and count in the shared link come from it.
 */
#include <gtest/gtest.h>

#include "app/Foundation/ZRThirdOperateService.h"
#include "app/social/ZRAddFriendVC.h"
#include "app/social/ZRAddThirdFriendCell.h"
#include "phone/services/ShareKit.h"
#include "tests/app/social/SocialScreensFixture.h"

namespace {
class ZRAddFriendVCTest : public zestrel::testing::SocialScreensTest {
protected:
    void SetUp() override {
        SocialScreensTest::SetUp();
        ZRThirdOperateService::registerShareApps();
    }
    // Runs the main run loop's pending work before counting, so a share that a tap has only queued
    // is in the number.
    size_t shares() {
        phone::RunLoop::main().runPending();
        return phone::ShareKit::shared().shares().size();
    }
};
}  // namespace

TEST_F(ZRAddFriendVCTest, TheInvitationLinkEncodesEachValueOnItsOwn) {
    ZRUser u;
    u.accountId = "u42";
    u.nickName = "小 明&accId=x";
    u.sex = 2;
    u.userFace = "https://img.example/a b.png?s=1";
    ZRSNSUser sn;
    sn.cityId = 7;
    sn.cityName = "上海 浦东";
    sn.cardCount = 88;
    // The "&" and "=" inside the nickname come out as %26 and %3D, so a name cannot add a second
    // accId to the link. Blanks become %20, not "+".
    EXPECT_EQ(ZRAddFriendVC::invitationURL(u, &sn),
              "https://www.zestrel.example/invitation.html?accId=u42&nickname=%E5%B0%8F%20%E6%98%8E%26accId%3Dx&sex=2"
              "&headImg=https%3A%2F%2Fimg.example%2Fa%20b.png%3Fs%3D1&station=7&city=%E4%B8%8A%E6%B5%B7%20%E6%B5%A6%E4%B8%9C"
              "&count=88");
    // Without the own profile: station 0, no city, count 0.
    EXPECT_EQ(ZRAddFriendVC::invitationURL(u, nullptr).substr(ZRAddFriendVC::invitationURL(u, nullptr).find("&station")),
              "&station=0&city=&count=0");
    EXPECT_EQ(ZRAddFriendVC::invitationText("小明"), ZRAppConfig::settings().productSlogan + "，在Zestrel里搜“小明”，加我! ");
}

TEST_F(ZRAddFriendVCTest, ChannelsShareTheInvitationThroughTheKitAndTheHeadingDoesNothing) {
    addSocialUser(api, "me", {{"nickName", "我自己"}, {"cityId", 5}, {"cityName", "合肥"}, {"cardNum", 31}});
    auto s = open(std::make_shared<ZRAddFriendVC>());
    ASSERT_TRUE(waitFor([&] { return s->snUser() != nullptr; }));
    EXPECT_EQ(last("lookUserInfo.shtml").params["accountId"], "me");
    auto& table = *s->addFriendTableView();
    const char* names[] = {"微信", "朋友圈", "QQ", "微博"};
    // Row 0 is the heading, so the channels start at row 1 and row 4 is names[3].
    for (int row = 1; row <= 4; ++row) {
        auto cell = std::dynamic_pointer_cast<ZRAddThirdFriendCell>(table.cellForRowAtIndexPath(phone::IndexPath(row, 0)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->titleLabel()->text(), names[row - 1]);
    }

    tapRow(table, 0);
    EXPECT_EQ(shares(), 0u);

    tapRow(table, 4);
    ASSERT_EQ(shares(), 1u);
    const auto& weibo = phone::ShareKit::shared().shares().back();
    EXPECT_EQ(weibo.platform, phone::SharePlatform::SinaWeibo);
    EXPECT_EQ(weibo.parameters.title, "来！和我一起打卡环游世界！");
    // rfind with position 0 can match only at the start, so this checks that the topic opens the
    // text.
    EXPECT_EQ(weibo.parameters.text.rfind(ZRThirdOperateService::weiboTopic(), 0), 0u);
    EXPECT_NE(weibo.parameters.text.find("在Zestrel里搜“我自己”，加我! "), std::string::npos);
    EXPECT_NE(weibo.parameters.url.find("accId=me&nickname=%E6%88%91%E8%87%AA%E5%B7%B1&sex=0"), std::string::npos);
    EXPECT_NE(weibo.parameters.url.find("&station=5&city=%E5%90%88%E8%82%A5&count=31"), std::string::npos);
    ASSERT_TRUE(waitFor([&] { return toast() == "分享成功"; }));

    advance(2.5);
    // The outcome is queued before the tap so that the next share meets it. The first share had
    // none queued and ended in success.
    phone::ShareKit::shared().queueShareOutcome(phone::ShareState::Fail);
    tapRow(table, 1);
    ASSERT_EQ(shares(), 2u);
    EXPECT_EQ(phone::ShareKit::shared().shares().back().platform, phone::SharePlatform::WechatSession);
    EXPECT_EQ(phone::ShareKit::shared().shares().back().parameters.text,
              ZRAddFriendVC::invitationText("我自己"));  // no hashtag outside Weibo
    ASSERT_TRUE(waitFor([&] { return toast() == "分享失败"; }));
}
