/*
 * Moves the page's views between two layouts: reset parks them beyond the left and right edges,
 * and startAnimate slides them to the x positions the constructor gave them. The slide's
 * completion starts performRotateAnimation, which then chains itself through its own completions.
 * rotating_ and rotateIndex_ carry the state from step to step. startAnimate does not rewind the
 * index, so reset has to run before the wiggle can play again.
 */
#include "app/Foundation/ZRIntroductionAnimateView2.h"

#include "app/Category/ViewHelper.h"
#include "phone/ui/Animation.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
}

ZRIntroductionAnimateView2::ZRIntroductionAnimateView2(const phone::Rect& frame) : ZRIntroductionAnimateView(frame) {
    // The lift of 30 points is not scaled by k. It goes into the tops only, and the later slides
    // set just left or right edges.
    const double k = f(), up = small() ? 30 : 0;
    mapView_ = picture("B_map", {0, 0, 375 * k, 266 * k});
    photoView2_ = picture("B_photo_2", {55 * k, 135 * k, 173 * k, 89 * k});
    photoView1_ = picture("B_photo_1", {30 * k, 97 * k, 141 * k, 57 * k});
    paperView_ = picture("B_newspaper", {20 * k, 255 * k - up, 335 * k, 254 * k});
    monkeyView_ = picture("B_monkey", {246 * k, 184 * k - up, 95 * k, 142 * k});
    addSubview(titleLabel_);
    addSubview(desLabel_);
    reset();
}

void ZRIntroductionAnimateView2::reset() {
    setPicturesShown(false);
    const double w = bounds().width();
    // A wiggle step still running at this moment finds the flag cleared in its completion,
    // straightens the mascot and starts no further step.
    rotating_ = false;
    monkeyView_->setTransform(phone::AffineTransform::identity());
    mapView_->setAlpha(0);
    ViewHelper::setRight(*photoView1_, 0);
    ViewHelper::setRight(*photoView2_, 0);
    for (phone::View* v : {static_cast<phone::View*>(monkeyView_.get()), static_cast<phone::View*>(paperView_.get()),
                           static_cast<phone::View*>(titleLabel_.get()), static_cast<phone::View*>(desLabel_.get())})
        setLeft(*v, w);
    rotateIndex_ = 0;
}

void ZRIntroductionAnimateView2::startAnimate() {
    setPicturesShown(true);
    const double k = f();
    monkeyView_->setTransform(phone::AffineTransform::identity());
    rotating_ = true;
    const unsigned touches = phone::AnimationOptionAllowUserInteraction;
    phone::animateWithDuration(0.2, 0, touches, [this] { mapView_->setAlpha(1); });
    phone::animateWithDuration(0.3, 0, touches, [this, k] { setLeft(*photoView1_, 30 * k); });
    // The wiggle hangs on the longest of the three slides, so it begins with the mascot already in
    // place.
    phone::animateWithDuration(
        0.4, 0, touches,
        [this, k] {
            setLeft(*photoView2_, 55 * k);
            setLeft(*monkeyView_, 246 * k);
            setLeft(*paperView_, 20 * k);
            setLeft(*titleLabel_, 0);
            setLeft(*desLabel_, 0);
        },
        whileAlive([this] { performRotateAnimation(); }));
}

void ZRIntroductionAnimateView2::performRotateAnimation() {
    phone::animateWithDuration(
        kWiggleStepSeconds, 0, phone::AnimationOptionAllowUserInteraction,
        [this] {
            // The angles are degrees: -10 becomes about -0.175 radians. Seven angles of 0.08 s
            // each make 0.56 s, and the closing 0 leaves the mascot upright.
            if (rotateIndex_ < long(rotateArray_.size()))
                monkeyView_->setTransform(phone::AffineTransform::rotation(rotateArray_[size_t(rotateIndex_)] * kPi / 180));
        },
        whileAlive([this] {
            if (rotating_) {
                ++rotateIndex_;
                if (rotateIndex_ < long(rotateArray_.size())) performRotateAnimation();
            } else {
                monkeyView_->setTransform(phone::AffineTransform::identity());
            }
        }));
}
