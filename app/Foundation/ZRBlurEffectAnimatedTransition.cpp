/*
 * Animates a screen in or out along one of two paths, chosen by whether effectViewOf finds a
 * visual-effect view in its content. With one, the effect and the content's subviews change while
 * the screen's own view keeps its alpha; without one, the whole view fades. If the screen or its
 * view is missing, the transition completes at once.
 */
#include "app/Foundation/ZRBlurEffectAnimatedTransition.h"

#include <memory>
#include <vector>

#include "phone/ui/Animation.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/VisualEffectView.h"

namespace zr_blur_transition {

// Looks only at the first subview, the rearmost one. Null content, no subviews or another type
// there all give null, which selects the plain fade.
phone::VisualEffectView* effectViewOf(phone::View* content) {
    if (!content || content->subviews().empty()) return nullptr;
    return dynamic_cast<phone::VisualEffectView*>(content->subviews().front().get());
}

}  // namespace zr_blur_transition

// For a navigation controller this is the bottom screen of its stack, not the top one; with an
// empty stack it falls back to the controller's own view.
phone::View* ZRBlurEffectAnimatedTransition::contentViewOf(phone::ViewController& vc) {
    if (auto* nav = dynamic_cast<phone::NavigationController*>(&vc)) {
        if (!nav->viewControllers().empty()) return nav->viewControllers().front()->view().get();
    }
    return vc.view().get();
}

void ZRBlurEffectAnimatedTransition::animateTransition(phone::TransitionContext& context) {
    phone::TransitionContext* ctx = &context;
    phone::ViewController* screen = dismiss_ ? context.fromViewController() : context.toViewController();
    phone::View* view = dismiss_ ? context.fromView() : context.toView();
    if (!screen || !view) {
        context.completeTransition(true);
        return;
    }
    phone::View* content = contentViewOf(*screen);
    phone::VisualEffectView* effect = zr_blur_transition::effectViewOf(content);
    auto keep = view->shared_from_this();
    std::vector<std::shared_ptr<phone::View>> parts;
    // A copy of the subview list that includes the effect view itself. The animation blocks hold
    // it, which keeps the raw effect pointer valid until they are done.
    if (effect) parts = content->subviews();

    if (!dismiss_) {
        view->setFrame(context.containerView()->bounds());
        context.containerView()->addSubview(keep);
        if (effect) {
            // All parts start transparent, so the effect view fades in together with the rest
            // while its blur is set.
            for (auto& p : parts) p->setAlpha(0);
            phone::animateWithDuration(
                kDuration,
                [parts, effect] {
                    for (auto& p : parts) p->setAlpha(1);
                    effect->setEffect(phone::BlurEffect{phone::BlurEffectStyle::Light});
                },
                [ctx, keep](bool) { ctx->completeTransition(true); });
        } else {
            view->setAlpha(0);
            phone::animateWithDuration(kDuration, [keep] { keep->setAlpha(1); },
                                       [ctx](bool) { ctx->completeTransition(true); });
        }
        return;
    }
    if (effect) {
        phone::animateWithDuration(
            kDuration,
            [parts, effect] {
                // Leaves the effect cleared and the subviews at alpha 0; presenting the same
                // screen again brings both back.
                effect->setEffect(std::nullopt);
                for (auto& p : parts) p->setAlpha(0);
            },
            [ctx, keep](bool) { ctx->completeTransition(true); });
    } else {
        phone::animateWithDuration(kDuration, [keep] { keep->setAlpha(0); },
                                   [ctx, keep](bool) {
                                       // Only this path removes the view, and it does so before
                                       // reporting the end.
                                       keep->removeFromSuperview();
                                       ctx->completeTransition(true);
                                   });
    }
}
