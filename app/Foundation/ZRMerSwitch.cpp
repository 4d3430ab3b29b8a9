/*
 * Builds a switch from three plain views on a button and moves them in setIsSwirchOn. Taps and
 * program calls both go through that setter, so the picture, the stored state and the delegate's
 * news stay together.
 */
#include "app/Foundation/ZRMerSwitch.h"

#include "app/Category/ColorHelper.h"
#include "phone/ui/Animation.h"

namespace {

const phone::Color kOnBorder = ColorHelper::rgbColorWithRed(243, 213, 11);
const phone::Color kOffBorder = ColorHelper::rgbColorWithRed(183, 183, 183);

}  // namespace

ZRMerSwitch::ZRMerSwitch(phone::Point origin) : phone::Button(phone::Rect(origin.x, origin.y, 40, 24)) {
    track_ = std::make_shared<phone::View>(phone::Rect(0, 2, 40, 20));
    track_->layer()->setCornerRadius(10);
    track_->layer()->setBorderWidth(1);
    track_->layer()->setBorderColor(kOffBorder);
    track_->setBackgroundColor(ColorHelper::rgbColorWithRed(196, 198, 203));

    // The yellow bar ends at the thumb's centre in both states, 12 when off and 28 when on, so its
    // right end stays hidden under the thumb.
    indicator_ = std::make_shared<phone::View>(phone::Rect(0, 2, 12, 20));
    indicator_->layer()->setCornerRadius(10);
    indicator_->layer()->setBorderWidth(1);
    indicator_->layer()->setBorderColor(kOnBorder);
    indicator_->setBackgroundColor(ColorHelper::rgbColorWithRed(255, 222, 0));

    thumb_ = std::make_shared<phone::View>(phone::Rect(0, 0, 24, 24));
    thumb_->layer()->setCornerRadius(12);
    thumb_->layer()->setBorderWidth(1);
    thumb_->layer()->setBorderColor(kOffBorder);
    thumb_->setBackgroundColor(phone::Color::white());
    thumb_->setCenter({12, 12});

    // The thumb is added last to lie on top. The three views take no touches, which leaves every
    // tap to the button itself.
    for (const auto& v : {track_, indicator_, thumb_}) {
        v->setUserInteractionEnabled(false);
        addSubview(v);
    }
    addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { setIsSwirchOn(!isSwirchOn_); });
}

void ZRMerSwitch::setIsSwirchOn(bool on) {
    // The state is stored before the delegate is called, so isSwirchOn() already answers the new
    // value there. The call comes even when the value has not changed, and it does not wait for
    // the animation.
    isSwirchOn_ = on;
    phone::animateWithDuration(kAnimationSeconds, [this, on] {
        thumb_->setCenter({on ? 28.0 : 12.0, thumb_->center().y});
        phone::Rect f = indicator_->frame();
        f.size.width = on ? 28 : 12;
        indicator_->setFrame(f);
    });
    thumb_->layer()->setBorderColor(on ? kOnBorder : kOffBorder);
    if (delegate_) delegate_->clickChangeSwitchType(*this, on);
}
