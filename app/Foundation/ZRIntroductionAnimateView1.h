#pragma once
// Introduction page 1: the background and the card of mascots fade in, the big mascot and the
// texts slide in from the right, then the greeting appears.
#include "app/Foundation/ZRIntroductionAnimateView.h"

class ZRIntroductionAnimateView1 : public ZRIntroductionAnimateView {
public:
    explicit ZRIntroductionAnimateView1(const phone::Rect& frame);
    void startAnimate() override;
    void reset() override;

    phone::ImageView* zestrelView() const { return zestrelView_.get(); }
    phone::ImageView* cardView() const { return cardView_.get(); }
    phone::ImageView* hiView() const { return hiView_.get(); }
    phone::ImageView* monkeyView() const { return monkeyView_.get(); }

private:
    std::shared_ptr<phone::ImageView> zestrelView_, cardView_, hiView_, monkeyView_;
};
