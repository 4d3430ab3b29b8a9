/*
 * Animates one introduction page from a hidden state: the backdrop and card fade in while the
 * monkey and both labels slide in from the right, then the greeting picture appears. The
 * constructor ends in that hidden state, and reset returns to it.
 */
#include "app/Foundation/ZRIntroductionAnimateView1.h"

#include "phone/ui/Animation.h"

ZRIntroductionAnimateView1::ZRIntroductionAnimateView1(const phone::Rect& frame) : ZRIntroductionAnimateView(frame) {
    const double k = f(), up = small() ? 30 : 0;
    zestrelView_ = picture("A_bg_zestrel", {0, 0, 375 * k, 465 * k});
    cardView_ = picture("A_five_monkey", {18 * k, 38 * k, 339 * k, 413 * k});
    hiView_ = picture("A_hi", {36 * k, 168 * k - up, 90 * k, 77 * k});
    monkeyView_ = picture("A_monkey", {36 * k, 128 * k - up, 247 * k, 387 * k});
    addSubview(titleLabel_);
    addSubview(desLabel_);
    reset();
}

void ZRIntroductionAnimateView1::reset() {
    setPicturesShown(false);
    const double w = bounds().width();
    zestrelView_->setAlpha(0);
    cardView_->setAlpha(0);
    hiView_->setAlpha(0);
    // A left edge equal to the page width puts these views just past the right side, where the
    // page clips them.
    for (phone::View* v : {static_cast<phone::View*>(monkeyView_.get()), static_cast<phone::View*>(titleLabel_.get()),
                           static_cast<phone::View*>(desLabel_.get())})
        setLeft(*v, w);
}

void ZRIntroductionAnimateView1::startAnimate() {
    setPicturesShown(true);
    const double w = bounds().width(), k = f();
    phone::animateWithDuration(0.3, [this] {
        zestrelView_->setAlpha(1);
        cardView_->setAlpha(1);
    });
    phone::animateWithDuration(
        0.4,
        [this, w, k] {
            // Only the horizontal centre moves. At factor 1 and width 375 it ends at 232.5, so the
            // 247 wide picture starts at 109.
            monkeyView_->setCenter({w / 2 + 45 * k, monkeyView_->center().y});
            setLeft(*titleLabel_, 0);
            setLeft(*desLabel_, 0);
        },
        whileAlive([this] { phone::animateWithDuration(0.2, [this] { hiView_->setAlpha(1); }); }));
}
