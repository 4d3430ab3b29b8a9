/*
 * Keeps a stack of view controllers and shows the top one's view beneath a shared navigation bar.
 * Pushes, pops and replaced lists change stack_ first and then go through transition, which
 * inserts the new view, updates the bar, sends the appearance calls and slides the views. The
 * closing work of a running slide waits in pendingFinish_, and these calls run it early through
 * finishRunning, so two slides never overlap in their bookkeeping. The edge swipe moves the views
 * by itself and changes the stack only once it is completed. HostView passes each layout back to
 * layoutHost, which places bar and content.
 */
#include "phone/ui/NavigationController.h"

#include <algorithm>

#include "phone/ui/Animation.h"
#include "phone/ui/Application.h"
#include "phone/ui/NavigationItem.h"
#include "phone/ui/PanGestureRecognizer.h"
#include "phone/ui/Screen.h"
#include "phone/ui/ScrollView.h"
#include "phone/ui/UiError.h"
#include "phone/ui/internal/UiStateData.h"

namespace phone {

namespace {
bool contains(const std::vector<ViewControllerPtr>& list, const ViewController* vc) {
    return std::any_of(list.begin(), list.end(), [&](auto& p) { return p.get() == vc; });
}
// Places a controller's view in the content frame, moved sideways by x.
void placeAt(View& v, const Rect& content, double x) {
    v.setFrame(Rect{content.x() + x, content.y(), content.width(), content.height()});
}
}  // namespace

// The navigation controller's own view: lays out the bar and the top view.
class NavigationController::HostView : public View {
public:
    HostView(NavigationController* nav, const Rect& frame) : View(frame), nav_(nav) {}
    void layoutSubviews() override {
        if (nav_) nav_->layoutHost();
    }
    NavigationController* nav_;
};

// Refuses the swipe on the root and during another transition, whose views and closing work it
// would disturb.
bool NavigationController::BackSwipeDelegate::gestureRecognizerShouldBegin(GestureRecognizer&) {
    return nav->stack_.size() > 1 && !nav->isTransitioning();
}

// No view is touched here, so the root's view loads only when it is needed. A null root leaves an
// empty stack.
NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    backSwipeDelegate_.nav = this;
    if (root) {
        addChildViewController(root);
        stack_.push_back(root);
        root->didMoveToParentViewController(this);
    }
}

// The gesture and the host view may be held elsewhere and outlive the controller, so their raw
// pointers to it are cleared. The isViewLoaded test keeps destruction from loading a view.
NavigationController::~NavigationController() {
    if (backSwipe_) backSwipe_->setDelegate(nullptr);
    if (auto* host = isViewLoaded() ? dynamic_cast<HostView*>(view().get()) : nullptr) host->nav_ = nullptr;
}

void NavigationController::loadView() {
    // The top's view loads first: its viewDidLoad may push (a home screen sending a new user to
    // the login screen), and the host then shows whatever is on top by then.
    if (!stack_.empty()) stack_.back()->view();
    auto host = std::make_shared<HostView>(this, Screen::main().bounds());
    setView(host);
    const ViewPtr& v = view();
    navigationBar();
    bar_->setFrame(Rect(0, 0, v->bounds().width(), NavigationBar::kHeight));
    bar_->setAutoresizingMask(AutoresizingFlexibleWidth);
    bar_->setHidden(navigationBarHidden_);
    if (!stack_.empty()) {
        const ViewPtr& top = stack_.back()->view();
        placeAt(*top, contentFrame(), 0);
        top->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        v->addSubview(top);
    }
    // Added after the top view so that the bar lies above it; a translucent bar has the content
    // running underneath.
    v->addSubview(bar_);
    syncBar(false);
    interactivePopGestureRecognizer();
}

// Made on first use. The back action holds a weak pointer, as the controller owns the bar and a
// strong one would keep both alive forever. A shared_ptr must already own the controller at the
// first call, or the weak pointer is empty and the back button does nothing.
NavigationBar* NavigationController::navigationBar() {
    if (!bar_) {
        bar_ = std::make_shared<NavigationBar>();
        std::weak_ptr<ViewController> weak = weak_from_this();
        bar_->setBackAction([weak] {
            auto self = weak.lock();
            auto* nav = static_cast<NavigationController*>(self.get());
            // A second tap while the views still slide is ignored instead of popping one more
            // controller.
            if (nav && !nav->isTransitioning()) nav->popViewControllerAnimated(true);
        });
    }
    return bar_.get();
}

// The bar's items are derived anew from stack_ each time, so the bar never has to be changed step
// by step alongside it.
void NavigationController::syncBar(bool animated) {
    if (!bar_) return;
    std::vector<NavigationItemPtr> items;
    for (auto& vc : stack_) items.push_back(vc->navigationItem());
    bar_->setItems(std::move(items), animated);
}

void NavigationController::keepBarOnTop() {
    if (bar_ && isViewLoaded() && bar_->superview() == view().get()) view()->bringSubviewToFront(bar_.get());
}

double NavigationController::barTop() {
    if (!isViewLoaded() || Application::shared().isStatusBarHidden() || prefersStatusBarHidden()) return 0;
    // Only a bar at the top of the screen lies under the status bar.
    View& host = *view();
    // A host outside any window counts as lying at the top. One that begins lower in the window,
    // say at y 100, gets no room for the status bar.
    double y = host.window() ? host.convertPointToView(Point(0, 0), nullptr).y : 0;
    return y <= 0 ? kStatusBarHeight : 0;
}

// Beneath a translucent bar the content fills the whole host and adjustScrollInsets makes up for
// the covered part. An opaque bar takes its room from the frame: with barTop 20, a host 600 high
// leaves y 64 and height 536.
Rect NavigationController::contentFrame() {
    View& host = *view();
    Rect b = host.bounds();
    if (navigationBarHidden_ || !bar_ || bar_->isTranslucent()) return b;
    double bottom = barTop() + NavigationBar::kHeight;
    return Rect(b.x(), b.y() + bottom, b.width(), std::max(0.0, b.height() - bottom));
}

void NavigationController::adjustScrollInsets(ViewController& vc) {
    if (!vc.automaticallyAdjustsScrollViewInsets() || !vc.isViewLoaded()) return;
    View* v = vc.view().get();
    auto* scroll = dynamic_cast<ScrollView*>(v);
    // Looks at the view itself and then at its first subview only; a scroll view deeper or later
    // in the tree is not adjusted.
    if (!scroll && !v->subviews().empty()) scroll = dynamic_cast<ScrollView*>(v->subviews().front().get());
    if (!scroll) return;
    bool under = !navigationBarHidden_ && bar_ && bar_->isTranslucent();
    double want = under ? barTop() + NavigationBar::kHeight : 0;
    // Remembers how much of the top inset came from here, so that only the difference is applied
    // and the screen's own inset survives. With an own inset of 10, a want of 64 makes 74; hiding
    // the bar later takes off 64 and leaves 10.
    double& had = vc.navigationInsetApplied_;
    if (want == had) return;
    EdgeInsets in = scroll->contentInset();
    // Must be read before the inset changes. Content resting at its top is moved along with the
    // new inset, while content scrolled elsewhere keeps its offset.
    bool atTop = scroll->contentOffset().y == -in.top;
    in.top += want - had;
    had = want;
    scroll->setContentInset(in);
    if (atTop) scroll->setContentOffset(Point(scroll->contentOffset().x, -in.top));
}

void NavigationController::layoutHost() {
    View& host = *view();
    Rect b = host.bounds();
    double top = barTop();
    if (bar_) {
        bar_->setBackgroundExtension(top);
        // While the bar slides, its frame and hidden flag belong to the animation; setting them
        // here would make it jump to its end.
        if (!barSliding_) {
            bar_->setFrame(Rect(b.x(), b.y() + top, b.width(), NavigationBar::kHeight));
            bar_->setHidden(navigationBarHidden_);
        }
        keepBarOnTop();
    }
    if (stack_.empty()) return;
    ViewController& vc = *stack_.back();
    // During a transition the views are off their resting places on purpose, so the top view is
    // placed only when nothing is running and it is really in the host.
    if (!isTransitioning() && vc.isViewLoaded() && vc.view()->superview() == &host) placeAt(*vc.view(), contentFrame(), 0);
    adjustScrollInsets(vc);
}

// Before the view is loaded only the flag changes, and loadView applies it. Without animation the
// requested layout does the work, as layoutHost sets both frame and hidden flag.
void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    if (hidden == navigationBarHidden_) return;
    navigationBarHidden_ = hidden;
    if (!isViewLoaded() || !bar_) return;
    View& host = *view();
    host.setNeedsLayout();
    // Makes the completion of any earlier slide stale. If hiding is followed at once by showing,
    // the first completion finds another number and leaves barSliding_ set for the second slide.
    std::uint64_t gen = ++barGeneration_;
    if (!animated || !host.window()) {
        barSliding_ = false;
        return;
    }
    Rect b = host.bounds();
    double top = barTop();
    Rect shown(b.x(), b.y() + top, b.width(), NavigationBar::kHeight);
    // One point further up than the bar is high, because the hairline hangs below it: with the
    // host at y 0 the bar sits at -45 and the hairline runs from -1 to -0.5, out of sight.
    Rect away(b.x(), b.y() - NavigationBar::kHeight - 1, b.width(), NavigationBar::kHeight);
    NavigationBar* bar = bar_.get();
    barSliding_ = true;
    if (!hidden) {
        // The start position must take effect at once, even when the caller is inside an animation
        // of its own.
        performWithoutAnimation([&] {
            bar->setHidden(false);
            bar->setFrame(away);
        });
    }
    std::weak_ptr<ViewController> weak = weak_from_this();
    animateWithDuration(kHideShowBarDuration, 0, AnimationOptionCurveEaseInOut,
                        [&] { bar->setFrame(hidden ? away : shown); },
                        [weak, gen](bool) {
                            auto self = weak.lock();
                            auto* nav = static_cast<NavigationController*>(self.get());
                            if (!nav || nav->barGeneration_ != gen) return;
                            // Once the flag is off, the forced layout lets layoutHost settle the
                            // bar, which includes hiding it after it has slid away.
                            nav->barSliding_ = false;
                            if (nav->isViewLoaded()) {
                                nav->view()->setNeedsLayout();
                                nav->view()->layoutIfNeeded();
                            }
                        });
}

// backSwipe_ is assigned before view() is called: if that loads the view, loadView comes back
// here, finds the recognizer and doesn't create a second one.
GestureRecognizer* NavigationController::interactivePopGestureRecognizer() {
    if (!backSwipe_) {
        backSwipe_ = std::make_shared<ScreenEdgePanGestureRecognizer>([this](GestureRecognizer& g) { onBackSwipe(g); });
        backSwipe_->setDelegate(&backSwipeDelegate_);
        addGestureRecognizer(*view(), backSwipe_);
    }
    return backSwipe_.get();
}

ViewController* NavigationController::visibleViewController() const {
    if (ViewController* p = presentedViewController()) return p;
    return topViewController();
}

bool NavigationController::prefersStatusBarHidden() const {
    return stack_.empty() ? false : stack_.back()->prefersStatusBarHidden();
}

void NavigationController::finishRunning() {
    if (!pendingFinish_) return;
    // The closure is taken out and the member cleared before it runs, so isTransitioning is
    // already false inside it and anything it starts can store closing work of its own.
    auto f = std::move(pendingFinish_);
    pendingFinish_ = nullptr;
    f();
}

// Callers have already changed stack_, since the bar's items and the content frame are taken from
// the new state. `from` is null when there was no top before; `leaving` lists the controllers to
// detach at the end.
void NavigationController::transition(const ViewControllerPtr& from, const ViewControllerPtr& to, bool push,
                                      bool animated, std::vector<ViewControllerPtr> leaving) {
    bool loaded = isViewLoaded();
    Appearance a = appearance();
    bool visible = a == Appearance::Appeared || a == Appearance::Appearing;
    if (loaded) {
        View& host = *view();
        const ViewPtr& toView = to->view();
        toView->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        Rect b = contentFrame();
        if (from && from->isViewLoaded() && from->view()->superview() == &host) {
            // A pushed view slides over the old one, while a popped view uncovers the one beneath
            // it.
            if (push) host.insertSubviewAboveSubview(toView, from->view().get());
            else host.insertSubviewBelowSubview(toView, from->view().get());
        } else {
            host.addSubview(toView);
        }
        keepBarOnTop();
        placeAt(*toView, b, 0);
        adjustScrollInsets(*to);
    }
    // The bar fades only when the views will slide as well; otherwise both switch at once.
    syncBar(animated && visible && loaded && from);
    if (visible && from) from->beginAppearanceTransition(false, animated);
    if (visible) to->beginAppearanceTransition(true, animated);

    std::uint64_t gen = ++generation_;
    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    std::weak_ptr<NavigationController> weak = self;
    // The closure is stored in the controller itself, so it holds a weak pointer to avoid a cycle.
    // It holds the two controllers strongly, which keeps a popped one alive until its view has
    // left.
    auto finish = [weak, from, to, push, visible, leaving, loaded]() {
        auto nav = weak.lock();
        if (!nav) return;
        if (loaded) {
            View& host = *nav->view();
            Rect b = nav->contentFrame();
            for (auto* vc : {from.get(), to.get()}) {
                // When the slide is cut short, animations still on the layers would go on showing
                // the views in motion after they were placed.
                if (vc && vc->isViewLoaded()) vc->view()->layer()->removeAllAnimations();
            }
            if (from && from != to && from->isViewLoaded() && from->view()->superview() == &host)
                from->view()->removeFromSuperview();
            // The outgoing view was moved aside, so it is put back to offset 0 for the next time
            // it is shown.
            if (from && from->isViewLoaded()) placeAt(*from->view(), b, 0);
            placeAt(*to->view(), b, 0);
        }
        if (visible && from) from->endAppearanceTransition();
        if (visible) to->endAppearanceTransition();
        for (auto& vc : leaving) vc->removeFromParentViewController();
        if (push) to->didMoveToParentViewController(nav.get());
    };
    // Nothing can slide when no old view exists or the controller isn't on screen, so the closing
    // work runs before this returns and pendingFinish_ stays unset.
    if (!animated || !visible || !loaded || !from) {
        finish();
        return;
    }
    pendingFinish_ = finish;
    Rect b = contentFrame();
    View* fromView = from->view().get();
    View* toView = to->view().get();
    // Starting places: a pushed view waits one full width to the right, an uncovered one 0.3 of
    // the width to the left, which is -112.5 on a width of 375. The slower lower view gives the
    // sense of depth.
    if (push) placeAt(*toView, b, b.width());
    else placeAt(*toView, b, -0.3 * b.width());
    animateWithDuration(kTransitionDuration, 0, AnimationOptionCurveEaseInOut,
        [&] {
            if (push) {
                placeAt(*toView, b, 0);
                placeAt(*fromView, b, -0.3 * b.width());
            } else {
                placeAt(*toView, b, 0);
                placeAt(*fromView, b, b.width());
            }
        },
        [weak, gen](bool) {
            auto nav = weak.lock();
            // finishRunning may have done the closing work already, and a newer transition may
            // have stored its own; the generation keeps this completion from ending the newer one
            // early.
            if (!nav || nav->generation_ != gen || !nav->pendingFinish_) return;
            nav->finishRunning();
        });
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> vc, bool animated) {
    requireMainThread("NavigationController::pushViewController");
    // Null is ignored, but a controller already in the stack is an error, raised before anything
    // has changed.
    if (!vc || contains(stack_, vc.get())) {
        if (vc) throwUiError(UiError::ControllerAlreadyInStack, "pushing a controller that is already in the stack");
        return;
    }
    // Has to come before `from` is read and the stack grows, so that the previous slide's views
    // are at rest when the new one starts.
    finishRunning();
    ViewControllerPtr from = stack_.empty() ? nullptr : stack_.back();
    addChildViewController(vc);
    stack_.push_back(vc);
    transition(from, vc, true, animated, {});
}

ViewControllerPtr NavigationController::popViewControllerAnimated(bool animated) {
    requireMainThread("NavigationController::popViewControllerAnimated");
    finishRunning();
    // The root is never popped; nullptr tells the caller that nothing happened.
    if (stack_.size() < 2) return nullptr;
    ViewControllerPtr from = stack_.back();
    stack_.pop_back();
    from->willMoveToParentViewController(nullptr);
    transition(from, stack_.back(), false, animated, {from});
    return from;
}

std::vector<ViewControllerPtr> NavigationController::popToRootViewControllerAnimated(bool animated) {
    if (stack_.empty()) return {};
    return popToViewController(stack_.front().get(), animated);
}

std::vector<ViewControllerPtr> NavigationController::popToViewController(const ViewController* vc, bool animated) {
    requireMainThread("NavigationController::popToViewController");
    finishRunning();
    auto it = std::find_if(stack_.begin(), stack_.end(), [&](auto& p) { return p.get() == vc; });
    // The iterator is used right below, so the code relies on throwUiError not returning.
    if (it == stack_.end()) throwUiError(UiError::ControllerNotInStack, "the controller to pop to is not in the stack");
    // Listed from bottom to top: popping [A, B, C, D] to B gives [C, D]. Only D slides out over B;
    // C is merely detached at the end.
    std::vector<ViewControllerPtr> popped(it + 1, stack_.end());
    if (popped.empty()) return {};
    ViewControllerPtr from = stack_.back();
    stack_.erase(it + 1, stack_.end());
    for (auto& p : popped) p->willMoveToParentViewController(nullptr);
    transition(from, stack_.back(), false, animated, popped);
    return popped;
}

void NavigationController::setViewControllers(std::vector<ViewControllerPtr> list, bool animated) {
    requireMainThread("NavigationController::setViewControllers");
    finishRunning();
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    ViewControllerPtr oldTop = stack_.empty() ? nullptr : stack_.back();
    std::vector<ViewControllerPtr> leaving, added;
    // Both lists compare against the old stack, so they must be filled before stack_ is replaced.
    for (auto& vc : stack_)
        if (!contains(list, vc.get())) leaving.push_back(vc);
    for (auto& vc : list)
        if (!contains(stack_, vc.get())) added.push_back(vc);
    for (auto& vc : added) addChildViewController(vc);
    for (auto& vc : leaving) vc->willMoveToParentViewController(nullptr);
    stack_ = list;
    ViewControllerPtr newTop = stack_.empty() ? nullptr : stack_.back();
    // The direction depends on whether the new top is new to the stack. [A, B] to [A, D] slides
    // like a push, [A, B, C] to [A, B] like a pop.
    bool pushLike = newTop && std::find(added.begin(), added.end(), newTop) != added.end();
    if (newTop && newTop != oldTop) {
        transition(oldTop, newTop, pushLike, animated, leaving);  // a push-like one ends with didMove
    } else {
        // The top is unchanged or the list is empty, so nothing slides. From [A, B, C] to [A, C]
        // the view stays, yet the bar is synced because the back button now names A.
        if (oldTop && !newTop && oldTop->isViewLoaded()) oldTop->view()->removeFromSuperview();
        syncBar(false);
        for (auto& vc : leaving) vc->removeFromParentViewController();
    }
    for (auto& vc : added)
        if (vc != newTop || !pushLike) vc->didMoveToParentViewController(this);
}

void NavigationController::onBackSwipe(GestureRecognizer& g) {
    auto& pan = static_cast<PanGestureRecognizer&>(g);
    View& host = *view();
    Rect b = contentFrame();
    double w = b.width();
    switch (g.state()) {
        case GestureRecognizerState::Began: {
            // The swipe runs beside transition() and leaves stack_ alone until it completes, so a
            // cancelled swipe has no stack change to undo.
            if (stack_.size() < 2 || isTransitioning()) return;
            swipeFrom_ = stack_.back();
            swipeTo_ = stack_[stack_.size() - 2];
            const ViewPtr& toView = swipeTo_->view();
            host.insertSubviewBelowSubview(toView, swipeFrom_->view().get());
            placeAt(*toView, b, -0.3 * w);
            bool visible = appearance() == Appearance::Appeared;
            if (visible) {
                swipeFrom_->beginAppearanceTransition(false, true);
                swipeTo_->beginAppearanceTransition(true, true);
            }
            pendingFinish_ = [] {};  // marks the transition as running
            break;
        }
        case GestureRecognizerState::Changed: {
            if (!swipeFrom_) return;
            double x = std::clamp(pan.translationInView(&host).x, 0.0, w);
            placeAt(*swipeFrom_->view(), b, x);
            // The lower view travels 0.3 of the width while the finger travels all of it. At width
            // 375 and x 150 the top view is at 150 and the lower one at -67.5.
            placeAt(*swipeTo_->view(), b, -0.3 * w * (1 - x / w));
            break;
        }
        case GestureRecognizerState::Ended:
        case GestureRecognizerState::Cancelled: {
            if (!swipeFrom_) return;
            double x = std::clamp(pan.translationInView(&host).x, 0.0, w);
            double progress = w > 0 ? x / w : 1;
            // Completes past half the width or on a quick flick to the right, however short. A
            // cancelled gesture never completes.
            bool commit = g.state() == GestureRecognizerState::Ended &&
                          (progress > 0.5 || pan.velocityInView(&host).x > 300);
            // Only the rest of the way is animated: released at 0.6 it takes 0.4 of the full
            // duration, let go at 0.2 it returns in 0.2 of it.
            double duration = kTransitionDuration * (commit ? 1 - progress : progress);
            auto from = swipeFrom_, to = swipeTo_;
            // Later events of this gesture then find nothing to move, while pendingFinish_ still
            // marks the transition as running until the animation ends.
            swipeFrom_.reset();
            swipeTo_.reset();
            bool visible = from->appearance() == Appearance::Disappearing;
            std::weak_ptr<NavigationController> weak =
                std::static_pointer_cast<NavigationController>(shared_from_this());
            View* fromView = from->view().get();
            View* toView = to->view().get();
            animateWithDuration(std::max(0.0, duration), 0, AnimationOptionCurveEaseOut,
                [&] {
                    placeAt(*fromView, b, commit ? w : 0);
                    placeAt(*toView, b, commit ? 0 : -0.3 * w);
                },
                [weak, from, to, commit, visible](bool) {
                    auto nav = weak.lock();
                    if (!nav) return;
                    nav->pendingFinish_ = nullptr;
                    Rect bb = nav->contentFrame();
                    if (commit) {
                        // Looked up again, since the stack may have changed while the animation
                        // ran.
                        auto it = std::find(nav->stack_.begin(), nav->stack_.end(), from);
                        if (it != nav->stack_.end()) nav->stack_.erase(it);
                        nav->syncBar(false);
                        from->willMoveToParentViewController(nullptr);
                        from->view()->removeFromSuperview();
                        placeAt(*from->view(), bb, 0);
                        if (visible) {
                            from->endAppearanceTransition();
                            to->endAppearanceTransition();
                        }
                        from->removeFromParentViewController();
                    } else {
                        to->view()->removeFromSuperview();
                        placeAt(*to->view(), bb, 0);
                        if (visible) {
                            // Both controllers were told at the start that they were changing
                            // places, so each gets the opposite pair of calls to end as it was
                            // before the swipe.
                            from->beginAppearanceTransition(true, true);
                            from->endAppearanceTransition();
                            to->beginAppearanceTransition(false, true);
                            to->endAppearanceTransition();
                        }
                    }
                });
            break;
        }
        default:
            break;
    }
}

}  // namespace phone
