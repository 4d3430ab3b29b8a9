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
//
// The navigation bar shows the stack's navigation items (each controller's navigationItem())
// at the top of the view, above the controllers' views: kStatusBarHeight points down while the
// status bar shows over it, its background filling the strip. Its back button pops. A stack
// change shows the new top item at once (cross-faded when animated). A translucent bar lies
// over the top controller's view (whose scroll view gets a top inset, see
// ViewController::automaticallyAdjustsScrollViewInsets); an opaque one pushes the view down.
// setNavigationBarHidden with animation slides the bar up out of the screen, or back, in
// kHideShowBarDuration.
#include <memory>
#include <vector>

#include "phone/ui/GestureRecognizer.h"
#include "phone/ui/NavigationBar.h"
#include "phone/ui/ViewController.h"

namespace phone {

class ScreenEdgePanGestureRecognizer;

class NavigationController : public ViewController {
public:
    static constexpr double kTransitionDuration = 0.35;
    static constexpr double kHideShowBarDuration = 0.2;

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

    // The bar (made with the view).
    NavigationBar* navigationBar();
    bool isNavigationBarHidden() const { return navigationBarHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    // Where the top controller's view goes: the whole view, or below an opaque bar.
    Rect contentFrame();

    GestureRecognizer* interactivePopGestureRecognizer();
    // Whether a transition (animated or interactive) is running.
    bool isTransitioning() const { return static_cast<bool>(pendingFinish_); }

    bool prefersStatusBarHidden() const override;
    ViewController* childViewControllerForStatusBarHidden() const override { return topViewController(); }
    ViewController* childViewControllerForStatusBarStyle() const override { return topViewController(); }
    void loadView() override;

private:
    class HostView;
    // The view's layout: the bar under or out of the status bar, the top view, its insets.
    void layoutHost();
    double barTop();
    void syncBar(bool animated);
    void keepBarOnTop();
    void adjustScrollInsets(ViewController& vc);

    void transition(const ViewControllerPtr& from, const ViewControllerPtr& to, bool push, bool animated,
                    std::vector<ViewControllerPtr> leaving);
    void finishRunning();
    void onBackSwipe(GestureRecognizer& g);

    std::vector<ViewControllerPtr> stack_;
    bool navigationBarHidden_ = false;
    std::shared_ptr<NavigationBar> bar_;
    bool barSliding_ = false;
    std::uint64_t barGeneration_ = 0;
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
