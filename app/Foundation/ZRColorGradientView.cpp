/*
 * Shows a gradient through a layer that is made when first asked for and then resized with the
 * view.
 */
#include "app/Foundation/ZRColorGradientView.h"

ZRColorGradientView::ZRColorGradientView(const phone::Rect& frame) : phone::View(frame) {}

const std::shared_ptr<phone::GradientLayer>& ZRColorGradientView::gradientLayer() {
    if (!gradientLayer_) {
        gradientLayer_ = std::make_shared<phone::GradientLayer>();
        gradientLayer_->setFrame(bounds());
        // Index 0 puts the gradient beneath the view's other sublayers.
        layer()->insertSublayerAtIndex(gradientLayer_, 0);
    }
    return gradientLayer_;
}

void ZRColorGradientView::setDirection(unsigned long direction) {
    direction_ = direction;
    gradientLayer()->setStartPoint({0, 0});
    gradientLayer()->setEndPoint(direction == 0 ? phone::Point(1, 0) : phone::Point(0, 1));
}

void ZRColorGradientView::layoutSubviews() {
    // Tests the member directly, since calling gradientLayer() would create a layer during layout.
    if (gradientLayer_) gradientLayer_->setFrame(bounds());
}
