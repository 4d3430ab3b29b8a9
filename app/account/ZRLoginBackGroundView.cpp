#include "app/account/ZRLoginBackGroundView.h"

#include "app/Category/ColorHelper.h"

// One gradient layer, made on the first pass and resized on each later one.
void ZRLoginBackGroundView::layoutSubviews() {
    phone::View::layoutSubviews();
    if (!gradient_) {
        gradient_ = std::make_shared<phone::GradientLayer>();
        gradient_->setColors({ColorHelper::colorWithHexString("ccf5ff"), ColorHelper::colorWithHexString("ffffff")});
        gradient_->setLocations({0, 1});
        gradient_->setStartPoint(phone::Point(0, 0));
        gradient_->setEndPoint(phone::Point(0, 1));
        layer()->insertSublayerAtIndex(gradient_, 0);
    }
    gradient_->setFrame(bounds());
}
