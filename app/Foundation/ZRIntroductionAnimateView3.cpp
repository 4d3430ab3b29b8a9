/*
 * Holds the page in two layouts, parked by reset and final in startAnimate, and animates from one
 * to the other. The constructor ends with reset, so of its frames only the sizes and tops of the
 * phone and the glass last until the animation. Everything moves together in 0.4 s while the
 * background fades in slightly faster.
 */
#include "app/Foundation/ZRIntroductionAnimateView3.h"

#include "app/Category/ViewHelper.h"
#include "phone/ui/Animation.h"

ZRIntroductionAnimateView3::ZRIntroductionAnimateView3(const phone::Rect& frame) : ZRIntroductionAnimateView(frame) {
    const double k = f(), up = small() ? 30 : 0;
    zestrelView_ = picture("A_bg_zestrel", {0, 0, 375 * k, 465 * k});
    cardView_ = picture("C_card", {0, 0, 287 * k, 297 * k});
    phoneView_ = picture("C_phone", {0, 280 * k - up, 237 * k, 241 * k});
    glassView_ = picture("C_glass", {212 * k, 236 * k - up, 212 * k, 247 * k});
    addSubview(titleLabel_);
    addSubview(desLabel_);
    reset();
}

void ZRIntroductionAnimateView3::reset() {
    setPicturesShown(false);
    const double w = bounds().width();
    zestrelView_->setAlpha(0);
    // Right edge at -272 + 287 = 15 and bottom edge at 0: the card waits just above the page, and
    // startAnimate brings it down to x = 15, scaling its size by k.
    cardView_->setFrame({-272, -297, 287, 297});
    ViewHelper::setRight(*phoneView_, 0);
    for (phone::View* v : {static_cast<phone::View*>(glassView_.get()), static_cast<phone::View*>(titleLabel_.get()),
                           static_cast<phone::View*>(desLabel_.get())})
        setLeft(*v, w);
}

void ZRIntroductionAnimateView3::startAnimate() {
    setPicturesShown(true);
    const double w = bounds().width(), k = f();
    phone::animateWithDuration(0.3, [this] { zestrelView_->setAlpha(1); });
    phone::animateWithDuration(0.4, [this, w, k] {
        cardView_->setFrame({15, 0, 287 * k, 297 * k});
        setLeft(*phoneView_, (w - 237 * k) / 2);
        ViewHelper::setRight(*glassView_, w);
        setLeft(*titleLabel_, 0);
        setLeft(*desLabel_, 0);
    });
}
