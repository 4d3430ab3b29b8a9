#pragma once
// View controllers: one screen's worth of views and its life cycle.
//
// Main thread only (phone/ui/UiState.h says how debug builds check it).
//
// The view is made on first use of view(): loadView() (a plain view of the screen's size
// unless overridden), then viewDidLoad(). A controller appears and disappears through its
// container (window root, navigation stack, presentation, child transition); the hooks run in
// this order in every transition: the leaving controller's viewWillDisappear, the arriving
// one's viewWillAppear, then (when the transition ends) viewDidDisappear and viewDidAppear.
// A controller forwards its appearance to those children whose views are inside its own.
//
// Responder chain: the view's next responder is its controller, the controller's next is the
// superview of its view (its window for a root), or its parent when the view is in no tree.
//
// Modal presentation: presentViewController() puts a controller's view above the window's
// content, in a container view that fills the window. With a transitioning delegate that
// answers an animator, the animator runs the transition (it gets the container, the two
// controllers and a duration, and must call completeTransition); otherwise the view slides up
// in kPresentationDuration seconds (or appears at once when not animated).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "phone/ui/Responder.h"
#include "phone/ui/StatusBar.h"
#include "phone/ui/View.h"

namespace phone {

class NavigationController;
class NavigationItem;
class ViewController;
class TransitionContext;

enum class ModalPresentationStyle {
    FullScreen,      // the presenting controller disappears under it
    OverFullScreen,  // the presenting controller stays (for see-through screens)
    Custom,          // as OverFullScreen, for custom transitions
};

// Runs one custom transition.
class AnimatedTransitioning {
public:
    virtual ~AnimatedTransitioning() = default;
    virtual double transitionDuration(TransitionContext& context) = 0;
    // Puts the arriving view into context.containerView() (when presenting), animates, and
    // calls context.completeTransition(true) at the end (false to call it off).
    virtual void animateTransition(TransitionContext& context) = 0;
    virtual void animationEnded(bool completed) { (void)completed; }
};

// Hands out the animators of a controller's presentation and dismissal.
class TransitioningDelegate {
public:
    virtual ~TransitioningDelegate() = default;
    virtual std::shared_ptr<AnimatedTransitioning> animationControllerForPresented(
        ViewController& presented, ViewController& presenting) {
        (void)presented; (void)presenting; return nullptr;
    }
    virtual std::shared_ptr<AnimatedTransitioning> animationControllerForDismissed(ViewController& dismissed) {
        (void)dismissed; return nullptr;
    }
};

// What an animator gets: where the views go, who leaves and who arrives.
class TransitionContext {
public:
    TransitionContext(std::shared_ptr<View> container, ViewController* from, ViewController* to,
                      bool animated, bool presenting, std::function<void(bool)> onComplete);
    View* containerView() const { return container_.get(); }
    ViewController* fromViewController() const { return from_; }
    ViewController* toViewController() const { return to_; }
    View* fromView() const;
    View* toView() const;
    bool isAnimated() const { return animated_; }
    bool isPresenting() const { return presenting_; }
    // The frame the arriving controller's view ends at: the container's bounds.
    Rect finalFrameForViewController(const ViewController* vc) const;
    // Ends the transition; later calls are ignored.
    void completeTransition(bool didComplete);
    bool transitionWasCancelled() const { return cancelled_; }
    bool isComplete() const { return done_; }

private:
    std::shared_ptr<View> container_;
    ViewController* from_;
    ViewController* to_;
    bool animated_, presenting_;
    bool done_ = false, cancelled_ = false;
    std::function<void(bool)> onComplete_;
};

class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
public:
    static constexpr double kPresentationDuration = 0.35;
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    ViewController();
    ~ViewController() override;

    // --- the view ---
    // Loads the view on first use.
    const ViewPtr& view();
    bool isViewLoaded() const { return view_ != nullptr; }
    // Replaces the view (no viewDidLoad); nullptr unloads it.
    void setView(ViewPtr view);
    // Makes the view: the default is a plain view of the main screen's bounds.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    // --- the status bar (see StatusBar.h for who decides) ---
    virtual bool prefersStatusBarHidden() const { return false; }
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }
    // A child whose answers count instead of this controller's (nullptr: this one's).
    virtual ViewController* childViewControllerForStatusBarHidden() const { return nullptr; }
    virtual ViewController* childViewControllerForStatusBarStyle() const { return nullptr; }
    // The answers changed: the containers above lay out again (a navigation bar moves under
    // or out of the status bar's strip).
    void setNeedsStatusBarAppearanceUpdate();

    // The title also becomes the navigation item's title.
    const std::string& title() const { return title_; }
    virtual void setTitle(std::string t);
    // What a navigation bar shows while this controller is in a navigation stack (made on
    // first use).
    const std::shared_ptr<NavigationItem>& navigationItem();
    // A navigation controller with a translucent bar gives the scroll view that is this
    // controller's view, or its view's first subview, a top inset down to the bar's bottom.
    bool automaticallyAdjustsScrollViewInsets() const { return adjustsScrollInsets_; }
    void setAutomaticallyAdjustsScrollViewInsets(bool a) { adjustsScrollInsets_ = a; }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

    // Appearance, as the containers drive it. begin with the same direction twice does nothing.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();
    Appearance appearance() const { return appearance_; }

    // --- containment ---
    ViewController* parentViewController() const { return parent_; }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    // Calls child->willMoveToParentViewController(this) (the caller calls didMove after
    // putting the view in). A child of another parent leaves it first.
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    // Leaves the parent and calls didMoveToParentViewController(nullptr) (the caller calls
    // willMove(nullptr) before).
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* parent) { (void)parent; }
    virtual void didMoveToParentViewController(ViewController* parent) { (void)parent; }
    // Swaps two children's views: `to`'s view goes where `from`'s is, `animations` runs as a
    // view animation of `duration` (options of Animation.h; TransitionCrossDissolve fades),
    // then `from`'s view is removed and `completion` gets the finished flag. Both must be
    // children of this controller (else UiError::NotChildController) and `from`'s view must have
    // a superview (else UiError::NoContainerView).
    void transitionFromViewController(const std::shared_ptr<ViewController>& from,
                                      const std::shared_ptr<ViewController>& to, double duration,
                                      unsigned options, std::function<void()> animations,
                                      std::function<void(bool)> completion);

    // The nearest navigation controller among this controller and its parents.
    NavigationController* navigationController() const;

    // --- modal presentation ---
    // Presents `vc` from this controller's top ancestor (the presenter). Nothing happens (a
    // warning is logged) when the presenter already presents one, is in a transition, or its
    // view is in no window. `completion` runs when the transition has ended.
    void presentViewController(std::shared_ptr<ViewController> vc, bool animated,
                               std::function<void()> completion = nullptr);
    // Dismisses what this controller (or its top ancestor) presents, or, when it presents
    // nothing, the controller itself when it was presented. Controllers presented above the
    // dismissed one go with it.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = nullptr);
    ViewController* presentingViewController() const;
    ViewController* presentedViewController() const;
    ModalPresentationStyle modalPresentationStyle() const { return style_; }
    void setModalPresentationStyle(ModalPresentationStyle s) { style_ = s; }
    // Not owned (the presented controller is often its own delegate).
    TransitioningDelegate* transitioningDelegate() const { return transitioningDelegate_; }
    void setTransitioningDelegate(TransitioningDelegate* d) { transitioningDelegate_ = d; }
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }

    Responder* nextResponder() const override;

protected:
    // For containers: calls appearance on the children whose views are in this one.
    void forwardAppearance(bool begin, bool isAppearing, bool animated);

private:
    ViewController* topAncestor() const;
    void finishPresentation(bool completed);

    // Declared first, so it goes last: once a screen's views and pictures are freed, malloc's
    // free pages go back to the system (glibc keeps them in its heap otherwise, where a screen's
    // pictures freed between blocks still in use stay resident for the rest of the run).
    struct FreedPagesBack {
        ~FreedPagesBack();
    } freedPagesBack_;
    ViewPtr view_;
    bool loadingView_ = false;
    std::string title_;
    std::shared_ptr<NavigationItem> navigationItem_;
    bool adjustsScrollInsets_ = true;
    double navigationInsetApplied_ = 0;  // the top inset a navigation bar added
    friend class NavigationController;
    int tag_ = 0;
    Appearance appearance_ = Appearance::Disappeared;
    bool animatedAppearance_ = false;
    ViewController* parent_ = nullptr;
    std::vector<std::shared_ptr<ViewController>> children_;

    ModalPresentationStyle style_ = ModalPresentationStyle::FullScreen;
    TransitioningDelegate* transitioningDelegate_ = nullptr;
    std::shared_ptr<ViewController> presented_;
    ViewController* presenting_ = nullptr;
    std::shared_ptr<View> presentationContainer_;
    bool beingPresented_ = false, beingDismissed_ = false;
    bool inTransition_ = false;
};

using ViewControllerPtr = std::shared_ptr<ViewController>;

}  // namespace phone
