/*
 * Runs a controller's life: loads its view on demand, moves it through the appearance states,
 * links parents with children, and presents or dismisses controllers modally. Containers drive
 * appearance in pairs, beginAppearanceTransition() then endAppearanceTransition(), which also
 * reach children whose views are inside this one. Present and dismiss work on the top ancestor:
 * they set the links and flags, hand a TransitionContext to an animator, and leave the clean-up to
 * the context's completion callback. Child and modal transitions share inTransition_; while a
 * presenter has it set, further modal requests on it are turned away.
 */
#include "phone/ui/ViewController.h"

#include <algorithm>

#include "phone/foundation/FreedPages.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/RunLoop.h"
#include "phone/ui/Animation.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/NavigationItem.h"
#include "phone/ui/Screen.h"
#include "phone/ui/UiError.h"
#include "phone/ui/Window.h"
#include "phone/ui/internal/UiStateData.h"

namespace phone {

// --- TransitionContext ---

TransitionContext::TransitionContext(std::shared_ptr<View> container, ViewController* from, ViewController* to,
                                     bool animated, bool presenting, std::function<void(bool)> onComplete)
    : container_(std::move(container)), from_(from), to_(to), animated_(animated), presenting_(presenting),
      onComplete_(std::move(onComplete)) {}

// Goes through view(), so asking for either view loads it when it is not loaded yet.
View* TransitionContext::fromView() const { return from_ ? from_->view().get() : nullptr; }
View* TransitionContext::toView() const { return to_ ? to_->view().get() : nullptr; }

Rect TransitionContext::finalFrameForViewController(const ViewController* vc) const {
    (void)vc;
    // The answer is the same whichever controller is asked about; the screen's bounds serve when
    // there is no container.
    return container_ ? container_->bounds() : Screen::main().bounds();
}

void TransitionContext::completeTransition(bool didComplete) {
    if (done_) return;
    // Set before the callback runs, so a nested or second call returns at the check above.
    done_ = true;
    cancelled_ = !didComplete;
    // The callback drops the holder's reference to this context, which may be the last one. Moving
    // it to a local keeps the closure alive while it runs, and no member may be touched after the
    // call.
    auto cb = std::move(onComplete_);
    if (cb) cb(didComplete);
}

// --- ViewController ---

ViewController::ViewController() = default;

// The body of ~ViewController runs while the members still hold their views. Doing this in a
// member's destructor instead puts it after the members declared later, view_ among them, have let
// go.
ViewController::FreedPagesBack::~FreedPagesBack() { giveFreedPagesBack(); }

// The view, the children and a presented controller can outlive this one when others share them,
// so their plain back pointers to it are cleared here.
ViewController::~ViewController() {
    if (view_) view_->setViewController(nullptr);
    for (auto& c : children_) c->parent_ = nullptr;
    if (presented_) presented_->presenting_ = nullptr;
}

// A call from inside loadView() finds loadingView_ set and returns view_ as it stands, possibly
// null, instead of recursing.
const ViewPtr& ViewController::view() {
    if (!view_ && !loadingView_) {
        loadingView_ = true;
        try {
            loadView();
        } catch (...) {
            // Without the reset, a loadView() that threw once would leave later calls answering
            // null; this way the next call tries again.
            loadingView_ = false;
            throw;
        }
        loadingView_ = false;
        // Covers a loadView() override that sets no view, so viewDidLoad() finds one. It runs with
        // view_ set, so it can call view() itself without loading again.
        if (!view_) view_ = std::make_shared<View>(Screen::main().bounds());
        view_->setViewController(this);
        viewDidLoad();
    }
    return view_;
}

// The old view loses its controller pointer first, or it would keep routing responder calls here.
// After setView(nullptr) the next view() loads afresh and runs viewDidLoad() again.
void ViewController::setView(ViewPtr view) {
    if (view_) view_->setViewController(nullptr);
    view_ = std::move(view);
    if (view_) view_->setViewController(this);
}

void ViewController::setTitle(std::string t) {
    title_ = std::move(t);
    // An item made by this very call already starts with title_, which is why title_ is assigned
    // first; an existing item gets the new text through setTitle().
    navigationItem()->setTitle(title_);
}

const std::shared_ptr<NavigationItem>& ViewController::navigationItem() {
    if (!navigationItem_) {
        navigationItem_ = std::make_shared<NavigationItem>(title_);
    }
    return navigationItem_;
}

void ViewController::setNeedsStatusBarAppearanceUpdate() {
    // Climbs by parent where there is one, otherwise by presenter, starting with this controller.
    // Views not loaded yet are passed over rather than loaded.
    for (ViewController* vc = this; vc; vc = vc->parent_ ? vc->parent_ : vc->presenting_)
        if (vc->view_) vc->view_->setNeedsLayout();
}

void ViewController::loadView() { setView(std::make_shared<View>(Screen::main().bounds())); }

// The state changes before the hook runs, so a hook that begins the same direction again does
// nothing. Reversing midway is allowed: from Disappearing, an appearing call goes straight to
// Appearing and viewDidDisappear() is not called.
void ViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
    if (isAppearing) {
        if (appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared) return;
        appearance_ = Appearance::Appearing;
        animatedAppearance_ = animated;
        // Loads the view first, so viewDidLoad() comes before viewWillAppear(). The disappearing
        // branch loads nothing.
        view();
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappearing || appearance_ == Appearance::Disappeared) return;
        appearance_ = Appearance::Disappearing;
        animatedAppearance_ = animated;
        viewWillDisappear(animated);
    }
    forwardAppearance(true, isAppearing, animated);
}

// The direction and the animated flag come from the matching begin. In a settled state, Appeared
// or Disappeared, the call does nothing, so an unpaired end is harmless.
void ViewController::endAppearanceTransition() {
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(animatedAppearance_);
        forwardAppearance(false, true, animatedAppearance_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(animatedAppearance_);
        forwardAppearance(false, false, animatedAppearance_);
    }
}

void ViewController::forwardAppearance(bool begin, bool isAppearing, bool animated) {
    if (!view_) return;
    // Iterates over a copy because the hooks may add or remove children, which would invalidate
    // iterators into children_.
    auto children = children_;
    for (auto& c : children) {
        if (!c->isViewLoaded() || !c->view_->isDescendantOfView(view_.get())) continue;
        if (begin) c->beginAppearanceTransition(isAppearing, animated);
        else c->endAppearanceTransition();
    }
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    requireMainThread("ViewController::addChildViewController");
    if (!child || child.get() == this || child->parent_ == this) return;
    // Leaving the old parent comes first, so the child is never in two children_ lists.
    if (child->parent_) child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    children_.push_back(child);
    child->parent_ = this;
    // A child whose view lands in an appeared parent appears with it, as soon as it is in.
    std::weak_ptr<ViewController> weakChild = child;
    // Empty when no shared_ptr owns this controller; the posted block then does nothing.
    std::weak_ptr<ViewController> weakParent = weak_from_this();
    // Posted because the caller puts the child's view in after this call returns. By the time the
    // block runs either controller may be gone or the child moved, so everything is checked again.
    // A child that a container has already made appear, or one in a running transition, is left
    // alone.
    RunLoop::main().post([weakChild, weakParent] {
        auto c = weakChild.lock();
        auto p = weakParent.lock();
        if (!c || !p || c->parent_ != p.get() || p->appearance_ != Appearance::Appeared) return;
        if (c->appearance_ != Appearance::Disappeared || !c->isViewLoaded() || !p->isViewLoaded()) return;
        if (!c->view_->isDescendantOfView(p->view_.get()) || p->inTransition_) return;
        c->beginAppearanceTransition(true, false);
        c->endAppearanceTransition();
    });
}

void ViewController::removeFromParentViewController() {
    ViewController* p = parent_;
    if (!p) return;
    // The parent's list may hold the last reference; this one keeps the controller alive through
    // the erase and the hook below.
    auto self = shared_from_this();
    p->children_.erase(std::remove(p->children_.begin(), p->children_.end(), self), p->children_.end());
    parent_ = nullptr;
    didMoveToParentViewController(nullptr);
}

void ViewController::transitionFromViewController(const std::shared_ptr<ViewController>& from,
                                                  const std::shared_ptr<ViewController>& to, double duration,
                                                  unsigned options, std::function<void()> animations,
                                                  std::function<void(bool)> completion) {
    requireMainThread("ViewController::transitionFromViewController");
    if (!from || !to || from->parent_ != this || to->parent_ != this)
        throwUiError(UiError::NotChildController,
                     "both controllers of a transition must be children of the controller");
    // A leaving view that was not loaded is loaded here, has no superview, and so ends in the
    // NoContainerView error.
    View* container = from->view()->superview();
    if (!container) throwUiError(UiError::NoContainerView, "the leaving controller's view is in no superview");
    // Under a parent that is not on screen the views are swapped without appearance hooks. The
    // completion uses this same value, so a begin made here gets its end even if the parent's
    // state changes meanwhile.
    bool visible = appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing;
    if (visible) {
        from->beginAppearanceTransition(false, duration > 0);
        to->beginAppearanceTransition(true, duration > 0);
    }
    const ViewPtr& toView = to->view();
    container->insertSubviewAboveSubview(toView, from->view().get());
    // The masked bits choose the transition. The fade is done here through alpha, so they are
    // stripped from the options passed to the animation.
    bool dissolve = (options & 0xF00000u) == AnimationOptionTransitionCrossDissolve;
    // The fade ends at the view's own alpha: a view set to 0.8 goes from 0 to 0.8, not to 1. The
    // leaving view's alpha is not changed.
    double toAlpha = toView->alpha();
    if (dissolve) toView->setAlpha(0);
    auto fromRef = from, toRef = to;
    inTransition_ = true;
    animateWithDuration(duration, 0, options & ~0xF00000u,
        [&] {
            if (dissolve) toView->setAlpha(toAlpha);
            if (animations) animations();
        },
        [this, fromRef, toRef, visible, completion](bool finished) {
            inTransition_ = false;
            // The leaving view is out of the tree before viewDidDisappear() runs. The controller
            // itself stays a child until the caller removes it.
            if (fromRef->isViewLoaded()) fromRef->view()->removeFromSuperview();
            if (visible) {
                fromRef->endAppearanceTransition();
                toRef->endAppearanceTransition();
            }
            if (completion) completion(finished);
        });
}

// The search starts with this controller, so a navigation controller answers itself.
NavigationController* ViewController::navigationController() const {
    for (const ViewController* vc = this; vc; vc = vc->parent_)
        if (auto nav = dynamic_cast<NavigationController*>(const_cast<ViewController*>(vc))) return nav;
    return nullptr;
}

ViewController* ViewController::topAncestor() const {
    const ViewController* vc = this;
    while (vc->parent_) vc = vc->parent_;
    return const_cast<ViewController*>(vc);
}

// Presentation links are kept on the top ancestor, so a child deep inside a presented container
// gets the same answer as the container.
ViewController* ViewController::presentingViewController() const { return topAncestor()->presenting_; }
ViewController* ViewController::presentedViewController() const { return topAncestor()->presented_.get(); }

namespace {

// The slide up from the bottom used when no animator is given.
class CoverVertical : public AnimatedTransitioning {
public:
    double transitionDuration(TransitionContext&) override { return ViewController::kPresentationDuration; }
    void animateTransition(TransitionContext& ctx) override {
        View* container = ctx.containerView();
        Rect full = container->bounds();
        // A plain pointer is enough: the context is kept alive by its own callback until
        // completeTransition() has run.
        TransitionContext* c = &ctx;
        if (ctx.isPresenting()) {
            View* v = ctx.toView();
            container->addSubview(v->shared_from_this());
            // Starts one container height down: in a container 480 high the view slides from y =
            // 480 to y = 0. The dismissal runs the same path the other way.
            v->setFrame(full.offset(0, full.height()));
            animateWithDuration(transitionDuration(ctx), [v, full] { v->setFrame(full); },
                                [c](bool) { c->completeTransition(true); });
        } else {
            View* v = ctx.fromView();
            animateWithDuration(transitionDuration(ctx), [v, full] { v->setFrame(full.offset(0, full.height())); },
                                [c](bool) { c->completeTransition(true); });
        }
    }
};

// Starts the transition's animation: the controller's own animator, else the cover-vertical slide
// when animated. Answers false when there is none (the caller completes the transition at once).
bool viewControllerAnimateTransition(TransitionContext& ctx, AnimatedTransitioning* animator, bool animated) {
    // CoverVertical has no fields, so one instance can serve several transitions.
    static CoverVertical cover;
    // A given animator is used even when animated is false; the flag only decides about the
    // default slide.
    if (animator)
        animator->animateTransition(ctx);
    else if (animated)
        cover.animateTransition(ctx);
    else
        return false;
    return true;
}

}  // namespace

void ViewController::presentViewController(std::shared_ptr<ViewController> vc, bool animated,
                                           std::function<void()> completion) {
    requireMainThread("ViewController::presentViewController");
    if (!vc) return;
    ViewController* presenter = topAncestor();
    // A controller that has a parent or is already presented cannot be presented again. On refusal
    // `completion` is not called.
    if (presenter->presented_ || presenter->inTransition_ || vc->presenting_ || vc->parent_) {
        Logger::shared().warn("present: the controller already presents one, or the new one is in use");
        return;
    }
    // Asks for the loaded view only, so a refused call does not load the presenter's view as a
    // side effect.
    Window* window = presenter->isViewLoaded() ? presenter->view_->window() : nullptr;
    if (!window) {
        Logger::shared().warn("present: the presenting controller's view is not in a window");
        return;
    }
    // The presenter owns the presented controller; the link back is a plain pointer. Links and
    // flags are set before any hook runs, so viewWillAppear() sees isBeingPresented() true and a
    // nested present is refused.
    presenter->presented_ = vc;
    vc->presenting_ = presenter;
    auto container = std::make_shared<View>(window->bounds());
    container->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    window->addSubview(container);
    vc->presentationContainer_ = container;
    vc->beingPresented_ = true;
    presenter->inTransition_ = true;

    bool full = vc->style_ == ModalPresentationStyle::FullScreen;
    // Only the appearance hooks run: the presenter's view stays in the window beneath the
    // container. In the other styles the presenter gets no appearance calls.
    if (full) presenter->beginAppearanceTransition(false, animated);
    vc->beginAppearanceTransition(true, animated);

    std::shared_ptr<AnimatedTransitioning> animator;
    if (vc->transitioningDelegate_) animator = vc->transitioningDelegate_->animationControllerForPresented(*vc, *presenter);
    auto presenterRef = presenter->shared_from_this();
    // Keeps the context alive while an animation runs: the context owns the callback, the callback
    // owns this holder, and the holder owns the context. The reset at the callback's end breaks
    // the circle, so an animator must call completeTransition() for the context and both
    // controllers to be released.
    auto ctxHolder = std::make_shared<std::shared_ptr<TransitionContext>>();
    auto ctx = std::make_shared<TransitionContext>(
        container, presenter, vc.get(), animated, true,
        [presenterRef, vc, full, completion, animator, ctxHolder](bool done) {
            // Cleared before the hooks and `completion`, so these can start the next transition.
            presenterRef->inTransition_ = false;
            vc->beingPresented_ = false;
            if (done) {
                if (full) presenterRef->endAppearanceTransition();
                vc->endAppearanceTransition();
            } else {
                // Called off: everything back as it was.
                if (vc->isViewLoaded()) vc->view()->removeFromSuperview();
                if (vc->presentationContainer_) vc->presentationContainer_->removeFromSuperview();
                vc->presentationContainer_.reset();
                // The new controller was Appearing, so it now gets viewWillDisappear() and
                // viewDidDisappear() to balance its viewWillAppear().
                vc->beginAppearanceTransition(false, false);
                vc->endAppearanceTransition();
                if (full) {
                    // Set directly, so viewDidDisappear() is not called for a disappearance that
                    // was called off; the next two calls then run viewWillAppear() and
                    // viewDidAppear().
                    presenterRef->appearance_ = Appearance::Disappeared;
                    presenterRef->beginAppearanceTransition(true, false);
                    presenterRef->endAppearanceTransition();
                }
                vc->presenting_ = nullptr;
                presenterRef->presented_.reset();
            }
            if (animator) animator->animationEnded(done);
            if (done && completion) completion();
            ctxHolder->reset();  // the context lives until here
        });
    *ctxHolder = ctx;
    // With no animation the view goes straight to its final frame and `completion` runs before
    // this method returns.
    if (!viewControllerAnimateTransition(*ctx, animator.get(), animated)) {
        const ViewPtr& v = vc->view();
        v->setFrame(container->bounds());
        container->addSubview(v);
        ctx->completeTransition(true);
    }
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
    requireMainThread("ViewController::dismissViewControllerAnimated");
    ViewController* root = topAncestor();
    ViewController* presenter = nullptr;
    std::shared_ptr<ViewController> target;
    // What is presented goes before the presenter. If A presents B and B presents C, a call on B
    // dismisses C; a call on A dismisses B, with C taken down first; a call on C dismisses C.
    if (root->presented_) {
        presenter = root;
        target = root->presented_;
    } else if (root->presenting_) {
        presenter = root->presenting_;
        // Shared, because the presenter's presented_ is reset during the transition and the target
        // must last until the callback is done.
        target = root->shared_from_this();
    } else {
        return;
    }
    if (presenter->inTransition_) {
        Logger::shared().warn("dismiss: a transition is running");
        return;
    }
    // Whatever the dismissed controller presents goes first, at once.
    if (target->presented_) target->dismissViewControllerAnimated(false);

    auto container = target->presentationContainer_;
    if (!container) container = std::make_shared<View>(Screen::main().bounds());
    bool full = target->style_ == ModalPresentationStyle::FullScreen;
    presenter->inTransition_ = true;
    target->beingDismissed_ = true;
    target->beginAppearanceTransition(false, animated);
    if (full) presenter->beginAppearanceTransition(true, animated);

    std::shared_ptr<AnimatedTransitioning> animator;
    if (target->transitioningDelegate_) animator = target->transitioningDelegate_->animationControllerForDismissed(*target);
    auto presenterRef = presenter->shared_from_this();
    auto ctxHolder = std::make_shared<std::shared_ptr<TransitionContext>>();
    auto ctx = std::make_shared<TransitionContext>(
        container, target.get(), presenter, animated, false,
        [presenterRef, target, full, completion, animator, ctxHolder, container](bool done) {
            presenterRef->inTransition_ = false;
            target->beingDismissed_ = false;
            if (done) {
                // Views, container and links go before the end hooks, so the presenter can present
                // another controller from its viewDidAppear().
                if (target->isViewLoaded()) target->view()->removeFromSuperview();
                container->removeFromSuperview();
                target->presentationContainer_.reset();
                target->presenting_ = nullptr;
                auto keep = presenterRef->presented_;
                presenterRef->presented_.reset();
                target->endAppearanceTransition();
                if (full) presenterRef->endAppearanceTransition();
            } else {
                // When called off, the links and the container stay in place. Counting the target
                // as Appeared again lets a later dismissal run its disappearance hooks.
                target->appearance_ = Appearance::Appeared;
                if (full) presenterRef->appearance_ = Appearance::Disappeared;
            }
            if (animator) animator->animationEnded(done);
            if (done && completion) completion();
            ctxHolder->reset();
        });
    *ctxHolder = ctx;
    // No view work is needed without an animation, since the callback takes the views out itself.
    if (!viewControllerAnimateTransition(*ctx, animator.get(), animated)) ctx->completeTransition(true);
}

Responder* ViewController::nextResponder() const {
    // A child's events thus climb through the views between it and its parent's view instead of
    // skipping them. Uses view_ directly, so walking the chain does not load a view.
    if (view_ && view_->superview()) return view_->superview();
    return parent_;
}

}  // namespace phone
