// View controller life cycle, the navigation stack, the back-swipe and modal presentation.
#include <gmock/gmock.h>

#include "phone/foundation/Error.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/ViewController.h"
#include "UIErrorAssertions.h"
#include "UIFixture.h"

using namespace phone;
using ::testing::ElementsAre;

namespace {

// The callback record shared by the screens of this file, one "name.event" entry per call in the
// order the calls came. It is a global and outlives each fixture, so a test clears it right before
// the step whose calls it checks.
std::vector<std::string> gLog;

// Logs its life cycle under its own name, so one list shows how the calls of several screens
// interleave. Callbacks of a plain NavigationController or ViewController leave no entry, which is
// why expected lists name screens alone.
class Screen_ : public ViewController {
public:
    explicit Screen_(std::string n) : name(std::move(n)) {}
    void viewDidLoad() override { gLog.push_back(name + ".load"); }
    void viewWillAppear(bool) override { gLog.push_back(name + ".willAppear"); }
    void viewDidAppear(bool) override { gLog.push_back(name + ".didAppear"); }
    void viewWillDisappear(bool) override { gLog.push_back(name + ".willDisappear"); }
    void viewDidDisappear(bool) override { gLog.push_back(name + ".didDisappear"); }
    // A null parent means the screen is leaving its container, so one override yields two entries:
    // B pushed logs "B.willMoveIn", B popped logs "B.willMoveOut".
    void willMoveToParentViewController(ViewController* p) override {
        gLog.push_back(name + (p ? ".willMoveIn" : ".willMoveOut"));
    }
    void didMoveToParentViewController(ViewController* p) override {
        gLog.push_back(name + (p ? ".didMoveIn" : ".didMoveOut"));
    }
    std::string name;
};

std::shared_ptr<Screen_> screen(const std::string& n) { return std::make_shared<Screen_>(n); }

class NavigationTest : public phone::testing::UiScreensTest {
protected:
    // The base SetUp goes first because the window used below comes from it. The first clear drops
    // entries of earlier tests, the second those made by installing A, so a test body starts with
    // an empty log and A already on screen.
    void SetUp() override {
        UiScreensTest::SetUp();
        gLog.clear();
        root = screen("A");
        nav = std::make_shared<NavigationController>(root);
        window->setRootViewController(nav);
        gLog.clear();
    }
    std::shared_ptr<Screen_> root;
    std::shared_ptr<NavigationController> nav;
};

TEST_F(NavigationTest, ViewLoadsLazilyOnceAndRootAppearsWithTheWindow) {
    auto vc = screen("X");
    EXPECT_FALSE(vc->isViewLoaded());
    // The first call loads the view and the second must return the same one. The single "X.load"
    // below shows that viewDidLoad ran once for both calls.
    auto& v1 = vc->view();
    auto& v2 = vc->view();
    EXPECT_EQ(v1.get(), v2.get());
    EXPECT_THAT(gLog, ElementsAre("X.load"));
    EXPECT_EQ(vc->view()->viewController(), vc.get());

    // Starts a fresh list, so a second "X.load" caused by the window would show up in the check
    // after makeKeyAndVisible.
    gLog.clear();
    auto w = std::make_shared<Window>();
    w->setRootViewController(vc);  // hidden: nothing appears yet
    EXPECT_TRUE(gLog.empty());
    w->makeKeyAndVisible();
    EXPECT_THAT(gLog, ElementsAre("X.willAppear", "X.didAppear"));
    EXPECT_EQ(Window::keyWindow(), w.get());
    EXPECT_EQ(vc->view()->frame(), w->bounds());
}

// A root that pushes from its viewDidLoad, as a home screen sends a new user to its login.
class PushesOnLoad_ : public Screen_ {
public:
    PushesOnLoad_() : Screen_("H") {}
    // Pushes while the stack is still loading its root, so the call re-enters the navigation
    // controller. It needs navigationController() to be set by then, which holds here because the
    // stack was built with this screen as its root.
    void viewDidLoad() override {
        Screen_::viewDidLoad();
        navigationController()->pushViewController(next, false);
    }
    // Made with the screen and kept as a member, so the test can compare it with the stack's top
    // after the push.
    std::shared_ptr<Screen_> next = screen("L");
};

// Covers the re-entrant push: the stack must end with both controllers, but with just the pushed
// view in its hierarchy. Home's view has been loaded and still has no superview, so the outer load
// must not put it back over the pushed screen.
TEST_F(NavigationTest, APushFromTheRootsFirstLoadShowsThePushedScreenAlone) {
    auto home = std::make_shared<PushesOnLoad_>();
    auto stack = std::make_shared<NavigationController>(home);
    window->setRootViewController(stack);  // loads the stack as it appears
    ASSERT_EQ(stack->topViewController(), home->next.get());
    EXPECT_EQ(stack->viewControllers().size(), 2u);
    EXPECT_EQ(home->next->view()->superview(), stack->view().get());
    EXPECT_EQ(home->view()->superview(), nullptr);
    EXPECT_EQ(home->next->appearance(), ViewController::Appearance::Appeared);
}

// The stack and the will-calls change inside pushViewController, while the did-calls and the
// removal of A's view wait for the clock. Code that reads viewControllers() during the animation
// therefore sees the new stack.
TEST_F(NavigationTest, AnimatedPushRunsOnTheClockWithAppearanceInOrder) {
    auto b = screen("B");
    nav->pushViewController(b, true);
    EXPECT_EQ(nav->viewControllers().size(), 2u);  // the stack changes at once
    EXPECT_THAT(gLog, ElementsAre("B.willMoveIn", "B.load", "A.willDisappear", "B.willAppear"));
    gLog.clear();

    // Halfway in time, B's layer must be between its two ends. Its position is the view's centre:
    // on a screen 375 wide that is 562.5 when B is one full width to the right and 187.5 at rest.
    advance(NavigationController::kTransitionDuration / 2);
    double x = std::get<Point>(b->view()->layer()->presentationValueForKeyPath("position")).x;
    EXPECT_GT(x, 375 / 2.0);
    EXPECT_LT(x, 375 * 1.5);
    EXPECT_TRUE(gLog.empty());

    // The extra 0.01 s steps past the end, so the check does not hang on rounding at the exact
    // last moment. Appearance calls close first and didMoveIn comes last.
    advance(NavigationController::kTransitionDuration / 2 + 0.01);
    EXPECT_THAT(gLog, ElementsAre("A.didDisappear", "B.didAppear", "B.didMoveIn"));
    EXPECT_EQ(b->view()->superview(), nav->view().get());
    EXPECT_EQ(root->view()->superview(), nullptr);
    EXPECT_EQ(b->view()->frame(), nav->view()->bounds());
    EXPECT_EQ(b->navigationController(), nav.get());
    // The responder chain follows the view tree: B's next responder is the navigation controller's
    // view, which holds B's view, and not the controller itself.
    EXPECT_EQ(b->nextResponder(), nav->view().get());
}

// Pops C and D in one step from the stack A, B, C, D. C was covered by D, so it gets the two move
// calls but no appearance calls; those go to D, which leaves the screen, and B, which returns.
TEST_F(NavigationTest, PopToAGivenControllerAndToRoot) {
    auto b = screen("B"), c = screen("C"), d = screen("D");
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);
    nav->pushViewController(d, false);
    gLog.clear();

    // The popped controllers come back in stack order, lowest first, so C is at index 0 and the
    // former top D at index 1.
    auto popped = nav->popToViewController(b.get(), false);
    ASSERT_EQ(popped.size(), 2u);
    EXPECT_EQ(popped[0], c);
    EXPECT_EQ(popped[1], d);
    EXPECT_THAT(gLog, ElementsAre("C.willMoveOut", "D.willMoveOut", "D.willDisappear", "B.willAppear",
                                  "D.didDisappear", "B.didAppear", "C.didMoveOut", "D.didMoveOut"));
    EXPECT_EQ(nav->topViewController(), b.get());
    EXPECT_EQ(c->parentViewController(), nullptr);

    // D has just left the stack, so it is no longer a valid target and gives an error. Popping to
    // B, already on top, is valid and removes nothing, hence the empty result.
    EXPECT_UI_ERROR(nav->popToViewController(d.get(), false), UiError::ControllerNotInStack);
    EXPECT_TRUE(nav->popToViewController(b.get(), false).empty());

    nav->popToRootViewControllerAnimated(true);
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(nav->popViewControllerAnimated(false), nullptr);  // the root stays
}

// The second push comes 0.1 s into the first. B's transition must be closed with its three
// did-calls before C gets its first call, so the two sets of callbacks do not mix and B is
// Appeared before it starts to disappear.
TEST_F(NavigationTest, APushDuringARunningTransitionFinishesItFirst) {
    auto b = screen("B"), c = screen("C");
    nav->pushViewController(b, true);
    advance(0.1);
    gLog.clear();
    nav->pushViewController(c, true);
    EXPECT_THAT(gLog, ElementsAre("A.didDisappear", "B.didAppear", "B.didMoveIn", "C.willMoveIn", "C.load",
                                  "B.willDisappear", "C.willAppear"));
    // Once time runs on, the cut-short first transition must not deliver its end again or bring B
    // back: C stays on top and B stays Disappeared.
    advance(1);
    EXPECT_EQ(nav->topViewController(), c.get());
    EXPECT_EQ(c->appearance(), ViewController::Appearance::Appeared);
    EXPECT_EQ(b->appearance(), ViewController::Appearance::Disappeared);
}

// The new list is compared with the old one. A is in both and stays covered, so it logs nothing; C
// joins and B leaves, with the appearance calls set between the will-move and did-move calls.
TEST_F(NavigationTest, SetViewControllersReplacesTheStack) {
    auto b = screen("B"), c = screen("C");
    nav->pushViewController(b, false);
    gLog.clear();
    nav->setViewControllers({root, c}, false);
    EXPECT_THAT(gLog, ElementsAre("C.willMoveIn", "B.willMoveOut", "C.load", "B.willDisappear", "C.willAppear",
                                  "B.didDisappear", "C.didAppear", "B.didMoveOut", "C.didMoveIn"));
    EXPECT_EQ(b->parentViewController(), nullptr);
    gLog.clear();
    // Shortening the list to its root behaves as an animated pop: C was on top and A takes its
    // place. A gets appearance calls but no move calls, since it did not leave the stack.
    nav->setViewControllers({root}, true);
    advance(1);
    EXPECT_THAT(gLog, ElementsAre("C.willMoveOut", "C.willDisappear", "A.willAppear", "C.didDisappear",
                                  "A.didAppear", "C.didMoveOut"));
    EXPECT_EQ(c->view()->superview(), nullptr);
    EXPECT_EQ(root->view()->superview(), nav->view().get());
}

// A transition its animator calls off leaves everything as it was.
class CallOff : public AnimatedTransitioning, public TransitioningDelegate {
public:
    double transitionDuration(TransitionContext&) override { return 0.1; }
    // Adds the view and then ends with false before returning, so the whole failed transition
    // happens inside presentViewController. Adding the view first gives the controller something
    // to undo; the test checks that the view has no superview afterwards.
    void animateTransition(TransitionContext& ctx) override {
        ctx.containerView()->addSubview(ctx.toView()->shared_from_this());
        ctx.completeTransition(false);
    }
    std::shared_ptr<AnimatedTransitioning> animationControllerForPresented(ViewController&, ViewController&) override {
        // Aliasing constructor of shared_ptr: it shares ownership with an empty pointer, so the
        // result points at this object but owns nothing. An ordinary shared_ptr would try to
        // delete the delegate, which the test keeps on its stack.
        return std::shared_ptr<AnimatedTransitioning>(std::shared_ptr<void>(), this);
    }
};

// After the failure the links in both directions are null, the completion has not run, A is
// Appeared again and the window holds a single subview. Presenting N then proves that no leftover
// state blocks the presenter.
TEST_F(NavigationTest, ACalledOffPresentationRestoresThePresenter) {
    auto m = screen("M");
    CallOff off;
    m->setTransitioningDelegate(&off);
    bool completed = false;
    nav->presentViewController(m, true, [&] { completed = true; });
    EXPECT_FALSE(completed);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(m->presentingViewController(), nullptr);
    EXPECT_EQ(m->view()->superview(), nullptr);
    EXPECT_EQ(root->appearance(), ViewController::Appearance::Appeared);
    EXPECT_EQ(window->subviews().size(), 1u);
    nav->presentViewController(screen("N"), false);  // the presenter is free again
    EXPECT_NE(nav->presentedViewController(), nullptr);
}

// Allows the back-swipe when there is something to pop and the top screen is not named "Game". The
// pointer nav must be set before the first touch, and the top of the stack must be a Screen_,
// since the result of the cast is used without a check.
class TopVeto : public GestureRecognizerDelegate {
public:
    NavigationController* nav = nullptr;
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override {
        return nav->viewControllers().size() > 1 && dynamic_cast<Screen_*>(nav->topViewController())->name != "Game";
    }
};

TEST_F(NavigationTest, BackSwipePopsUnlessTheVetoRefuses) {
    // Drags from x = 5, near the left edge, moving step points per 1/60 s, then lifts at to and
    // waits a second for the stack to settle. A step of 20 is 1200 points a second; a step of 2 is
    // 120.
    auto swipe = [&](double to, double step = 20) {
        window->touchDown(0, {5, 300});
        for (double x = 5 + step; x <= to; x += step) {
            advance(1.0 / 60);
            window->touchMove(0, {x, 300});
        }
        advance(1.0 / 60);
        window->touchUp(0, {to, 300});
        advance(1);
    };
    TopVeto veto;
    veto.nav = nav.get();
    nav->interactivePopGestureRecognizer()->setDelegate(&veto);

    swipe(300);  // only the root: nothing to pop
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    // Two controllers are on the stack now, so the size test passes and it is the name "Game" that
    // refuses the swipe.
    nav->pushViewController(screen("Game"), false);
    swipe(300);
    EXPECT_EQ(nav->viewControllers().size(), 2u);

    // With B on top the veto agrees, and the swipe pops B back to Game.
    nav->pushViewController(screen("B"), false);
    gLog.clear();
    swipe(300);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    // The order differs from a pop made by code, such as popToViewController above: the appearance
    // calls come before willMoveOut here, and the move calls follow once the swipe pops.
    EXPECT_THAT(gLog, ElementsAre("B.willDisappear", "Game.willAppear", "B.willMoveOut", "B.didDisappear",
                                  "Game.didAppear", "B.didMoveOut"));

    // A short, slow drag slides back and leaves the stack as it was.
    nav->pushViewController(screen("C"), false);
    gLog.clear();
    // Lifts at 100 of 375 points at 120 points a second, neither far nor fast enough to pop. C
    // must be Appeared again at x = 0 and the screen below it Disappeared, so the half-begun
    // appearance changes have been turned back.
    swipe(100, 2);
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    EXPECT_EQ(nav->topViewController()->appearance(), ViewController::Appearance::Appeared);
    EXPECT_EQ(nav->viewControllers()[1]->appearance(), ViewController::Appearance::Disappeared);
    EXPECT_EQ(nav->topViewController()->view()->frame().x(), 0);
    // The recognizer belongs to the fixture's stack, which outlives the local veto, so the
    // delegate is taken away before veto goes out of scope.
    nav->interactivePopGestureRecognizer()->setDelegate(nullptr);
}

// Fades the presented view in, as an app's own animator does.
class Fade : public AnimatedTransitioning, public TransitioningDelegate {
public:
    // Counts the animationEnded calls, so the test can tell that a finished presentation reports
    // its end once.
    int ended = 0;
    double transitionDuration(TransitionContext&) override { return 0.5; }
    // Handles both directions and returns while the animation still runs. completeTransition is
    // called from the animation's completion, and until that call the controller treats the
    // transition as open.
    void animateTransition(TransitionContext& ctx) override {
        // The completion blocks run after this method has returned, so they capture a copied
        // pointer instead of a reference to the parameter. The context has to live until
        // completeTransition is called.
        TransitionContext* c = &ctx;
        if (ctx.isPresenting()) {
            View* v = ctx.toView();
            v->setFrame(ctx.containerView()->bounds());
            ctx.containerView()->addSubview(v->shared_from_this());
            // Set outside the animation block, so it takes effect at once and is the start value;
            // the block then animates from 0 to 1. Without it the view would have nothing to fade
            // from.
            v->setAlpha(0);
            animateWithDuration(0.5, [v] { v->setAlpha(1); }, [c](bool) { c->completeTransition(true); });
        } else {
            View* v = ctx.fromView();
            // Here the animator takes the dismissed view out itself, before it reports the end, so
            // the view is gone by the time the dismissal's completion runs.
            animateWithDuration(0.5, [v] { v->setAlpha(0); }, [c, v](bool) {
                v->removeFromSuperview();
                c->completeTransition(true);
            });
        }
    }
    void animationEnded(bool) override { ++ended; }
    std::shared_ptr<AnimatedTransitioning> animationControllerForPresented(ViewController&, ViewController&) override {
        return std::shared_ptr<AnimatedTransitioning>(std::shared_ptr<void>(), this);
    }
    std::shared_ptr<AnimatedTransitioning> animationControllerForDismissed(ViewController&) override {
        return std::shared_ptr<AnimatedTransitioning>(std::shared_ptr<void>(), this);
    }
};

// The root asks for the presentation, but its container takes the role of presenter, so the links
// join nav and M. With the Custom style A stays visible below and gets no appearance calls,
// neither on the way in nor on the way out.
TEST_F(NavigationTest, ModalWithCustomTransitionCompletesAndLinksBothWays) {
    auto m = screen("M");
    Fade fade;
    m->setTransitioningDelegate(&fade);
    m->setModalPresentationStyle(ModalPresentationStyle::Custom);
    int presented = 0, dismissed = 0;
    root->presentViewController(m, true, [&] { ++presented; });
    EXPECT_EQ(root->presentedViewController(), m.get());  // the stack's owner presents
    EXPECT_EQ(m->presentingViewController(), nav.get());
    EXPECT_TRUE(m->isBeingPresented());
    EXPECT_THAT(gLog, ElementsAre("M.load", "M.willAppear"));  // a see-through style: A stays

    // Half of the fade's 0.5 s, so the opacity should be near 0.5; the tolerance leaves room for
    // the timing curve. The next step brings the total to 0.55 s, just past the end.
    advance(0.25);
    EXPECT_NEAR(std::get<double>(m->view()->layer()->presentationValueForKeyPath("opacity")), 0.5, 0.15);
    EXPECT_EQ(presented, 0);
    advance(0.3);
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(fade.ended, 1);
    EXPECT_EQ(m->view()->window(), window.get());
    EXPECT_THAT(gLog, ElementsAre("M.load", "M.willAppear", "M.didAppear"));

    // A second presentation from the same presenter is refused.
    root->presentViewController(screen("N"), false);
    // N was asked for through the root, which again leads to nav, and nav is still presenting M.
    // The first presentation stays in place.
    EXPECT_EQ(nav->presentedViewController(), m.get());

    gLog.clear();
    // Called on the presented screen itself, which presents nothing, so the call takes down M and
    // clears the links on both sides.
    m->dismissViewControllerAnimated(true, [&] { ++dismissed; });
    advance(0.6);
    EXPECT_EQ(dismissed, 1);
    EXPECT_THAT(gLog, ElementsAre("M.willDisappear", "M.didDisappear"));
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(m->presentingViewController(), nullptr);
    EXPECT_EQ(m->view()->superview(), nullptr);
}

// Without a style set, M covers the screen: A gets its disappearance calls, unlike in the Custom
// case. The same then happens to M when the inner stack covers it.
TEST_F(NavigationTest, FullScreenPresentationHidesThePresenterAndDismissesNestedOnes) {
    auto m = screen("M"), n = screen("N");
    nav->presentViewController(m, false);
    EXPECT_THAT(gLog, ElementsAre("A.willDisappear", "M.load", "M.willAppear", "A.didDisappear", "M.didAppear"));
    // A new navigation stack presented on top: its root appears with it.
    auto inner = std::make_shared<NavigationController>(n);
    gLog.clear();
    m->presentViewController(inner, true);
    advance(1);
    EXPECT_THAT(gLog, ElementsAre("M.willDisappear", "N.load", "N.willAppear", "M.didDisappear", "N.didAppear"));
    // N was not presented itself, its navigation controller was. The lookup climbs through the
    // container, so N still finds M as its presenter.
    EXPECT_EQ(n->presentingViewController(), m.get());
    gLog.clear();
    // Dismissing from the lowest presenter takes down both levels at once. M's own link to the
    // inner stack must be cleared too, and A is on screen again.
    nav->dismissViewControllerAnimated(false);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(m->presentedViewController(), nullptr);
    EXPECT_EQ(root->appearance(), ViewController::Appearance::Appeared);
    EXPECT_EQ(n->appearance(), ViewController::Appearance::Disappeared);
}

TEST_F(NavigationTest, ChildTransitionSwapsViewsAfterTheDuration) {
    auto parent = screen("P");
    nav->pushViewController(parent, false);
    auto one = screen("1"), two = screen("2");
    // Containment by hand in three steps: the child is added, its view goes into the parent's
    // view, then didMoveToParentViewController closes the move. The run loop is drained before the
    // child's appearance is checked.
    parent->addChildViewController(one);
    parent->view()->addSubview(one->view());
    one->didMoveToParentViewController(parent.get());
    RunLoop::main().runPending();
    EXPECT_EQ(one->appearance(), ViewController::Appearance::Appeared);
    // Both controllers must be children before the swap. The last check passes a stranger as the
    // target and gets NotChildController.
    parent->addChildViewController(two);
    gLog.clear();
    bool done = false, finishedFlag = false;
    parent->transitionFromViewController(one, two, 0, AnimationOptionTransitionCrossDissolve, nullptr,
                                         [&](bool f) { done = true; finishedFlag = f; });
    EXPECT_FALSE(done);  // even a 0 s transition ends on the run loop
    RunLoop::main().runPending();
    EXPECT_TRUE(done);
    EXPECT_TRUE(finishedFlag);
    EXPECT_THAT(gLog, ElementsAre("1.willDisappear", "2.load", "2.willAppear", "1.didDisappear", "2.didAppear"));
    EXPECT_EQ(one->view()->superview(), nullptr);
    EXPECT_EQ(two->view()->superview(), parent->view().get());
    EXPECT_UI_ERROR(parent->transitionFromViewController(one, screen("x"), 0, 0, nullptr, nullptr),
                    UiError::NotChildController);
}

// An event raised on a plain view with no handler of its own must climb to the application
// delegate. The four nextResponder checks spell out the route: view to its controller, controller
// to the view holding it, stack to window, window to application.
TEST_F(NavigationTest, RouterEventsClimbFromViewThroughControllerToApplication) {
    struct Catch : ApplicationDelegate {
        std::vector<std::string> names;
        void routerEventWithName(const std::string& n, const UserInfo& info) override {
            // Records the name and the number in one string, "ZRItemClickEvent:7" here, so one
            // comparison covers both. The looked-up value is dereferenced directly, so the event
            // must carry an int under "item".
            names.push_back(n + ":" + std::to_string(*userInfoValue<int>(info, "item")));
        }
    };
    auto d = std::make_shared<Catch>();
    Application::shared().launch(d);
    auto leaf = addView({0, 0, 10, 10}, root->view().get());
    leaf->routerEventWithName("ZRItemClickEvent", {{"item", 7}});
    EXPECT_EQ(root->view()->nextResponder(), root.get());
    EXPECT_EQ(root->nextResponder(), nav->view().get());
    EXPECT_EQ(nav->nextResponder(), window.get());
    EXPECT_EQ(window->nextResponder(), &Application::shared());
    EXPECT_THAT(d->names, ElementsAre("ZRItemClickEvent:7"));
}

}  // namespace

namespace {
// Asks for a layout as it goes, as a screen clearing its table's data source does.
class LayoutOnTheWayOut_ : public ViewController {
public:
    // view() loads the view on first use, so the isViewLoaded() check keeps a screen that was not
    // shown from building one while it is being destroyed.
    ~LayoutOnTheWayOut_() override {
        if (isViewLoaded()) view()->setNeedsLayout();
    }
};
}  // namespace

// Under the address sanitizer this read the window after its own parts were gone.
TEST_F(NavigationTest, ScreensThatLayOutAsTheyGoLeaveWithTheirWindowWhole) {
    auto w = std::make_shared<Window>();
    auto pushed = std::make_shared<LayoutOnTheWayOut_>();
    auto stack = std::make_shared<NavigationController>(std::make_shared<LayoutOnTheWayOut_>());
    w->setRootViewController(stack);
    w->makeKeyAndVisible();
    stack->pushViewController(pushed, false);
    // The test drops its own references to the screen and the stack first, so that they go when
    // the window lets go of them. Their destructors then ask for layout while the window is being
    // taken apart.
    pushed.reset();
    stack.reset();
    w.reset();
    // Lets time run after the window is gone, so layout work queued by the destructors would come
    // up inside this test.
    advance(0.1);
}
