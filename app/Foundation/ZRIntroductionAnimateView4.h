#pragma once
// Introduction page 4, without animation: the slogan, the walking mascot and the start button
// "开启我的打卡之旅", whose tap tells the delegate that the introduction is finished.
#include "app/Foundation/ZRIntroductionAnimateView.h"
#include "phone/ui/Button.h"

class ZRIntroductionAnimateView4 : public ZRIntroductionAnimateView {
public:
    explicit ZRIntroductionAnimateView4(const phone::Rect& frame);
    void doneButtonClick();

    phone::ImageView* sloganView() const { return sloganView_.get(); }
    phone::ImageView* monkeyView() const { return monkeyView_.get(); }
    phone::Button* doneButton() const { return doneButton_.get(); }

private:
    std::shared_ptr<phone::ImageView> sloganView_, monkeyView_;
    std::shared_ptr<phone::Button> doneButton_;
};
