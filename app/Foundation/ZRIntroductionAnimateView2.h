#pragma once
// Introduction page 2: the map fades in, the photos slide in from the left, the newspaper, the
// mascot and the texts from the right; then the mascot wiggles through its angles once.
#include <vector>

#include "app/Foundation/ZRIntroductionAnimateView.h"

class ZRIntroductionAnimateView2 : public ZRIntroductionAnimateView {
public:
    static constexpr double kWiggleStepSeconds = 0.08;

    explicit ZRIntroductionAnimateView2(const phone::Rect& frame);
    void startAnimate() override;
    void reset() override;
    // One step of the wiggle; the next follows while the page is shown and angles remain.
    void performRotateAnimation();

    phone::ImageView* mapView() const { return mapView_.get(); }
    phone::ImageView* paperView() const { return paperView_.get(); }
    phone::ImageView* photoView1() const { return photoView1_.get(); }
    phone::ImageView* photoView2() const { return photoView2_.get(); }
    phone::ImageView* monkeyView() const { return monkeyView_.get(); }
    const std::vector<double>& rotateArray() const { return rotateArray_; }
    long rotateIndex() const { return rotateIndex_; }
    bool rotating() const { return rotating_; }

private:
    std::shared_ptr<phone::ImageView> mapView_, paperView_, photoView1_, photoView2_, monkeyView_;
    std::vector<double> rotateArray_{-10, 10, -10, 10, -10, 10, 0};
    long rotateIndex_ = 0;
    bool rotating_ = false;
};
