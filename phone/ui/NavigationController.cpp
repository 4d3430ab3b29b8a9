#include "phone/ui/NavigationController.h"

#include <algorithm>

#include "phone/ui/Animation.h"
#include "phone/ui/PanGestureRecognizer.h"
#include "phone/ui/Screen.h"
#include "phone/ui/UiError.h"
#include "phone/ui/internal/UiStateData.h"

namespace phone {

namespace {
bool contains(const std::vector<ViewControllerPtr>& list, const ViewController* vc) {
    return std::any_of(list.begin(), list.end(), [&](auto& p) { return p.get() == vc; });
}
void placeAt(View& v, const Rect& bounds, double x) {
    v.setFrame(Rect{x, 0, bounds.width(), bounds.height()});
}
}  // namespace

bool NavigationController::BackSwipeDelegate::gestureRecognizerShouldBegin(GestureRecognizer&) {
    return nav->stack_.size() > 1 && !nav->isTransitioning();
}

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    backSwipeDelegate_.nav = this;
    if (root) {
        addChildViewController(root);
        stack_.push_back(root);
        root->didMoveToParentViewController(this);
    }
}

NavigationController::~NavigationController() {
    if (backSwipe_) backSwipe_->setDelegate(nullptr);
}

void NavigationController::loadView() {
    setView(std::make_shared<View>(Screen::main().bounds()));
    const ViewPtr& v = view();
    if (!stack_.empty()) {
        const ViewPtr& top = stack_.back()->view();
        top->setFrame(v->bounds());
        top->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        v->addSubview(top);
    }
    interactivePopGestureRecognizer();
}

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
    auto f = std::move(pendingFinish_);
    pendingFinish_ = nullptr;
    f();
}

void NavigationController::transition(const ViewControllerPtr& from, const ViewControllerPtr& to, bool push,
                                      bool animated, std::vector<ViewControllerPtr> leaving) {
    bool loaded = isViewLoaded();
    Appearance a = appearance();
    bool visible = a == Appearance::Appeared || a == Appearance::Appearing;
    if (loaded) {
        View& host = *view();
        const ViewPtr& toView = to->view();
        toView->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        Rect b = host.bounds();
        if (from && from->isViewLoaded() && from->view()->superview() == &host) {
            if (push) host.insertSubviewAboveSubview(toView, from->view().get());
            else host.insertSubviewBelowSubview(toView, from->view().get());
        } else {
            host.addSubview(toView);
        }
        placeAt(*toView, b, 0);
    }
    if (visible && from) from->beginAppearanceTransition(false, animated);
    if (visible) to->beginAppearanceTransition(true, animated);

    std::uint64_t gen = ++generation_;
    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    std::weak_ptr<NavigationController> weak = self;
    auto finish = [weak, from, to, push, visible, leaving, loaded]() {
        auto nav = weak.lock();
        if (!nav) return;
        if (loaded) {
            View& host = *nav->view();
            Rect b = host.bounds();
            for (auto* vc : {from.get(), to.get()}) {
                if (vc && vc->isViewLoaded()) vc->view()->layer()->removeAllAnimations();
            }
            if (from && from != to && from->isViewLoaded() && from->view()->superview() == &host)
                from->view()->removeFromSuperview();
            if (from && from->isViewLoaded()) placeAt(*from->view(), b, 0);
            placeAt(*to->view(), b, 0);
        }
        if (visible && from) from->endAppearanceTransition();
        if (visible) to->endAppearanceTransition();
        for (auto& vc : leaving) vc->removeFromParentViewController();
        if (push) to->didMoveToParentViewController(nav.get());
    };
    if (!animated || !visible || !loaded || !from) {
        finish();
        return;
    }
    pendingFinish_ = finish;
    View& host = *view();
    Rect b = host.bounds();
    View* fromView = from->view().get();
    View* toView = to->view().get();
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
            if (!nav || nav->generation_ != gen || !nav->pendingFinish_) return;
            nav->finishRunning();
        });
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> vc, bool animated) {
    requireMainThread("NavigationController::pushViewController");
    if (!vc || contains(stack_, vc.get())) {
        if (vc) throwUiError(UiError::ControllerAlreadyInStack, "pushing a controller that is already in the stack");
        return;
    }
    finishRunning();
    ViewControllerPtr from = stack_.empty() ? nullptr : stack_.back();
    addChildViewController(vc);
    stack_.push_back(vc);
    transition(from, vc, true, animated, {});
}

ViewControllerPtr NavigationController::popViewControllerAnimated(bool animated) {
    requireMainThread("NavigationController::popViewControllerAnimated");
    finishRunning();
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
    if (it == stack_.end()) throwUiError(UiError::ControllerNotInStack, "the controller to pop to is not in the stack");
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
    for (auto& vc : stack_)
        if (!contains(list, vc.get())) leaving.push_back(vc);
    for (auto& vc : list)
        if (!contains(stack_, vc.get())) added.push_back(vc);
    for (auto& vc : added) addChildViewController(vc);
    for (auto& vc : leaving) vc->willMoveToParentViewController(nullptr);
    stack_ = list;
    ViewControllerPtr newTop = stack_.empty() ? nullptr : stack_.back();
    bool pushLike = newTop && std::find(added.begin(), added.end(), newTop) != added.end();
    if (newTop && newTop != oldTop) {
        transition(oldTop, newTop, pushLike, animated, leaving);  // a push-like one ends with didMove
    } else {
        if (oldTop && !newTop && oldTop->isViewLoaded()) oldTop->view()->removeFromSuperview();
        for (auto& vc : leaving) vc->removeFromParentViewController();
    }
    for (auto& vc : added)
        if (vc != newTop || !pushLike) vc->didMoveToParentViewController(this);
}

void NavigationController::onBackSwipe(GestureRecognizer& g) {
    auto& pan = static_cast<PanGestureRecognizer&>(g);
    View& host = *view();
    Rect b = host.bounds();
    double w = b.width();
    switch (g.state()) {
        case GestureRecognizerState::Began: {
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
            placeAt(*swipeTo_->view(), b, -0.3 * w * (1 - x / w));
            break;
        }
        case GestureRecognizerState::Ended:
        case GestureRecognizerState::Cancelled: {
            if (!swipeFrom_) return;
            double x = std::clamp(pan.translationInView(&host).x, 0.0, w);
            double progress = w > 0 ? x / w : 1;
            bool commit = g.state() == GestureRecognizerState::Ended &&
                          (progress > 0.5 || pan.velocityInView(&host).x > 300);
            double duration = kTransitionDuration * (commit ? 1 - progress : progress);
            auto from = swipeFrom_, to = swipeTo_;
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
                    View& h = *nav->view();
                    Rect bb = h.bounds();
                    if (commit) {
                        auto it = std::find(nav->stack_.begin(), nav->stack_.end(), from);
                        if (it != nav->stack_.end()) nav->stack_.erase(it);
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
