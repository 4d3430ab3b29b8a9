#pragma once
// A stack of controllers, the top one's view filling the navigation controller's view.
//
// push/pop change viewControllers() at once; the views then slide (kTransitionDuration s on
// the run loop's clock, the arriving view from the right on a push, the leaving one to the
// right on a pop) or swap at once when not animated. Starting another transition while one
// runs finishes the running one first. The stack's controllers are children of the
// navigation controller (will/didMoveToParentViewController are called).
//
// The back-swipe: interactivePopGestureRecognizer() is an edge pan at the view's left edge.
// It may begin when the stack holds more than one controller and its delegate (settable: the
// app's veto hook) agrees; the top view then follows the finger, and at the end it pops when
// dragged past half the width or flung right, or slides back.
#include <memory>
#include <vector>

#include "phone/ui/GestureRecognizer.h"
#include "phone/ui/ViewController.h"

namespace phone {

class ScreenEdgePanGestureRecognizer;

class NavigationController : public ViewController {
public:
    static constexpr double kTransitionDuration = 0.35;

    explicit NavigationController(std::shared_ptr<ViewController> root = nullptr);
    ~NavigationController() override;

    const std::vector<ViewControllerPtr>& viewControllers() const { return stack_; }
    ViewController* topViewController() const { return stack_.empty() ? nullptr : stack_.back().get(); }
    // The top controller, or what it (or this) presents.
    ViewController* visibleViewController() const;

    // A controller already in the stack throws UiError::ControllerAlreadyInStack.
    void pushViewController(std::shared_ptr<ViewController> vc, bool animated);
    // Pops the top; nullptr (nothing happens) when only the root is left.
    ViewControllerPtr popViewControllerAnimated(bool animated);
    std::vector<ViewControllerPtr> popToRootViewControllerAnimated(bool animated);
    // Pops down to `vc`; throws UiError::ControllerNotInStack when `vc` is not in the stack.
    std::vector<ViewControllerPtr> popToViewController(const ViewController* vc, bool animated);
    // Replaces the stack; the new top arrives like a push (or a pop when it was in the stack).
    void setViewControllers(std::vector<ViewControllerPtr> list, bool animated);

    bool isNavigationBarHidden() const { return navigationBarHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false) { (void)animated; navigationBarHidden_ = hidden; }

    GestureRecognizer* interactivePopGestureRecognizer();
    // Whether a transition (animated or interactive) is running.
    bool isTransitioning() const { return static_cast<bool>(pendingFinish_); }

    bool prefersStatusBarHidden() const override;
    void loadView() override;

private:
    void transition(const ViewControllerPtr& from, const ViewControllerPtr& to, bool push, bool animated,
                    std::vector<ViewControllerPtr> leaving);
    void finishRunning();
    void onBackSwipe(GestureRecognizer& g);

    std::vector<ViewControllerPtr> stack_;
    bool navigationBarHidden_ = false;
    std::shared_ptr<ScreenEdgePanGestureRecognizer> backSwipe_;
    std::function<void()> pendingFinish_;
    std::uint64_t generation_ = 0;
    struct BackSwipeDelegate : GestureRecognizerDelegate {
        NavigationController* nav = nullptr;
        bool gestureRecognizerShouldBegin(GestureRecognizer&) override;
    } backSwipeDelegate_;
    // The interactive pop in progress.
    ViewControllerPtr swipeFrom_, swipeTo_;
};

}  // namespace phone
