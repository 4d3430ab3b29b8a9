/*
 * Lays out a still page from top to bottom and passes the button's tap to the delegate. Each item
 * is placed from the bottom edge of the one above, so moving the slogan moves the mascot and the
 * button too.
 */
#include "app/Foundation/ZRIntroductionAnimateView4.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/ImageHelper.h"

ZRIntroductionAnimateView4::ZRIntroductionAnimateView4(const phone::Rect& frame) : ZRIntroductionAnimateView(frame) {
    // With w = 375, k = 1 and no lift, the slogan spans y 79 to 182, the mascot 206 to 520 and the
    // button 545 to 585. A lift of 40 raises all three.
    const double w = frame.width(), k = f(), up = small() ? 40 : 0;
    sloganView_ = picture("D_slogan", {(w - 247 * k) / 2, 79 * k - up, 247 * k, 103 * k});
    monkeyView_ = picture("D_walk_monkey", {83 * k, sloganView_->frame().maxY() + 24 * k, 229 * k, 314 * k});
    doneButton_ = std::make_shared<phone::Button>(
        phone::Rect((w - 160 * k) / 2, monkeyView_->frame().maxY() + 25 * k, 160 * k, 40 * k));
    doneButton_->layer()->setCornerRadius(10);
    // Clipping makes the background images follow the rounded corners.
    doneButton_->setClipsToBounds(true);
    doneButton_->layer()->setBorderColor(phone::Color::white());
    doneButton_->layer()->setBorderWidth(1);
    doneButton_->setTitle(std::string("开启我的打卡之旅"));
    doneButton_->setTitleColor(phone::Color::white());
    doneButton_->titleLabel()->setFont(phone::Font::boldSystemFont(17 * k));
    doneButton_->setBackgroundImage(ImageHelper::imageWithColor(ColorHelper::colorWithHexString("e8bd00")));
    doneButton_->setBackgroundImage(ImageHelper::imageWithColor(ColorHelper::colorWithHexString("f1d766")),
                                    phone::ControlStateHighlighted);
    doneButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { doneButtonClick(); });
    addSubview(doneButton_);
    addSubview(titleLabel_);
    addSubview(desLabel_);
}

void ZRIntroductionAnimateView4::doneButtonClick() {
    // The introduction view clears the delegate when it is destroyed; a tap after that does
    // nothing.
    if (delegate) delegate->animateDidFinish(*this);
}
