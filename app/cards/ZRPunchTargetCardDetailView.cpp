/*
 * Shows one card enlarged over a blurred, dimmed backdrop and leads it to a check-in or back out.
 * A caller sets the card, puts the panel into a view and calls startAnimation, which fades it in
 * while the inherited keyboard slides up. From there back slides the keyboard down and removes the
 * panel with nothing posted, while punch records the value, fades and posts the card.
 */
#include "app/cards/ZRPunchTargetCardDetailView.h"

#include "app/Category/DeviceHelper.h"
#include "app/Foundation/ZRExpandButton.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Foundation/ZRCardNotifications.h"
#include "app/cards/ZRPunchCardItemView.h"
#include "app/cards/ZRPunchCardKeyboardView.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/ui/Animation.h"
#include "phone/ui/VisualEffectView.h"

ZRPunchTargetCardDetailView::ZRPunchTargetCardDetailView(const phone::Rect& frame) : ZRPunchCardDetailView(frame) {
    backdrop_ = std::make_shared<phone::VisualEffectView>(bounds(), phone::BlurEffect{phone::BlurEffectStyle::Light});
    // The dimmed layer takes every touch, so nothing behind the panel can be tapped.
    auto dim = std::make_shared<phone::View>(bounds());
    dim->setBackgroundColor(phone::Color(0, 0, 0, 0.2));
    backdrop_->contentView()->addSubview(dim);
    // The base constructor has already added its own views, so index 0 puts the backdrop beneath
    // them; the item then goes directly above it and still under the base's controls.
    insertSubviewAtIndex(backdrop_, 0);
    backButton()->setAlpha(1);
    const double s = DeviceHelper::adaptScale();
    const double w = 178 * s, h = 240 * s;
    const double top = DeviceHelper::iPhone4() || DeviceHelper::iPad() ? 10 : 65;
    itemView = std::make_shared<ZRPunchCardItemView>(phone::Rect((bounds().width() - w) / 2, top, w, h));
    itemView->setStatus(ZRPunchCardItemView::kPlain);
    insertSubviewAboveSubview(itemView, backdrop_.get());
}

void ZRPunchTargetCardDetailView::setCard(std::shared_ptr<ZRCalendarCard> c) {
    card = std::move(c);
    itemView->setCard(card);
}

void ZRPunchTargetCardDetailView::startAnimation() {
    updateLabel();
    setAlpha(0);
    // The blocks hold a strong reference, so the panel outlives the animation even if its owner
    // lets go. shared_from_this needs a shared_ptr owner, so this can't run from the constructor.
    auto self = std::static_pointer_cast<ZRPunchTargetCardDetailView>(shared_from_this());
    phone::animateWithDuration(kAnimationSeconds, [self] {
        self->setAlpha(1);
        phone::Rect f = self->keyboardView()->frame();
        f.origin.y = self->bounds().height() - self->keyboardHeight();
        self->keyboardView()->setFrame(f);
    });
}

void ZRPunchTargetCardDetailView::back() {
    // Once the punch is recorded, back does nothing, so its removal can't cut off the closing that
    // punch has begun.
    if (isPunched()) return;
    auto self = std::static_pointer_cast<ZRPunchTargetCardDetailView>(shared_from_this());
    phone::animateWithDuration(
        kAnimationSeconds,
        [self] {
            phone::Rect f = self->keyboardView()->frame();
            f.origin.y = self->bounds().height();
            self->keyboardView()->setFrame(f);
            self->setAlpha(0);
        },
        [self](bool) { self->removeFromSuperview(); });
}

void ZRPunchTargetCardDetailView::punch() {
    // A refused record leaves the panel open and posts nothing.
    if (!recordPunch()) return;
    auto self = std::static_pointer_cast<ZRPunchTargetCardDetailView>(shared_from_this());
    phone::animateWithDuration(
        kAnimationSeconds, kAnimationSeconds, phone::AnimationOptionNone, [self] { self->setAlpha(0); },
        [self](bool) {
            // The card is posted only after the fade, just before the panel leaves its superview.
            kZRAddCanlendarCardNotification.post(self->card);
            self->removeFromSuperview();
        });
}
