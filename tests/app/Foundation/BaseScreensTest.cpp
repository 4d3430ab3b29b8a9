// The base screens, the navigation stack's back-swipe rule, the top bars and router events.
#include <gtest/gtest.h>

#include "app/Foundation/ZRBaseViewController.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Foundation/ZRNavigationView.h"
#include "app/Foundation/ZRNavigationViewController.h"
#include "phone/ui/ImageNamed.h"
#include "tests/app/Foundation/ShellFixture.h"

using zestrel::testing::ShellTest;

namespace {

// Screens whose class names the back-swipe rule knows (the real ones come with their
// subsystems; the rule compares names).
class ZRCardStatisticalViewController : public phone::ViewController {};
class ZRGameMapViewController : public phone::ViewController {};
// Adds nothing of its own, so the behaviour tested through it, back() and the hidden status bar,
// is what ZRBaseViewController gives every screen that derives from it.
class OrdinaryScreen : public ZRBaseViewController {};

// Sets its bar up in viewDidLoad as a real screen would, and counts calls to the two action
// handlers, so a test can tell that a tap reached the right one.
class BarScreen : public ZRNavigationViewController {
public:
    void viewDidLoad() override {
        ZRNavigationViewController::viewDidLoad();
        setTitleString("目标设置");
        setLeftButtonImage(phone::imageNamed("navigation_back"));
        setRightButtonTitle("保存");
    }
    void showLeftButtonAction(phone::Button&) override { ++left; }
    void showRightButtonAction(phone::Button&) override { ++right; }
    int left = 0, right = 0;
};

// Catches router events at the end of a view's chain.
class EventScreen : public phone::ViewController {
public:
    // The named event stops here because the branch returns without calling the base. Any other
    // name goes on to the base implementation; without that call it would end at this screen and
    // never reach the application.
    void routerEventWithName(const std::string& name, const phone::UserInfo& info) override {
        if (name == "ZRCalendarRecordItemViewDeleteEvent") {
            // The suffix proves that the payload travelled with the name: {"item", 7} gives "...
            // with item", while a lookup that finds nothing leaves the bare name.
            caught.push_back(name + (phone::userInfoValue<int>(info, "item") ? " with item" : ""));
            return;
        }
        phone::ViewController::routerEventWithName(name, info);
    }
    std::vector<std::string> caught;
};

}  // namespace

class BaseScreensTest : public ShellTest {};

TEST_F(BaseScreensTest, TheBackSwipeStartsOnlyWhereTheRuleAllows) {
    auto nav = std::make_shared<ZRNavigationController>(std::make_shared<OrdinaryScreen>());
    window->setRootViewController(nav);
    auto& swipe = *nav->interactivePopGestureRecognizer();
    // The stack is the delegate of its own recognizer, so the direct calls to
    // gestureRecognizerShouldBegin below ask the same question that a real touch would.
    ASSERT_EQ(swipe.delegate(), nav.get());
    EXPECT_FALSE(nav->gestureRecognizerShouldBegin(swipe));  // only the root

    nav->pushViewController(std::make_shared<OrdinaryScreen>(), false);
    EXPECT_TRUE(nav->gestureRecognizerShouldBegin(swipe));
    // With three screens on the stack its depth would allow a swipe, so the refusal can only come
    // from the class of the top screen.
    nav->pushViewController(std::make_shared<ZRCardStatisticalViewController>(), false);
    EXPECT_FALSE(nav->gestureRecognizerShouldBegin(swipe));
    nav->pushViewController(std::make_shared<ZRGameMapViewController>(), false);
    EXPECT_FALSE(nav->gestureRecognizerShouldBegin(swipe));
    // The class sits in an unnamed namespace here, yet the name must come back bare, since the
    // rule compares it with plain class names.
    EXPECT_EQ(ZRNavigationController::classNameOf(*nav->topViewController()), "ZRGameMapViewController");

    // A real swipe from the edge on an ordinary screen pops it.
    nav->popViewControllerAnimated(false);
    // The two pops remove the map and the statistics screen, leaving the root and one ordinary
    // screen, which is the smallest stack that may be swiped.
    nav->popViewControllerAnimated(false);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    window->touchDown(0, {2, 300});
    // The finger starts 2 points from the left edge and makes eight moves, x = 20, 60, ... 300,
    // with 0.02 s before each, so the drag has a course in time and not just two end points.
    for (double x = 20; x <= 300; x += 40) {
        advance(0.02);
        window->touchMove(0, {x, 300});
    }
    window->touchUp(0, {300, 300});
    // The pop is animated, so the stack is counted only after the clock has run well past the
    // transition.
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    // back() pops the screen it is called on.
    auto screen = std::make_shared<OrdinaryScreen>();
    nav->pushViewController(screen, false);
    screen->back();
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_TRUE(screen->prefersStatusBarHidden());
}

TEST_F(BaseScreensTest, BarScreenPlacesItsButtonsAndCallsItsHandlers) {
    auto screen = std::make_shared<BarScreen>();
    window->setRootViewController(screen);
    window->layoutIfNeeded();
    EXPECT_EQ(screen->navigationView()->frame(), phone::Rect(0, 0, 375, 64));
    // The title is centred both ways: 67.5 + 120 = 187.5 is half of 375, and 19.5 + 12.5 = 32 is
    // half of the bar's 64. The 40-point buttons at y = 12 share that middle line.
    EXPECT_EQ(screen->titleButton()->frame(), phone::Rect(375 / 2.0 - 120, 19.5, 240, 25));
    EXPECT_EQ(screen->leftButton()->frame(), phone::Rect(0, 12, 72, 40));
    EXPECT_EQ(screen->rightButton()->frame(), phone::Rect(375 - 72, 12, 72, 40));
    EXPECT_EQ(screen->titleButton()->titleColorForState(phone::ControlStateNormal),
              ZRNavigationView::defaultTitleColor());
    // The insets leave the image 72 - 15 - 35 = 22 by 40 - 11 - 11 = 18 points, set towards the
    // left of a much larger touch target.
    EXPECT_EQ(screen->leftButton()->imageEdgeInsets(), phone::EdgeInsets(11, 15, 11, 35));
    tap({30, 32});
    tap({350, 32});
    EXPECT_EQ(screen->left, 1);
    EXPECT_EQ(screen->right, 1);
    // The colour is changed after the bar was built, so the setter has to reach the existing right
    // button and not just later ones.
    screen->setTextColor(phone::Color::white());
    EXPECT_EQ(screen->rightButton()->titleColorForState(phone::ControlStateNormal), phone::Color::white());
    EXPECT_EQ(screen->view()->backgroundColor(), phone::Color::white());
}

TEST_F(BaseScreensTest, StandAloneBarsInBothForms) {
    // The order of the arguments picks the constructor: text first builds this form, while an
    // image first builds the one below, whose buttons have other frames.
    ZRNavigationView first(phone::Rect(0, 0, 375, 64), "相册", std::nullopt, phone::imageNamed("navigation_back"));
    EXPECT_EQ(first.titleLabel()->frame(), phone::Rect(375 / 2.0 - 120, 22, 240, 20));
    EXPECT_EQ(first.titleLabel()->textColor(), ZRNavigationView::defaultTitleColor());
    EXPECT_EQ(first.leftBarBtn()->frame(), phone::Rect(15, 12, 47, 40));
    EXPECT_EQ(first.rightBarBtn()->frame(), phone::Rect(375 - 42, 12, 47, 40));
    EXPECT_EQ(first.leftBarBtn()->expandMargin(), 20);
    EXPECT_TRUE(first.backImageView()->image());

    auto second = std::make_shared<ZRNavigationView>(phone::Rect(0, 0, 375, 64), phone::imageNamed("navigation_back"),
                                                     "常用卡片", std::nullopt, "完成", phone::Color::black());
    window->addSubview(second);
    EXPECT_EQ(second->leftBarBtn()->frame(), phone::Rect(15, 17, 37, 30));
    EXPECT_EQ(second->rightBarBtn()->frame(), phone::Rect(375 - 115, 0, 100, 64));
    tap({30, 32});  // no block set: nothing happens
    int lefts = 0, rights = 0;
    second->leftBtnClick = [&](phone::Button&) { ++lefts; };
    second->rightBtnClick = [&](phone::Button&) { ++rights; };
    // x = 2 lies 13 points left of the button's frame, which starts at 15, so this tap counts only
    // because the touch area is larger than the frame.
    tap({2, 32});  // inside the grown touch area
    tap({340, 32});
    EXPECT_EQ(lefts, 1);
    EXPECT_EQ(rights, 1);
}

TEST_F(BaseScreensTest, RouterEventsClimbToTheirHandlerOrAreDropped) {
    auto screen = std::make_shared<EventScreen>();
    window->setRootViewController(screen);
    auto item = std::make_shared<phone::View>(phone::Rect(0, 0, 10, 10));
    auto cell = std::make_shared<phone::View>(phone::Rect(0, 0, 50, 50));
    cell->addSubview(item);
    screen->view()->addSubview(cell);
    // The event starts at the innermost view and climbs through the cell and the screen's view,
    // none of which handles it, before the screen catches it.
    item->routerEventWithName("ZRCalendarRecordItemViewDeleteEvent", {{"item", 7}});
    EXPECT_EQ(screen->caught, std::vector<std::string>{"ZRCalendarRecordItemViewDeleteEvent with item"});
    // No handler on the way: it reaches the application and is dropped quietly.
    item->routerEventWithName("ZRUnknownEvent");
    EXPECT_EQ(screen->caught.size(), 1u);
}
