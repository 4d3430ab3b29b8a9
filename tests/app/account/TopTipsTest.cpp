/*
 * Checks the tip that slides in at the top of the window: its layout, how long it stays, and which
 * text it shows. Tips go through the static showWithTips, which accepts one at a time.
 */
#include <gtest/gtest.h>

#include "app/account/ZRTopTipsView.h"
#include "tests/app/Foundation/ShellFixture.h"

namespace {
class TopTipsTest : public zestrel::testing::ShellTest {
protected:
    std::shared_ptr<ZRTopTipsView> shownTip() {
        for (const auto& view : window->subviews()) {
            if (auto tip = std::dynamic_pointer_cast<ZRTopTipsView>(view)) return tip;
        }
        return nullptr;
    }
};
}  // namespace

TEST_F(TopTipsTest, SlidesInStaysASecondAndLeavesAndASecondTipMeanwhileIsDropped) {
    ZRTopTipsView::showWithTips("发送验证码成功!", true);
    auto tip = shownTip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->tipsLabel()->text(), "发送验证码成功!");
    // Icon and text are centred together, 10 points apart.
    const phone::Rect logo = tip->tipsLogo()->frame(), label = tip->tipsLabel()->frame();
    EXPECT_DOUBLE_EQ(label.minX() - logo.maxX(), 10);
    // Equal margins on both sides: the logo's left edge against what the label leaves of the
    // 375-point width.
    EXPECT_NEAR(logo.minX(), 375 - label.maxX(), 0.01);

    ZRTopTipsView::showWithTips("请输入密码", false);
    advance(0.31);
    EXPECT_EQ(shownTip(), tip);
    EXPECT_EQ(tip->tipsLabel()->text(), "发送验证码成功!");
    // 1.81 seconds in, the tip is still up; at 2.21 it is gone.
    advance(1.5);
    EXPECT_EQ(tip->superview(), window.get());
    advance(0.4);
    EXPECT_EQ(tip->superview(), nullptr);

    ZRTopTipsView::showWithTips("请输入密码", false);
    ASSERT_TRUE(shownTip());
    // The test still holds the first tip, so the new one cannot share its address.
    EXPECT_NE(shownTip(), tip);
}

TEST_F(TopTipsTest, MessagesWithoutChineseReadAsTheServersFault) {
    struct Case { const char* message; const char* shown; };
    const Case cases[] = {{"Network Error", "服务器开小差了"}, {"网络有点问题哦…", "网络有点问题哦…"}, {"", "服务器开小差了"}};
    for (const Case& c : cases) {
        // Built directly, so the one-at-a-time rule does not apply.
        ZRTopTipsView tip(phone::Rect(0, -60, 375, 60));
        tip.layoutViewWithTips(c.message, false);
        EXPECT_EQ(tip.tipsLabel()->text(), c.shown) << c.message;
    }
}
