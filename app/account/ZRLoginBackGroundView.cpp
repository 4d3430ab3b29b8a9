#include "app/account/ZRLoginBackGroundView.h"

#include "app/Category/ColorHelper.h"

// Every draw puts the gradient over the drawn rectangle; one layer serves them all, made by the
// first, so that redraws do not stack layers. The renderer draws a layer's sublayers after its
// own content, so the layer inserted here shows in this same pass.
void ZRLoginBackGroundView::draw(phone::GraphicsContext& ctx, const phone::Rect& rect) {
    phone::View::draw(ctx, rect);
    if (!gradient_) {
        gradient_ = std::make_shared<phone::GradientLayer>();
        gradient_->setColors({ColorHelper::colorWithHexString("ccf5ff"), ColorHelper::colorWithHexString("ffffff")});
        gradient_->setLocations({0, 1});
        gradient_->setStartPoint(phone::Point(0, 0));
        gradient_->setEndPoint(phone::Point(0, 1));
        layer()->insertSublayerAtIndex(gradient_, 0);
    }
    gradient_->setFrame(rect);
}
