#pragma once
// Introduction page 3: the background fades in while the card drops in from the upper left,
// the phone slides in from the left and the magnifier and the texts from the right.
#include "app/Foundation/ZRIntroductionAnimateView.h"

class ZRIntroductionAnimateView3 : public ZRIntroductionAnimateView {
public:
    explicit ZRIntroductionAnimateView3(const phone::Rect& frame);
    void startAnimate() override;
    void reset() override;

    phone::ImageView* zestrelView() const { return zestrelView_.get(); }
    phone::ImageView* cardView() const { return cardView_.get(); }
    phone::ImageView* glassView() const { return glassView_.get(); }
    phone::ImageView* phoneView() const { return phoneView_.get(); }

private:
    std::shared_ptr<phone::ImageView> zestrelView_, cardView_, glassView_, phoneView_;
};
