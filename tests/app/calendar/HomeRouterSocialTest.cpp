/*
 * Checks that social routes opened through the shared router are pushed onto the navigation stack
 * presented in front, not onto the one beneath it. The test puts one stack in the window, presents
 * a second over it, opens three routes in turn with UI time between them, and then compares the
 * depth of both stacks.
 */
#include <gtest/gtest.h>

#include "app/Foundation/ZRHomeRouter.h"
#include "app/social/ZRFriendsVC.h"
#include "app/social/ZRGainPraiseVC.h"
#include "app/social/ZRRankingListVC.h"
#include "phone/ui/NavigationController.h"
#include "tests/app/social/SocialScreensFixture.h"

namespace {
class HomeRouterSocialTest : public zestrel::testing::SocialScreensTest {
protected:
    void SetUp() override {
        SocialScreensTest::SetUp();
        // The router is one shared object, so entries set by an earlier test would otherwise carry
        // over into this one.
        ZRHomeRouter::shared().reset();
    }
    void TearDown() override {
        settle();
        ZRHomeRouter::shared().reset();
        SocialScreensTest::TearDown();
    }
};
}  // namespace

TEST_F(HomeRouterSocialTest, TheSocialScreensOpenOnTheFrontMostStack) {
    auto home = std::make_shared<ZRNavigationController>(std::make_shared<phone::ViewController>());
    window->setRootViewController(home);
    window->layoutIfNeeded();
    // The more menu shows on a stack of its own, presented over the home screen.
    auto menu = std::make_shared<ZRNavigationController>(std::make_shared<phone::ViewController>());
    home->presentViewController(menu, false);
    advance(0.5);

    auto& router = ZRHomeRouter::shared();
    using Screen = ZRRoute::Social::Screen;
    EXPECT_TRUE(router.open(ZRRoute::Social{.screen = Screen::Friends}));
    advance(0.5);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZRFriendsVC>(menu->viewControllers().back()));
    router.open(ZRRoute::Social{.screen = Screen::Likes});
    advance(0.5);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZRGainPraiseVC>(menu->viewControllers().back()));
    router.open(ZRRoute::Social{.screen = Screen::Ranking});
    advance(0.5);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZRRankingListVC>(menu->viewControllers().back()));
    // The menu's root plus three pushed screens makes 4, while home keeps its single root, so no
    // route landed underneath.
    EXPECT_EQ(menu->viewControllers().size(), 4u);
    EXPECT_EQ(home->viewControllers().size(), 1u);
}
