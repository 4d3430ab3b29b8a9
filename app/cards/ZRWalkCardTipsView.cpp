/*
 * Lays a centred picture over the dimmed screen and fades it in and out while scaling it between
 * 0.85 and full size. show() and hide() take shared_from_this(), so the view must already be owned
 * by a shared_ptr. Their animation blocks keep it alive until they are done.
 */
#include "app/cards/ZRWalkCardTipsView.h"

#include "app/Category/DeviceHelper.h"
#include "phone/ui/Animation.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Screen.h"
#include "phone/ui/Window.h"

ZRWalkCardTipsView::ZRWalkCardTipsView() : phone::Control(phone::Screen::main().bounds()) {
    setBackgroundColor(phone::Color(0, 0, 0, 0.5));
    // Both sides take the same factor, so the picture keeps its 295 to 425 shape.
    const double f = DeviceHelper::iPhone5() ? DeviceHelper::iPhone5ScaleFactor() : 1;
    const double w = 295 * f, h = 425 * f;
    picture_ = std::make_shared<phone::ImageView>(phone::Rect((bounds().width() - w) / 2, (bounds().height() - h) / 2, w, h));
    picture_->setImage(phone::imageNamed("walk_card_tips"));
    addSubview(picture_);
    addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { hide(); });
}

void ZRWalkCardTipsView::show() {
    if (auto* w = phone::Window::keyWindow()) w->addSubview(shared_from_this());
    setAlpha(0);
    picture_->setTransform(phone::AffineTransform::scale(0.85, 0.85));
    auto self = std::static_pointer_cast<ZRWalkCardTipsView>(shared_from_this());
    phone::animateWithDuration(0.5, [self] {
        self->setAlpha(1);
        self->picture_->setTransform(phone::AffineTransform());
    });
}

void ZRWalkCardTipsView::hide() {
    // Further taps during the fade are ignored; closing_ stays set, so one instance serves one
    // showing.
    if (closing_) return;
    closing_ = true;
    auto self = std::static_pointer_cast<ZRWalkCardTipsView>(shared_from_this());
    phone::animateWithDuration(
        0.5,
        [self] {
            self->setAlpha(0);
            self->picture_->setTransform(phone::AffineTransform::scale(0.85, 0.85));
        },
        [self](bool) { self->removeFromSuperview(); });
}
