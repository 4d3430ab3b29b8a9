/*
 * Runs one fade per call, in the direction dismiss_ picks, and each path ends in
 * completeTransition(true). With no view to fade, it completes at once.
 */
#include "app/Foundation/ZRAlphaAnimatedTransition.h"

#include "phone/ui/Animation.h"

void ZRAlphaAnimatedTransition::animateTransition(phone::TransitionContext& context) {
    phone::TransitionContext* ctx = &context;
    if (!dismiss_) {
        phone::View* arriving = context.toView();
        if (!arriving) {
            context.completeTransition(true);
            return;
        }
        arriving->setFrame(context.containerView()->bounds());
        context.containerView()->addSubview(arriving->shared_from_this());
        // Set before the animation starts, so that the block's change to 1 has something to fade
        // from.
        arriving->setAlpha(0);
        phone::animateWithDuration(kDuration, [arriving] { arriving->setAlpha(1); },
                                   [ctx](bool) { ctx->completeTransition(true); });
        return;
    }
    phone::View* leaving = context.fromView();
    if (!leaving) {
        context.completeTransition(true);
        return;
    }
    // The completion holds this pointer, so the view is still alive for removeFromSuperview when
    // the fade ends.
    auto keep = leaving->shared_from_this();
    phone::animateWithDuration(kDuration, [leaving] { leaving->setAlpha(0); },
                               [ctx, keep](bool) {
                                   keep->removeFromSuperview();
                                   ctx->completeTransition(true);
                               });
}
